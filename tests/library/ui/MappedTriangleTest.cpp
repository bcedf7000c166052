#include "library/ui/MappedTriangle.h"

#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tovak::ui;
using Engine::MemoryImage;

namespace {

void Fill(MemoryImage& image, int width, int height, uint32_t pixel)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), pixel);
    image.SetBits(pixels.data(), width, height);
}

std::vector<uint32_t> Pixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.mWidth * image.mHeight);
}

} // namespace

TEST(MappedTriangleTest, TwoHalvesOfASquareRebuildTheSource)
{
    MemoryImage dest, red;
    Fill(dest, 2, 2, 0);
    Fill(red, 1, 1, 0xFFFF0000);

    draw_mapped_triangle(dest, red, {0, 0, 0, 0}, {2, 0, 1, 0}, {0, 2, 0, 1});
    EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{0xFFFF0000, 0x7F7F0000, 0x7F7F0000, 0x00000000}));

    draw_mapped_triangle(dest, red, {2, 0, 1, 0}, {2, 2, 1, 1}, {0, 2, 0, 1});
    // Each half adds 127.5, truncated each time: 254 on the diagonal.
    EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{0xFFFF0000, 0xFEFE0000, 0xFEFE0000, 0xFFFF0000}));
    EXPECT_EQ(dest.GetBits()[4], MemoryImage::GuardWord);
}

TEST(MappedTriangleTest, DegenerateTrianglesLeaveTheDestinationBitIdentical)
{
    MemoryImage dest, source;
    Fill(dest, 4, 4, 0x10203040);
    Fill(source, 2, 2, 0xFFFFFFFF);
    std::vector<uint32_t> before = Pixels(dest);
    int changes = dest.mBitsChangedCount;

    struct Case {
        MappedVertex a, b, c;
    } cases[] = {
        {{0, 0, 0, 0}, {2, 2, 1, 1}, {4, 4, 1, 1}}, // collinear positions
        {{1, 1, 0, 0}, {1, 1, 1, 0}, {3, 2, 0, 1}}, // two positions coincide
        {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}}, // all three coincide
        {{0, 0, 0.5f, 0.5f}, {4, 0, 0.5f, 0.5f}, {0, 4, 0.5f, 0.5f}}, // the source triangle has no area
        {{0, 0, 0, 0}, {4, 0, 1, 1}, {0, 4, 2, 2}}, // collinear texture positions
    };
    for (const Case& c : cases) {
        draw_mapped_triangle(dest, source, c.a, c.b, c.c);
        EXPECT_EQ(Pixels(dest), before);
    }
    EXPECT_EQ(dest.mBitsChangedCount, changes);
}

TEST(MappedTriangleTest, LoopsStayInsideBothImagesAndOutsideIsTransparentBlack)
{
    MemoryImage dest, source;
    Fill(dest, 3, 3, 0);
    Fill(source, 2, 2, 0xFF808080);
    // Reaching past every edge of the destination, with texture positions beyond 0..1.
    draw_mapped_triangle(dest, source, {-5, -5, -1, -1}, {9, -5, 2, -1}, {-5, 9, -1, 2});
    EXPECT_EQ(dest.GetBits()[9], MemoryImage::GuardWord);
    EXPECT_NEAR(static_cast<int>(dest.GetBits()[0] & 0xFF), 128, 1);

    // Half the preimage outside the source: half the colour and half the alpha.
    MemoryImage half;
    Fill(half, 1, 1, 0);
    draw_mapped_triangle(half, source, {-1, -1, -0.75f, 0}, {3, -1, 1.25f, 0}, {-1, 3, -0.75f, 1});
    uint32_t p = half.GetBits()[0];
    EXPECT_NEAR(static_cast<int>(p >> 24), 127, 1);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 64, 1);

    // A saturated channel stops at 255 while the others keep their own sums.
    MemoryImage sat;
    Fill(sat, 1, 1, 0x00F00010);
    MemoryImage blue;
    Fill(blue, 1, 1, 0xFF0000FF);
    draw_mapped_triangle(sat, blue, {-1, -1, 0, 0}, {3, -1, 1, 0}, {-1, 3, 0, 1});
    EXPECT_EQ(sat.GetBits()[0], 0xFFF000FFu);
}

