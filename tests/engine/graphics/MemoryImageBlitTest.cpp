#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PixelBlendSse2.h"
#include "tests/engine/graphics/MemoryImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace Engine;
using TestSupport::ImageOf;
using TestSupport::UniformImage;

namespace {

// Source over destination for an untinted blit, channel by channel: red and
// green round their weighted sum once, blue truncates each term.
uint32_t ReferenceOver(uint32_t s, uint32_t d)
{
    uint32_t m = s >> 24;
    if (m == 0)
        return d;
    uint32_t da = d >> 24;
    uint32_t a = da + ((255 - da) * m) / 255;
    uint32_t l = (m * 255) / a, k = 256 - l;
    auto channel = [&](int shift) { return std::pair<uint32_t, uint32_t>((s >> shift) & 0xFF, (d >> shift) & 0xFF); };
    auto [sr, dr] = channel(16);
    auto [sg, dg] = channel(8);
    auto [sb, db] = channel(0);
    uint32_t r = (dr * k + sr * l) >> 8, g = (dg * k + sg * l) >> 8, b = ((db * k) >> 8) + ((sb * l) >> 8);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A tinted source over a destination, written out word by word: a grey colour
// scales red and blue by its level before the weight, any other colour tints
// each channel after it.
uint32_t ReferenceTinted(uint32_t s, uint32_t d, const Color& c)
{
    uint32_t m = static_cast<uint32_t>(c.mAlpha) * (s >> 24) / 255;
    if (m == 0)
        return d;
    uint32_t da = d >> 24;
    uint32_t a = da + ((255 - da) * m) / 255;
    uint32_t l = (m * 255) / a, k = 256 - l;
    uint32_t out = a << 24;
    if (c.mRed == c.mGreen && c.mGreen == c.mBlue) {
        uint32_t e = static_cast<uint32_t>(c.mRed);
        out |= ((((((s & 0xFF00FF) * e) >> 8) & 0xFF00FF) * l >> 8) + (((d & 0xFF00FF) * k) >> 8)) & 0xFF00FF;
        out |= ((((s & 0xFF00) * l * e) >> 16) + (((d & 0xFF00) * k) >> 8)) & 0xFF00;
    } else {
        out |= ((((((s & 0xFF0000) * l) >> 8) * static_cast<uint32_t>(c.mRed)) >> 8) + (((d & 0xFF0000) * k) >> 8))
            & 0xFF0000;
        out |= ((((s & 0xFF00) * l * static_cast<uint32_t>(c.mGreen)) >> 16) + (((d & 0xFF00) * k) >> 8)) & 0xFF00;
        out |= ((((s & 0xFF) * l * static_cast<uint32_t>(c.mBlue)) >> 16) + (((d & 0xFF) * k) >> 8)) & 0xFF;
    }
    return out;
}

} // namespace

TEST(MemoryImageBlitTest, TintedBlitsAgreeWithTheReferenceOnRandomPixels)
{
    // Rows long enough for four pixels at a time, over opaque destinations with a few
    // translucent ones between them, from direct and palettised sources.
    std::mt19937 random(11);
    const int w = 41, h = 3;
    std::vector<uint32_t> src(w * h), dst(w * h);
    for (size_t i = 0; i < src.size(); ++i) {
        uint32_t alpha = std::vector<uint32_t>{0, 255, 1 + static_cast<uint32_t>(random() % 254)}[random() % 3];
        src[i] = (alpha << 24) | static_cast<uint32_t>(random() & 0xFFFFFF);
        uint32_t destAlpha = (random() % 7 == 0) ? static_cast<uint32_t>(random() % 255) : 255;
        dst[i] = (destAlpha << 24) | static_cast<uint32_t>(random() & 0xFFFFFF);
    }
    const Color colors[] = {Color(255, 255, 255, 128), Color(200, 200, 200, 255), Color(0, 0, 0, 77),
        Color(255, 0, 0, 90), Color(13, 250, 77, 201), Color(255, 255, 254, 255), Color(1, 2, 3, 1)};
    for (const Color& color : colors) {
        for (bool palettised : {false, true}) {
            std::vector<uint32_t> pixels = src;
            if (palettised) { // at most 256 distinct values
                for (size_t i = 0; i < pixels.size(); ++i)
                    pixels[i] = src[i % 97];
            }
            MemoryImage source = ImageOf(w, h, pixels);
            if (palettised) {
                ASSERT_TRUE(source.ConvertToPalette());
            }
            MemoryImage dest = ImageOf(w, h, dst);
            dest.Blit(&source, 0, 0, Rect(0, 0, w, h), color, DRAWMODE_NORMAL);
            for (size_t i = 0; i < pixels.size(); ++i)
                ASSERT_EQ(dest.GetBits()[i], ReferenceTinted(pixels[i], dst[i], color))
                    << i << " colour " << color.mRed << "," << color.mGreen << "," << color.mBlue << ","
                    << color.mAlpha;
        }
    }
}

TEST(MemoryImageBlitTest, NormalBlitPathsByTint)
{
    struct Case {
        const char* name;
        uint32_t source;
        uint32_t dest;
        bool destTranslucent; // alpha flags of the destination: fast path only when opaque
        Color color;
        uint32_t expected;
    } cases[] = {
        {"fast: half black over white masks red and blue", 0x80000000, 0xFFFFFFFF, false, Color::White, 0xFF7F7F7F},
        {"general: the same", 0x80000000, 0xFFFFFFFF, true, Color::White, 0xFF7F7F7F},
        {"fast: opaque copies", 0xFF123456, 0xFF000000, false, Color::White, 0xFF123456},
        {"fast: transparent skips", 0x00FFFFFF, 0xFF010203, false, Color::White, 0xFF010203},
        {"general: transparent skips", 0x00FFFFFF, 0xFF010203, true, Color::White, 0xFF010203},
        {"general: over transparent", 0x80FF0000, 0x00000000, true, Color::White, 0x80FE0000},
        {"grey tint halves the weight", 0xFFFFFFFF, 0xFF000000, false, Color(255, 255, 255, 128), 0xFF7F7F7F},
        {"grey level darkens", 0xFFFFFFFF, 0xFF000000, false, Color(128, 128, 128, 255), 0xFF7E7F7E},
        {"colour tint keeps red only", 0xFFFFFFFF, 0xFF000000, false, Color(255, 0, 0, 255), 0xFFFD0000},
        {"tint of alpha 0 draws nothing", 0xFFFFFFFF, 0xFF000000, false, Color(255, 0, 0, 0), 0xFF000000},
    };
    for (const Case& c : cases) {
        MemoryImage source = UniformImage(2, 2, c.source);
        MemoryImage dest = UniformImage(3, 3, c.dest);
        if (c.destTranslucent)
            dest.SetAlphaFlags(false, true);
        dest.Blit(&source, 1, 1, Rect(0, 0, 2, 2), c.color, DRAWMODE_NORMAL);
        const uint32_t* bits = dest.GetBits();
        EXPECT_EQ(bits[4], c.expected) << c.name;
        EXPECT_EQ(bits[8], c.expected) << c.name;
        EXPECT_EQ(bits[0], c.dest) << c.name;
        EXPECT_TRUE(source.mDrawn);
    }
}

TEST(MemoryImageBlitTest, FastAndGeneralPathsAgreeWithTheReferenceOnRandomPixels)
{
    std::mt19937 random(7);
    const int w = 37, h = 5;
    // Mixed runs of every alpha class, long translucent runs (the four-pixel path),
    // and no translucent pixel at all (additive blits then add the plain colour).
    enum { Mixed, AllTranslucent, NoTranslucent };
    for (int picture : {Mixed, AllTranslucent, NoTranslucent}) {
        std::vector<uint32_t> src(w * h), dst(w * h);
        for (size_t i = 0; i < src.size(); ++i) {
            uint32_t alpha = 1 + static_cast<uint32_t>(random() % 254);
            if (picture == Mixed)
                alpha = std::vector<uint32_t>{0, 255, alpha}[random() % 3];
            else if (picture == NoTranslucent)
                alpha = (random() % 2) ? 255 : 0;
            src[i] = (alpha << 24) | static_cast<uint32_t>(random() & 0xFFFFFF);
            dst[i] = 0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF);
        }
        MemoryImage source = ImageOf(w, h, src);
        MemoryImage fast = ImageOf(w, h, dst);
        MemoryImage general = ImageOf(w, h, dst);
        general.SetAlphaFlags(false, true);
        fast.Blit(&source, 0, 0, Rect(0, 0, w, h), Color::White, DRAWMODE_NORMAL);
        general.Blit(&source, 0, 0, Rect(0, 0, w, h), Color::White, DRAWMODE_NORMAL);
        for (size_t i = 0; i < src.size(); ++i) {
            uint32_t expected = ReferenceOver(src[i], dst[i]);
            // The fast path copies opaque runs whole; the general path blends them with weight 255.
            ASSERT_EQ(fast.GetBits()[i], (src[i] >> 24) == 255 ? src[i] : expected) << i;
            ASSERT_EQ(general.GetBits()[i], expected) << i;
        }

        // Additive: clamp(D + S) without translucent pixels, clamp(D + (S * a) >> 8) with them.
        MemoryImage added = ImageOf(w, h, dst);
        added.Blit(&source, 0, 0, Rect(0, 0, w, h), Color::White, DRAWMODE_ADDITIVE);
        for (size_t i = 0; i < src.size(); ++i) {
            uint32_t expected = dst[i] & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                uint32_t t = (src[i] >> shift) & 0xFF;
                if (picture != NoTranslucent)
                    t = (t * (src[i] >> 24)) >> 8;
                expected |= std::min<uint32_t>(((dst[i] >> shift) & 0xFF) + t, 255) << shift;
            }
            ASSERT_EQ(added.GetBits()[i], expected) << i;
        }
    }

    // A palettised source draws the same as its bits.
    MemoryImage palettised = ImageOf(4, 1, {0x80FF0000, 0xFF00FF00, 0x00FFFFFF, 0x400000FF});
    MemoryImage direct(palettised);
    ASSERT_TRUE(palettised.ConvertToPalette());
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE}) {
        MemoryImage fromPalette = ImageOf(4, 1, {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080});
        MemoryImage fromBits(fromPalette);
        fromPalette.Blit(&palettised, 0, 0, Rect(0, 0, 4, 1), Color::White, mode);
        fromBits.Blit(&direct, 0, 0, Rect(0, 0, 4, 1), Color::White, mode);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fromPalette.GetBits()[i], fromBits.GetBits()[i]);
    }

    // An opaque source is copied row by row, also into the middle of a larger image.
    MemoryImage opaque = ImageOf(2, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C});
    MemoryImage target = ImageOf(3, 3, std::vector<uint32_t>(9, 0xFF000000));
    target.Blit(&opaque, 1, 1, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(std::vector<uint32_t>(target.GetBits(), target.GetBits() + 9),
        (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF010203, 0xFF040506, 0xFF000000,
            0xFF070809, 0xFF0A0B0C}));
}

