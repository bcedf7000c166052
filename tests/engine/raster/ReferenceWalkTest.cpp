#include "ReferenceWalk.h"

#include "RasterTestSupport.h"
#include "engine/raster/GouraudKernel.h"
#include "engine/raster/TexturedKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace RasterTest;

namespace {

// True when every edge is less than 32768 times as wide as it is high.
bool WithinTheLimit(const Engine::SoftwareTriangleVertex* v)
{
    for (int i = 0; i < 3; ++i) {
        const int64_t dx = std::llabs(int64_t(v[(i + 1) % 3].x) - v[i].x);
        const int64_t dy = std::llabs(int64_t(v[(i + 1) % 3].y) - v[i].y);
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
            vertex.u = int32_t(random() % (8 << 16)) - (2 << 16);
            vertex.v = int32_t(random() % (7 << 16)) - (2 << 16);
        }
        if (!WithinTheLimit(v))
            continue;
        std::vector<Pixel> expected(40 * 30), actual(40 * 30);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = actual[i] = Pixel(random());
        ReferenceFill<Kernel>(v, expected.data(), 40 * sizeof(Pixel), &texture, &tint);
        Table()[index](v, actual.data(), 40 * sizeof(Pixel), &texture, &tint);
        ASSERT_EQ(actual, expected) << "triangle " << n;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

} // namespace

TEST(ReferenceWalk, FillersMatchThePlainWalkWithinTheEdgeLimit)
{
    using namespace Engine::Raster;
    CompareWithReference<GouraudKernel<0>>(4, 1);
    CompareWithReference<GouraudKernel<3>>(100, 2);
    CompareWithReference<TexturedKernel<0, 16>>(16, 3);
    CompareWithReference<TexturedKernel<0, 25>>(25, 4);
    CompareWithReference<TexturedKernel<1, 25>>(57, 8);
    CompareWithReference<TexturedKernel<1, 31>>(63, 5);
    CompareWithReference<TexturedKernel<2, 30>>(94, 6);
    CompareWithReference<TexturedKernel<3, 23>>(119, 7);
}
