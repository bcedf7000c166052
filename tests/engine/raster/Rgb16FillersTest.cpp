/*
 * Draws single pixels through the 16-bit fillers, RGB 565 at the indices from 80 and RGB 555 from
 * 112, and compares each with an exact value. Cases that depend on the texel go through
 * CheckTexelCases, cases that depend on the sample position through Check; both set up one pixel
 * per row of a table. The first test takes fillers that ignore the texel's alpha, the second those
 * that blend by it. The last draws a small triangle directly, to show how the pitch is rounded.
 */
#include "RasterTestSupport.h"
#include "TexelCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace RasterTest;

namespace {

const std::vector<uint32_t> kWhite4x4Rgb16(16, 0xFFFFFFFF);
constexpr Engine::SoftwareTriangleColor kWhite{255, 255, 255, 255};
// The first member is alpha, so this is white at half strength.
constexpr Engine::SoftwareTriangleColor kHalf{128, 255, 255, 255};

struct Rgb16Case {
    const char* name;
    int index;
    uint32_t texel;
    Engine::SoftwareTriangleColor tint;
    uint32_t destination;
    uint32_t expected;
    // It stands last and has a default so that the rows which don't depend on the vertex colour
    // can leave it out.
    uint32_t vertexColor = 0xFFFFFFFF;
};

// A bilinear case on an opaque white 4 x 4 texture sampled at (u, u).
struct SampleCase {
    const char* name;
    int index;
    // In 16.16 texels: 0x18000 is 1.5, the centre of texel 1, and 0x20000 is 2.0, the border
    // between texels 1 and 2.
    int32_t u;
    Engine::SoftwareTriangleColor tint;
    uint32_t destination;
    uint32_t expected;
};

void Check(const SampleCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const SampleCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // A fresh OnePixel for each case, so no setting carries over from the one before.
        OnePixel p;
        p.index = c.index;
        p.texels = kWhite4x4Rgb16;
        p.textureWidth = 4;
        p.u = p.v = c.u;
        p.tint = c.tint;
        p.destination = c.destination;
        EXPECT_EQ(p.Draw(), c.expected);
    }
}

// The pixel a filler draws over 0x1234 when its sample lies beyond the one-texel texture.
uint32_t DrawBeyondTheTexture(int index)
{
    OnePixel outside;
    outside.index = index;
    // Three texels along a texture one texel wide; v keeps its default.
    outside.u = 3 << 16;
    outside.destination = 0x1234;
    return outside.Draw();
}

} // namespace