TEST(MemoryImageBlitTest, RowsOfShortRunsAgreeWithThePixelByPixelBlend)
{
    // Sprites of runs one to forty pixels long of every alpha class, blitted whole and in parts
    // (where a run reaches past the part's right edge) onto opaque images: each pixel is what
    // the one-pixel kernels give, however the row is grouped into fours, and no pixel outside
    // the part changes.
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + static_cast<int>(random() % 80), h = 1 + static_cast<int>(random() % 4);
        std::vector<uint32_t> src(static_cast<size_t>(w * h));
        for (size_t i = 0; i < src.size();) {
            uint32_t kind = random() % 3;
            size_t run = std::min<size_t>(1 + random() % (random() % 4 == 0 ? 40 : 5), src.size() - i);
            for (size_t end = i + run; i < end; ++i) {
                uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + static_cast<uint32_t>(random() % 254);
                src[i] = (alpha << 24) | static_cast<uint32_t>(random() & 0xFFFFFF);
            }
        }
        const int dw = w + 6, dh = h + 2;
        std::vector<uint32_t> dst(static_cast<size_t>(dw * dh));
        for (uint32_t& d : dst)
            d = 0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF);
        const int sx = static_cast<int>(random() % static_cast<uint32_t>(w));
        const int pw = 1 + static_cast<int>(random() % static_cast<uint32_t>(w - sx));
        const int px = static_cast<int>(random() % 7), py = static_cast<int>(random() % 3);
        MemoryImage source = ImageOf(w, h, src);
        MemoryImage dest = ImageOf(dw, dh, dst);
        dest.Blit(&source, px, py, Rect(sx, 0, pw, h), Color::White, DRAWMODE_NORMAL);
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                uint32_t d = dst[static_cast<size_t>(y * dw + x)], expected = d;
                int u = x - px + sx, v = y - py;
                if (x >= px && x < std::min(px + pw, dw) && v >= 0 && v < h) {
                    uint32_t s = src[static_cast<size_t>(v * w + u)];
                    uint32_t a = s >> 24;
                    expected = a == 0 ? d : a == 255 ? s : PixelBlend::BlendOverOpaque(s, d);
                }
                ASSERT_EQ(dest.GetBits()[y * dw + x], expected)
                    << "round " << round << " at " << x << "," << y << " of a " << w << " x " << h << " source";
            }
    }
}

