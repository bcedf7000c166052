// Image textures of the 3-D renderer: sizes, pieces, formats, upload, read-back and failures.
#include "engine/graphics/D3DTextures.h"

#include "D3DTestDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Engine;
using namespace platform::dd;

namespace {

// Sets the device limits for one test and puts the old ones back.
class LimitsScope {
public:
    // The initialiser copies the whole structure before the body overwrites parts of it, and the
    // destructor copies it back, so a test that a fatal assertion ends early still restores the
    // limits. Width and height share one limit here.
    LimitsScope(int maxSize, int minSize, int aspect, uint32_t formats = 15) : mSaved(gD3DDeviceLimits)
    {
        gD3DDeviceLimits.mMaxTextureWidth = gD3DDeviceLimits.mMaxTextureHeight = maxSize;
        gD3DDeviceLimits.mMinTextureWidth = gD3DDeviceLimits.mMinTextureHeight = minSize;
        gD3DDeviceLimits.mMaxTextureAspectRatio = aspect;
        gD3DDeviceLimits.mSupportedFormats = formats;
    }
    ~LimitsScope() { gD3DDeviceLimits = mSaved; }

private:
    D3DDeviceLimits mSaved;
};

// The result is not the nearest power of two: 200 goes up to 256 and 1000 up to 1024, but 577
// drops to 64 and 800 to 256. A result below the image's own size is legal because an image may be
// cut into several pieces, as in the next test. Sizes above the device limit come down to it, so
// 2000 gives 1024.
TEST(D3DTextures, RoundTextureSizeTable)
{
    LimitsScope limits(1024, 1, 65536);
    const int cases[][2] = {{100, 128}, {200, 256}, {300, 256}, {577, 64}, {600, 64}, {640, 512}, {800, 256},
        {1000, 1024}, {1, 1}, {64, 64}, {1024, 1024}, {2000, 1024}};
    for (const auto& c : cases) {
        int width = c[0], height = c[0];
        RoundTextureSize(width, height, false, true, 0);
        EXPECT_EQ(width, c[1]) << c[0];
        EXPECT_EQ(height, c[1]) << c[0];
    }
    int width = 300, height = 20;
    RoundTextureSize(width, height, false, false, 0); // no limit: unchanged
    EXPECT_EQ(width, 300);
    // The sizes are still 300 and 20 from the call before, so both the larger and the smaller side
    // are seen to be replaced.
    RoundTextureSize(width, height, true, false, kTextureFlag64); // flag 2 always gives 64 x 64
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
}

// Worked for 800 x 600 and an aspect limit of 4: with pieces of 256 x 64, 800 / 256 = 3.125 needs
// 4 columns and 600 / 64 = 9.375 needs 10 rows. The unrounded quotients are mMaxU and mMaxV. Three
// full columns cover 768 pixels and the remaining 32 get a narrower piece, but under a limit of 1
// that piece must stay square and keeps its 256. With the power-of-two flag a single 1024 x 1024
// piece holds the image, and mMaxU is 800 / 1024 = 0.78125.
TEST(D3DTextures, PieceLayouts)
{
    struct Row {
        int aspect;
        uint32_t flags;
        int pieceWidth, pieceHeight, columns, rows;
        int lastColumnWidth, lastColumnHeight;
        float maxU, maxV;
    } rows[] = {
        {4, 0, 256, 64, 4, 10, 32, 64, 3.125f, 9.375f},
        {8, kTextureFlagPowerOfTwo, 1024, 1024, 1, 1, 1024, 1024, 0.78125f, 0.5859375f},
        {1, 0, 256, 256, 4, 3, 256, 256, 3.125f, 2.34375f}, // square: the last column too
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aspect);
        LimitsScope limits(1024, 1, row.aspect);
        ImageTextures textures;
        textures.ComputePieces(800, 600, row.flags);
        EXPECT_EQ(textures.mPieceWidth, row.pieceWidth);
        EXPECT_EQ(textures.mPieceHeight, row.pieceHeight);
        EXPECT_EQ(textures.mColumns, row.columns);
        EXPECT_EQ(textures.mRows, row.rows);
        // Fatal, because the indexing below needs these elements. Pieces are stored row by row, so
        // index columns - 1 is the end of the first row.
        ASSERT_EQ(textures.mPieces.size(), size_t(row.columns * row.rows));
        EXPECT_EQ(textures.mPieces[size_t(row.columns - 1)].mWidth, row.lastColumnWidth);
        EXPECT_EQ(textures.mPieces[size_t(row.columns - 1)].mHeight, row.lastColumnHeight);
        // Exact comparison works because the divisors are powers of two, which leaves the
        // quotients without rounding error.
        EXPECT_EQ(textures.mMaxU, row.maxU);
        EXPECT_EQ(textures.mMaxV, row.maxV);
    }
}

