/*
 * Draws single pixels through numbered ARGB fillers and compares each result with an exact
 * expected value. Small helpers build a OnePixel from a texel, tint, vertex colour or sample
 * position; tables pair these with results, and Check draws them row by row. The number that opens
 * a row's name is the filler index. The values pin down truncation and thresholds, so a change of
 * rounding in a filler shows as a difference of one step.
 */
#include "RasterTestSupport.h"

#include <gtest/gtest.h>

using namespace RasterTest;

namespace {

const std::vector<uint32_t> kWhite4x4(16, 0xFFFFFFFF);

// The initialisers in the tables rely on this field order.
struct Case {
    const char* name;
    OnePixel pixel;
    uint32_t expected;
};

// A texture of one texel; what is not set here stays at OnePixel's defaults. The tinted,
// vertex-coloured and outside pixels build on it.
OnePixel Texel(int index, uint32_t texel, uint32_t destination)
{
    OnePixel p;
    p.index = index;
    p.texels = {texel};
    p.destination = destination;
    return p;
}

// The tint is listed alpha first, then red, green and blue: lowering the third value to 254 in a
// row for filler 26 lowers only green.
OnePixel Tinted(int index, uint32_t texel, Engine::SoftwareTriangleColor tint, uint32_t destination)
{
    OnePixel p = Texel(index, texel, destination);
    p.tint = tint;
    return p;
}

OnePixel VertexColoured(int index, uint32_t texel, uint32_t vertexColor, uint32_t destination)
{
    OnePixel p = Texel(index, texel, destination);
    p.vertexColor = vertexColor;
    return p;
}

// A bilinear sample of an opaque white 4 x 4 texture at (u, v).
OnePixel WhiteSample(int index, int32_t u, int32_t v)
{
    // Coordinates are 16.16 fixed point: 0x18000 is 1.5, the centre of the second texel, and
    // 0x20000 is 2.0, the corner shared by four.
    OnePixel p;
    p.index = index;
    p.texels = kWhite4x4;
    p.textureWidth = 4;
    p.u = u;
    p.v = v;
    return p;
}

OnePixel Outside(int index, uint32_t destination)
{
    OnePixel p = Texel(index, 0xFFFFFFFF, destination);
    // 5.0 in 16.16, well past a texture of one texel.
    p.u = 5 << 16;
    return p;
}

void Check(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        // Reset for each row, so a Draw that does not set it fails the check.
        bool untouched = false;
        EXPECT_EQ(cases[i].pixel.Draw(&untouched), cases[i].expected);
        EXPECT_TRUE(untouched);
    }
}

} // namespace

TEST(ArgbOpaqueFillers, PixelExamples)
{
    // Filler 18 turns opaque at a weight of 240: tint alpha 241 gives 255 * 241 / 256 = 240, while
    // 240 gives 239 and blends. At weight 0 an opaque destination still drops one step, 0x20 * 255
    // / 256 = 0x1F.
    const Case cases[] = {
        {"16: transparent white written opaque", Texel(16, 0x00FFFFFF, 0), 0xFFFFFFFF},
        {"16: outside the texture is opaque black", Outside(16, 0x12345678), 0xFF000000},
        {"17: texel centre", WhiteSample(17, 0x18000, 0x18000), 0xFFFDFDFD},
        {"17: between four texels", WhiteSample(17, 0x20000, 0x20000), 0xFFFBFBFB},
        {"17: centre of the first texel", WhiteSample(17, 0x8000, 0x8000), 0xFFFDFDFD},
        {"18: tint alpha 241 draws opaque", Tinted(18, 0xFFFFFFFF, {241, 255, 255, 255}, 0xFF000000), 0xFFFEFEFE},
        {"18: tint alpha 240 blends", Tinted(18, 0xFFFFFFFF, {240, 255, 255, 255}, 0xFF000000), 0xFFEDEDED},
        {"18: half over opaque black", Tinted(18, 0xFFFFFFFF, {128, 255, 255, 255}, 0xFF000000), 0xFF7E7E7E},
        {"18: half over transparent black", Tinted(18, 0xFFFFFFFF, {128, 255, 255, 255}, 0), 0x7EFDFDFD},
        {"18: half over half black", Tinted(18, 0xFFFFFFFF, {128, 255, 255, 255}, 0x80000000), 0xBFA8A8A8},
        {"18: weight 0 over opaque loses a step", Tinted(18, 0xFFFFFFFF, {0, 255, 255, 255}, 0xFF204060), 0xFE1F3F5F},
        {"18: weight 1 over transparent gives zero", Tinted(18, 0xFFFFFFFF, {2, 255, 255, 255}, 0x00FFFFFF), 0},
        {"18: weight 0 over transparent keeps the pixel", Tinted(18, 0xFFFFFFFF, {0, 255, 255, 255}, 0x00123456),
            0x00123456},
        {"19: quotient 256 saturates", Tinted(19, 0xFFFFFFFF, {2, 255, 255, 255}, 0), 0x00FFFFFF},
        {"20: vertex alpha as tint", VertexColoured(20, 0xFFFFFFFF, 0x80FFFFFF, 0xFF000000), 0xFF7E7E7E},
        {"21: k alpha 255 darkens one step", VertexColoured(21, 0xFFFFFFFF, 0xFFFFFFFF, 0), 0xFFFBFBFB},
        {"22: tint times vertex colour", Tinted(22, 0xFFFFFFFF, {128, 255, 255, 255}, 0xFF000000), 0xFF7C7C7C},
    };
    Check(cases, std::size(cases));
}

