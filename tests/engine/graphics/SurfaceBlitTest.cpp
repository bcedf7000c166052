// The surface image's blits by draw mode: normal (volatile, DirectDraw, copy and general forms),
// additive, multiply, and the mirrored forms.
#include "SurfaceFixture.h"

#include <algorithm>

using namespace SurfaceTest;

namespace {

class SurfaceBlit : public Fixture {
protected:
    // Each channel of a surface value, as a number of its own width.
    std::vector<uint32_t> ChannelsOf(uint32_t v)
    {
        SurfaceRef::Format f = FormatOf(*mDisplay->GetScreenImage());
        return {(v & f.mMask[0]) >> f.mShift[0], (v & f.mMask[1]) >> f.mShift[1], (v & f.mMask[2]) >> f.mShift[2]};
    }
    std::vector<uint32_t> Max()
    {
        Engine::DDInterface& d = *mDisplay;
        return {(1u << d.mRedBits) - 1, (1u << d.mGreenBits) - 1, (1u << d.mBlueBits) - 1};
    }
};

TEST_P(SurfaceBlit, OpaqueSourceIsCopiedFromItsNativeValues)
{
    auto [source, ref] = Source(Kind::Opaque, 3, 2);
    auto target = Solid(5, 4, 0xFF000000);
    target->Blit(source.get(), 1, 1, Rect(0, 0, 3, 2), Color::White, 0);
    const uint32_t* native = source->GetDisplayFormatBits(&*mDisplay);
    std::vector<uint32_t> raw = DDTest::Raw(target->mSurface);
    uint32_t channels = Sixteen() ? 0xFFFFu : 0xFFFFFFu;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(raw[static_cast<size_t>(y + 1) * 5 + x + 1], native[y * 3 + x] & channels);
    EXPECT_EQ(raw[0], 0u);
}

TEST_P(SurfaceBlit, FixedCases)
{
    std::vector<uint32_t> max = Max();
    std::vector<uint32_t> half, lessOne;
    for (uint32_t m : max) {
        half.push_back((m * 128) >> 8);
        lessOne.push_back((m * m) >> (m == 31 ? 5 : m == 63 ? 6 : 8));
    }
    std::vector<uint32_t> zero = {0, 0, 0};
    // A tint of another colour than grey weighs each of the source's channels by its own factor
    // but the destination by the tint's alpha alone: half-red over white keeps the red full and
    // halves green and blue; at full alpha an opaque source is only scaled, whatever lies below.
    std::vector<uint32_t> redOverWhite = {max[0], half[1], half[2]};
    std::vector<uint32_t> scaledRed = {(max[0] * 255) >> 8, 0, 0};
    struct Case {
        const char* mName;
        uint32_t mSource, mBackground; // ARGB
        Color mColor;
        int mMode;
        const std::vector<uint32_t>* mExpected; // channels; null: unchanged
    } cases[] = {
        {"transparent", 0x00FFFFFF, 0xFF000000, Color::White, 0, nullptr},
        {"transparent, tinted", 0x00FFFFFF, 0xFF000000, Color(10, 200, 30, 99), 0, nullptr},
        {"tint 128 over black", 0xFFFFFFFF, 0xFF000000, Color(255, 255, 255, 128), 0, &half},
        {"tint 128 over white", 0xFFFFFFFF, 0xFFFFFFFF, Color(255, 255, 255, 128), 0, &max},
        {"red tint 128 over white", 0xFFFFFFFF, 0xFFFFFFFF, Color(255, 0, 0, 128), 0, &redOverWhite},
        {"red tint over white", 0xFFFFFFFF, 0xFFFFFFFF, Color(255, 0, 0, 255), 0, &scaledRed},
        {"red tint over black", 0xFFFFFFFF, 0xFF000000, Color(255, 0, 0, 255), 0, &scaledRed},
        {"additive black", 0xFF000000, 0xFF808080, Color::White, 1, nullptr},
        {"additive white on white", 0xFFFFFFFF, 0xFFFFFFFF, Color::White, 1, &max},
        {"additive white on black, tinted to nothing", 0xFFFFFFFF, 0xFF000000, Color(0, 0, 0, 255), 1, &zero},
        {"multiply full by full", 0xFFFFFFFF, 0xFFFFFFFF, Color::White, 2, &lessOne},
        {"multiply black", 0xFF000000, 0xFFFFFFFF, Color::White, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto source = Image(2, 2, std::vector<uint32_t>(4, c.mSource));
        auto target = Solid(4, 4, c.mBackground);
        std::vector<uint32_t> before = DDTest::Raw(target->mSurface);
        target->Blit(source.get(), 1, 1, Rect(0, 0, 2, 2), c.mColor, c.mMode);
        std::vector<uint32_t> after = DDTest::Raw(target->mSurface);
        for (int i = 0; i < 16; ++i) {
            bool inside = i % 4 >= 1 && i % 4 <= 2 && i / 4 >= 1 && i / 4 <= 2;
            if (!inside || !c.mExpected)
                EXPECT_EQ(after[i], before[i]) << i;
            else
                EXPECT_EQ(ChannelsOf(after[i]), *c.mExpected) << i;
        }
    }
}

TEST_P(SurfaceBlit, DirectDrawCopiesOnlyIntoVideoMemoryOrFromSystemMemory)
{
    for (bool sourceInVideo : {true, false}) {
        SCOPED_TRACE(sourceInVideo ? "video-memory source" : "system-memory source");
        auto source = Solid(3, 3, 0xFF336699);
        source->SetVideoMemory(sourceInVideo);
        ASSERT_NE(source->GetSurface(), nullptr);
        auto target = Solid(6, 6, 0xFF000000);
        int blts = platform::dd::CallCount("Blt");
        ASSERT_TRUE(target->LockSurface()); // the blit runs inside a frame's lock
        target->Blit(source.get(), 2, 1, Rect(0, 0, 3, 3), Color::White, 0);
        EXPECT_EQ(target->mLockCount, 1);
        EXPECT_TRUE(target->mSurface->IsLocked());
        ASSERT_TRUE(target->UnlockSurface());
        EXPECT_EQ(platform::dd::CallCount("Blt"), blts + (sourceInVideo ? 0 : 1));
        std::vector<uint32_t> raw = DDTest::Raw(target->mSurface);
        EXPECT_EQ(raw[1 * 6 + 2], DDTest::Raw(source->mSurface)[0]);
        EXPECT_EQ(raw[3 * 6 + 4], DDTest::Raw(source->mSurface)[8]);
        EXPECT_EQ(raw[4 * 6 + 4], 0u);
    }
}

TEST_P(SurfaceBlit, EveryFormEqualsTheReference)
{
    for (int trial = 0; trial < 60; ++trial) {
        for (Kind kind : kKinds) {
            // The lambdas below capture these; clang 14 cannot capture a structured binding.
            auto made = Source(kind, Random(2, 14), Random(2, 10));
            auto& source = made.first;
            auto& ref = made.second;
            Rect srcRect(Random(0, ref.mWidth - 1), Random(0, ref.mHeight - 1), 0, 0);
            srcRect.mWidth = Random(1, ref.mWidth - srcRect.mX);
            srcRect.mHeight = Random(1, ref.mHeight - srcRect.mY);
            int x = Random(-6, 20), y = Random(-6, 16);
            Color color = RandomTint();
            int mode = trial % 3;
            std::string what = std::string(KindName(kind)) + " mode " + std::to_string(mode);
            Compare(
                what, 20, 16, [&](DDImage& i) { i.Blit(source.get(), x, y, srcRect, color, mode); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    SurfaceRef::Blit(f, px, ref, x, y, srcRect, color, mode, false);
                });
            if (mode == 2)
                continue;
            Compare(
                what + " mirrored", 20, 16,
                [&](DDImage& i) { i.BlitMirrored(source.get(), x, y, srcRect, color, mode); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    SurfaceRef::Blit(f, px, ref, x, y, srcRect, color, mode, true);
                });
        }
    }
    ExpectEachComparisonDrew();
}

// Sources as wide as the whole-row forms work on (around their vector widths, with runs short
// and long, and a row wider than a run can be), placed at every alignment and clipped at either
// side.
TEST_P(SurfaceBlit, WideSourcesEqualTheReference)
{
    const int widths[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64, 70, 300};
    for (int width : widths) {
        const int across = std::max(100, width + 6);
        for (Kind kind : kKinds) {
            for (int longest : {3, 40}) {
                auto made = Source(kind, width, 5, longest);
                auto& source = made.first;
                auto& ref = made.second;
                Rect all(0, 0, width, 5);
                int x = Random(-3, across - width + 3);
                Color color = kind == Kind::Volatile ? Color::White : RandomTint();
                SCOPED_TRACE(std::to_string(width) + " wide at " + std::to_string(x));
                std::string what = std::string("wide ") + KindName(kind) + (longest > 3 ? ", long runs" : "");
                for (int mode = 0; mode < 3; ++mode)
                    Compare(
                        what + " mode " + std::to_string(mode), across, 8,
                        [&](DDImage& i) { i.Blit(source.get(), x, 1, all, color, mode); },
                        [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                            SurfaceRef::Blit(f, px, ref, x, 1, all, color, mode, false);
                        });
                Compare(
                    what + " white", across, 8, [&](DDImage& i) { i.Blit(source.get(), x, 1, all, Color::White, 0); },
                    [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                        SurfaceRef::Blit(f, px, ref, x, 1, all, Color::White, 0, false);
                    });
            }
        }
    }
    ExpectEachComparisonDrew();
}

// A frame's drawing holds the screen locked throughout: an opaque copy onto a held lock takes the
// lock it finds. Every kind, clipped on each side and placed at every alignment, gives the pixels
// it gives without the held lock.
TEST_P(SurfaceBlit, BlitsUnderAHeldLockEqualTheReference)
{
    const int widths[] = {1, 7, 8, 9, 16, 17, 33, 64, 70};
    for (int width : widths) {
        const int across = width + 12;
        for (Kind kind : kKinds) {
            auto made = Source(kind, width, 6);
            auto& source = made.first;
            auto& ref = made.second;
            for (int trial = 0; trial < 4; ++trial) {
                Rect srcRect(Random(0, width - 1), Random(0, 5), 0, 0);
                srcRect.mWidth = Random(1, width - srcRect.mX);
                srcRect.mHeight = Random(1, 6 - srcRect.mY);
                const int x = Random(-4, across - srcRect.mWidth + 4), y = Random(-3, 6);
                const Color color = trial == 3 && kind != Kind::Volatile ? RandomTint() : Color::White;
                SCOPED_TRACE(std::to_string(width) + " wide at " + std::to_string(x) + ", " + std::to_string(y));
                Compare(
                    std::string("held lock ") + KindName(kind), across, 10,
                    [&](DDImage& i) {
                        ASSERT_TRUE(i.LockSurface());
                        i.Blit(source.get(), x, y, srcRect, color, 0);
                        i.UnlockSurface();
                    },
                    [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                        SurfaceRef::Blit(f, px, ref, x, y, srcRect, color, 0, false);
                    });
            }
        }
    }
    ExpectEachComparisonDrew();
}

// The screen's draw record tells a draw made without its note by the image's count of its draws
// on the surface side: every blit under a held lock counts once, whichever form draws it.
TEST_P(SurfaceBlit, EveryBlitUnderAHeldLockIsCounted)
{
    auto target = Solid(40, 30, 0xFF000000);
    std::vector<std::unique_ptr<MemoryImage>> sources;
    for (Kind kind : kKinds)
        sources.push_back(Source(kind, 9, 6).first);
    // A surface image without a surface of its own, as the game's pictures are.
    sources.push_back(Image(9, 6, std::vector<uint32_t>(54, 0xFF405060)));
    const struct {
        const char* mName;
        int mX, mY;
        Color mColor;
        int mMode;
    } draws[] = {
        {"wholly on the image", 3, 2, Color::White, 0},
        {"clipped", -2, 27, Color::White, 0},
        {"tinted", 3, 2, Color(200, 100, 50, 128), 0},
        {"additive", 3, 2, Color::White, 1},
    };
    ASSERT_TRUE(target->LockSurface());
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const auto& draw : draws) {
            SCOPED_TRACE(
                std::string(i < std::size(kKinds) ? KindName(kKinds[i]) : "surface image") + ", " + draw.mName);
            const uint64_t before = target->mSurfaceWrites;
            target->Blit(sources[i].get(), draw.mX, draw.mY, Rect(0, 0, 9, 6), draw.mColor, draw.mMode);
            EXPECT_EQ(target->mSurfaceWrites, before + 1);
        }
    }
    target->UnlockSurface();
}

