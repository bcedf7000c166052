/*
 * Draws random triangles twice, once with ReferenceFill and once through the filler table, and
 * requires the two buffers to match in full. Both buffers start with the same random pixels, so a
 * pixel that one walk touches and the other leaves also counts as a difference. The kernel type
 * given to a comparison and its table index must name the same filler: for a textured kernel the
 * index is the group times 32 plus the options. Fixed seeds drive the random numbers, and a
 * failure reports the triangle's number.
 */
#include "ReferenceWalk.h"

#include "RasterTestSupport.h"
#include "engine/raster/GouraudKernel.h"
#include "engine/raster/TexturedKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <utility>

using namespace RasterTest;

namespace {

// True when every edge is less than 32768 times as wide as it is high.
bool WithinTheLimit(const Engine::SoftwareTriangleVertex* v)
{
    for (int i = 0; i < 3; ++i) {
        // The coordinates are widened to 64 bits before the subtraction, so neither the difference
        // nor 32768 * dy can overflow.
        const int64_t dx = std::llabs(int64_t(v[(i + 1) % 3].x) - v[i].x);
        const int64_t dy = std::llabs(int64_t(v[(i + 1) % 3].y) - v[i].y);
        // A level edge has dy 0, which makes this dx >= 0, so it is always refused. An edge one
        // unit high is refused from a width of 32768 units, half a pixel in 16.16.
        if (dx >= 32768 * dy)
            return false;
    }
    return true;
}

template <class Kernel>
void CompareWithReference(int index, uint32_t seed)
{
    using Pixel = typename Kernel::Pixel;
    std::mt19937 random(seed);
    std::vector<uint32_t> texels(5 * 4);
    for (uint32_t& t : texels)
        t = random();
    // The last member counts texels, not rows: 5 wide times 4 high is 20.
    const Engine::SoftwareTriangleTexture texture{texels.data(), 5, 20};
    const Engine::SoftwareTriangleColor tint{
        int32_t(random() % 256), int32_t(random() % 256), int32_t(random() % 256), int32_t(random() % 256)};
    int compared = 0;
    for (int n = 0; n < 2000; ++n) {
        Engine::SoftwareTriangleVertex v[3];
        for (auto& vertex : v) {
            vertex = Vertex(std::uniform_real_distribution<double>(0, 40)(random),
                std::uniform_real_distribution<double>(0, 30)(random));
            SetColor(vertex, random());
            // In 16.16 texels u runs from -2 to just under 6 on a texture 5 wide, and v from -2 to
            // just under 5 on one 4 high, so samples fall inside the texture and beyond each of
            // its sides.
            vertex.u = int32_t(random() % (8 << 16)) - (2 << 16);
            vertex.v = int32_t(random() % (7 << 16)) - (2 << 16);
        }
        if (!WithinTheLimit(v))
            continue;
        std::vector<Pixel> expected(40 * 30), actual(40 * 30);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = actual[i] = Pixel(random());
        // The pitch is in bytes, hence the factor sizeof(Pixel), which differs between the
        // kernels.
        ReferenceFill<Kernel>(v, expected.data(), 40 * sizeof(Pixel), &texture, &tint);
        Table()[index](v, actual.data(), 40 * sizeof(Pixel), &texture, &tint);
        // ASSERT returns from this helper at the first mismatch, so one bad filler doesn't print
        // thousands of triangles, and the count below is then not checked.
        ASSERT_EQ(actual, expected) << "triangle " << n;
        ++compared;
    }
    // Keeps the test from passing on nothing: more than half of the 2000 triangles must have got
    // past WithinTheLimit.
    EXPECT_GT(compared, 1000);
}

// Triangles such as a mesh of long thin strips is made of: up to four pixels wide and up to 60
// rows tall (or up to `tallest`, for the few pixels of a fine mesh's cells), in every vertex
// order, sampling a texture large enough that most of them lie inside it (where the fillers read
// texels without testing each) while some reach over its edges. Now and then a wide one, so
// that both kinds of walk meet the same texture.
template <class Kernel>
void CompareThinWithReference(int index, uint32_t seed, double tallest = 64)
{
    using Pixel = typename Kernel::Pixel;
    constexpr int kWidth = 40, kHeight = 64, kTextureWidth = 24, kTextureHeight = 20;
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    std::vector<uint32_t> texels(kTextureWidth * kTextureHeight);
    for (uint32_t& t : texels)
        t = random();
    const Engine::SoftwareTriangleTexture texture{texels.data(), kTextureWidth, uint32_t(texels.size())};
    const Engine::SoftwareTriangleColor tint{
        int32_t(random() % 256), int32_t(random() % 256), int32_t(random() % 256), int32_t(random() % 256)};
    int compared = 0;
    for (int n = 0; n < 1500; ++n) {
        // One triangle in eight is 4 to 30 pixels wide, the others at most 4.
        const double width = random() % 8 == 0 ? uniform(4, 30) : uniform(0, 4);
        // The left side leaves room for the width, so x stays within column 39. With the default
        // `tallest` of 64 the cap at row 63 always decides the bottom; with 3 the triangle is at
        // most three rows tall.
        const double left = uniform(0, kWidth - 1 - width), top = uniform(0, 12),
                     bottom = uniform(top, std::min(top + tallest, double(kHeight - 1)));
        const double middle = uniform(top, bottom);
        Engine::SoftwareTriangleVertex v[3] = {Vertex(left + uniform(0, width), top),
            Vertex(left + uniform(0, width), middle), Vertex(left + uniform(0, width), bottom)};
        // A texture map a little off affine, reaching over the texture's edges now and then.
        const double scaleU = uniform(0.3, 0.6), scaleV = uniform(0.2, 0.3), offU = uniform(-1, 2),
                     offV = uniform(-1, 2);
        for (auto& vertex : v) {
            SetColor(vertex, random());
            // The position is turned back into pixels, mapped to texels and stored as 16.16. With
            // x 30, scaleU 0.5 and offU 1, u is 16, give or take the half texel of noise. Over the
            // whole range u runs from -1.5 to 25.9 on a texture 24 wide.
            vertex.u = int32_t((vertex.x / 65536.0 * scaleU + offU + uniform(-0.5, 0.5)) * 65536.0);
            vertex.v = int32_t((vertex.y / 65536.0 * scaleV + offV + uniform(-0.5, 0.5)) * 65536.0);
        }
        // The vertices were made from top to bottom; shuffling gives the fillers both windings and
        // any vertex as the first.
        std::shuffle(std::begin(v), std::end(v), random);
        if (!WithinTheLimit(v))
            continue;
        std::vector<Pixel> expected(kWidth * kHeight), actual(kWidth * kHeight);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = actual[i] = Pixel(random());
        ReferenceFill<Kernel>(v, expected.data(), kWidth * sizeof(Pixel), &texture, &tint);
        Table()[index](v, actual.data(), kWidth * sizeof(Pixel), &texture, &tint);
        ASSERT_EQ(actual, expected) << "triangle " << n;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

// Runs the comparison once for each listed option set, with 16, the bit that textured indices
// carry, added. Group 1 with option 9 gives TexturedKernel<1, 25>, index 57 and seed 41.
template <int Group, int... Options>
void CompareThinWithReference(std::integer_sequence<int, Options...>)
{
    (CompareThinWithReference<Engine::Raster::TexturedKernel<Group, 16 + Options>>(
         Group * 32 + 16 + Options, uint32_t(Group * 32 + Options)),
        ...);
}

// Rows closer together than the triangles are wide (a pitch of three pixels), so that a row's
// pixels run into the next row's, drawn as the rows come.
template <class Kernel>
void CompareWhereRowsOverlap(int index, uint32_t seed)
{
    using Pixel = typename Kernel::Pixel;
    constexpr int kPitch = 3, kHeight = 40;
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    std::vector<uint32_t> texels(16 * 16);
    // About half of the texels are forced to alpha 0xFF and the rest keep a random one, so opaque
    // and translucent texels mix within a triangle.
    for (uint32_t& t : texels)
        t = random() | (random() % 2 ? 0xFF000000u : 0u);
    const Engine::SoftwareTriangleTexture texture{texels.data(), 16, uint32_t(texels.size())};
    const Engine::SoftwareTriangleColor tint{255, 255, 255, 255};
    for (int n = 0; n < 300; ++n) {
        // The first vertex lies near row 0 and the last near row 39, so the triangle spans nearly
        // the full height. Pixel 3 of a row is pixel 0 of the next, so a blend reads what the row
        // before wrote, and the order of the writes shows in the result.
        Engine::SoftwareTriangleVertex v[3] = {Vertex(uniform(0, 8), uniform(0, 2)),
            Vertex(uniform(0, 8), uniform(0, kHeight - 1)), Vertex(uniform(0, 8), uniform(kHeight - 3, kHeight - 1))};
        for (auto& vertex : v) {
            vertex.u = int32_t(uniform(0, 16) * 65536.0);
            vertex.v = int32_t(uniform(0, 16) * 65536.0);
        }
        // The last row starts at pixel 39 * 3 = 117 and the triangles reach at most column 8, so
        // the 8 extra pixels keep that row inside the buffer.
        std::vector<Pixel> expected(kPitch * kHeight + 8), actual(kPitch * kHeight + 8);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = actual[i] = Pixel(random());
        ReferenceFill<Kernel>(v, expected.data(), kPitch * sizeof(Pixel), &texture, &tint);
        Table()[index](v, actual.data(), kPitch * sizeof(Pixel), &texture, &tint);
        ASSERT_EQ(actual, expected) << "triangle " << n;
    }
}

} // namespace

TEST(ReferenceWalk, FilteredBlendsMatchThePlainWalkWhereRowsOverlap)
{
    using namespace Engine::Raster;
    CompareWhereRowsOverlap<TexturedKernel<0, 25>>(25, 1);
    CompareWhereRowsOverlap<TexturedKernel<1, 25>>(57, 2);
}

TEST(ReferenceWalk, FillersMatchThePlainWalkOnThinTrianglesInAndAcrossTheTexture)
{
    // The first two groups go through all sixteen option sets, the other two through a few: group
    // 2 with 0, 9 and 14 means the indices 80, 89 and 94.
    CompareThinWithReference<0>(std::make_integer_sequence<int, 16>());
    CompareThinWithReference<1>(std::make_integer_sequence<int, 16>());
    CompareThinWithReference<2>(std::integer_sequence<int, 0, 9, 14>());
    CompareThinWithReference<3>(std::integer_sequence<int, 0, 7>());
}

TEST(ReferenceWalk, FilteredFillersMatchThePlainWalkOnTrianglesOfAFewPixels)
{
    using namespace Engine::Raster;
    CompareThinWithReference<TexturedKernel<0, 25>>(25, 11, 3);
    CompareThinWithReference<TexturedKernel<1, 25>>(57, 12, 3);
    CompareThinWithReference<TexturedKernel<0, 29>>(29, 13, 3);
}

TEST(ReferenceWalk, FillersMatchThePlainWalkWithinTheEdgeLimit)
{
    using namespace Engine::Raster;
    // Gouraud kernels sit at the group times 32 plus 4, so group 3 is at 100.
    CompareWithReference<GouraudKernel<0>>(4, 1);
    CompareWithReference<GouraudKernel<3>>(100, 2);
    CompareWithReference<TexturedKernel<0, 16>>(16, 3);
    CompareWithReference<TexturedKernel<0, 25>>(25, 4);
    CompareWithReference<TexturedKernel<1, 25>>(57, 8);
    CompareWithReference<TexturedKernel<1, 31>>(63, 5);
    CompareWithReference<TexturedKernel<2, 30>>(94, 6);
    CompareWithReference<TexturedKernel<3, 23>>(119, 7);
}