// Opening a display fills the global limits from the device description, with corrections. A
// maximum of 0 is replaced by fixed 64 x 64 textures with aspect 1, whatever aspect was reported;
// 2048 is capped at 1024; a minimum of 0 becomes 1; and an aspect of 0 counts as no limit, stored
// as 65536.
TEST(D3DTextures, DeviceLimitsComeFromTheDescription)
{
    struct Row {
        uint32_t maxSize, aspect;
        int expectedMax, expectedMin, expectedAspect;
    } rows[] = {{0, 4, 64, 64, 1}, {2048, 4, 1024, 1, 4}, {512, 0, 512, 1, 65536}};
    for (const Row& row : rows) {
        DisplayConfig config;
        config.device3D.maxTextureWidth = config.device3D.maxTextureHeight = row.maxSize;
        config.device3D.minTextureWidth = config.device3D.minTextureHeight = 0;
        config.device3D.maxTextureAspect = row.aspect;
        D3DTest::Display3D display(config);
        ASSERT_EQ(display.Result(), 0);
        EXPECT_EQ(gD3DDeviceLimits.mMaxTextureWidth, row.expectedMax);
        EXPECT_EQ(gD3DDeviceLimits.mMinTextureHeight, row.expectedMin);
        EXPECT_EQ(gD3DDeviceLimits.mMaxTextureAspectRatio, row.expectedAspect);
    }
}

