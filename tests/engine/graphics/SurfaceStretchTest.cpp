// The surface image's stretched, mirrored and rotated blits.
#include "SurfaceFixture.h"
#include "engine/graphics/FilteredStretchCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace SurfaceTest;
using Engine::DoubleRect;

namespace {

// A test body here has to hold on 16-bit as well as 32-bit surfaces, so exact pixel constants need
// a check of Sixteen() or go through the surface's own format.
class SurfaceStretch : public Fixture {
protected:
    // Keeps the bits of a native pixel that carry colour. Raw reads of a 32-bit target show a
    // clear top byte even after a fill with 0xFF000000, so a reference pixel has to lose its top
    // byte before the two can be compared.
    uint32_t Channels() const { return Sixteen() ? 0xFFFFu : 0xFFFFFFu; }
};

TEST_P(SurfaceStretch, WholePositionsAtAngleZero)
{
    // White on black, so a pixel counts as drawn exactly when its raw value is not zero. The 6 x 5
    // source leaves only a 4 x 4 block, at x 4 to 7 and y 2 to 5.
    auto source = Image(6, 5, std::vector<uint32_t>(30, 0xFFFFFFFF));
    auto target = Solid(12, 10, 0xFF000000);
    target->BlitAtFloat(source.get(), 3.0f, 2.0f, Rect(0, 0, 6, 5), Rect(0, 0, 12, 10), Color::White, 0);
    std::vector<uint32_t> raw = DDTest::Raw(target->mSurface);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Source columns 1 to 4 of rows 0 to 3.
            bool drawn = x >= 3 + 1 && x <= 3 + 4 && y >= 2 && y <= 2 + 3;
            uint32_t v = raw[static_cast<size_t>(y) * 12 + x];
            EXPECT_EQ(v != 0, drawn) << x << ", " << y;
            // The exact value holds in 32 bits only: 255 * 254 / 256 truncates to 253, which is
            // 0xFD. A 16-bit pixel packs its channels into fewer bits.
            if (drawn && !Sixteen()) {
                EXPECT_EQ(v, 0x00FDFDFDu); // every source pixel weighs 254
            }
        }
    }
}

TEST_P(SurfaceStretch, RotatedGreenKeepsItsGreen)
{
    auto source = Image(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    auto target = Solid(8, 8, 0xFF000000);
    target->BlitRotated(source.get(), 2.0f, 2.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.0, 0.0f, 0.0f);
    SurfaceRef::Format f = FormatOf(*target);
    uint32_t v = DDTest::Raw(target->mSurface)[2 * 8 + 3];
    // The other two channels must be exactly zero, so a wrong channel shift or a carry out of
    // green shows here.
    EXPECT_EQ(v & (f.mMask[0] | f.mMask[2]), 0u);
    // Leaves room for sample weights that add up to a little under 256. An 8-bit green must reach
    // 255 * 250 / 256 = 249 and a 6-bit one 63 * 250 / 256 = 61, so one bound serves either depth.
    EXPECT_GE((v & f.mMask[1]) >> f.mShift[1], ((1u << f.mBits[1]) - 1) * 250 / 256);
}

TEST_P(SurfaceStretch, RotatedOutsideTheClipLocksNothing)
{
    auto source = Image(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    auto target = Solid(8, 8, 0xFF000000);
    // The count is compared with its own earlier value, and before Raw reads the surface, so
    // neither earlier tests nor the reading can disturb it. A 4-wide source at x 20 cannot reach
    // an 8-wide target however it turns about its centre.
    int locks = platform::dd::CallCount("Lock");
    target->BlitRotated(
        source.get(), 20.0f, 2.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.7, 2.0f, 2.0f);
    EXPECT_EQ(platform::dd::CallCount("Lock"), locks);
    EXPECT_EQ(DDTest::Raw(target->mSurface), std::vector<uint32_t>(64, 0u));
}

TEST_P(SurfaceStretch, NearestStretchRepeatsPixels)
{
    auto [source, ref] = Source(Kind::Opaque, 10, 10);
    auto target = Solid(24, 22, 0xFF000000);
    SurfaceRef::Format f = FormatOf(*target);
    // The closing true selects the stretch that repeats source pixels; the filtered tests further
    // down pass false in its place.
    target->BlitStretched(
        source.get(), Rect(2, 1, 20, 20), Rect(0, 0, 10, 10), Rect(0, 0, 24, 22), Color::White, 0, true);
    std::vector<uint32_t> raw = DDTest::Raw(target->mSurface);
    // At exactly twice the size, halving the offset gives the source pixel: offset 7, target
    // column 9, shows source column 3. The added 2 and 1 are dest's corner, and 24 is the target's
    // row length.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(
                raw[static_cast<size_t>(y + 1) * 24 + x + 2], SurfaceRef::Native(f, ref.At(x / 2, y / 2)) & Channels())
                << x << ", " << y;
    EXPECT_EQ(raw[0], 0u);

    // Mirrored: the first source column lands at the right edge.
    auto mirrored = Solid(24, 22, 0xFF000000);
    mirrored->BlitStretchedMirrored(
        source.get(), Rect(2, 1, 20, 20), Rect(0, 0, 10, 10), Rect(0, 0, 24, 22), Color::White, 0, true);
    raw = DDTest::Raw(mirrored->mSurface);
    // Column 21 is dest's last, 2 + 19, and x counts down from it: x = 5 looks at target column 16
    // and expects source column 2.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(
                raw[static_cast<size_t>(y + 1) * 24 + 21 - x], SurfaceRef::Native(f, ref.At(x / 2, y / 2)) & Channels())
                << x << ", " << y;
}