TEST(MemoryImageBlitTest, AdditiveBlitAddsAndKeepsTheDestinationAlpha)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> source; // two pixels; a translucent one switches to alpha-weighted terms
        uint32_t dest;
        Color color;
        uint32_t expected; // first pixel
    } cases[] = {
        {"white on white stays white", {0xFFFFFFFF, 0xFFFFFFFF}, 0x80FFFFFF, Color::White, 0x80FFFFFF},
        {"opaque source adds its colour", {0xFF102030, 0xFF000000}, 0xFF010101, Color::White, 0xFF112131},
        {"transparent pixels add too without translucency", {0x00102030, 0xFF000000}, 0xFF010101, Color::White,
            0xFF112131},
        {"translucent source weighs by alpha", {0x80804020, 0xFF000000}, 0xFF000000, Color::White, 0xFF402010},
        {"tint scales by its alpha", {0xFFFFFFFF, 0xFFFFFFFF}, 0xFF000000, Color(255, 0, 0, 128), 0xFF7F0000},
        {"tint with translucent source", {0x80FFFFFF, 0xFFFFFFFF}, 0xFF000000, Color(255, 255, 255, 255), 0xFF7F7F7F},
        {"tinted and translucent", {0x80FFFFFF, 0xFFFFFFFF}, 0xFF000000, Color(0, 255, 255, 255), 0xFF007F7F},
    };
    for (const Case& c : cases) {
        MemoryImage source = ImageOf(2, 1, c.source);
        MemoryImage dest = UniformImage(2, 1, c.dest);
        dest.Blit(&source, 0, 0, Rect(0, 0, 2, 1), c.color, DRAWMODE_ADDITIVE);
        EXPECT_EQ(dest.GetBits()[0], c.expected) << c.name;
    }

    MemoryImage source = UniformImage(1, 1, 0xFFFFFFFF);
    MemoryImage dest = UniformImage(1, 1, 0xFF000000);
    dest.Blit(&source, 0, 0, Rect(0, 0, 1, 1), Color::White, 7); // unknown mode
    EXPECT_EQ(dest.GetBits()[0], 0xFF000000u);
}

