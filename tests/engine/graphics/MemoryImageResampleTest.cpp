/*
 * Checks how MemoryImage places pictures at fractional positions, rotates them and stretches them.
 * The tests build small sources and destinations with known pixels, draw, and read the destination
 * back through GetBits. Where the arithmetic is fixed the comparison is exact, against literals or
 * the NearestOver model; where filtering or tinting adds roundings, a tolerance of 1 to 3 steps is
 * allowed. Rectangles that reach outside an image are judged by pixels that must stay at the
 * background and by the guard word behind the last pixel.
 */
#include "engine/graphics/MemoryImage.h"
#include "tests/engine/graphics/MemoryImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using TestSupport::ImageOf;
using TestSupport::UniformImage;

namespace {

// The shift picks the byte: 16 is red, 8 green, 0 blue, and 24 would give alpha.
uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// The untinted nearest stretch's composition of one pixel: each channel's two
// terms truncated apart, ((D * (256 - l)) >> 8) + ((S * l) >> 8), alpha A.
uint32_t NearestOver(uint32_t s, uint32_t d)
{
    int m = static_cast<int>(s >> 24);
    // A transparent source must return here: with a transparent destination as well, a would be 0
    // and the division for l would fail.
    if (m == 0)
        return d;
    int da = static_cast<int>(d >> 24);
    // With d alpha 0x30 = 48 and m = 17, a = 48 + 207 * 17 / 255 = 48 + 13 = 61, and then l = 17 *
    // 255 / 61 = 71.
    int a = da + ((255 - da) * m) / 255;
    // Over a transparent destination a equals m, so l is 255 and the source still loses 1/256 of
    // its colour to the truncation.
    uint32_t l = static_cast<uint32_t>((m * 255) / a);
    uint32_t out = static_cast<uint32_t>(a) << 24;
    // The two weights add up to 256, so a channel sum never passes 255 and cannot carry into the
    // next byte.
    for (int shift : {0, 8, 16})
        out |= (((Channel(d, shift) * (256 - l)) >> 8) + ((Channel(s, shift) * l) >> 8)) << shift;
    return out;
}

} // namespace

// Only columns 11 to 14 and rows 10 to 13 may change for a 6 x 5 source placed at (10, 10). Column
// 10 stays background too, not just the last column and row.
TEST(MemoryImageResampleTest, BlitAtFloatOnWholePixelsDropsTheLastColumnAndRow)
{
    const int w = 6, h = 5;
    std::vector<uint32_t> pixels;
    // The largest i is 29, which gives red 16 + 29 * 7 = 219, so no channel spills into its
    // neighbour and the pixels are all distinct.
    for (int i = 0; i < w * h; ++i)
        pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x070503 + 0x102030));
    MemoryImage source = ImageOf(w, h, pixels);
    MemoryImage dest = UniformImage(32, 32, 0xFF000000);
    dest.BlitAtFloat(&source, 10.0f, 10.0f, Rect(0, 0, w, h), Rect(0, 0, 32, 32), Color::White, DRAWMODE_NORMAL);

    const uint32_t* bits = dest.GetBits();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t d = bits[y * 32 + x];
            // With w = 6 and h = 5 the upper bounds are 14 and 13.
            bool inside = x >= 11 && x <= 8 + w && y >= 10 && y <= 8 + h;
            if (!inside) {
                ASSERT_EQ(d, 0xFF000000u) << x << "," << y;
                continue;
            }
            // The source index is not shifted by the missing column: destination (11, 10) must
            // show source pixel (1, 0).
            uint32_t s = pixels[static_cast<size_t>((y - 10) * w + (x - 10))];
            // An opaque pixel lands with weight 254 of 256 and the black background adds nothing,
            // so a channel of 219 becomes 219 * 254 >> 8 = 217.
            for (int shift : {0, 8, 16})
                ASSERT_EQ(Channel(d, shift), (Channel(s, shift) * 254) >> 8) << x << "," << y;
            ASSERT_EQ(d >> 24, 255u);
        }
    EXPECT_TRUE(source.mDrawn);
}