TEST_P(SurfaceStretch, SurfaceSourcesStretchThroughDirectDraw)
{
    auto source = Solid(4, 4, 0xFF336699);
    auto target = Solid(10, 10, 0xFF000000);
    int blts = platform::dd::CallCount("Blt");
    // Locked before the call to show that a caller's lock survives it: afterwards the surface must
    // still be locked, with a count of exactly 1, although the pixels went through a Blt.
    ASSERT_TRUE(target->LockSurface());
    target->BlitStretched(source.get(), Rect(1, 1, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), Color::White, 0, true);
    EXPECT_EQ(target->mLockCount, 1);
    EXPECT_TRUE(target->mSurface->IsLocked());
    ASSERT_TRUE(target->UnlockSurface());
    // A single Blt has to do the whole stretch.
    EXPECT_EQ(platform::dd::CallCount("Blt"), blts + 1);
    std::vector<uint32_t> raw = DDTest::Raw(target->mSurface);
    // Dest covers columns and rows 1 to 8, so these two are opposite corners of it, and (9, 9) is
    // the next pixel along the diagonal, which must keep its fill.
    EXPECT_EQ(raw[1 * 10 + 1], DDTest::Raw(source->mSurface)[0]);
    EXPECT_EQ(raw[8 * 10 + 8], DDTest::Raw(source->mSurface)[0]);
    EXPECT_EQ(raw[9 * 10 + 9], 0u);
}