// A picture whose pixels are rewritten between its blits (a fading object's) draws its new
// pixels in every form, whichever of the forms derived from its pixels that form reads: each
// change turns it into another picture, of another alpha kind too.
TEST_P(SurfaceBlit, ChangedSourceDrawsItsNewPixels)
{
    const Kind kinds[] = {Kind::Opaque, Kind::Keyed, Kind::Translucent};
    struct Form {
        const char* mName;
        Color mColor;
        int mMode;
        bool mMirrored;
    };
    const Form forms[] = {{"normal", Color::White, 0, false}, {"tinted", Color(90, 200, 30, 160), 0, false},
        {"mirrored", Color::White, 0, true}, {"additive", Color::White, 1, false}};
    constexpr int kW = 21, kH = 5;
    const Rect all(0, 0, kW, kH);
    for (Kind first : kinds) {
        auto made = Source(first, kW, kH);
        auto& source = made.first;
        source->GetDisplayFormatBits(&*mDisplay);
        source->GetAlphaRunLengths();
        for (Kind next : kinds)
            for (const Form& form : forms) {
                SurfaceRef::Source ref = Source(next, kW, kH).second;
                std::copy(ref.mArgb.begin(), ref.mArgb.end(), source->GetBits());
                source->OnBitsChanged();
                Compare(
                    std::string(KindName(first)) + " changed to " + KindName(next) + ", " + form.mName, kW + 4, kH + 2,
                    [&](DDImage& i) {
                        if (form.mMirrored)
                            i.BlitMirrored(source.get(), 2, 1, all, form.mColor, form.mMode);
                        else
                            i.Blit(source.get(), 2, 1, all, form.mColor, form.mMode);
                    },
                    [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                        SurfaceRef::Blit(f, px, ref, 2, 1, all, form.mColor, form.mMode, form.mMirrored);
                    });
            }
    }
    ExpectEachComparisonDrew();
}

