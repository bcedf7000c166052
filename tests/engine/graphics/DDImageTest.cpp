/*
 * Checks images that can live as 32-bit pixels in memory, as a DirectDraw surface, or as both.
 * GetSurface builds the surface from the pixels, GetBits reads pixels back, and drawing works on
 * whichever copy is available. The tests follow a picture through these moves and check colour
 * keys, lock counts, clipping and reference counts on the way. The fixture's tests run once for
 * each display setup, so expected colours pass through helpers that reduce them to what the
 * current pixel format can hold. Two further tests stand outside the fixture, one with a fixed
 * setup and one without a display.
 */
#include "DDTestDisplay.h"
#include "engine/graphics/Matrix3.h"

#include <functional>

using namespace platform::dd;
using Engine::Color;
using Engine::DDImage;
using Engine::Rect;

namespace {

// Settings are written in the constructor because Init, called from SetUp, has to find them in
// place. Init also waits for SetUp because a fatal assertion cannot be used in a constructor.
// Images made by a test are locals of its body, so they are gone before mDisplay is destroyed.
class DDImageTest : public ::testing::TestWithParam<DDTest::Setup> {
protected:
    DDImageTest() : mDisplay(DDTest::ConfigFor(GetParam()))
    {
        mDisplay.Settings().mWidth = 100;
        mDisplay.Settings().mHeight = 100;
        mDisplay.Settings().mFullScreenBits = 16;
    }
    void SetUp() override { ASSERT_EQ(mDisplay->Init(nullptr, GetParam().mWindowed), 0); }