TEST_P(SurfaceStretch, EveryFormEqualsTheReference)
{
    // Each trial makes a fresh source of every kind and compares three calls on it: a plain
    // stretch, a mirrored one and a turned blit. The trial number picks the modes, while positions
    // and sizes are random.
    for (int trial = 0; trial < 30; ++trial) {
        for (Kind kind : kKinds) {
            // The lambdas below capture these; clang 14 cannot capture a structured binding.
            auto made = Source(kind, Random(3, 12), Random(3, 10));
            auto& source = made.first;
            auto& ref = made.second;
            // The origin is chosen before the size because the room left depends on it. Stopping 2
            // short of the far edge leaves at least 2 pixels, so the part is neither empty nor
            // runs past the source.
            Rect srcRect(Random(0, ref.mWidth - 2), Random(0, ref.mHeight - 2), 0, 0);
            srcRect.mWidth = Random(1, ref.mWidth - srcRect.mX);
            srcRect.mHeight = Random(1, ref.mHeight - srcRect.mY);
            // Dest may hang over an edge of the 20 x 16 surface or miss it, and may shrink or
            // enlarge the source. The clip can begin at a negative position or end beyond the
            // surface, so the stretch references cut it to the surface first.
            Rect dest(Random(-8, 18), Random(-8, 14), Random(1, 30), Random(1, 24));
            Rect clip(Random(-2, 6), Random(-2, 6), Random(4, 24), Random(4, 20));
            Color color = RandomTint();
            int mode = trial % 2;
            std::string what = std::string(KindName(kind)) + " mode " + std::to_string(mode);
            Compare(
                what + " stretched", 20, 16,
                [&](DDImage& i) { i.BlitStretched(source.get(), dest, srcRect, clip, color, mode, true); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    Rect clipped = dest.Intersection(clip.Intersection(Rect(0, 0, 20, 16)));
                    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
                        return;
                    // Source pixels for each dest pixel; whatever the clip cuts from dest is cut
                    // from the source in proportion. With 6 source columns on a 12-wide dest at x
                    // -4, kx is 0.5: 4 dest columns go, so the part begins 2 columns in and is 4
                    // wide. The result is often fractional, hence DoubleRect.
                    double kx = double(srcRect.mWidth) / dest.mWidth, ky = double(srcRect.mHeight) / dest.mHeight;
                    DoubleRect part(srcRect.mX + (clipped.mX - dest.mX) * kx, srcRect.mY + (clipped.mY - dest.mY) * ky,
                        srcRect.mWidth + (clipped.mWidth - dest.mWidth) * kx,
                        srcRect.mHeight + (clipped.mHeight - dest.mHeight) * ky);
                    SurfaceRef::Stretch(f, px, ref, clipped, part, color, mode, false);
                });
            Compare(
                what + " stretched mirrored", 20, 16,
                [&](DDImage& i) { i.BlitStretchedMirrored(source.get(), dest, srcRect, clip, color, mode, true); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    // The rectangles come from DDImage::StretchMirrorClip and are not worked out
                    // again here, so this comparison is about the pixels drawn from them. A false
                    // return or an empty rectangle leaves the reference untouched.
                    DoubleRect part;
                    Rect clipped;
                    if (DDImage::StretchMirrorClip(srcRect, clip.Intersection(Rect(0, 0, 20, 16)), dest, part, clipped)
                        && clipped.mWidth > 0 && clipped.mHeight > 0)
                        SurfaceRef::Stretch(f, px, ref, clipped, part, color, mode, true);
                });

            // Steps of an eighth, from -5 to 16.25 across, mix whole and fractional positions.
            float x = Random(-40, 130) / 8.0f, y = Random(-40, 100) / 8.0f;
            // Most turns take the whole source: a bilinear sample needs a neighbour on each side.
            Rect turned = (trial / 3) % 3 ? Rect(0, 0, ref.mWidth, ref.mHeight) : srcRect;
            float cx = Random(0, 40) / 4.0f, cy = Random(0, 40) / 4.0f;
            // Every fourth trial has an angle of exactly 0, so unturned calls are covered beside
            // turns of up to 6.28 either way, about a full circle in radians.
            double angle = trial % 4 == 0 ? 0.0 : Random(-628, 628) / 100.0;
            // The choice of source above steps on trial / 3, so it holds still while the mode runs
            // through 0, 1 and 2, and each mode meets both the whole source and a part. Driving
            // both by trial % 3 would tie the part to a single mode.
            int rotateMode = trial % 3;
            Compare(
                std::string(KindName(kind)) + " rotated mode " + std::to_string(rotateMode), 20, 16,
                [&](DDImage& i) { i.BlitRotated(source.get(), x, y, turned, clip, color, rotateMode, angle, cx, cy); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    SurfaceRef::Rotated(f, px, ref, turned, x, y, clip, color, rotateMode, angle, cx, cy);
                });
        }
    }
    // Random rectangles can miss each other, and a comparison with nothing drawn proves little, so
    // this has to follow all of them.
    ExpectEachComparisonDrew();
}

