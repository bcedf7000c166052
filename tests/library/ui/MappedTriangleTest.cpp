#include "library/ui/MappedTriangle.h"

#include "MappedTriangleReference.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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
// slivers, texture positions beyond the source, magnified and reduced sources, corners on pixel
// edges and halves with texture positions on the source's pixel edges, so that points fall on the
// clipping lines), each drawn twice into the same destination: the shipped drawing, in each of the
// forms this processor runs, gives the reference's every bit.
TEST(MappedTriangleTest, TheShippedDrawingGivesTheReferencesEveryBit)
{
    const std::vector<MappedTriangleForm> forms = mapped_triangle_forms();
    ASSERT_FALSE(forms.empty());
    // A wider form is a build of its own, not the plain one again (as when both builds were
    // compiled as one and shared the implementation's header).
    for (size_t f = 1; f < forms.size(); ++f)
        EXPECT_NE(forms[f], forms[0]) << "form " << f;
    std::mt19937 random(1);
    auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int round = 0; round < 300; ++round) {
        const int sw = 1 + static_cast<int>(random() % 40), sh = 1 + static_cast<int>(random() % 40);
        const int dw = 1 + static_cast<int>(random() % 60), dh = 1 + static_cast<int>(random() % 60);
        MemoryImage source, reference;
        std::vector<MemoryImage> shipped(forms.size());
        std::vector<uint32_t> texels(static_cast<size_t>(sw * sh));
        for (uint32_t& t : texels)
            t = static_cast<uint32_t>(random());
        source.SetBits(texels.data(), sw, sh);
        for (MemoryImage& image : shipped)
            Fill(image, dw, dh, 0);
        Fill(reference, dw, dh, 0);
        for (int t = 0; t < 4; ++t) {
            auto vertex = [&] {
                MappedVertex v{
                    between(-5.0f, dw + 5.0f), between(-5.0f, dh + 5.0f), between(-0.2f, 1.2f), between(-0.2f, 1.2f)};
                if (round % 3 == 1) {
                    v.x = std::round(v.x * 2.0f) / 2.0f;
                    v.y = std::round(v.y);
                    v.u = std::round(v.u * static_cast<float>(sw)) / static_cast<float>(sw);
                    v.v = std::round(v.v * static_cast<float>(sh)) / static_cast<float>(sh);
                }
                return v;
            };
            MappedVertex a = vertex(), b = vertex(), c = vertex();
            if (round % 3 == 0) {
                a = {0.3f, 0.7f, 0, 0};
                b = {dw - 0.2f, 0.1f, 1, 0};
                c = {0.5f, dh - 0.4f, 0, 1};
            }
            for (size_t f = 0; f < forms.size(); ++f)
                forms[f](shipped[f], source, a, b, c);
            draw_mapped_triangle_reference(reference, source, a, b, c);
        }
        for (size_t f = 0; f < forms.size(); ++f)
            ASSERT_EQ(Pixels(shipped[f]), Pixels(reference)) << "form " << f << ", round " << round;
    }
}

