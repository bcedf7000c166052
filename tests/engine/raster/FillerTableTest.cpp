/*
 * Checks how the filler table is laid out and whether the pixel arithmetic is exact. The table
 * tests see 128 entries as four groups of 32, one group per pixel format, and reach them through
 * Table(), which fills them on first use, so each test can also run alone. The arithmetic tests
 * leave the table aside and compare the quick routines with plain division or with
 * BlendArgb8888Divided. They sweep alpha and one channel in full and draw the rest from fixed
 * seeds, so a failure repeats.
 */
#include "RasterTestSupport.h"
#include "engine/raster/PixelFormats.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace RasterTest;

TEST(FillerTable, LayoutSharesFillersOnlyWhereTheRuleSays)
{
    const Engine::SoftwareTriangleFiller* table = Table();
    const Engine::SoftwareTriangleFiller empty = &Engine::EmptyTriangleFiller;
    std::set<Engine::SoftwareTriangleFiller> gouraud, textured;
    for (int group = 0; group < 4; ++group) {
        SCOPED_TRACE(group);
        const Engine::SoftwareTriangleFiller* row = table + group * 32;
        // With bits 4 and 16 both clear there is neither shading nor texture to draw, whatever
        // bits 1, 2 and 8 say.
        for (int options : {0, 1, 2, 3, 8, 9, 10, 11})
            EXPECT_EQ(row[options], empty) << options;
        // Without bit 16, bits 1 and 8 make no difference and only bit 2 picks another filler: 5,
        // 12 and 13 fall to 4, while 7, 14 and 15 fall to 6.
        for (int options : {5, 12, 13})
            EXPECT_EQ(row[options], row[4]) << options;
        for (int options : {7, 14, 15})
            EXPECT_EQ(row[options], row[6]) << options;
        gouraud.insert(row[4]);
        gouraud.insert(row[6]);
        for (int options = 16; options < 32; ++options) {
            ASSERT_NE(row[options], nullptr);
            // Options 16 and 17 of group 1 are left out because they repeat those of group 0,
            // checked below as entries 48 and 49.
            if (group != 1 || options >= 18)
                textured.insert(row[options]);
        }
    }
    EXPECT_EQ(gouraud.size(), 8u);
    EXPECT_EQ(gouraud.count(empty), 0u);
    EXPECT_EQ(table[48], table[16]);
    EXPECT_EQ(table[49], table[17]);
    // 4 x 16 textured entries less the two shared ones, all distinct.
    EXPECT_EQ(textured.size(), 62u);
    for (Engine::SoftwareTriangleFiller f : gouraud)
        EXPECT_EQ(textured.count(f), 0u);
}

TEST(FillerTable, FillingAgainStoresTheSameValues)
{
    // The first fill has to happen before the copy, or the comparison would be with an unfilled
    // table.
    Table();
    Engine::SoftwareTriangleFiller before[128];
    std::copy(std::begin(Engine::gSoftwareTriangleFillers), std::end(Engine::gSoftwareTriangleFillers), before);
    Engine::InitSoftwareTriangleFillers();
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(Engine::gSoftwareTriangleFillers)));
}

TEST(FillerTable, EmptyFillerChangesNothing)
{
    // The pitch of 256 bytes is 64 pixels of 4 bytes, so a filler that did draw this triangle
    // would stay inside the buffer and show up in the count.
    std::vector<uint32_t> pixels(64 * 64, 0xDEADBEEF);
    Engine::SoftwareTriangleVertex vertices[3] = {Vertex(0, 0), Vertex(63, 0), Vertex(0, 63)};
    Engine::SoftwareTriangleColor tint{1, 2, 3, 4};
    Table()[0](vertices, pixels.data(), 256, nullptr, &tint);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xDEADBEEF), 64 * 64);
}

// Numerators below 131072 are tried one by one, those above it up to 2^24 in steps of 4099.
TEST(PixelArithmetic, DivisionByMultiplicationIsExact)
{
    // Every divisor the blends use, over the whole range of their numerators.
    for (uint32_t d = 1; d <= 256; ++d)
        for (uint32_t n = 0; n < (1u << 24); n += (n < (1u << 17) ? 1 : 4099))
            ASSERT_EQ(Engine::Raster::DivideSmall(n, d), n / d) << n << " / " << d;
}

TEST(PixelArithmetic, BlendOverAnOpaquePixelEqualsTheDividedBlend)
{
    // Every source alpha and destination channel, the source terms drawn at random.
    std::mt19937 random(11);
    for (uint32_t sa = 0; sa <= 256; ++sa)
        for (uint32_t channel = 0; channel < 256; ++channel)
            for (int draw = 0; draw < 8; ++draw) {
                // Each term is a channel already multiplied by its weight, 0 to 65535. Braces
                // evaluate the draws left to right, which keeps the sequence fixed.
                const uint32_t terms[3] = {uint32_t(random() % (256 * 256)), uint32_t(random() % (256 * 256)),
                    uint32_t(random() % (256 * 256))};
                const uint32_t destination = 0xFF000000u | (channel << 16) | (uint32_t(random()) & 0xFFFF);
                uint32_t fast = destination, divided = destination;
                Engine::Raster::BlendArgb8888(&fast, terms[0], terms[1], terms[2], sa);
                Engine::Raster::BlendArgb8888Divided(&divided, terms[0], terms[1], terms[2], sa);
                ASSERT_EQ(fast, divided) << "sa " << sa << " destination " << std::hex << destination;
            }
}

TEST(PixelArithmetic, BlendOfAPackedColourEqualsTheDividedBlend)
{
    // Every source alpha and destination channel, over opaque and translucent pixels, the colour
    // drawn at random and weighed by the alpha or taken as premultiplied already.
    std::mt19937 random(12);
    for (uint32_t sa = 0; sa <= 255; ++sa)
        for (uint32_t channel = 0; channel < 256; ++channel)
            for (int draw = 0; draw < 6; ++draw) {
                const uint32_t colour = uint32_t(random()) & 0xFFFFFF;
                // Four draws of six have an opaque destination, the other two a random alpha, so
                // both kinds of pixel are met at every source alpha.
                const uint32_t alpha = draw < 4 ? 0xFFu : uint32_t(random()) & 0xFF;
                const uint32_t destination = alpha << 24 | (channel << 8) | (uint32_t(random()) & 0xFF00FF);
                for (bool premultiplied : {false, true}) {
                    uint32_t terms[3];
                    for (int k = 0; k < 3; ++k) {
                        const uint32_t c = (colour >> (16 - 8 * k)) & 0xFF;
                        // The weighed term loses its fraction before it is scaled back: channel
                        // 200 at alpha 127 gives 25400 >> 8 = 99, then 99 << 8 = 25344.
                        // Premultiplied, the same channel is simply 51200.
                        terms[k] = premultiplied ? c << 8 : ((c * sa) >> 8) << 8;
                    }
                    uint32_t packed = destination, divided = destination;
                    if (premultiplied)
                        Engine::Raster::BlendArgb8888Colour<true>(&packed, colour, sa);
                    else
                        Engine::Raster::BlendArgb8888Colour<false>(&packed, colour, sa);
                    Engine::Raster::BlendArgb8888Divided(&divided, terms[0], terms[1], terms[2], sa);
                    ASSERT_EQ(packed, divided) << "sa " << sa << " colour " << std::hex << colour << " destination "
                                               << destination << (premultiplied ? " premultiplied" : "");
                }
            }
}