TEST(MappedTriangleTest, CoverageAndAreaHelpers)
{
    // A vertex exactly on a pixel corner leaves no sliver.
    Polygon triangle{{0, 0}, {2, 0}, {0, 2}};
    EXPECT_FLOAT_EQ(pixel_coverage({0, 0}, triangle), 1.0f);
    EXPECT_FLOAT_EQ(pixel_coverage({1, 0}, triangle), 0.5f);
    EXPECT_FLOAT_EQ(pixel_coverage({1, 1}, triangle), 0.0f);
    EXPECT_FLOAT_EQ(pixel_coverage({5, 5}, triangle), 0.0f);
    EXPECT_FLOAT_EQ(pixel_coverage({-1, 0}, triangle), 0.0f);

    Polygon square{{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}};
    EXPECT_FLOAT_EQ(pixel_coverage({0, 0}, square), 0.25f);
    EXPECT_FLOAT_EQ(pixel_coverage({1, 1}, square), 0.25f);
    EXPECT_FLOAT_EQ(polygon_area(square), 1.0f);

    EXPECT_FLOAT_EQ(triangle_area({0, 0}, {3, 0}, {0, 4}), 6.0f);
    EXPECT_EQ(triangle_area({0, 0}, {1, 1}, {2, 2}), 0.0f);
    EXPECT_EQ(polygon_area(Polygon{{0, 0}, {1, 1}}), 0.0f);

    ClipEdge left{1, 0, 1, 0, false};
    EXPECT_TRUE(left.crosses({0, 0}, {2, 0}));
    EXPECT_TRUE(left.crosses({1, 0}, {2, 0})); // one end on the line
    EXPECT_FALSE(left.crosses({1, 0}, {1, 5})); // lying on the line
    Point2 p = left.intersect({0, 0}, {2, 4});
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);

    TriangleTexMap texMap({0, 0, 0.1f, 0.2f}, {4, 0, 0.9f, 0.2f}, {0, 2, 0.1f, 0.6f});
    ASSERT_TRUE(texMap.valid());
    float u, v;
    texMap.map({2, 1}, u, v);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.4f);
    texMap.map({-4, 0}, u, v); // outside the triangle the map goes on
    EXPECT_FLOAT_EQ(u, -0.7f);
}

// Random triangles of every shape and size (clean ones reaching across the whole destination,
// slivers, texture positions beyond the source, magnified and reduced sources), each drawn twice
// into the same destination: the shipped drawing gives the reference's every bit.
TEST(MappedTriangleTest, TheShippedDrawingGivesTheReferencesEveryBit)
{
    std::mt19937 random(1);
    auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int round = 0; round < 300; ++round) {
        const int sw = 1 + static_cast<int>(random() % 40), sh = 1 + static_cast<int>(random() % 40);
        const int dw = 1 + static_cast<int>(random() % 60), dh = 1 + static_cast<int>(random() % 60);
        MemoryImage source, shipped, reference;
        std::vector<uint32_t> texels(static_cast<size_t>(sw * sh));
        for (uint32_t& t : texels)
            t = static_cast<uint32_t>(random());
        source.SetBits(texels.data(), sw, sh);
        Fill(shipped, dw, dh, 0);
        Fill(reference, dw, dh, 0);
        for (int t = 0; t < 4; ++t) {
            auto vertex = [&] {
                return MappedVertex{
                    between(-5.0f, dw + 5.0f), between(-5.0f, dh + 5.0f), between(-0.2f, 1.2f), between(-0.2f, 1.2f)};
            };
            MappedVertex a = vertex(), b = vertex(), c = vertex();
            if (round % 3 == 0) {
                a = {0.3f, 0.7f, 0, 0};
                b = {dw - 0.2f, 0.1f, 1, 0};
                c = {0.5f, dh - 0.4f, 0, 1};
            }
            draw_mapped_triangle(shipped, source, a, b, c);
            draw_mapped_triangle_reference(reference, source, a, b, c);
        }
        ASSERT_EQ(Pixels(shipped), Pixels(reference)) << "round " << round;
    }
}