// A stretch to the source's own size is drawn as a blit: the same pixels as the stretch, for
// every kind of source, white or tinted, whole or in part, clipped on each side.
TEST_P(SurfaceStretch, OneToOneStretchEqualsTheReference)
{
    for (int trial = 0; trial < 40; ++trial) {
        for (Kind kind : kKinds) {
            auto made = Source(kind, Random(3, 12), Random(3, 10));
            auto& source = made.first;
            auto& ref = made.second;
            // Odd trials take the whole source, even ones a random part whose size is filled in
            // below.
            Rect srcRect = trial % 2 ? Rect(0, 0, ref.mWidth, ref.mHeight)
                                     : Rect(Random(0, ref.mWidth - 2), Random(0, ref.mHeight - 2), 0, 0);
            if (trial % 2 == 0) {
                srcRect.mWidth = Random(1, ref.mWidth - srcRect.mX);
                srcRect.mHeight = Random(1, ref.mHeight - srcRect.mY);
            }
            // Taking the size from srcRect is what makes the scale exactly 1 on both axes.
            Rect dest(Random(-8, 18), Random(-8, 14), srcRect.mWidth, srcRect.mHeight);
            Rect clip
                = trial % 3 ? Rect(0, 0, 20, 16) : Rect(Random(-2, 6), Random(-2, 6), Random(4, 24), Random(4, 20));
            Color color = trial % 4 ? Color::White : RandomTint();
            // Mode 1 comes once in five trials and a tint once in four, so the two meet only in
            // trials 4 and 24.
            int mode = trial % 5 == 4 ? 1 : 0;
            Compare(
                std::string(KindName(kind)) + " at its own size mode " + std::to_string(mode), 20, 16,
                [&](DDImage& i) { i.BlitStretched(source.get(), dest, srcRect, clip, color, mode, true); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    Rect clipped = dest.Intersection(clip.Intersection(Rect(0, 0, 20, 16)));
                    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
                        return;
                    // At scale 1 the part is just the visible dest moved into the source: a dest
                    // at x -3, cut to start at 0, begins 3 columns into srcRect.
                    DoubleRect part(srcRect.mX + clipped.mX - dest.mX, srcRect.mY + clipped.mY - dest.mY,
                        clipped.mWidth, clipped.mHeight);
                    SurfaceRef::Stretch(f, px, ref, clipped, part, color, mode, false);
                });
        }
    }
    ExpectEachComparisonDrew();
}

// A picture drawn without a turn at a position between pixels takes every surface pixel's four
// source pixels with the same weights, a row at a time: the reference's pixels for every kind of
// source and tint, on rows wider and narrower than a vector, clipped on each side.
TEST_P(SurfaceStretch, UnturnedPictureBetweenPixelsEqualsTheReference)
{
    for (int trial = 0; trial < 24; ++trial) {
        for (Kind kind : kKinds) {
            auto made = Source(kind, Random(2, 40), Random(2, 12));
            auto& source = made.first;
            auto& ref = made.second;
            Rect whole(0, 0, ref.mWidth, ref.mHeight);
            // The added hundredths take x off the eighths, so the horizontal weights vary widely.
            // The vertical position stays on eighths and is sometimes whole.
            float x = Random(-80, 300) / 8.0f + Random(1, 99) / 100.0f, y = Random(-40, 120) / 8.0f;
            Rect clip
                = trial % 3 ? Rect(0, 0, 48, 20) : Rect(Random(-2, 10), Random(-2, 6), Random(4, 48), Random(4, 20));
            Color color = trial % 6 == 5 ? Color::White : RandomTint();
            Compare(
                std::string(KindName(kind)) + " between pixels", 48, 20,
                [&](DDImage& i) { i.BlitRotated(source.get(), x, y, whole, clip, color, 0, 0.0, 0.0f, 0.0f); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    SurfaceRef::Rotated(f, px, ref, whole, x, y, clip, color, 0, 0.0, 0.0f, 0.0f);
                });
        }
    }
    ExpectEachComparisonDrew();
}