TEST(MemoryImageBlitTest, SourceAndDestinationAreClippedToTheImages)
{
    MemoryImage source = ImageOf(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
    MemoryImage dest = UniformImage(4, 3, 0xFF000000);
    // Source rect starting left of and above the source: only the part inside is read,
    // landing where it would have landed.
    dest.Blit(&source, 0, 0, Rect(-1, -1, 3, 3), Color::White, DRAWMODE_NORMAL);
    std::vector<uint32_t> expected = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000001,
        0xFF000002, 0xFF000000, 0xFF000000, 0xFF000004, 0xFF000005, 0xFF000000};
    EXPECT_EQ(std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + 12), expected);

    // Destination positions outside the image are cut, in every mode and tint.
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
        for (const Color& color : {Color::White, Color(10, 20, 30, 128)}) {
            MemoryImage small = UniformImage(2, 2, 0xFF000000);
            small.Blit(&source, -2, 1, Rect(0, 0, 3, 2), color, mode);
            small.Blit(&source, 1, -1, Rect(0, 0, 3, 2), color, mode);
            EXPECT_EQ(small.GetBits()[4], MemoryImage::GuardWord);
        }

    // A source that is not a memory image draws nothing and is still marked drawn.
    Image plain;
    plain.mWidth = 2;
    plain.mHeight = 2;
    MemoryImage target = UniformImage(2, 2, 0xFF000000);
    target.Blit(&plain, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_TRUE(plain.mDrawn);
    EXPECT_EQ(target.GetBits()[0], 0xFF000000u);
}

// The lighting's light map multiplies the scene between memory images: each colour channel times
// the source's, rounded, the destination's alpha kept; clipped like every blit.
TEST(MemoryImageMultiplyTest, TheSourceColourScalesTheDestination)
{
    MemoryImage target = ImageOf(3, 1, {0xFF808080u, 0x80FF4000u, 0xFFFFFFFFu});
    MemoryImage light = ImageOf(2, 1, {0xFF20FF00u, 0x00FF8040u});
    target.Blit(&light, 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_MULTIPLY);
    EXPECT_EQ(target.GetBits()[0], 0xFF108000u);
    EXPECT_EQ(target.GetBits()[1], 0x80FF2000u);
    EXPECT_EQ(target.GetBits()[2], 0xFFFFFFFFu);
    target.Blit(&light, 2, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_MULTIPLY);
    EXPECT_EQ(target.GetBits()[2], 0xFF20FF00u) << "only the part inside";
}