TEST_P(SurfaceBlit, RefusedLockDrawsNothing)
{
    for (Kind kind : kKinds) {
        auto source = Source(kind, 6, 5).first;
        Rect all(0, 0, 6, 5);
        std::string name = KindName(kind);
        ExpectNothingWhenLockFails(name, [&](DDImage& i) { i.Blit(source.get(), 2, 2, all, Color::White, 0); });
        ExpectNothingWhenLockFails(
            name + " tinted", [&](DDImage& i) { i.Blit(source.get(), 2, 2, all, Color(1, 2, 3), 0); });
        ExpectNothingWhenLockFails(
            name + " additive", [&](DDImage& i) { i.Blit(source.get(), 2, 2, all, Color::White, 1); });
        ExpectNothingWhenLockFails(
            name + " multiply", [&](DDImage& i) { i.Blit(source.get(), 2, 2, all, Color::White, 2); });
        ExpectNothingWhenLockFails(
            name + " mirrored", [&](DDImage& i) { i.BlitMirrored(source.get(), 2, 2, all, Color::White, 0); });
        ExpectNothingWhenLockFails(
            name + " mirrored additive", [&](DDImage& i) { i.BlitMirrored(source.get(), 2, 2, all, Color::White, 1); });
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SurfaceBlit, ::testing::ValuesIn(DDTest::kSetups), SetupName);

} // namespace