// A picture drawn at a whole position without a turn samples each of its pixels alone, and is
// drawn row by row from those pixels (a vector at a time where it can): the same pixels as the
// bilinear samples, for every kind of source, tint and width, clipped on each side.
TEST_P(SurfaceStretch, OneToOneRowsEqualTheBilinearSamples)
{
    // The black tints take alpha to both ends of its range, one step from the lower end, and the
    // middle.
    const Color tints[] = {Color::White, Color(0, 0, 0, 0), Color(0, 0, 0, 1), Color(0, 0, 0, 128), Color(0, 0, 0, 255),
        Color(200, 100, 50, 170), Color(255, 255, 255, 255)};
    // At x -3, sources 2 and 3 wide lie wholly off the surface, and at x 4 they end before the
    // clip's first column, 7, so neither side may draw there. The place at 5.25 is the
    // counter-case: its samples mix two source columns and must not be treated as a whole
    // position.
    const struct {
        const char* name;
        float x, y;
        Rect clip;
    } places[] = {
        {"inside", 5.0f, 2.0f, Rect(0, 0, 100, 16)},
        {"off the left and top", -3.0f, -2.0f, Rect(0, 0, 100, 16)},
        {"off the right and bottom", 90.0f, 12.0f, Rect(0, 0, 100, 16)},
        {"cut by the clip", 4.0f, 1.0f, Rect(7, 3, 13, 9)},
        {"a fraction off whole", 5.25f, 2.0f, Rect(0, 0, 100, 16)},
    };
    // These widths end a row just short of, on or just past a multiple of eight, where a vector
    // loop hands over to its remainder; 2 and 3 do not even fill a run of four.
    for (int width : {2, 3, 7, 8, 9, 16, 17, 33, 70}) {
        for (Kind kind : {Kind::Opaque, Kind::Keyed, Kind::Translucent, Kind::Palettised}) {
            auto made = Source(kind, width, 6, 9);
            auto& source = made.first;
            auto& ref = made.second;
            const Rect all(0, 0, width, 6);
            for (const auto& place : places) {
                for (const Color& tint : tints) {
                    for (int mode : {0, 1}) {
                        std::string what
                            = std::string(KindName(kind)) + ", " + place.name + ", mode " + std::to_string(mode);
                        // Width and tint go into the failure trace and not into the comparison's
                        // name, which therefore stays the same across them.
                        SCOPED_TRACE(std::to_string(width) + " wide, tint " + std::to_string(tint.mRed) + " "
                            + std::to_string(tint.mGreen) + " " + std::to_string(tint.mBlue) + " "
                            + std::to_string(tint.mAlpha));
                        Compare(
                            what, 100, 16,
                            [&](DDImage& i) {
                                // This call takes no angle or centre, so its reference is the
                                // rotated one with all three at 0.
                                i.BlitAtFloat(source.get(), place.x, place.y, all, place.clip, tint, mode);
                            },
                            [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                                SurfaceRef::Rotated(
                                    f, px, ref, all, place.x, place.y, place.clip, tint, mode, 0.0, 0.0f, 0.0f);
                            });
                    }
                }
            }
        }
    }
    ExpectEachComparisonDrew();
}

