/*
 * Draws small untextured triangles through table entries and compares the pixels with worked
 * values. An index is 32 times the format's group plus the options: 4 is plain shading and 6 is
 * tinted, so 4, 36, 68 and 100 are the plain filler of the four formats. Vertex colours go in as
 * 16.16 channels, and most cases cover a single pixel of a 3 x 3 destination.
 */
#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RasterTest;

namespace {

struct GouraudCase {
    const char* name;
    int index;
    uint32_t vertexColor;
    uint32_t destination;
    uint32_t expected;
    // The fields run alpha, red, green, blue. In a tinted filler even 255 takes a little away: 255
    // * 255 / 256 rounds down to 254, hence the 0xFE channels expected below.
    Engine::SoftwareTriangleColor tint{255, 255, 255, 255};
};

// Same as OnePixel but with the raw 16.16 alpha of the vertices given.
uint32_t DrawWithAlpha(int index, int32_t alpha, uint32_t rgb, uint32_t destination)
{
    Engine::SoftwareTriangleVertex vertices[3] = {Vertex(1, 1), Vertex(2, 1), Vertex(1, 2)};
    uint32_t pixels[9] = {};
    pixels[4] = destination;
    Engine::SoftwareTriangleColor white{255, 255, 255, 255};
    // SetColor also writes the alpha, from the top byte of rgb, so the raw alpha must be stored
    // after it.
    for (auto& v : vertices) {
        SetColor(v, rgb);
        v.a = alpha;
    }
    Table()[index](vertices, pixels, 12, nullptr, &white);
    return pixels[4];
}

} // namespace

TEST(GouraudFillers, PixelExamplesOfEveryFormat)
{
    // Packed expectations drop the low bits: 0xC86432 is 200, 100, 50, which shifted down by 3, 2
    // and 3 bits gives the 565 fields 25, 25 and 6.
    const GouraudCase cases[] = {
        {"opaque red 8888", 4, 0xFFFF0000, 0, 0xFFFF0000},
        {"opaque red 888", 36, 0xFFFF0000, 0, 0xFFFF0000},
        {"opaque red 565", 68, 0xFFFF0000, 0, 0xF800},
        {"opaque red 555", 100, 0xFFFF0000, 0, 0x7C00},
        {"colour into 8888", 4, 0xFFC86432, 0, 0xFFC86432},
        {"colour into 565", 68, 0xFFC86432, 0, Fields565(25, 25, 6)},
        {"alpha 0 changes nothing", 4, 0x00FFFFFF, 0x11223344, 0x11223344},
        {"alpha 0 changes nothing 565", 68, 0x00FFFFFF, 0x1234, 0x1234},
        {"half red over opaque blue 8888", 4, 0x80FF0000, 0xFF0000FF, 0xFF7F007F},
        {"half red over opaque blue 888", 36, 0x80FF0000, 0xFF0000FF, 0xFF7F007E},
        {"half red over blue 565", 68, 0x80FF0000, Fields565(0, 0, 31), Fields565(15, 0, 14)},
        {"half red over blue 555", 100, 0x80FF0000, Fields555(0, 0, 31), Fields555(15, 0, 14)},
        {"half white over transparent 8888", 4, 0x80FFFFFF, 0x00000000, 0x7FFEFEFE},
        // Tinted: the tint is applied to the vertex channels before the walk.
        {"tint 254 blue", 6, 0xFFFFFFFF, 0, 0xFFFEFEFD, {255, 255, 255, 254}},
        {"tint alpha 128 blends with 127", 6, 0xFFFFFFFF, 0xFF000000, 0xFF7E7E7E, {128, 255, 255, 255}},
        {"tint on 888", 38, 0xFFFFFFFF, 0, 0xFFFEFEFD, {255, 255, 255, 254}},
    };
    for (const GouraudCase& c : cases) {
        SCOPED_TRACE(c.name);
        OnePixel p;
        p.index = c.index;
        p.vertexColor = c.vertexColor;
        p.destination = c.destination;
        p.tint = c.tint;
        bool untouched = false;
        EXPECT_EQ(p.Draw(&untouched), c.expected);
        EXPECT_TRUE(untouched);
    }
}

TEST(GouraudFillers, AlphaThresholds)
{
    // Above 240.0 opaque, 8.0 and below untouched, blends between.
    EXPECT_EQ(DrawWithAlpha(4, 0xF00000, 0xFF0000, 0xFF000000), 0xFFEF0000u);
    // The limits apply to the full 16.16 alpha, so one 65536th decides. At exactly 240.0 the pixel
    // still blends, 255 * 240 / 256 giving 239 (0xEF); just above it the red is stored whole. Just
    // above 8.0, 255 * 8 / 256 gives 7.
    EXPECT_EQ(DrawWithAlpha(4, 0xF00001, 0xFF0000, 0xFF000000), 0xFFFF0000u);
    EXPECT_EQ(DrawWithAlpha(4, 0x80000, 0xFF0000, 0xFF000000), 0xFF000000u);
    EXPECT_EQ(DrawWithAlpha(4, 0x80001, 0xFF0000, 0xFF000000), 0xFF070000u);
}

TEST(GouraudFillers, TintLeavesTheRecordsAsTheyWere)
{
    Engine::SoftwareTriangleVertex vertices[3] = {Vertex(0, 0), Vertex(6, 0), Vertex(0, 6)};
    SetColor(vertices[0], 0xFFFF0000);
    SetColor(vertices[1], 0xFF00FF00);
    SetColor(vertices[2], 0x800000FF);
    Engine::SoftwareTriangleVertex before[3];
    std::memcpy(before, vertices, sizeof before);
    Engine::SoftwareTriangleColor tint{200, 255, 128, 64};
    for (int index : {6, 38, 70, 102}) {
        SCOPED_TRACE(index);
        // Both buffers start clear, so a filler that left its tint in the vertices would tint
        // twice in the second draw and differ. The pitch of 32 bytes gives eight rows, enough for
        // the six-row triangle in either pixel size.
        uint32_t first[64] = {}, second[64] = {};
        Table()[index](vertices, first, 32, nullptr, &tint);
        Table()[index](vertices, second, 32, nullptr, &tint);
        EXPECT_EQ(std::memcmp(vertices, before, sizeof before), 0);
        EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
        EXPECT_EQ(tint.a, 200);
    }
}