// Transparency asks for a format with alpha, the image's flags shift the choice, and a format the
// device lacks falls back to another one. So a palettised image with alpha becomes A8R8G8B8 when
// the mask is 0x7, and an opaque one does too when R5G6B5 is absent.
TEST(D3DTextures, FormatFollowsTheImageItsFlagsAndTheDevice)
{
    struct Row {
        const char* name;
        uint32_t deviceFormats;
        bool transparent;
        bool palettised;
        uint32_t flags;
        int format;
    } rows[] = {
        {"opaque", 0x1F, false, false, 0, kTextureR5G6B5},
        {"opaque a8r8g8b8", 0x1F, false, false, kTextureFlagNoR5G6B5, kTextureA8R8G8B8},
        {"transparent", 0x1F, true, false, 0, kTextureA8R8G8B8},
        {"transparent a4r4g4b4", 0x1F, true, false, kTextureFlagPreferA4R4G4B4, kTextureA4R4G4B4},
        {"no a8r8g8b8", kTextureA4R4G4B4 | kTextureR5G6B5, true, false, 0, kTextureA4R4G4B4},
        {"palettised", 0x1F, true, true, 0, kTexturePalette8},
        {"palettised, no palette alpha", 0x7, true, true, 0, kTextureA8R8G8B8},
        {"no r5g6b5", kTextureA8R8G8B8, false, false, 0, kTextureA8R8G8B8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DisplayConfig config;
        config.device3D.textureFormats = row.deviceFormats;
        // Declared before the display, so it is destroyed after it. The display keeps a list of
        // the images that have textures, and those images should outlive it; the other tests here
        // keep the same order.
        MemoryImage image;
        D3DTest::Display3D display(config);
        D3DTest::Fill(image, 20, 10,
            [&](int x, int) { return (row.transparent && x == 0) ? 0x00000000u : 0xFF000000u | uint32_t(x * 9); });
        if (row.palettised) {
            ASSERT_TRUE(image.ConvertToPalette());
        }
        image.mD3DFlags = row.flags;
        ASSERT_TRUE(display.D3D().PrepareImageTexture(&image));
        EXPECT_EQ(image.mD3DData->mFormat, row.format);
        // The 20 x 10 image takes a 32 x 16 texture, which is 512 texels or 2048 bytes at four
        // bytes each. A palette adds 256 colours of four bytes, the 1024 below.
        const size_t texels = size_t(32) * 16 * size_t(BytesPerTexel(row.format));
        EXPECT_EQ(image.mD3DData->mTextureBytes, texels + (row.format == kTexturePalette8 ? 1024 : 0));
    }
}

// Each pixel holds its own position, x in blue and y in green, so a misplaced texel shows where it
// came from: texel (100, 5) must equal (99, 5), 0xFF000563. With the border copied once, a
// filtered sample at the picture's edge blends with the edge colour rather than with the zeros
// further out.
TEST(D3DTextures, UploadRepeatsTheLastColumnAndRowOnce)
{
    MemoryImage image;
    D3DTest::Display3D display;
    D3DTest::Fill(image, 100, 100, [](int x, int y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x); });
    // Forces the four-byte format, which the texel reader below depends on.
    image.mD3DFlags = kTextureFlagNoR5G6B5;
    ASSERT_TRUE(display.D3D().PrepareImageTexture(&image));
    const TexturePiece& piece = image.mD3DData->mPieces.at(0);
    ASSERT_EQ(piece.mWidth, 128);
    ASSERT_EQ(piece.mHeight, 128);
    SurfaceDesc2 desc;
    ASSERT_EQ(piece.mTexture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    auto texel = [&](int x, int y) {
        uint32_t v;
        // Rows are lPitch bytes apart, which may be more than 128 * 4, so the row offset must not
        // be computed from the width.
        std::memcpy(&v, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(texel(100, 5), texel(99, 5));
    EXPECT_EQ(texel(5, 100), texel(5, 99));
    EXPECT_EQ(texel(100, 100), texel(99, 99));
    EXPECT_EQ(texel(101, 5), 0u);
    EXPECT_EQ(texel(5, 101), 0u);
    EXPECT_EQ(texel(127, 127), 0u);
    piece.mTexture->Unlock(nullptr);
}

// With four bits per channel, colours come back with their low four bits zero, while alpha has its
// four bits repeated: 0x8899AABB returns as 0x8890A0B0. Repeating them brings F back as FF, so
// opaque pixels stay opaque.
TEST(D3DTextures, RecoveredPixelsKeepTheirAlpha)
{
    struct Row {
        uint32_t flags;
        uint32_t pixel, recovered;
    } rows[] = {
        {kTextureFlagPreferA4R4G4B4, 0x00000000, 0x00000000}, // clear stays clear
        {kTextureFlagPreferA4R4G4B4, 0xFF123456, 0xFF103050},
        {kTextureFlagPreferA4R4G4B4, 0x8899AABB, 0x8890A0B0},
        {0, 0x7F123456, 0x7F123456},
    };
    for (const Row& row : rows) {
        MemoryImage image;
        D3DTest::Display3D display;
        // The clear first column gives even the 0xFF123456 row some transparency, so the image
        // needs a format with alpha.
        D3DTest::Fill(image, 70, 3, [&](int x, int) { return x == 0 ? 0x00000000u : row.pixel; });
        image.mD3DFlags = row.flags;
        ASSERT_TRUE(display.D3D().PrepareImageTexture(&image));
        // Overwrites the pixels behind the image's back. Without OnBitsChanged the textures still
        // count as current, and whatever RecoverBits delivers must come from them.
        std::fill(image.mBits, image.mBits + 70 * 3, 0xDEADBEEFu);
        ASSERT_TRUE(display.D3D().RecoverBits(&image));
        EXPECT_EQ(image.mBits[0], 0u);
        EXPECT_EQ(image.mBits[69 + 70 * 2], row.recovered) << std::hex << row.pixel;
        // Textures older than the pixels are not read back.
        image.OnBitsChanged();
        EXPECT_FALSE(display.D3D().RecoverBits(&image));
    }
}

TEST(D3DTextures, ChangedPaletteColoursReachKeptTextures)
{
    MemoryImage image;
    D3DTest::Display3D display;
    D3DTest::Fill(image, 8, 8, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0x800000FFu; });
    ASSERT_TRUE(image.ConvertToPalette());
    ASSERT_TRUE(display.D3D().PrepareImageTexture(&image));
    Surface* texture = image.mD3DData->mPieces[0].mTexture;
    for (int i = 0; i < 256; ++i)
        if (image.mColorTable[i] == 0xFFFF0000u)
            image.mColorTable[i] = 0xFF00FF00u;
    // The colour table was written directly, so the change has to be announced before the next
    // preparation.
    image.OnBitsChanged();
    ASSERT_TRUE(display.D3D().PrepareImageTexture(&image));
    EXPECT_EQ(image.mD3DData->mPieces[0].mTexture, texture); // kept
    display.Screen().Blit(&image, 10, 10, Rect(0, 0, 8, 8), Color::White, 0);
    std::vector<uint32_t> frame = display.Frame();
    // The frame is 320 pixels wide, so this is the image's top left pixel, formerly red.
    EXPECT_EQ(frame[10 * 320 + 10], 0xFF00FF00u);
}

TEST(D3DTextures, AFailedTextureDrawsNothingAndTheNextDrawTriesAgain)
{
    MemoryImage image;
    D3DTest::Display3D display;
    D3DTest::Fill(image, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    // Injected once the display is up, so that the failure hits the texture and not a surface of
    // the display's own. It is used up by the first Blit.
    InjectFault("CreateSurface", 1, DDERR_OUTOFVIDEOMEMORY);
    display.Screen().Blit(&image, 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    ASSERT_NE(image.mD3DData, nullptr);
    // The data object exists after the failure, but kTextureNone marks it as holding no usable
    // texture, and the next draw starts over.
    EXPECT_EQ(image.mD3DData->mFormat, kTextureNone);
    EXPECT_EQ(display.Frame()[0], 0xFF000000u);
    EXPECT_TRUE(gD3DErrorText.empty()); // a texture that cannot be made is no device failure
    display.Screen().Blit(&image, 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    EXPECT_EQ(display.Frame()[0], 0xFFFFFFFFu);
    // Deleting the image forgets its textures.
    display.D3D().RemoveImageTexture(&image);
    EXPECT_EQ(image.mD3DData, nullptr);
    EXPECT_TRUE(display.D3D().mTextureImages.empty());
}

// A failing draw call is recorded in gD3DErrorText and in the settings, but Blit itself returns
// normally. Redraw is where the failure takes effect: it returns false and 3-D is switched off.
TEST(D3DTextures, AFailedCallIsReportedOnceAndTheNextRedrawLeavesThreeD)
{
    MemoryImage image;
    D3DTest::Display3D display;
    ASSERT_EQ(display.Result(), 0);
    D3DTest::Fill(image, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    InjectFault("DrawPrimitive", 1, DDERR_SURFACELOST);
    display.Screen().Blit(&image, 3, 3, Rect(0, 0, 16, 16), Color(0, 0, 0, 128), 0);
    const std::string text = "DrawPrimitive (Tri) 1: DDERR_SURFACELOST";
    EXPECT_EQ(gD3DErrorText, text);
    EXPECT_EQ(platform::GetSettingsStore().GetString("SOFTWARE\\Tovak\\Test\\Test3D", "RuntimeError"), text);
    // The same failure again writes nothing.
    platform::GetSettingsStore().DeleteValue("SOFTWARE\\Tovak\\Test\\Test3D", "RuntimeError");
    InjectFault("DrawPrimitive", 1, DDERR_SURFACELOST);
    display.Screen().Blit(&image, 3, 3, Rect(0, 0, 16, 16), Color(0, 0, 0, 128), 0);
    // The value was deleted before the second failure, so its absence shows that the repeat did
    // not write it again.
    EXPECT_EQ(platform::GetSettingsStore().GetString("SOFTWARE\\Tovak\\Test\\Test3D", "RuntimeError"), std::nullopt);
    EXPECT_FALSE(display->Redraw());
    EXPECT_FALSE(display->mIs3D);
}

} // namespace

TEST(D3DTextures, PicturesPreparedForDrawingDrawAsThoseMadeOnTheirFirstDraw)
{
    // Texels sampled as stored (8888 without gaps) and converted ones (565, 4444, palette).
    struct Row {
        uint32_t flags;
        bool alpha, palettised;
    } rows[] = {
        {kTextureFlagNoR5G6B5, false, false},
        {0, false, false},
        {kTextureFlagPreferA4R4G4B4, true, false},
        {0, true, false},
        {0, false, true},
    };
    // Opens a new display for each run, so no texture carries over, and draws with or without the
    // preparation step. A change of 0 means a single draw.
    auto frame = [](MemoryImage& image, bool prepared, uint32_t change) {
        D3DTest::Display3D display;
        display.D3D().PreDraw();
        if (prepared) {
            EXPECT_TRUE(display.D3D().PrepareImageForDrawing(&image));
        }
        display.D3D().Blt(&image, 5, 3, Rect(0, 0, 40, 20), Color::White, 0, false);
        if (change != 0) {
            // Pixels changed after the preparation are the ones drawn.
            std::fill(image.GetBits(), image.GetBits() + 40 * 20, change);
            image.OnBitsChanged();
            if (prepared) {
                EXPECT_TRUE(display.D3D().PrepareImageForDrawing(&image));
            }
            // Drawn beside the first copy, which ends at x = 44, so the frame shows both the old
            // and the new pixels.
            display.D3D().Blt(&image, 50, 3, Rect(0, 0, 40, 20), Color::White, 0, false);
        }
        return display.Frame();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags << (row.alpha ? " alpha" : "")
                                        << (row.palettised ? " palette" : ""));
        auto fill = [&](MemoryImage& image) {
            D3DTest::Fill(image, 40, 20, [&](int x, int y) {
                if (row.palettised) // sixteen colours
                    return 0xFF000000u | uint32_t(x % 4 * 60) << 16 | uint32_t(y % 4 * 60) << 8;
                // The factors keep each channel within its byte: 39 * 6 = 234 and 19 * 12 = 228.
                const uint32_t alpha = row.alpha ? uint32_t(x * 6) << 24 : 0xFF000000u;
                return alpha | uint32_t(x * 6) << 16 | uint32_t(y * 12) << 8 | uint32_t((x + y) % 4 * 60);
            });
            if (row.palettised) {
                ASSERT_TRUE(image.ConvertToPalette());
            }
            image.mD3DFlags = row.flags;
        };
        for (uint32_t change : {0u, 0xFF204080u}) {
            MemoryImage plain, prepared;
            fill(plain);
            fill(prepared);
            const std::vector<uint32_t> expected = frame(plain, false, change);
            EXPECT_EQ(frame(prepared, true, change), expected);
            // A frame of one single colour would make the comparison above pass without anything
            // having been drawn.
            EXPECT_NE(std::count(expected.begin(), expected.end(), expected[0]), std::ptrdiff_t(expected.size()));
        }
    }
    MemoryImage empty;
    D3DTest::Display3D display;
    // An image without pixels cannot be prepared and is refused.
    EXPECT_FALSE(display.D3D().PrepareImageForDrawing(&empty));
}