// What a filtered stretch of the source draws: the untinted stretch into a clear picture of the
// clipped size, laid on with one blit in the call's colour and mode.
std::function<void(const SurfaceRef::Format&, SurfaceRef::Pixels&)> FilteredReference(
    MemoryImage& source, const Rect& dest, const Rect& srcRect, const Rect& clip, const Color& color, int mode)
{
    // The source is captured by reference and the rest by value: the source must outlive the
    // returned function, and its pixels are read when that function runs, not when it is made.
    return [&source, dest, srcRect, clip, color, mode](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
        // The clip is not cut to the surface here, so callers have to pass one that lies within
        // it, as both tests below do with the full 20 x 16.
        Rect clipped = dest.Intersection(clip);
        if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
            return;
        MemoryImage stretched;
        stretched.Create(clipped.mWidth, clipped.mHeight);
        // Dest is moved so that the visible corner becomes (0, 0), but it keeps its full size and
        // so its scale. A dest at x -4 stays at -4 here, and the columns that are cut off still
        // count in the sampling.
        stretched.BlitStretched(&source, Rect(dest.mX - clipped.mX, dest.mY - clipped.mY, dest.mWidth, dest.mHeight),
            srcRect, Rect(0, 0, clipped.mWidth, clipped.mHeight), Color::White, 0, false);
        SurfaceRef::Source scratch;
        scratch.mWidth = clipped.mWidth;
        scratch.mHeight = clipped.mHeight;
        scratch.mArgb.assign(stretched.GetBits(), stretched.GetBits() + clipped.mWidth * clipped.mHeight);
        // The flags are worked out from the stretched pixels and must be up to date before they
        // are copied to the scratch source.
        stretched.UpdateAlphaFlags();
        scratch.mHasAlpha = stretched.mHasAlpha;
        scratch.mHasTrans = stretched.mHasTrans;
        // Colour and mode enter only here, after the filtering, so the stretched picture depends
        // on neither of them.
        SurfaceRef::Blit(
            f, px, scratch, clipped.mX, clipped.mY, Rect(0, 0, clipped.mWidth, clipped.mHeight), color, mode, false);
    };
}

TEST_P(SurfaceStretch, FilteredStretchIsOneBlitOfAnUntintedStretch)
{
    for (int trial = 0; trial < 12; ++trial) {
        auto made = Source(trial % 2 ? Kind::Translucent : Kind::Opaque, Random(2, 12), Random(2, 10));
        auto& source = made.first;
        auto& ref = made.second;
        Rect srcRect(0, 0, ref.mWidth, ref.mHeight);
        Rect dest(Random(-4, 10), Random(-4, 8), Random(2, 24), Random(2, 20));
        Rect clip(0, 0, 20, 16);
        Color color = RandomTint();
        int mode = trial % 3 == 2 ? 1 : 0;
        // The reference uses MemoryImage's own filtered stretch, so this checks that DDImage
        // agrees with it and adds the tint and mode in one later step, not the filter's
        // arithmetic.
        Compare(
            "filtered", 20, 16,
            [&](DDImage& i) { i.BlitStretched(source.get(), dest, srcRect, clip, color, mode, false); },
            FilteredReference(*source, dest, srcRect, clip, color, mode));
    }
    ExpectEachComparisonDrew();
}