// Triangles placed where the shipped drawing's shortcuts decide (squares at the clearance from a
// side, preimages on source pixel edges or within one source pixel, steps that keep the polygon),
// and where the arithmetic is at its limits: the shipped drawing, in each of its forms and as the
// program chooses it, gives the reference's every bit.
TEST(MappedTriangleTest, TheShippedDrawingMatchesTheReferenceOnATableOfTriangles)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float clear = 1.0f / 16.0f; // the clearance of the shortcuts
    struct Case {
        const char* name;
        MappedVertex a, b, c;
    } cases[] = {
        {"pixel-aligned, one to one", {0, 0, 0, 0}, {16, 0, 1, 0}, {0, 16, 0, 1}},
        {"pixel-aligned, other half", {16, 0, 1, 0}, {16, 16, 1, 1}, {0, 16, 0, 1}},
        {"pixel-aligned, turned a quarter", {0, 0, 0, 1}, {16, 0, 0, 0}, {16, 16, 1, 0}},
        {"pixel-aligned, mirrored", {16, 0, 0, 0}, {0, 0, 1, 0}, {0, 16, 1, 1}},
        {"half pixels", {0.5f, 0.5f, 0, 0}, {12.5f, 0.5f, 1, 0}, {0.5f, 15.5f, 0, 1}},
        {"at the clearance", {clear, clear, 0, 0}, {9 - clear, 1 + clear, 1, 0}, {2 + clear, 14 - clear, 0, 1}},
        {"beside the clearance", {2 * clear, 0.999f * clear, 0, 0}, {9 + clear, 1.001f * clear, 1, 0},
            {clear, 14 + clear, 0, 1}},
        {"magnified twice", {0, 0, 0, 0}, {16, 0, 0.5f, 0}, {0, 16, 0, 0.5f}},
        {"magnified three times, off grid", {0.25f, 0.75f, 0.1f, 0.2f}, {15.25f, 0.75f, 0.4f, 0.2f},
            {0.25f, 15.75f, 0.1f, 0.5f}},
        {"preimage within one texel", {1, 1, 0.51f, 0.51f}, {15, 1, 0.52f, 0.51f}, {1, 15, 0.51f, 0.52f}},
        {"reduced four times", {0, 0, 0, 0}, {4, 0, 1, 0}, {0, 4, 0, 1}},
        {"reduced, turned", {2, 0, 0, 0}, {6, 4, 1, 0}, {-2, 4, 0, 1}},
        // Preimages a little smaller than a texel, turned an eighth: a texel cuts their four tips
        // off, leaving eight points.
        {"magnified a little, turned an eighth", {0, 0, 0.5f, 0}, {16, 0, 1.0656f, 0.5656f},
            {0, 16, -0.0656f, 0.5656f}},
        {"sliver along a row", {0, 3, 0, 0}, {20, 3.01f, 1, 0}, {20, 3.02f, 1, 1}},
        {"needle across the picture", {-3, -4, 0, 0}, {19, 17, 1, 1}, {19.02f, 17, 1, 0}},
        {"near-duplicate corners", {4, 4, 0, 0}, {4.00001f, 4, 1, 0}, {4, 12, 0, 1}},
        {"large, texture beyond the source", {-30, -30, -2, -2}, {60, -30, 3, -2}, {-30, 60, -2, 3}},
        {"left of the picture", {-20, 0, 0, 0}, {-5, 0, 1, 0}, {-20, 16, 0, 1}},
        {"below the picture", {0, 20, 0, 0}, {16, 20, 1, 0}, {0, 40, 0, 1}},
        {"over a corner", {-4, -4, 0, 0}, {3, -4, 1, 0}, {-4, 3, 0, 1}},
        {"texture far away", {0, 0, 1e6f, 1e6f}, {16, 0, 1e6f + 1, 1e6f}, {0, 16, 1e6f, 1e6f + 1}},
        {"texture squeezed", {0, 0, 0.5f, 0.5f}, {16, 0, 0.5f + 1e-6f, 0.5f}, {0, 16, 0.5f, 0.5f + 1e-6f}},
        {"texture huge", {0, 0, -1e30f, 0}, {16, 0, 1e30f, 0}, {0, 16, 0, 1e30f}},
        {"positions huge", {-1e30f, -1e30f, 0, 0}, {1e30f, -1e30f, 1, 0}, {0, 1e30f, 0, 1}},
        {"position infinite", {0, 0, 0, 0}, {inf, 0, 1, 0}, {0, 16, 0, 1}},
        {"position not a number", {0, 0, 0, 0}, {nan, 0, 1, 0}, {0, 16, 0, 1}},
        {"texture not a number", {0, 0, nan, 0}, {16, 0, 1, 0}, {0, 16, 0, 1}},
    };
    std::mt19937 random(7);
    MemoryImage source;
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t& t : texels)
        t = static_cast<uint32_t>(random());
    source.SetBits(texels.data(), 16, 16);
    std::vector<MappedTriangleForm> forms = mapped_triangle_forms();
    forms.push_back(draw_mapped_triangle);
    for (const Case& c : cases) {
        std::vector<uint32_t> start(16 * 16);
        for (uint32_t& p : start)
            p = static_cast<uint32_t>(random()) & 0x7F7F7F7F; // room to add, sometimes to saturate
        MemoryImage reference;
        reference.SetBits(start.data(), 16, 16);
        draw_mapped_triangle_reference(reference, source, c.a, c.b, c.c);
        for (size_t f = 0; f < forms.size(); ++f) {
            MemoryImage shipped;
            shipped.SetBits(start.data(), 16, 16);
            forms[f](shipped, source, c.a, c.b, c.c);
            EXPECT_EQ(Pixels(shipped), Pixels(reference)) << c.name << ", form " << f;
            EXPECT_EQ(shipped.GetBits()[16 * 16], MemoryImage::GuardWord) << c.name << ", form " << f;
        }
    }
}