    // The pixels are given row by row and must number at least width * height. No surface is asked
    // for yet, so a test can still set flags that influence how it is made.
    std::unique_ptr<DDImage> Make(int width, int height, const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<DDImage>(&*mDisplay);
        image->SetBits(pixels.data(), width, height);
        return image;
    }
    std::unique_ptr<DDImage> Solid(int width, int height, uint32_t argb)
    {
        return Make(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
    }
    // Asks for the surface, which creates it if there is none, and returns the key as a raw
    // surface value, not as ARGB.
    uint32_t Key(DDImage& image)
    {
        ColorKey key;
        EXPECT_EQ(image.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        return key.dwColorSpaceLowValue;
    }
    bool Sixteen() const { return GetParam().mBits == 16; }
    // A surface value as read back: opaque, each channel's bits at the top of its byte.
    uint32_t ReadBack(uint32_t value)
    {
        Engine::DDInterface& d = *mDisplay;
        // The final mask removes the channels above the wanted one. For 0xFFE0 on a 5-6-5 surface,
        // green is 0xFFE0 >> 5 = 0x7FF, shifted left by 2 to 0x1FFC and masked to 0xFC; red gives
        // 0xF8 and blue 0.
        auto channel = [&](int shift, int bits) { return ((value >> shift) << (8 - bits)) & 0xFF; };
        return 0xFF000000u | channel(d.mRedShift, d.mRedBits) << 16 | channel(d.mGreenShift, d.mGreenBits) << 8
            | channel(d.mBlueShift, d.mBlueBits);
    }
    // An opaque colour after a trip through the surface.
    uint32_t Quantised(uint32_t argb)
    {
        Engine::DDInterface& d = *mDisplay;
        // Cuts low bits off without rounding: with five bits the mask keeps 0xF8 of the byte, so
        // 0xFF becomes 0xF8, while eight bits leave it as it is.
        auto channel = [](uint32_t c, int bits) { return c & (0xFFu << (8 - bits)) & 0xFF; };
        return 0xFF000000u | channel(argb >> 16, d.mRedBits) << 16 | channel(argb >> 8, d.mGreenBits) << 8
            | channel(argb, d.mBlueBits);
    }

    DDTest::Display mDisplay;
};

TEST_P(DDImageTest, KeyAvoidsEveryOpaqueValue)
{
    // Transparent black first, then opaque black and opaque blue: the candidate collides.
    auto image = Make(3, 1, {0x00000000, 0xFF000000, 0xFF0000FF});
    ASSERT_NE(image->GetSurface(), nullptr);
    uint32_t key = Key(*image);
    std::vector<uint32_t> raw = DDTest::Raw(image->mSurface);
    EXPECT_EQ(raw[0], key);
    EXPECT_NE(raw[1], key);
    EXPECT_NE(raw[2], key);
    // 16-bit: nothing above 31 is used, so the last word's lowest clear bit; 32-bit: the
    // lowest unused 24-bit value.
    EXPECT_EQ(key, Sixteen() ? 65504u : 1u);
}

TEST_P(DDImageTest, KeyIsComparedAsTheSurfaceHoldsIt)
{
    // The raw transparent pixel is 0x0000FF; on a blue-first surface opaque red is written as
    // 0x0000FF too, and must not become transparent.
    auto image = Make(2, 1, {0x000000FF, 0xFFFF0000});
    ASSERT_NE(image->GetSurface(), nullptr);
    uint32_t key = Key(*image);
    std::vector<uint32_t> raw = DDTest::Raw(image->mSurface);
    EXPECT_EQ(raw[0], key);
    EXPECT_NE(raw[1], key);
}

TEST_P(DDImageTest, FirstPixelKeyKeepsItsCollision)
{
    auto image = Make(2, 1, {0x00000000, 0xFF000000});
    // Set before GetSurface, since the key is chosen while the surface is being made. The first
    // pixel's value then becomes the key without a search, so here opaque black shares the value 0
    // with the transparent pixel.
    image->mFirstPixelKey = true;
    ASSERT_NE(image->GetSurface(), nullptr);
    EXPECT_EQ(Key(*image), 0u);
    EXPECT_EQ(DDTest::Raw(image->mSurface), (std::vector<uint32_t>{0, 0}));
}

// A colour key can only say drawn or not drawn, so an alpha of 0x80 has no place on a surface.
// Such an image is drawn on in memory, where colours keep their full eight bits.
TEST_P(DDImageTest, TranslucentImageNeverGetsASurface)
{
    auto image = Make(2, 1, {0x80FFFFFF, 0xFF000000});
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_FALSE(image->LockSurface());
    image->FillRect(Rect(0, 0, 2, 1), Color(255, 0, 0), 0);
    EXPECT_EQ(image->mSurface, nullptr);
    EXPECT_EQ(image->mBits[1], 0xFFFF0000u);
}

TEST_P(DDImageTest, NestedLocksLockOnce)
{
    auto image = Solid(4, 4, 0xFF102030);
    ASSERT_NE(image->GetSurface(), nullptr);
    // Counted after GetSurface, because filling a new surface takes a lock of its own.
    int locks = CallCount("Lock");
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_EQ(CallCount("Lock"), locks + 1);
    EXPECT_TRUE(image->UnlockSurface());
    // The inner unlock only lowers the count; the surface is released when the count reaches 0.
    // One unlock too many is refused with false.
    EXPECT_TRUE(image->mSurface->IsLocked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_FALSE(image->mSurface->IsLocked());
    EXPECT_EQ(image->mLockCount, 0);
    EXPECT_FALSE(image->UnlockSurface());
}

// Runs each operation first on an unlocked target and then inside a lock held by the caller. An
// operation that forgot its unlock would leave 1 in the first round or 2 in the second, and one
// that unlocked too often would take away the caller's lock. The same target is used throughout,
// so later operations also meet whichever copy the earlier ones left.
TEST_P(DDImageTest, LockCountIsUnchangedByEveryOperation)
{
    auto source = Solid(8, 8, 0xFF00FF00);
    auto target = Solid(16, 16, 0xFF000080);
    Engine::Matrix3 identity;
    identity.LoadIdentity();
    Engine::TexturedVertex triangle[3] = {{0, 0, 0, 0, 0}, {8, 0, 1, 0, 0}, {0, 8, 0, 1, 0}};
    Engine::Span spans[1] = {{2, 1, 5}};
    unsigned char coverage[16] = {255, 128, 64, 255, 255, 255, 255, 255};
    std::pair<const char*, std::function<void(DDImage&)>> operations[] = {
        {"fill", [](DDImage& i) { i.FillRect(Rect(1, 1, 5, 5), Color(255, 0, 0), 0); }},
        {"additive fill", [](DDImage& i) { i.FillRect(Rect(1, 1, 5, 5), Color(9, 9, 9), 1); }},
        {"line", [](DDImage& i) { i.DrawLine(0, 0, 10, 3, Color(255, 255, 255), 0); }},
        {"flat line", [](DDImage& i) { i.DrawLine(0, 2, 10, 2, Color(255, 255, 255), 1); }},
        {"smooth line", [](DDImage& i) { i.DrawAntiAliasedLine(0, 0, 9.5, 4, Color(255, 255, 255), 0); }},
        {"spans", [&](DDImage& i) { i.FillSpansWithCoverage(spans, 1, Color::White, 0, coverage, 1, 2, 8, 0); }},
        {"blit", [&](DDImage& i) { i.Blit(source.get(), 3, 3, Rect(0, 0, 8, 8), Color::White, 0); }},
        {"additive blit", [&](DDImage& i) { i.Blit(source.get(), -3, 3, Rect(0, 0, 8, 8), Color::White, 1); }},
        {"multiply blit", [&](DDImage& i) { i.Blit(source.get(), 3, 3, Rect(0, 0, 8, 8), Color::White, 2); }},
        {"mirrored", [&](DDImage& i) { i.BlitMirrored(source.get(), 3, 3, Rect(0, 0, 8, 8), Color::White, 0); }},
        {"stretched",
            [&](DDImage& i) {
                i.BlitStretched(
                    source.get(), Rect(0, 0, 16, 16), Rect(0, 0, 8, 8), Rect(0, 0, 16, 16), Color::White, 0, true);
            }},
        {"float",
            [&](DDImage& i) {
                i.BlitAtFloat(source.get(), 2.5f, 1.25f, Rect(0, 0, 8, 8), Rect(0, 0, 16, 16), Color::White, 0);
            }},
        {"matrix",
            [&](DDImage& i) {
                i.BlitMatrix(
                    source.get(), 8, 8, identity, Rect(0, 0, 16, 16), Color::White, 0, Rect(0, 0, 8, 8), false);
            }},
        {"triangles",
            [&](DDImage& i) {
                i.BlitTexturedTriangles(source.get(), triangle, 1, Rect(0, 0, 16, 16), Color::White, 0, 0, 0, false);
            }},
        {"bits", [](DDImage& i) { ASSERT_NE(i.GetBits(), nullptr); }},
        {"colour key", [](DDImage& i) { i.SetSurfaceColorKey(); }},
    };
    for (int outer = 0; outer < 2; ++outer) {
        if (outer) {
            ASSERT_TRUE(target->LockSurface());
        }
        for (auto& [name, operation] : operations) {
            SCOPED_TRACE(name);
            operation(*target);
            EXPECT_EQ(target->mLockCount, outer);
            EXPECT_EQ(source->mLockCount, 0);
        }
        if (outer) {
            EXPECT_TRUE(target->UnlockSurface());
        }
        EXPECT_FALSE(target->mSurface && target->mSurface->IsLocked());
    }
}

TEST_P(DDImageTest, GetBitsAfterTheBitsWereDropped)
{
    auto image = Make(3, 1, {0xFFFF0000, 0x00123456, 0xFF00FF00});
    ASSERT_NE(image->GetSurface(), nullptr);
    // Read while the surface is fresh: a transparent pixel is stored as the key, so its own
    // colour, 0x123456, cannot be recovered later.
    uint32_t key = Key(*image);
    image->DropBits();
    EXPECT_EQ(image->mBits, nullptr);
    ASSERT_NE(image->GetBits(), nullptr);
    EXPECT_EQ(image->mBits[0], Quantised(0xFFFF0000));
    EXPECT_EQ(image->mBits[1], ReadBack(key)); // the key colour, opaque
    EXPECT_EQ(image->mBits[2], Quantised(0xFF00FF00));
    // Three pixels occupy indices 0 to 2, so index 3 is the guard behind them, which a newly read
    // buffer must carry too.
    EXPECT_EQ(image->mBits[3], Engine::MemoryImage::GuardWord);

    // A surface that may not be read still leaves the caller with pixels.
    image->DropBits();
    // With locking forbidden the surface cannot be read, so just the pointer is checked here and
    // not the colours.
    image->mNoLock = true;
    EXPECT_NE(image->GetBits(), nullptr);
}

TEST_P(DDImageTest, AdoptedSurfaceReplacesTheOneHeldBefore)
{
    SurfaceDesc2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 5;
    desc.dwHeight = 7;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    Surface *first = nullptr, *second = nullptr;
    ASSERT_EQ(mDisplay->CreateSurface(&desc, &first), DD_OK);
    ASSERT_EQ(mDisplay->CreateSurface(&desc, &second), DD_OK);
    {
        DDImage image(&*mDisplay);
        image.SetSurface(first);
        // Setting the same surface again must not add a second reference, nor free the surface by
        // dropping the old one first.
        image.SetSurface(first);
        // AddRef returns the new count, so it serves as a probe and the Release after it undoes
        // it.
        EXPECT_EQ(first->AddRef(), 3u); // ours, the image's, this one
        first->Release();
        image.SetSurface(second);
        EXPECT_EQ(first->AddRef(), 2u);
        first->Release();
        EXPECT_EQ(image.mWidth, 5);
        EXPECT_EQ(image.mHeight, 7);
        EXPECT_TRUE(image.mSurfaceAdopted);
        image.DropBits(); // an adopted surface is left alone
        EXPECT_EQ(image.mSurface, second);
    }
    // The image went out of scope above and gave back its reference, leaving the one from
    // CreateSurface and this probe. The releases below undo the probe and then end both surfaces.
    EXPECT_EQ(second->AddRef(), 2u);
    second->Release();
    first->Release();
    second->Release();
}

TEST_P(DDImageTest, SurfaceThatCannotBeFilledIsGivenUp)
{
    auto image = Solid(4, 4, 0xFFFFFFFF);
    // The surface is created but cannot be locked for copying, so it is dropped. The fault is used
    // up by then, and the later GetSurface succeeds from the pixels that were kept.
    InjectFault("Lock", 1, DDERR_SURFACELOST);
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_NE(image->mBits, nullptr); // the picture stays in memory
    EXPECT_EQ(image->GetBits()[0], 0xFFFFFFFFu);
    ASSERT_NE(image->GetSurface(), nullptr);
}

TEST_P(DDImageTest, FlatLineBecomesAFill)
{
    auto image = Solid(20, 10, 0xFF000000);
    // The line runs from right to left and has fractional ends: 10.7 and 3.2 are cut to 10 and 3,
    // and both end columns are painted, eight pixels in all.
    image->DrawLine(10.7, 5.0, 3.2, 5.0, Color::White, 0);
    // An opaque fill of white gives 254 on an 8-bit channel.
    uint32_t white = Sixteen() ? Quantised(0xFFFFFFFF) : 0xFFFEFEFEu;
    ASSERT_NE(image->mSurface, nullptr);
    EXPECT_EQ(image->mBits, nullptr); // the surface holds the only copy
    const uint32_t* bits = image->GetBits();
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(bits[5 * 20 + x], (x >= 3 && x <= 10) ? white : 0xFF000000u) << x;
    EXPECT_EQ(bits[4 * 20 + 5], 0xFF000000u);
}

TEST_P(DDImageTest, BlitClipsAtTheLeftEdge)
{
    std::vector<uint32_t> columns;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            columns.push_back(0xFF000000u | static_cast<uint32_t>(x * 16 + 8) << 16);
    auto source = Make(10, 10, columns);
    auto target = Solid(100, 100, 0xFF0000F8);
    // At x = -4 the first four columns are cut off, so target column 0 shows source column 4. Its
    // red is 4 * 16 + 8 = 72, or 0x48, and the mask below compares 0x40. The added 8 keeps small
    // losses of colour from changing those upper four bits. Column 6 is the first one past the
    // source and keeps the target's blue.
    target->Blit(source.get(), -4, 0, Rect(0, 0, 10, 10), Color::White, 0);
    EXPECT_TRUE(source->mDrawn);
    const uint32_t* bits = target->GetBits();
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(bits[3 * 100 + x] & 0x00F00000u, static_cast<uint32_t>((x + 4) * 16) << 16) << x;
    EXPECT_EQ(bits[3 * 100 + 6] & 0xFFu, 0xF8u);
}

TEST_P(DDImageTest, ThreeDDrawSurfaceIsNeverLocked)
{
    DDImage* screen = mDisplay->GetScreenImage();
    ASSERT_EQ(screen->mSurface, mDisplay->mDrawSurface);
    mDisplay->mIs3D = true;
    EXPECT_FALSE(screen->LockSurface());
    // A refused lock must not be counted, as its caller will not unlock.
    EXPECT_EQ(screen->mLockCount, 0);
    mDisplay->mIs3D = false;
    EXPECT_TRUE(screen->LockSurface());
    EXPECT_TRUE(screen->UnlockSurface());
}

TEST_P(DDImageTest, VideoMemorySwitch)
{
    auto image = Solid(4, 4, 0xFF336699);
    Surface* surface = image->GetSurface();
    ASSERT_NE(surface, nullptr);
    // Matches the current state, so the surface stays. The switch to true drops it, with the
    // picture kept in memory until the next GetSurface builds one in video memory.
    image->SetVideoMemory(false);
    EXPECT_EQ(image->mSurface, surface);
    image->SetVideoMemory(true);
    EXPECT_EQ(image->mSurface, nullptr);
    ASSERT_NE(image->mBits, nullptr);
    ASSERT_NE(image->GetSurface(), nullptr);
    EXPECT_TRUE(image->mSurface->Caps() & DDSCAPS_VIDEOMEMORY);
}

TEST(DDImageKey, NoFreeValueRefusesTheSurface)
{
    // Only a 5-6-5 surface can have every one of its values in use.
    DDTest::Display display(DDTest::ConfigFor(DDTest::kSetups[2]));
    display.Settings().mFullScreenBits = 16;
    ASSERT_EQ(display->Init(nullptr, false), 0);
    std::vector<uint32_t> pixels;
    // Spreads the bits of v over the channels' upper bits, so each of the 65536 surface values
    // occurs once among opaque pixels and none is left to serve as a key.
    for (uint32_t v = 0; v < 65536; ++v)
        pixels.push_back(0xFF000000u | ((v >> 11) << 3) << 16 | (((v >> 5) & 63) << 2) << 8 | ((v & 31) << 3));
    pixels.push_back(0); // one transparent pixel
    // 257 * 256 is 65792, so 255 opaque black pixels complete the rectangle after the 65537
    // written so far.
    pixels.resize(257 * 256, 0xFF000000u);
    DDImage image(&*display);
    image.SetBits(pixels.data(), 257, 256);
    EXPECT_EQ(image.GetSurface(), nullptr);
    // The image still draws, from memory.
    image.FillRect(Rect(0, 0, 1, 1), Color(0, 255, 0), 0);
    ASSERT_NE(image.mBits, nullptr);
    EXPECT_EQ(image.mBits[0], 0xFF00FF00u);
}

TEST(DDImageClip, StretchMirrorClip)
{
    Engine::DoubleRect source;
    Rect dest;
    // The source's 10 columns are stretched over the 100 of the third rectangle, and the second
    // one leaves the left 50 visible. Mirrored, that left half shows the source's right half,
    // columns 5 to 9.
    ASSERT_TRUE(DDImage::StretchMirrorClip(Rect(0, 0, 10, 1), Rect(0, 0, 50, 10), Rect(0, 0, 100, 10), source, dest));
    EXPECT_EQ(source, Engine::DoubleRect(5, 0, 5, 1));
    EXPECT_EQ(dest, Rect(0, 0, 50, 10));
    // The visible area starts at 200, beyond the end of the picture at 100, so nothing remains to
    // draw.
    EXPECT_FALSE(
        DDImage::StretchMirrorClip(Rect(0, 0, 10, 1), Rect(200, 0, 50, 10), Rect(0, 0, 100, 10), source, dest));
}

// The setup's name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, DDImageTest, ::testing::ValuesIn(DDTest::kSetups),
    [](const auto& info) { return std::string(info.param.mName); });

} // namespace