// Small filtered stretches are kept and drawn again from the cache: a kept picture must follow
// every change of what it was made from.
TEST_P(SurfaceStretch, AKeptFilteredStretchFollowsItsSourceAndGeometry)
{
    // The cache belongs to the thread and may already hold pictures from earlier tests, so sizes
    // are compared with an earlier reading and not with fixed numbers.
    Engine::FilteredStretchCache& kept = Engine::FilteredStretchCache::OfThread();
    const Rect clip(0, 0, 20, 16);
    const Color tint(200, 180, 90, 170);
    auto source = Source(Kind::Translucent, 10, 8).first;
    const Rect whole(0, 0, 10, 8);
    // The expected picture is made from the source as it is at this moment, so an outdated kept
    // picture shows up as a difference in pixels.
    auto draw = [&](MemoryImage& from, const Rect& dest, const Rect& srcRect, int mode) {
        Compare(
            "kept", 20, 16, [&](DDImage& i) { i.BlitStretched(&from, dest, srcRect, clip, tint, mode, false); },
            FilteredReference(from, dest, srcRect, clip, tint, mode));
    };
    draw(*source, Rect(2, 3, 6, 5), whole, 0);
    const size_t after_first = kept.Size();
    draw(*source, Rect(2, 3, 6, 5), whole, 1); // another place and mode: the same picture
    draw(*source, Rect(9, 1, 6, 5), whole, 0);
    // Both dests are 6 x 5 and lie wholly inside the clip, so only place and mode differ, and no
    // further entry may appear.
    EXPECT_EQ(kept.Size(), after_first);

    // The cases run in order on one source, so the flipped pixels of the first remain for the
    // others. In the last, dest keeps its 6 x 5 size but only 4 columns are visible, so the dest
    // size alone does not identify a picture.
    const struct {
        const char* change;
        std::function<void()> apply;
        Rect dest, srcRect;
    } cases[] = {
        {"pixels changed in place",
            [&] {
                // All 10 x 8 pixels have red and blue inverted while alpha stays as it was.
                for (int i = 0; i < 80; ++i)
                    source->GetBits()[i] ^= 0x00FF00FFu;
                // The loop wrote straight through GetBits, so the image has to be told of the
                // change before the next draw.
                source->OnBitsChanged();
            },
            Rect(2, 3, 6, 5), whole},
        {"another part of the source", [] {}, Rect(2, 3, 6, 5), Rect(1, 1, 7, 6)},
        {"another size", [] {}, Rect(2, 3, 7, 5), whole},
        {"cut by the clip", [] {}, Rect(-2, 3, 6, 5), whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        draw(*source, c.dest, c.srcRect, 0);
    }

    // A palettised source whose palette changes.
    auto [palettised, palette_ref] = Source(Kind::Palettised, 8, 8);
    // Drawn once before the palette changes, to give the cache a picture that can go out of date.
    draw(*palettised, Rect(1, 1, 5, 5), Rect(0, 0, 8, 8), 0);
    for (int i = 0; i < 256; ++i)
        palettised->mColorTable[i] ^= 0x00FFFF00u;
    palettised->OnBitsChanged();
    draw(*palettised, Rect(1, 1, 5, 5), Rect(0, 0, 8, 8), 0);
    // ... and whose indices change under the same palette.
    std::rotate(palettised->mColorIndices, palettised->mColorIndices + 1, palettised->mColorIndices + 64);
    // Moving the 64 indices round by one place keeps the same values and the same palette, so only
    // their order has changed.
    palettised->OnBitsChanged();
    draw(*palettised, Rect(1, 1, 5, 5), Rect(0, 0, 8, 8), 0);

    // A new source, likely at the freed one's address, with other pixels.
    source.reset();
    // Size, source part and dest all repeat the first draw, so a kept picture matched by address
    // and geometry alone would be wrong. The cases above refer to the variable just reset and must
    // not be applied again.
    auto [again, again_ref] = Source(Kind::Opaque, 10, 8);
    draw(*again, Rect(2, 3, 6, 5), whole, 0);

    // Too big to keep: drawn all the same.
    const size_t before_big = kept.Size();
    // The kept count must not move, while the pixels are still compared as usual.
    auto [big, big_ref] = Source(Kind::Opaque, 70, 70);
    draw(*big, Rect(0, 0, 20, 16), Rect(0, 0, 70, 70), 0);
    EXPECT_EQ(kept.Size(), before_big);
    ExpectEachComparisonDrew();
}

TEST_P(SurfaceStretch, RefusedLockDrawsNothing)
{
    for (Kind kind : kKinds) {
        auto source = Source(kind, 6, 5).first;
        Rect all(0, 0, 6, 5), clip(0, 0, 12, 10);
        std::string name = KindName(kind);
        for (int mode : {0, 1}) {
            std::string what = name + " mode " + std::to_string(mode);
            // Dest lies wholly inside the clip, so a surface left unchanged is due to the refused
            // lock and not to clipping.
            ExpectNothingWhenLockFails(what + " stretched", [&](DDImage& i) {
                i.BlitStretched(source.get(), Rect(1, 1, 9, 7), all, clip, Color(200, 100, 50, 150), mode, true);
            });
            ExpectNothingWhenLockFails(what + " stretched mirrored", [&](DDImage& i) {
                i.BlitStretchedMirrored(source.get(), Rect(1, 1, 9, 7), all, clip, Color::White, mode, true);
            });
            ExpectNothingWhenLockFails(what + " rotated", [&](DDImage& i) {
                i.BlitRotated(source.get(), 2.5f, 1.5f, all, clip, Color::White, mode, 0.3, 1.0f, 1.0f);
            });
        }
    }
}

// TEST_P bodies run only through this line, once for each entry of kSetups.
INSTANTIATE_TEST_SUITE_P(Screens, SurfaceStretch, ::testing::ValuesIn(DDTest::kSetups), SetupName);

} // namespace