// Sources mostly transparent black, as objects' pictures are around their shapes, with islands of
// colour, pixels clear but coloured (0x00FFFFFF is not transparent black) and single pixels alone:
// the preimages over clear pixels alone, which the shipped drawing passes over, and those that
// reach an island by a sliver, leave the destination as the reference does, bit for bit, under
// triangles turned, scaled and reaching beyond both pictures.
TEST(MappedTriangleTest, ClearPartsOfTheSourceLeaveTheDestinationAsTheReferenceDoes)
{
    std::vector<MappedTriangleForm> forms = mapped_triangle_forms();
    forms.push_back(draw_mapped_triangle);
    std::mt19937 random(5);
    auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int round = 0; round < 120; ++round) {
        const int sw = 8 + static_cast<int>(random() % 40), sh = 8 + static_cast<int>(random() % 40);
        const int dw = 8 + static_cast<int>(random() % 50), dh = 8 + static_cast<int>(random() % 50);
        std::vector<uint32_t> texels(static_cast<size_t>(sw * sh), 0);
        // An island of colour, a few lone pixels, some of them clear but coloured.
        const int ix = static_cast<int>(random() % static_cast<unsigned>(sw)),
                  iy = static_cast<int>(random() % static_cast<unsigned>(sh));
        for (int y = iy; y < std::min(sh, iy + sh / 3); ++y)
            for (int x = ix; x < std::min(sw, ix + sw / 4); ++x)
                texels[static_cast<size_t>(y * sw + x)] = static_cast<uint32_t>(random()) | 0x01000000u;
        for (int k = 0; k < 4; ++k)
            texels[random() % texels.size()] = k % 2 == 0 ? 0x00FFFFFFu : static_cast<uint32_t>(random());
        MemoryImage source;
        source.SetBits(texels.data(), sw, sh);
        std::vector<uint32_t> start(static_cast<size_t>(dw * dh));
        for (uint32_t& p : start)
            p = static_cast<uint32_t>(random()) & 0x7F7F7F7F;
        MemoryImage reference;
        reference.SetBits(start.data(), dw, dh);
        std::vector<MemoryImage> shipped(forms.size());
        for (MemoryImage& image : shipped)
            image.SetBits(start.data(), dw, dh);
        // A square picture's two halves, turned and scaled about the destination's centre.
        const float angle = between(-0.8f, 0.8f), scale = between(0.4f, 2.5f);
        const float cx = dw * 0.5f, cy = dh * 0.5f, half_w = sw * scale * 0.5f, half_h = sh * scale * 0.5f;
        auto corner = [&](float sx, float sy, float u, float v) {
            const float x = sx * half_w, y = sy * half_h;
            return MappedVertex{
                cx + x * std::cos(angle) - y * std::sin(angle), cy + x * std::sin(angle) + y * std::cos(angle), u, v};
        };
        const MappedVertex v0 = corner(-1, -1, 0, 0), v1 = corner(1, -1, 1, 0), v2 = corner(1, 1, 1, 1),
                           v3 = corner(-1, 1, 0, 1);
        std::vector<std::array<MappedVertex, 3>> triangles{{v0, v1, v3}, {v2, v1, v3}};
        // Every tenth round, preimages of far-out coordinates, whose squares' areas need not come
        // out finite.
        if (round % 10 == 0)
            triangles.push_back(
                {MappedVertex{0, 0, -1e30f, 0}, MappedVertex{16, 0, 1e30f, 0}, MappedVertex{0, 16, 0, 1e30f}});
        if (round % 10 == 5)
            triangles.push_back({MappedVertex{0, 0, 0.3f, 0.3f}, MappedVertex{40, 0, 1000.3f, 0.3f},
                MappedVertex{0, 40, 0.3f, 1000.3f}});
        for (const auto& [a, b, c] : triangles) {
            draw_mapped_triangle_reference(reference, source, a, b, c);
            for (size_t f = 0; f < forms.size(); ++f)
                forms[f](shipped[f], source, a, b, c);
        }
        for (size_t f = 0; f < forms.size(); ++f)
            ASSERT_EQ(Pixels(shipped[f]), Pixels(reference)) << "form " << f << ", round " << round;
    }
}
