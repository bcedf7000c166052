#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace RasterTest;

namespace {

// The pixels an opaque white Gouraud fill of the triangle writes, as rows of
// '#' and '.' over an 8 x 8 destination.
std::string Coverage(
    Engine::SoftwareTriangleVertex a, Engine::SoftwareTriangleVertex b, Engine::SoftwareTriangleVertex c)
{
    Engine::SoftwareTriangleVertex vertices[3] = {a, b, c};
    for (auto& v : vertices)
        SetColor(v, 0xFFFFFFFF);
    GuardedSurface<uint32_t> surface(8, 8, 4, 0);
    Engine::SoftwareTriangleColor white{255, 255, 255, 255};
    Table()[4](vertices, surface.Origin(), surface.Pitch(), nullptr, &white);
    EXPECT_TRUE(surface.GuardIntact());
    std::string text;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            text += surface.At(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

std::string Rows(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows)
        text += std::string(row) + '\n';
    return text;
}

const std::string kNothing
    = Rows({"........", "........", "........", "........", "........", "........", "........", "........"});

// Draws one pixel with filler `index` sampling the texture at (u, v).
uint32_t Sample(int index, const std::vector<uint32_t>& texels, int width, int32_t u, int32_t v)
{
    OnePixel p;
    p.index = index;
    p.texels = texels;
    p.textureWidth = width;
    p.u = u;
    p.v = v;
    return p.Draw();
}

} // namespace

TEST(TriangleSkeleton, CoverageFollowsTheFillConventionInEveryVertexOrder)
{
    struct Shape {
        Engine::SoftwareTriangleVertex v[3];
        std::string expected;
    };
    const Shape shapes[] = {
        // Top and left edges inclusive, bottom and right edges exclusive.
        {{Vertex(1, 1), Vertex(5, 1), Vertex(1, 5)},
            Rows({"........", ".####...", ".###....", ".##.....", ".#......", "........", "........", "........"})},
        {{Vertex(1, 1), Vertex(1, 5), Vertex(5, 5)},
            Rows({"........", "........", ".#......", ".##.....", ".###....", "........", "........", "........"})},
        // Fractional vertices: rows and columns from the ceilings.
        {{Vertex(0.5, 0.5), Vertex(6.5, 0.5), Vertex(0.5, 3.5)},
            Rows({"........", ".#####..", ".###....", ".#......", "........", "........", "........", "........"})},
        // Sliver narrower than a pixel: only rows where ceil(left) < ceil(right).
        {{Vertex(1.8, 0), Vertex(2.5, 0), Vertex(1.8, 6)},
            Rows({"..#.....", "..#.....", "..#.....", "..#.....", "..#.....", "........", "........", "........"})},
        // Degenerate: one row only by ceiling, collinear, middle on top.
        {{Vertex(0, 0.2), Vertex(7, 0.5), Vertex(3, 0.9)}, kNothing},
        {{Vertex(3, 0), Vertex(3, 2), Vertex(3, 7)}, kNothing},
        {{Vertex(1, 1), Vertex(3, 3), Vertex(5, 5)}, kNothing},
        {{Vertex(2, 1), Vertex(2, 1), Vertex(6, 6)}, kNothing},
    };
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (size_t s = 0; s < std::size(shapes); ++s) {
        for (const auto& order : orders) {
            SCOPED_TRACE(testing::Message() << "shape " << s << " order " << order[0] << order[1] << order[2]);
            EXPECT_EQ(
                Coverage(shapes[s].v[order[0]], shapes[s].v[order[1]], shapes[s].v[order[2]]), shapes[s].expected);
        }
    }
}

TEST(TriangleSkeleton, NearestFetchStaysInsideTheTexture)
{
    // 2 x 2 texels; columns outside never wrap into the next row.
    const std::vector<uint32_t> texels{0xFF110000, 0xFF220000, 0xFF330000, 0xFF440000};
    EXPECT_EQ(Sample(16, texels, 2, 0x18000, 0x18000), 0xFF440000u);
    EXPECT_EQ(Sample(16, texels, 2, 0x28000, 0x8000), 0xFF000000u); // column 2 of row 0
    EXPECT_EQ(Sample(16, texels, 2, -1, 0x18000), 0xFF000000u); // u just below 0
    EXPECT_EQ(Sample(16, texels, 2, 0x8000, -1), 0xFF000000u); // v just below 0
    EXPECT_EQ(Sample(16, texels, 2, 0x8000, 0x28000), 0xFF000000u); // row 2
}

TEST(TriangleSkeleton, BilinearFetchTakesTheFloorOfTheTexelCoordinate)
{
    // At a texel's centre nearly all of the weight comes from that texel, also in
    // the first column and row; nothing comes from the end of the previous row.
    const std::vector<uint32_t> texels{0xFF800000, 0xFF008000, 0xFF000080, 0xFFFFFFFF};
    auto scaled = [](uint32_t c) { return (c * 254) >> 8; };
    EXPECT_EQ(Sample(17, texels, 2, 0x8000, 0x8000), 0xFF000000u | (scaled(0x80) << 16));
    EXPECT_EQ(Sample(17, texels, 2, 0x18000, 0x8000), 0xFF000000u | (scaled(0x80) << 8));
    EXPECT_EQ(Sample(17, texels, 2, 0x8000, 0x18000), 0xFF000000u | scaled(0x80));
    // Half-way between the first two texels of row 1.
    EXPECT_EQ(Sample(17, texels, 2, 0x10000, 0x18000), 0xFF7E7EBEu);
}

TEST(TriangleSkeleton, NearlyHorizontalEdgesStayWithinTheTriangle)
{
    // Edges 32768 and more times as wide as they are high, as slightly rotated
    // quads have them: spans must not run past the triangle's extent.
    const double unit = 1.0 / 65536;
    const double height = 150 * unit;
    struct Sliver {
        Engine::SoftwareTriangleVertex v[3];
    };
    const Sliver slivers[] = {
        {{Vertex(0, 1), Vertex(99, 1 + height), Vertex(0, 3)}},
        {{Vertex(99, 1), Vertex(0, 1 + height), Vertex(99, 3)}},
        // The whole triangle within one row: the long edge itself is too flat.
        {{Vertex(0, 1 - 100 * unit), Vertex(50, 1 + 50 * unit), Vertex(99, 1 + 60 * unit)}},
        {{Vertex(99, 1 - 100 * unit), Vertex(49, 1 + 50 * unit), Vertex(0, 1 + 60 * unit)}},
        {{Vertex(10, 0.999), Vertex(90, 1.0001), Vertex(11, 1.0002)}},
    };
    for (size_t i = 0; i < std::size(slivers); ++i) {
        for (int index : {4, 36, 68, 100}) {
            SCOPED_TRACE(testing::Message() << "sliver " << i << " filler " << index);
            Engine::SoftwareTriangleVertex vertices[3];
            std::copy(std::begin(slivers[i].v), std::end(slivers[i].v), vertices);
            for (auto& v : vertices)
                SetColor(v, 0xFFFFFFFF);
            int first = 99, last = 0; // columns of the triangle's extent
            for (const auto& v : vertices) {
                first = std::min(first, (v.x + 0xFFFF) >> 16);
                last = std::max(last, v.x >> 16);
            }
            auto check = [&](auto& surface) {
                Engine::SoftwareTriangleColor white{255, 255, 255, 255};
                Table()[index](vertices, surface.Origin(), surface.Pitch(), nullptr, &white);
                EXPECT_TRUE(surface.GuardIntact());
                int drawn = 0;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 100; ++x) {
                        if (surface.At(x, y) != 0) {
                            ++drawn;
                            EXPECT_TRUE(x >= first && x <= last) << x << ", " << y;
                        }
                    }
                EXPECT_GT(drawn, 0);
            };
            if (index < 64) {
                GuardedSurface<uint32_t> surface(100, 4, 64, 0);
                check(surface);
            } else {
                GuardedSurface<uint16_t> surface(100, 4, 64, 0);
                check(surface);
            }
        }
    }
}