// Green in the destination means a sample from the guard band, and a changed pixel beyond the clip
// means a stray write. Both are checked pixel by pixel, for normal and additive drawing, since
// each mode has to honour the same limits.
TEST(MemoryImageResampleTest, RotationStaysInsideTheSourceRectAndTheClip)
{
    // A 64 x 64 red square framed by a green guard band inside a larger image:
    // a sample that strayed outside the source rect would bring in green.
    const int size = 64, framed = size + 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(framed * framed), 0xFF00FF00u);
    for (int y = 1; y <= size; ++y)
        for (int x = 1; x <= size; ++x)
            pixels[static_cast<size_t>(y * framed + x)] = 0xFFFF0000u;
    MemoryImage source = ImageOf(framed, framed, pixels);
    // The clip spans x 20 to 79 and y 15 to 84. The unrotated square reaches x = 84.25, so the
    // right edge of the clip really cuts it.
    const Rect clip(20, 15, 60, 70);

    // Angles of both signs, beyond half a turn, and at or very near 0, a quarter and a half turn
    // are used, because steps along an axis become zero or tiny there.
    for (double angle : {0.5, -0.5, 1.0, 2.0, 3.14159, -2.5, 4.0, 0.0, 1.5707963}) {
        for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE}) {
            MemoryImage dest = UniformImage(100, 100, 0xFF000000);
            dest.BlitRotated(
                &source, 20.25f, 18.5f, Rect(1, 1, size, size), clip, Color::White, mode, angle, 32.0f, 32.0f);
            const uint32_t* bits = dest.GetBits();
            int drawn = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    uint32_t d = bits[y * 100 + x];
                    ASSERT_EQ(Channel(d, 8), 0u) << angle << " read outside the source rect at " << x << "," << y;
                    bool inClip
                        = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
                    if (!inClip) {
                        ASSERT_EQ(d, 0xFF000000u) << angle << " drew outside the clip at " << x << "," << y;
                    }
                    if (d != 0xFF000000u)
                        ++drawn;
                }
            // Without a lower bound a rotation that drew nothing would pass the checks above. The
            // unclipped square covers about 4096 pixels, so 1500 leaves ample room for the clip.
            EXPECT_GT(drawn, 1500) << angle;
        }
    }

    // The whole image as the source rect, at the image's edges: nothing outside is read (ASan).
    MemoryImage dest = UniformImage(100, 100, 0xFF000000);
    // Steps of 0.37 give 18 angles from 0 to 6.29, just over a full turn.
    for (double angle = 0.0; angle < 6.3; angle += 0.37)
        dest.BlitRotated(&source, 10.0f, 10.0f, Rect(0, 0, framed, framed), Rect(0, 0, 100, 100), Color::White,
            DRAWMODE_NORMAL, angle, 33.0f, 33.0f);
    // A source rect reaching outside the image is cut to it.
    dest.BlitRotated(&source, 10.0f, 10.0f, Rect(-5, -5, framed + 10, framed + 10), Rect(0, 0, 100, 100), Color::White,
        DRAWMODE_NORMAL, 0.3, 33.0f, 33.0f);
    // The word after the 100 x 100 pixels must survive all the draws above, so none of them wrote
    // directly past the end.
    EXPECT_EQ(dest.GetBits()[100 * 100], MemoryImage::GuardWord);
}

// At angle 0 the path taken depends on mode and tint alone, which lets single pixels be predicted
// exactly or closely.
TEST(MemoryImageResampleTest, RotatedPathsByModeAndTint)
{
    MemoryImage source = UniformImage(8, 8, 0xFF808080);
    // The 8 x 8 source covers 4 to 12 on both axes, so the pixel read at (8, 8) lies in the
    // middle, clear of any edge effect.
    auto draw = [&](uint32_t background, const Color& color, int mode) {
        MemoryImage dest = UniformImage(16, 16, background);
        dest.BlitRotated(&source, 4.0f, 4.0f, Rect(0, 0, 8, 8), Rect(0, 0, 16, 16), color, mode, 0.0, 0.0f, 0.0f);
        return dest.GetBits()[8 * 16 + 8];
    };
    // Normal, white: weight 254 of the grey.
    EXPECT_EQ(draw(0xFF000000, Color::White, DRAWMODE_NORMAL), 0xFF7F7F7Fu);
    // Additive: the premultiplied sample is added; mode 2 is additive too.
    EXPECT_EQ(draw(0xFF101010, Color::White, DRAWMODE_ADDITIVE), 0xFF8F8F8Fu);
    EXPECT_EQ(draw(0xFF101010, Color::White, DRAWMODE_MULTIPLY), 0xFF8F8F8Fu);
    // The destination alpha 0x40 is kept. Red gains 0x7E, one step less than the 0x7F of the
    // untinted draw, and the zero green and blue of the tint add nothing.
    EXPECT_EQ(draw(0x40101010, Color(255, 0, 0, 255), DRAWMODE_ADDITIVE), 0x408E1010u);
    // A tint of half alpha blends about half of the grey; red keeps red.
    uint32_t half = draw(0xFF000000, Color(255, 255, 255, 128), DRAWMODE_NORMAL);
    // Grey 128 at a tint alpha of 128 is about 128 * 128 / 256 = 64; the tolerance covers the
    // roundings of the tinted path.
    EXPECT_NEAR(static_cast<int>(Channel(half, 16)), 64, 2);
    uint32_t red = draw(0xFF000000, Color(255, 0, 0, 255), DRAWMODE_NORMAL);
    EXPECT_NEAR(static_cast<int>(Channel(red, 16)), 127, 1);
    EXPECT_EQ(Channel(red, 8), 0u);
    EXPECT_EQ(Channel(red, 0), 0u);
}