TEST(ArgbBlendedFillers, PixelExamples)
{
    // Texel's index 24 is replaced at once; this pixel needs both a texel alpha and a tint. A
    // channel that comes out at 256 has to be held at 255, since a byte would wrap to 0.
    OnePixel over = Texel(24, 0xF2FFFFFF, 0);
    over.index = 27;
    over.tint = {120, 255, 255, 255};
    // Source and destination shares are truncated separately. Half white over 0x20 gives 255 * 128
    // / 256 = 127 plus 32 * 127 / 256 = 15, together 142 or 0x8E; truncating the sum once would
    // give 0x8F.
    const Case cases[] = {
        {"24: half white over opaque black", Texel(24, 0x80FFFFFF, 0xFF000000), 0xFF7F7F7F},
        {"24: half white over transparent black", Texel(24, 0x80FFFFFF, 0), 0x7FFEFEFE},
        {"24: half white over half black", Texel(24, 0x80FFFFFF, 0x80000000), 0xBFA9A9A9},
        {"24: half white over colour", Texel(24, 0x80FFFFFF, 0xFF204060), 0xFF8E9EAE},
        {"24: alpha 8 skipped", Texel(24, 0x08FFFFFF, 0xFF000000), 0xFF000000},
        {"24: alpha 9 blends", Texel(24, 0x09FFFFFF, 0xFF000000), 0xFF080808},
        {"24: alpha 239 blends", Texel(24, 0xEFFFFFFF, 0xFF000000), 0xFFEEEEEE},
        {"24: alpha 240 opaque", Texel(24, 0xF0FFFFFF, 0xFF000000), 0xFFFFFFFF},
        {"24: outside the texture skipped", Outside(24, 0x12345678), 0x12345678},
        {"26: tint lowers the weight below 240", Tinted(26, 0xF0FFFFFF, {255, 255, 254, 255}, 0xFF000000), 0xFFEDECED},
        {"26: half tint over opaque black", Tinted(26, 0xFFFFFFFF, {128, 255, 255, 255}, 0xFF000000), 0xFF7E7E7E},
        {"26: half tint over transparent black", Tinted(26, 0xFFFFFFFF, {128, 255, 255, 255}, 0), 0x7EFDFDFD},
        {"26: tint alpha 1 gives weight 0", Tinted(26, 0xFFFFFFFF, {1, 255, 255, 255}, 0xFF204060), 0xFE1F3F5F},
        {"26: weight 0 over transparent keeps the pixel", Tinted(26, 0xFFFFFFFF, {0, 255, 255, 255}, 0x00123456),
            0x00123456},
        {"26: outside the texture skipped",
            [] {
                // Outside sets no tint, so it is added here to show that a tint does not make an
                // outside sample draw.
                auto p = Outside(26, 0x12345678);
                p.tint = {128, 1, 2, 3};
                return p;
            }(),
            0x12345678},
        {"28: vertex colour", VertexColoured(28, 0xFFFFFFFF, 0x80FF8000, 0xFF000000), 0xFF7E3F00},
        {"25: texel centre", WhiteSample(25, 0x18000, 0x18000), 0xFFFDFDFD},
        {"25: between four texels", WhiteSample(25, 0x20000, 0x20000), 0xFFFBFBFB},
        {"27: quotient 256 saturates", over, 0x6FFFFFFF},
    };
    Check(cases, std::size(cases));
}