TEST(Rgb16OpaqueFillers, PixelExamples)
{
    // Channels are cut, not rounded: grey 0x80 gives 16, 32 and 16 in 565, which pack to 0x8410,
    // and 7, 3, 7 gives 0. A tint alpha of 241 stores the colour as it is, while 240 blends: over
    // black 31 * 240 / 256 = 29.06 leaves 29. A blend loses fractions too, so white at half
    // strength over white ends at 30, not 31. Even a tint alpha of 0 rewrites the pixel, which is
    // why a field of 1 drops to 0.
    const Rgb16Case cases[] = {
        {"80: opaque white", 80, 0xFFFFFFFF, kWhite, 0, 0xFFFF},
        {"80: transparent white alike", 80, 0x00FFFFFF, kWhite, 0, 0xFFFF},
        {"112: transparent white alike", 112, 0x00FFFFFF, kWhite, 0xFFFF, 0x7FFF},
        {"80: grey", 80, 0xFF808080, kWhite, 0, 0x8410},
        {"112: grey", 112, 0xFF808080, kWhite, 0, 0x4210},
        {"80: truncation", 80, 0xFF070307, kWhite, 0x1234, 0},
        {"80: packing", 80, 0xFFFF8040, kWhite, 0, 0xFC08},
        {"112: packing", 112, 0xFFFF8040, kWhite, 0, 0x7E08},
        {"82: half tint over black", 82, 0xFFFFFFFF, kHalf, 0, Fields565(15, 31, 15)},
        {"82: half tint over white", 82, 0xFFFFFFFF, kHalf, 0xFFFF, Fields565(30, 62, 30)},
        {"114: half tint over black", 114, 0xFFFFFFFF, kHalf, 0, Fields555(15, 15, 15)},
        {"114: half tint over white", 114, 0xFFFFFFFF, kHalf, 0x7FFF, 0x7BDE},
        {"114: bit 15 dropped", 114, 0xFF804020, kHalf, 0xFFFF, 0x5A50},
        {"82: tint 241 opaque", 82, 0xFFFFFFFF, {241, 255, 255, 255}, 0, 0xFFFF},
        {"82: tint 240 over black", 82, 0xFFFFFFFF, {240, 255, 255, 255}, 0, Fields565(29, 59, 29)},
        {"82: tint 240 over white", 82, 0xFFFFFFFF, {240, 255, 255, 255}, 0xFFFF, Fields565(30, 62, 30)},
        {"114: tint 240 over black", 114, 0xFFFFFFFF, {240, 255, 255, 255}, 0, Fields555(29, 29, 29)},
        {"114: tint 240 over white", 114, 0xFFFFFFFF, {240, 255, 255, 255}, 0x7FFF, Fields555(30, 30, 30)},
        {"82: tint 0 scales white", 82, 0xFFFFFFFF, {0, 255, 255, 255}, 0xFFFF, Fields565(30, 61, 30)},
        {"114: tint 1 scales white", 114, 0xFFFFFFFF, {1, 255, 255, 255}, 0x7FFF, Fields555(30, 30, 30)},
        {"114: tint 0 turns 1 into 0", 114, 0xFFFFFFFF, {0, 255, 255, 255}, Fields555(1, 1, 1), 0},
        {"86: vertex white, half tint, over black", 86, 0xFFFFFFFF, kHalf, 0, Fields565(15, 31, 15)},
        {"86: vertex white, half tint, over white", 86, 0xFFFFFFFF, kHalf, 0xFFFF, Fields565(30, 62, 30)},
        {"118: vertex white, half tint, over black", 118, 0xFFFFFFFF, kHalf, 0, Fields555(15, 15, 15)},
        {"118: vertex white, half tint, over white", 118, 0xFFFFFFFF, kHalf, 0x7FFF, Fields555(30, 30, 30)},
    };
    CheckTexelCases(cases);

    // An opaque filler doesn't leave the pixel alone outside the texture: it writes 0 over 0x1234.
    EXPECT_EQ(DrawBeyondTheTexture(80), 0u);

    // At a texel centre the white texel comes through whole. Between texels the mix falls slightly
    // short of 255: a channel from 248 to 251 still packs to 31 in five bits but to 62 in six, so
    // the loss shows in the green of 565 alone.
    const SampleCase samples[] = {
        {"81: texel centre", 81, 0x18000, kWhite, 0, 0xFFFF},
        {"113: texel centre", 113, 0x18000, kWhite, 0, 0x7FFF},
        {"81: between texels", 81, 0x20000, kWhite, 0, Fields565(31, 62, 31)},
        {"113: between texels", 113, 0x20000, kWhite, 0, 0x7FFF},
        {"83: half tint over black", 83, 0x18000, kHalf, 0, Fields565(15, 31, 15)},
        {"115: half tint over white", 115, 0x18000, kHalf, 0x7FFF, 0x7BDE},
        {"87: half tint over white", 87, 0x18000, kHalf, 0xFFFF, Fields565(30, 62, 30)},
        {"119: half tint over black", 119, 0x18000, kHalf, 0, Fields555(15, 15, 15)},
    };
    Check(samples, std::size(samples));
}