// The last argument of BlitStretched selects nearest sampling when true and filtered sampling when
// false. The expected values here are exact because nearest sampling mixes no neighbours.
TEST(MemoryImageResampleTest, NearestStretchRepeatsPixelsAndTintsLikeTheBlit)
{
    const uint32_t blues[4] = {0x40, 0x80, 0xC0, 0xFF};
    MemoryImage source
        = ImageOf(2, 2, {0xFF000000 | blues[0], 0xFF000000 | blues[1], 0xFF000000 | blues[2], 0xFF000000 | blues[3]});
    MemoryImage dest = UniformImage(4, 4, 0xFF000000);
    dest.BlitStretched(&source, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, true);
    const uint32_t* bits = dest.GetBits();
    // Destination (3, 2) reads source index 3 / 2 + 2 * (2 / 2) = 3, so 0xFF becomes 255 * 255 >>
    // 8 = 254.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) // composed with weight 255 over black
            EXPECT_EQ(bits[y * 4 + x], 0xFF000000u | ((blues[x / 2 + 2 * (y / 2)] * 255) >> 8)) << x << "," << y;

    // Untinted, each channel's two terms are truncated apart: 0x80 blue over 0xC1 blue
    // gives (0xC1 * 127 >> 8) + (0x80 * 129 >> 8) = 95 + 64, where one rounding of the
    // sum would give 160.
    MemoryImage half = ImageOf(1, 1, {0x81000080});
    MemoryImage over = UniformImage(1, 1, 0xFFC1C1C1);
    over.BlitStretched(&half, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Color::White, 0, true);
    EXPECT_EQ(over.GetBits()[0], 0xFF5F5F9Fu);

    // At scale 1 a tinted nearest stretch equals the tinted normal blit.
    MemoryImage art = ImageOf(3, 1, {0xFFFF8040, 0x80FFFFFF, 0x00FFFFFF});
    // The three art pixels are opaque, half transparent, and transparent with a white colour; the
    // last would show up if its alpha were ignored.
    for (const Color& tint : {Color(255, 255, 255, 128), Color(200, 200, 200, 255), Color(255, 0, 0, 90)}) {
        MemoryImage stretched = UniformImage(3, 1, 0xFF204060);
        MemoryImage blitted = UniformImage(3, 1, 0xFF204060);
        stretched.BlitStretched(&art, Rect(0, 0, 3, 1), Rect(0, 0, 3, 1), Rect(0, 0, 3, 1), tint, 0, true);
        blitted.SetAlphaFlags(false, true); // general path, like the stretch
        blitted.Blit(&art, 0, 0, Rect(0, 0, 3, 1), tint, DRAWMODE_NORMAL);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stretched.GetBits()[i], blitted.GetBits()[i]) << i;
    }

    // Untinted over a wide row of mixed pixels and destinations (four pixels at a time where they can).
    std::vector<uint32_t> row, under;
    for (uint32_t i = 0; i < 29; ++i) {
        // The alphas cycle through 0x00, 0x11, 0x80, 0xFF. From i = 26 on the colour product
        // passes 24 bits and also sets bit 24, so the last three alphas are 0x81, 0xFF and 0x01;
        // the expectation reads the same row and follows.
        row.push_back(std::vector<uint32_t>{0x00u, 0xFFu, 0x80u, 0x11u}[(i * 7) % 4] << 24 | (i * 0x0A0B0C + 0x7F));
        // Translucent destinations stand at 4, 13 and 22, where they meet source alphas 0x00, 0x11
        // and 0x80, so opaque and translucent destinations share a group of four.
        under.push_back(((i % 9 == 4) ? 0x30000000u : 0xFF000000u) | (i * 0x030201 + 0xC1C1));
    }
    // A width of 29 leaves one pixel over after seven groups of four, so the remainder is compared
    // as well.
    MemoryImage wideSource = ImageOf(29, 1, row);
    MemoryImage wideStretched = ImageOf(29, 1, under);
    wideStretched.BlitStretched(
        &wideSource, Rect(0, 0, 29, 1), Rect(0, 0, 29, 1), Rect(0, 0, 29, 1), Color::White, 0, true);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(wideStretched.GetBits()[i], NearestOver(row[static_cast<size_t>(i)], under[static_cast<size_t>(i)]))
            << i;

    // Outside the clip nothing is drawn; a source rect starting outside the image reads only inside it.
    MemoryImage clipped = UniformImage(4, 4, 0xFF000000);
    clipped.BlitStretched(&source, Rect(10, 10, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, true);
    clipped.BlitStretched(&source, Rect(10, 10, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, false);
    // This check has to come before the next two draws, which do land inside the clip.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(clipped.GetBits()[i], 0xFF000000u);
    // Of the 6 x 6 source rect only its overlap with the 2 x 2 image holds pixels. The colours are
    // left open; only the end of the destination is checked.
    clipped.BlitStretched(&source, Rect(0, 0, 4, 4), Rect(-3, -3, 6, 6), Rect(0, 0, 4, 4), Color::White, 0, true);
    clipped.BlitStretched(&source, Rect(0, 0, 4, 4), Rect(-3, -3, 6, 6), Rect(0, 0, 4, 4), Color::White, 0, false);
    EXPECT_EQ(clipped.GetBits()[16], MemoryImage::GuardWord);
}

TEST(MemoryImageResampleTest, FilteredStretchAveragesAndHonoursTheTint)
{
    // Enlarging a uniform image keeps its colour (weight 255 over the destination: 254).
    MemoryImage white = UniformImage(2, 2, 0xFFFFFFFF);
    MemoryImage up = UniformImage(5, 5, 0xFF000000);
    up.BlitStretched(&white, Rect(0, 0, 5, 5), Rect(0, 0, 2, 2), Rect(0, 0, 5, 5), Color::White, 0, false);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(up.GetBits()[i], 0xFFFEFEFEu) << i;

    // Reducing a black and white checker gives mid grey.
    std::vector<uint32_t> checker;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.push_back(((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u);
    MemoryImage source = ImageOf(8, 8, checker);
    MemoryImage down = UniformImage(2, 2, 0xFF000000);
    // Each destination pixel covers a 4 x 4 block with eight white and eight black pixels, an
    // average of 127.5. Nearest sampling would give almost pure black or white instead.
    down.BlitStretched(&source, Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Rect(0, 0, 2, 2), Color::White, 0, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(static_cast<int>(Channel(down.GetBits()[i], 16)), 127, 2) << i;

    // The lamp glow: colour (255, 255, 255, s * 255) dims as well as shrinks.
    MemoryImage glow = UniformImage(3, 3, 0xFF000000);
    glow.BlitStretched(
        &white, Rect(0, 0, 3, 3), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3), Color(255, 255, 255, 128), 0, false);
    // White at alpha 128 over black is about 255 * 128 / 256 = 127, also at the border pixels, so
    // the enlarged edge must not fade.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(static_cast<int>(Channel(glow.GetBits()[i], 16)), 127, 2) << i;
    MemoryImage tinted = UniformImage(3, 3, 0xFF000000);
    tinted.BlitStretched(&white, Rect(0, 0, 3, 3), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3), Color(255, 0, 0, 255), 0, false);
    EXPECT_EQ(tinted.GetBits()[4], 0xFFFE0000u);

    // Clipped: only the part inside the clip changes, and it matches the unclipped draw.
    MemoryImage full = UniformImage(6, 6, 0xFF000000), part = UniformImage(6, 6, 0xFF000000);
    full.BlitStretched(&source, Rect(0, 0, 6, 6), Rect(0, 0, 8, 8), Rect(0, 0, 6, 6), Color::White, 0, false);
    // Cutting two columns and rows must advance the source by 2 * 8 / 6 = 2.67 pixels; otherwise
    // the checker pattern would start afresh at the clip corner.
    part.BlitStretched(&source, Rect(0, 0, 6, 6), Rect(0, 0, 8, 8), Rect(2, 2, 4, 4), Color::White, 0, false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            uint32_t p = part.GetBits()[y * 6 + x];
            if (x < 2 || y < 2) {
                EXPECT_EQ(p, 0xFF000000u);
            } else {
                EXPECT_NEAR(
                    static_cast<int>(Channel(p, 16)), static_cast<int>(Channel(full.GetBits()[y * 6 + x], 16)), 3);
            }
        }
}

// The same picture is drawn once from 32-bit pixels and once through a palette, and the results
// must be identical, with no tolerance for rounding.
TEST(MemoryImageResampleTest, PalettisedSourcesResampleLikeTheirBits)
{
    std::vector<uint32_t> pixels;
    // The 36 pixels mix transparent, half transparent and opaque, and all differ, which is still
    // few enough for a palette.
    for (int i = 0; i < 36; ++i)
        pixels.push_back((i % 5 == 0          ? 0x00000000u
                                 : i % 3 == 0 ? 0x80000000u
                                              : 0xFF000000u)
            | static_cast<uint32_t>(i * 0x060504));
    MemoryImage direct = ImageOf(6, 6, pixels);
    // The conversion is done on a copy, so direct keeps its 32-bit pixels as the reference.
    MemoryImage palettised(direct);
    ASSERT_TRUE(palettised.ConvertToPalette());

    using Draw = void (*)(MemoryImage&, MemoryImage&);
    // The cases are a plain rotation, a tinted one in mode 1 from an inner source rect, a tinted
    // nearest stretch, and filtered stretches that enlarge (6 x 6 to 10 x 9) and reduce (6 x 6 to
    // 4 x 3).
    const Draw draws[] = {
        [](MemoryImage& d, MemoryImage& s) {
            d.BlitRotated(&s, 3.5f, 2.25f, Rect(0, 0, 6, 6), Rect(0, 0, 12, 12), Color::White, 0, 0.7, 3.0f, 3.0f);
        },
        [](MemoryImage& d, MemoryImage& s) {
            d.BlitRotated(
                &s, 3.5f, 2.25f, Rect(1, 1, 5, 5), Rect(0, 0, 12, 12), Color(90, 200, 40, 180), 1, -0.4, 2.0f, 2.0f);
        },
        [](MemoryImage& d, MemoryImage& s) {
            d.BlitStretched(
                &s, Rect(1, 2, 10, 9), Rect(0, 0, 6, 6), Rect(0, 0, 12, 12), Color(255, 255, 255, 100), 0, true);
        },
        [](MemoryImage& d, MemoryImage& s) {
            d.BlitStretched(&s, Rect(1, 2, 10, 9), Rect(0, 0, 6, 6), Rect(0, 0, 12, 12), Color::White, 0, false);
        },
        [](MemoryImage& d, MemoryImage& s) {
            d.BlitStretched(&s, Rect(1, 2, 4, 3), Rect(0, 0, 6, 6), Rect(0, 0, 12, 12), Color::White, 0, false);
        },
    };
    for (Draw draw : draws) {
        MemoryImage fromBits = UniformImage(12, 12, 0xFF336699), fromPalette = UniformImage(12, 12, 0xFF336699);
        draw(fromBits, direct);
        draw(fromPalette, palettised);
        EXPECT_EQ(std::vector<uint32_t>(fromBits.GetBits(), fromBits.GetBits() + 144),
            std::vector<uint32_t>(fromPalette.GetBits(), fromPalette.GetBits() + 144));
        EXPECT_NE(std::vector<uint32_t>(fromBits.GetBits(), fromBits.GetBits() + 144),
            std::vector<uint32_t>(144, 0xFF336699u)); // something was drawn
    }
    // GetBits on a palettised image rebuilds the pixels and drops the table. Had a draw done that,
    // the later cases would have compared 32-bit pixels with themselves.
    EXPECT_NE(palettised.mColorTable, nullptr); // drawing from it kept the palette
}
