/*
 * Checks the 32-bit fillers without destination alpha, the indices from 48, one pixel at a time
 * against exact values. A pixel that is written gets 0xFF as its top byte, while a skipped one
 * keeps all four bytes.
 */
#include "RasterTestSupport.h"
#include "TexelCases.h"

#include <gtest/gtest.h>

using namespace RasterTest;

namespace {

struct Rgb888Case {
    const char* name;
    int index;
    uint32_t texel;
    Engine::SoftwareTriangleColor tint;
    uint32_t vertexColor;
    uint32_t destination;
    uint32_t expected;
};

constexpr Engine::SoftwareTriangleColor kWhite888{255, 255, 255, 255};

} // namespace

TEST(Rgb888Fillers, PixelExamples)
{
    // Alpha 240 of a tint or vertex blends and 241 counts as opaque. In 54 the two multiply, 241 *
    // 255 / 256 = 240.06, so the product blends again. A texel alpha of 240, as in 56, already
    // stores the texel's colour. Weight 0 still scales the destination: 255 becomes 254 and 1
    // becomes 0.
    const Rgb888Case cases[] = {
        {"48: texel colour, top byte 0xFF", 48, 0x00102030, kWhite888, 0xFFFFFFFF, 0x00FFFFFF, 0xFF102030},
        {"50: tint alpha 241 opaque", 50, 0xFFFFFFFF, {241, 255, 255, 255}, 0xFFFFFFFF, 0x00FFFFFF, 0xFFFEFEFE},
        {"50: tint alpha 240 blends", 50, 0xFFFFFFFF, {240, 255, 255, 255}, 0xFFFFFFFF, 0x00FFFFFF, 0xFFFCFCFC},
        {"50: weight 0 still scales", 50, 0xFFFFFFFF, {0, 255, 255, 255}, 0xFFFFFFFF, 0x00FF0100, 0xFFFE0000},
        {"52: vertex alpha 241 opaque", 52, 0xFFFFFFFF, kWhite888, 0xF1FFFFFF, 0x00FFFFFF, 0xFFFEFEFE},
        {"52: vertex alpha 240 blends", 52, 0xFFFFFFFF, kWhite888, 0xF0FFFFFF, 0x00000000, 0xFFEDEDED},
        {"54: tint 241 on vertex 255 blends", 54, 0xFFFFFFFF, {241, 255, 255, 255}, 0xFFFFFFFF, 0x00FFFFFF, 0xFFFBFBFB},
        {"56: alpha 8 untouched", 56, 0x08FFFFFF, kWhite888, 0xFFFFFFFF, 0x12345678, 0x12345678},
        {"56: alpha 9 blends", 56, 0x09FFFFFF, kWhite888, 0xFFFFFFFF, 0x00000000, 0xFF080808},
        {"56: alpha 240 own colour", 56, 0xF0102030, kWhite888, 0xFFFFFFFF, 0x00FFFFFF, 0xFF102030},
        {"58: opaque texel, tint alpha 0", 58, 0xFFFFFFFF, {0, 255, 255, 255}, 0xFFFFFFFF, 0x00FF0100, 0xFFFE0000},
        {"63: both colours, opaque", 63, 0xFFFFFFFF, kWhite888, 0xFFFFFFFF, 0, 0xFFF9F9F9},
    };
    CheckTexelCases(cases);
}

TEST(Rgb888Fillers, BilinearBlendFadesOutsideTheTexture)
{
    OnePixel p;
    p.index = 57;
    p.texels = {0xFFFFFFFF};
    p.destination = 0x00ABCDEF;
    // 2.5 texels along a texture one texel wide, so even the nearest neighbours in the mix, texels
    // 2 and 3, are outside.
    p.u = p.v = 0x28000; // every texel of the sample lies outside
    EXPECT_EQ(p.Draw(), 0x00ABCDEFu);
    p.u = p.v = 0x8000; // the texel itself
    EXPECT_EQ(p.Draw(), 0xFFFDFDFDu);
}