TEST(TriangleSkeleton, FillersLeaveTheirInputsAsTheyWere)
{
    Table();
    Engine::SoftwareTriangleVertex vertices[3] = {Vertex(0.5, 0.2), Vertex(7.5, 3.3), Vertex(1.2, 7.9)};
    const uint32_t colors[3] = {0xFFFF0000, 0x8000FF00, 0x400000FF};
    for (int i = 0; i < 3; ++i) {
        SetColor(vertices[i], colors[i]);
        vertices[i].u = i * 0x30000;
        vertices[i].v = 0x20000 - i * 0x8000;
    }
    const std::vector<uint32_t> texels{0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF};
    const Engine::SoftwareTriangleTexture texture{texels.data(), 2, 4};
    const Engine::SoftwareTriangleColor tint{200, 100, 50, 25};
    Engine::SoftwareTriangleVertex before[3];
    std::memcpy(before, vertices, sizeof before);
    for (int index = 0; index < 128; ++index) {
        SCOPED_TRACE(index);
        std::vector<uint32_t> first(64, 0x80808080), second(64, 0x80808080);
        Engine::gSoftwareTriangleFillers[index](vertices, first.data(), 32, &texture, &tint);
        Engine::gSoftwareTriangleFillers[index](vertices, second.data(), 32, &texture, &tint);
        ASSERT_EQ(std::memcmp(vertices, before, sizeof before), 0);
        EXPECT_EQ(tint.a, 200);
        EXPECT_EQ(texture.width, 2);
        // The same records draw the same pixels every time.
        EXPECT_EQ(first, second);
    }
}