TEST(Rgb16BlendedFillers, PixelExamples)
{
    // A texel alpha up to 8 leaves the pixel as it was, bit 15 included; from 9 on it blends, and
    // in 555 that clears bit 15. The skip looks at the texel's alpha, so a tint alpha of 0 on an
    // opaque texel still scales the destination. In the case "122: tint" the grey becomes about
    // 16, 8 and 4 in five bits, and 100 / 256 of that leaves 6, 3 and 1.
    const Rgb16Case cases[] = {
        {"88: half texel over white", 88, 0x80102030, kWhite, 0xFFFF, Fields565(15, 33, 17)},
        {"120: half texel over white", 120, 0x80102030, kWhite, 0x7FFF, Fields555(15, 16, 17)},
        {"122: tint", 122, 0xFF808080, {100, 255, 128, 64}, 0, Fields555(6, 3, 1)},
        {"88: alpha 8 untouched", 88, 0x08FFFFFF, kWhite, 0x1234, 0x1234},
        {"88: alpha 9 over white", 88, 0x09FFFFFF, kWhite, 0xFFFF, Fields565(30, 61, 30)},
        {"120: alpha 9 over white", 120, 0x09FFFFFF, kWhite, 0x7FFF, Fields555(30, 30, 30)},
        {"90: tint 241 opaque", 90, 0xFFFFFFFF, {241, 255, 255, 255}, 0, 0xFFFF},
        {"90: tint 240 blends", 90, 0xFFFFFFFF, {240, 255, 255, 255}, 0, Fields565(29, 59, 29)},
        {"88: opaque white", 88, 0xFFFFFFFF, kWhite, 0, 0xFFFF},
        {"120: opaque white", 120, 0xFFFFFFFF, kWhite, 0, 0x7FFF},
        {"90: tint 0 still blends", 90, 0xFFFFFFFF, {0, 255, 255, 255}, 0xFFFF, Fields565(30, 61, 30)},
        {"122: tint 0 still blends", 122, 0xFFFFFFFF, {0, 255, 255, 255}, 0x7FFF, Fields555(30, 30, 30)},
        {"120: skipped keeps bit 15", 120, 0x08FFFFFF, kWhite, 0xFFFF, 0xFFFF},
        {"120: blended clears bit 15", 120, 0x80FFFFFF, kWhite, 0xFFFF, Fields555(29, 29, 29)},
        {"126: tint times white vertices", 126, 0xFFFFFFFF, {100, 200, 150, 50}, 0, Fields555(9, 7, 2)},
    };
    CheckTexelCases(cases);

    // Unlike the opaque filler at 80, a blending one keeps the destination when the sample lies
    // outside.
    EXPECT_EQ(DrawBeyondTheTexture(88), 0x1234u);

    const SampleCase samples[] = {
        {"89: texel centre", 89, 0x18000, kWhite, 0, 0xFFFF},
        {"89: between texels", 89, 0x20000, kWhite, 0, Fields565(31, 62, 31)},
        {"121: between texels", 121, 0x20000, kWhite, 0, 0x7FFF},
    };
    Check(samples, std::size(samples));
}

TEST(Rgb16Fillers, OddPitchDropsTheLastByte)
{
    // Pitch 61: rows lie 60 bytes (30 pixels) apart.
    std::vector<uint16_t> pixels(200, 0);
    // The triangle is one pixel wide at row 0, half a pixel at row 1 and has no width at row 2, so
    // it covers column 0 of two rows.
    Engine::SoftwareTriangleVertex vertices[3] = {Vertex(0, 0), Vertex(1, 0), Vertex(0, 2)};
    std::vector<uint32_t> texel{0xFFFFFFFF};
    Engine::SoftwareTriangleTexture texture{texel.data(), 1, 1};
    // The centre of the single texel, the same at each corner, so the sample doesn't move.
    for (auto& v : vertices)
        v.u = v.v = 0x8000;
    Table()[80](vertices, pixels.data(), 61, &texture, &kWhite);
    EXPECT_EQ(pixels[0], 0xFFFF);
    EXPECT_EQ(pixels[30], 0xFFFF);
    // The count shows that no third pixel turned white, as would happen if a row were wider or a
    // third one were drawn.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFF), 2);
}
