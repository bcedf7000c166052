// The software device's linear and point samples of a whole row (eight at a time where the
// processor has wide registers) against one sample at a time, on textures of odd and tiny sides and rows that
// run on, off and far off them.
#include "platform/Direct3DBlend.h"
#include "platform/Direct3DShade.h"
#include "platform/Direct3DShadeWide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace platform::dd;

namespace {

// Texels with every channel anywhere from 0 to 255, the extremes often.
std::vector<uint32_t> Texels(int width, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
    for (uint32_t& t : texels) {
        switch (random() % 4) {
        case 0:
            t = 0xFFFFFFFFu;
            break;
        case 1:
            t = random() % 2 ? 0u : 0x00FFFFFFu;
            break;
        default:
            t = static_cast<uint32_t>(random());
        }
    }
    return texels;
}

struct Row {
    const char* name;
    // u and v at the origin and their steps a pixel, in texture sizes (scaled by 1 / width or
    // 1 / height where `texels` is set), the origin and the pixels of the row.
    float u, du, v, dv;
    bool texels;
    float originX;
    int x, count;
};

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const Row kRows[] = {
    {"magnified across and past both edges", -0.1f, 1.2f / 300, 0.3f, 0.0f, false, 0.0f, 0, 300},
    {"minified, texels skipped", 0.05f, 3.0f / 40, 0.7f, 0.01f, false, 2.5f, 3, 40},
    {"on texel centres", 0.5f, 1.0f, 0.5f, 0.0f, true, 0.0f, 0, 67},
    {"on texel edges", 0.0f, 1.0f, 1.0f, 0.0f, true, 0.0f, 0, 67},
    {"slanted down the texture", 0.0f, 0.013f, -0.2f, 0.011f, false, 7.25f, 11, 129},
    {"creeping under a texel centre", 0.5f, -3e-9f, 0.5f, 3e-9f, true, 0.0f, 0, 40},
    {"just left of the first column", -0.00001f, 0.0000003f, 0.5f, -0.0000002f, false, 0.0f, 0, 37},
    {"far past the right and bottom edges", 1e10f, -1e8f, 3e9f, 1e7f, false, 0.0f, 0, 24},
    {"far past the left and top edges", -1e10f, 1e8f, -3e9f, -1e7f, false, 0.0f, 5, 19},
    {"from far off to on the texture", -2.0f, 0.25f, 3.0f, -0.2f, false, 0.0f, 0, 33},
    {"not a number", kNan, 0.01f, 0.5f, 0.0f, false, 0.0f, 0, 9},
    {"not a number down", 0.5f, 0.01f, kNan, 0.0f, false, 0.0f, 0, 9},
    {"infinite", kInf, 0.0f, -kInf, 0.0f, false, 0.0f, 0, 10},
    {"one pixel", 0.37f, 0.0f, 0.61f, 0.0f, false, 0.0f, 123, 1},
    {"seven pixels at an odd column", 0.2f, 0.05f, 0.9f, -0.05f, false, 0.5f, 5, 7},
    {"a full shading chunk", -0.5f, 1.0f / 128, 1.5f, -1.0f / 128, false, 0.0f, 512, 256},
};

struct Size {
    int width, height;
};

const Size kSizes[] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {3, 7}, {33, 17}, {64, 64}, {257, 3}};

// The row's planes on a texture of that size (its coordinates in texels, or as they stand).
SpanPlanes PlanesOf(const Row& row, const Size& size)
{
    SpanPlanes planes;
    const float scaleU = row.texels ? 1.0f / static_cast<float>(size.width) : 1.0f;
    const float scaleV = row.texels ? 1.0f / static_cast<float>(size.height) : 1.0f;
    planes.u = row.u * scaleU;
    planes.du = row.du * scaleU;
    planes.v = row.v * scaleV;
    planes.dv = row.dv * scaleV;
    planes.originX = row.originX;
    return planes;
}

struct Sampling {
    const char* name;
    void (*row)(const RasterTexture&, const SpanPlanes&, int, int, uint32_t*);
    uint32_t (*sample)(const RasterTexture&, float, float);
};

const Sampling kSamplings[] = {
    {"linear", &LinearClampRow, &LinearClampSample},
    {"point", &PointClampRow, &PointClampSample},
};

TEST(Direct3DSamples, RowsGiveTheSamplesOfEachPixelAlone)
{
    for (const Sampling& sampling : kSamplings)
        for (const Size& size : kSizes) {
            const std::vector<uint32_t> texels
                = Texels(size.width, size.height, static_cast<uint32_t>(size.width * 131 + size.height));
            const RasterTexture texture{texels.data(), size.width, size.height};
            for (const Row& row : kRows) {
                SCOPED_TRACE(testing::Message()
                    << sampling.name << ", " << size.width << " x " << size.height << ", " << row.name);
                const SpanPlanes planes = PlanesOf(row, size);
                // One more than the row's pixels: nothing past them may be written.
                std::vector<uint32_t> out(static_cast<size_t>(row.count) + 1, 0xDEADBEEFu);
                sampling.row(texture, planes, row.x, row.count, out.data());
                std::vector<uint32_t> expected(out.size(), 0xDEADBEEFu);
                for (int i = 0; i < row.count; ++i) {
                    const float dxp = static_cast<float>(row.x + i) - planes.originX;
                    expected[static_cast<size_t>(i)]
                        = sampling.sample(texture, planes.u + planes.du * dxp, planes.v + planes.dv * dxp);
                }
                ASSERT_EQ(out, expected);
            }
        }
}

// Sampled and blended over a 32-bit target under the samples' alphas in one pass, against the
// row of samples blended after: byte for byte, spare bytes too, and nothing past the row written.
// Point and linear samples (the rows of a sprite a clip cuts off the texel grid), on rows level
// and slanted, on and off the texture. Texels in runs of eight of one kind (opaque, clear, between)
// give blocks of each.
TEST(Direct3DSamples, RowsBlendedInOnePassGiveTheBytesOfTheirTwoPasses)
{
    struct OnePass {
        const char* name;
        PointOverRowFunction over;
        void (*row)(const RasterTexture&, const SpanPlanes&, int, int, uint32_t*);
    };
    const OnePass passes[]
        = {{"point", WidePointOverRow(), &PointClampRow}, {"linear", WideLinearOverRow(), &LinearClampRow}};
    if (!passes[0].over || !passes[1].over)
        GTEST_SKIP() << "no wide form on this processor";
    std::mt19937 random(73);
    for (const OnePass& pass : passes)
        for (const Size& size : kSizes) {
            std::vector<uint32_t> runs(static_cast<size_t>(size.width) * size.height);
            for (size_t i = 0; i < runs.size(); ++i) {
                const uint32_t kind = static_cast<uint32_t>(i / 8 * 7 + i / 8 / 3) % 3;
                runs[i] = (kind == 0          ? 0xFF000000u
                                  : kind == 1 ? 0u
                                              : (1 + random() % 254) << 24)
                    | (random() & 0xFFFFFFu);
            }
            const std::vector<uint32_t> mixed
                = Texels(size.width, size.height, static_cast<uint32_t>(size.width * 7 + size.height));
            const std::vector<uint32_t>* const both[] = {&runs, &mixed};
            for (const std::vector<uint32_t>* texels : both) {
                const RasterTexture texture{texels->data(), size.width, size.height};
                for (const Row& row : kRows) {
                    SCOPED_TRACE(testing::Message() << pass.name << ", " << size.width << " x " << size.height << ", "
                                                    << row.name << (texels == &runs ? ", runs" : ", mixed"));
                    const SpanPlanes planes = PlanesOf(row, size);
                    std::vector<uint32_t> pixels(static_cast<size_t>(row.count) + 1);
                    for (uint32_t& p : pixels)
                        p = static_cast<uint32_t>(random());
                    std::vector<uint32_t> expected = pixels, samples(static_cast<size_t>(row.count));
                    pass.row(texture, planes, row.x, row.count, samples.data());
                    blend::AlphaInvAlphaTexels(expected.data(), samples.data(), row.count);
                    pass.over(texture.texels, texture.width, texture.height, planes, row.x, row.count, pixels.data());
                    ASSERT_EQ(pixels, expected);
                }
            }
        }
    // Rows of sprites cut by a clip: nearly a texel a pixel, level or all but, from any column.
    const std::vector<uint32_t> sprite = Texels(128, 64, 5);
    std::vector<uint32_t> runs(sprite.size());
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i] = (i / 8 + i / 128) % 3 == 0 ? 0u : sprite[i];
    for (const OnePass& pass : passes)
        for (int trial = 0; trial < 2000; ++trial) {
            const RasterTexture texture{(trial % 2 ? runs : sprite).data(), 128, 64};
            SpanPlanes planes;
            planes.originX = static_cast<float>(random() % 8000) / 16.0f;
            planes.u = static_cast<float>(static_cast<int>(random() % 2000) - 400) / 1280.0f;
            planes.du = (1.0f + static_cast<float>(static_cast<int>(random() % 2001) - 1000) * 1e-6f) / 128.0f;
            planes.v = static_cast<float>(static_cast<int>(random() % 1400) - 200) / 1024.0f;
            planes.dv = trial % 3 == 0 ? static_cast<float>(static_cast<int>(random() % 201) - 100) * 1e-9f : 0.0f;
            const int x = static_cast<int>(random() % 600), count = 1 + static_cast<int>(random() % 256);
            SCOPED_TRACE(testing::Message() << pass.name << ", trial " << trial);
            std::vector<uint32_t> pixels(static_cast<size_t>(count) + 1);
            for (uint32_t& p : pixels)
                p = static_cast<uint32_t>(random());
            std::vector<uint32_t> expected = pixels, samples(static_cast<size_t>(count));
            pass.row(texture, planes, x, count, samples.data());
            blend::AlphaInvAlphaTexels(expected.data(), samples.data(), count);
            pass.over(texture.texels, texture.width, texture.height, planes, x, count, pixels.data());
            ASSERT_EQ(pixels, expected);
        }
}

// The rows of clipped sprites' triangles one after another, as a shape draws them: the same planes
// along x on row after row (v alone changing), each row's run from its own first column to its own
// last, so that what is known of the columns grows to the left and to the right, and is given up
// for another shape's, another texture's width, or columns too far out. Every row against the row
// of samples blended after.
TEST(Direct3DSamples, RowsOfOneShapeBlendedInOnePassGiveTheBytesOfTheirTwoPasses)
{
    const LinearOverRowFunction over = WideLinearOverRow();
    if (!over)
        GTEST_SKIP() << "no wide form on this processor";
    std::mt19937 random(83);
    const std::vector<uint32_t> sprite = Texels(128, 64, 11);
    std::vector<uint32_t> runs(sprite.size());
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i] = (i / 8 + i / 128) % 3 == 0 ? 0u : sprite[i];
    struct Shape {
        int width;
        int left, right; // the columns its rows reach
    };
    // Each shape's rows, two triangles' worth: one's runs from the left edge to a diagonal, the
    // other's from that diagonal on, the diagonal moving right or left and either drawn first, with
    // rows of other shapes between.
    const Shape shapes[] = {{128, 37, 203}, {128, 0, 96}, {120, 500, 770}, {128, 8180, 8300}, {64, 3, 9}};
    for (int trial = 0; trial < 60; ++trial) {
        const Shape& shape = shapes[trial % std::size(shapes)];
        const RasterTexture texture{(trial % 2 ? runs : sprite).data(), shape.width, 64};
        SpanPlanes planes;
        planes.originX = static_cast<float>(shape.left) - static_cast<float>(random() % 16) / 16.0f;
        planes.u = static_cast<float>(static_cast<int>(random() % 200) - 100) / 1280.0f;
        planes.du = (1.0f + static_cast<float>(static_cast<int>(random() % 2001) - 1000) * 1e-6f)
            / static_cast<float>(shape.width);
        const int rows = 1 + static_cast<int>(random() % 40), span = shape.right - shape.left;
        const bool leftward = trial % 4 >= 2, rightFirst = trial % 8 >= 4;
        for (int half = 0; half < 2; ++half)
            for (int r = 0; r < rows; ++r) {
                const int diagonal = leftward ? shape.right - 1 - span * r / rows : shape.left + span * r / rows;
                const bool leftHalf = (half == 0) != rightFirst;
                const int x = leftHalf ? shape.left : diagonal, end = leftHalf ? diagonal + 1 : shape.right;
                // A row of another shape now and then, between this one's.
                if (random() % 5 == 0) {
                    SpanPlanes other = planes;
                    other.u += 0.25f;
                    std::vector<uint32_t> pixels(40, 0x80808080u);
                    over(texture.texels, texture.width, texture.height, other, x, 39, pixels.data());
                }
                planes.v = static_cast<float>(static_cast<int>(random() % 1400) - 200) / 1024.0f;
                planes.dv = 0.0f;
                SCOPED_TRACE(testing::Message() << "trial " << trial << ", run " << x << " to " << end);
                const int count = end - x;
                std::vector<uint32_t> pixels(static_cast<size_t>(count) + 1);
                for (uint32_t& p : pixels)
                    p = static_cast<uint32_t>(random());
                std::vector<uint32_t> expected = pixels, samples(static_cast<size_t>(count));
                LinearClampRow(texture, planes, x, count, samples.data());
                blend::AlphaInvAlphaTexels(expected.data(), samples.data(), count);
                over(texture.texels, texture.width, texture.height, planes, x, count, pixels.data());
                ASSERT_EQ(pixels, expected);
            }
    }
}

// Sprites between whole pixels over a 32-bit target: the samples of a row on the texel grid at
// every pair of sixteenths, blended under their alphas in one pass, against the row of samples
// blended after: byte for byte, spare bytes too, and nothing past the row written; rows from off
// the texture's left side to past its right one, of every length the blocks split, with and
// without the groups of texels with some alpha that the rows' reaches learn.
TEST(Direct3DSamples, GridRowsBlendedInOnePassGiveTheBytesOfTheirTwoPasses)
{
    const OverSixteenthsFunction over = WideOverSixteenths();
    if (!over)
        GTEST_SKIP() << "no wide form on this processor";
    std::mt19937 random(79);
    const Size sizes[] = {{1, 1}, {2, 3}, {9, 4}, {37, 5}, {300, 2}, {1100, 3}};
    for (const Size& size : sizes) {
        // Runs of eight of one kind (opaque, clear, between), as sprites have them, and texels of
        // any kind.
        std::vector<uint32_t> runs(static_cast<size_t>(size.width) * size.height);
        for (size_t i = 0; i < runs.size(); ++i) {
            const uint32_t kind = static_cast<uint32_t>(i / 8 * 7 + i / 8 / 3) % 3;
            runs[i] = (kind == 0 ? 0xFF000000u : kind == 1 ? 0u : (1 + random() % 254) << 24) | (random() & 0xFFFFFFu);
        }
        const std::vector<uint32_t> mixed = Texels(size.width, size.height, static_cast<uint32_t>(size.width + 3));
        const std::vector<uint32_t>* const both[] = {&runs, &mixed};
        for (const std::vector<uint32_t>* texels : both) {
            std::vector<int32_t> reach(2 * static_cast<size_t>(size.height), -1);
            std::vector<uint64_t> groups(static_cast<size_t>(GroupWords(size.width)) * size.height);
            const RasterTexture texture{texels->data(), size.width, size.height, reach.data(), groups.data()};
            for (int trial = 0; trial < 600; ++trial) {
                GridRow row;
                row.a = static_cast<int>(random() % static_cast<uint32_t>(size.height));
                row.b = std::min(row.a + 1, size.height - 1);
                row.rowA = texture.texels + static_cast<size_t>(row.a) * size.width;
                row.rowB = texture.texels + static_cast<size_t>(row.b) * size.width;
                row.fu = 16 * (random() % 16);
                row.fv = 16 * (random() % 16);
                const int count = trial % 7 == 0 ? 256 : 1 + static_cast<int>(random() % 40);
                row.shift = static_cast<int64_t>(random() % static_cast<uint32_t>(size.width + 2 * count)) - count;
                SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", from column " << row.shift
                                                << ", " << count << " pixels, fractions " << row.fu << " and " << row.fv
                                                << (texels == &runs ? ", runs" : ", mixed"));
                std::vector<uint32_t> pixels(static_cast<size_t>(count) + 1);
                for (uint32_t& p : pixels)
                    p = static_cast<uint32_t>(random());
                std::vector<uint32_t> expected = pixels, samples(static_cast<size_t>(count));
                LinearGridRow(texture, row, 0, count, samples.data());
                blend::AlphaInvAlphaTexels(expected.data(), samples.data(), count);
                const uint64_t *groupsA = nullptr, *groupsB = nullptr;
                if (trial % 2) {
                    int from = 0, to = 0;
                    GridRowReach(texture, row, 0, count, from, to);
                    groupsA = groups.data() + static_cast<size_t>(row.a) * GroupWords(size.width);
                    groupsB = groups.data() + static_cast<size_t>(row.b) * GroupWords(size.width);
                }
                over(row.rowA, row.rowB, groupsA, groupsB, size.width, row.shift, row.fu, row.fv, pixels.data(), count);
                ASSERT_EQ(pixels, expected);
            }
        }
    }
}

// Weights and rounding: a sample between four texels is the sum of each texel's channel times its
// share of the area in 256ths of a texel each way, rounded once.
TEST(Direct3DSamples, SamplesWeighFourTexelsByTheirShares)
{
    const uint32_t texels[] = {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0xFFFFFFFFu};
    const RasterTexture texture{texels, 2, 2};
    struct Case {
        float u, v;
        uint32_t sample;
    } const cases[] = {
        {0.25f, 0.25f, 0xFF000000u}, // the centre of the first texel
        {0.5f, 0.25f, 0x80800000u}, // halfway between the top two
        {0.5f, 0.5f, 0x80808040u}, // the middle of all four
        {0.375f, 0.25f, 0xBF400000u}, // a quarter of the way to the right
        {-5.0f, 9.0f, 0x0000FF00u}, // off the bottom-left corner: that corner's texel
        {0.75f, 0.75f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.u << ", " << c.v << ")");
        EXPECT_EQ(LinearClampSample(texture, c.u, c.v), c.sample);
        SpanPlanes planes;
        planes.u = c.u;
        planes.v = c.v;
        uint32_t row[9];
        LinearClampRow(texture, planes, 0, 9, row);
        for (uint32_t sample : row)
            EXPECT_EQ(sample, c.sample);
    }
}

// A sprite drawn upright one texel to a pixel samples every pixel the same fraction of a texel
// past a texel's centre, and its rows are sampled from neighbouring texels without coordinates a
// pixel: on the centres that is the texels themselves, anywhere else (half a texel off, as a
// sprite placed on whole pixels without the half-pixel shift is) still the four texels weighed,
// exactly as one sample at a time gives them, over rows of every length the wide loops split.
// Rows on the centres wholly on the texture are read from it in place.
TEST(Direct3DSamples, GridRowsGiveTheSamplesOfEachPixelAlone)
{
    constexpr int kSide = 64;
    const std::vector<uint32_t> texels = Texels(kSide, kSide, 7);
    const RasterTexture texture{texels.data(), kSide, kSide};
    struct Case {
        const char* name;
        float column, row; // the first pixel's sample, in texels
        int count;
        bool inPlace; // the texels can be read from the texture as they are
    } const cases[] = {
        {"on texel centres", 3.5f, 5.5f, 40, true},
        {"on centres to the last column and row", 40.5f, 63.5f, 24, true},
        {"on centres from the first column", 0.5f, 0.5f, 64, true},
        {"on centres one past the last column", 40.5f, 3.5f, 25, false},
        {"on centres left of the first column", -0.5f, 3.5f, 9, false},
        {"on centres below the last row", 3.5f, 64.5f, 9, false},
        {"half a texel right and down", 3.0f, 5.0f, 40, false},
        {"half a texel right", 3.0f, 5.5f, 33, false},
        {"half a texel down", 3.5f, 5.0f, 17, false},
        {"a sixteenth past the centres", 3.5625f, 5.5625f, 9, false},
        {"a sixteenth before the centres", 3.4375f, 5.4375f, 8, false},
        {"one pixel", 10.0f, 10.0f, 1, false},
        {"seven pixels", 10.0f, 10.25f, 7, false},
        {"from before the first column", -2.25f, 0.0f, 19, false},
        {"past the last column and row", 50.0f, 63.75f, 23, false},
        {"the whole width and more", -1.0f, 31.0f, 66, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpanPlanes planes;
        planes.originX = 0.0f;
        planes.u = c.column / kSide;
        planes.du = 1.0f / kSide;
        planes.v = c.row / kSide;
        planes.dv = 0.0f;
        std::vector<uint32_t> out(static_cast<size_t>(c.count) + 1, 0xDEADBEEFu);
        LinearGridRow(texture, planes, 0, c.count, out.data());
        std::vector<uint32_t> expected(out.size(), 0xDEADBEEFu);
        for (int i = 0; i < c.count; ++i)
            expected[static_cast<size_t>(i)]
                = LinearClampSample(texture, planes.u + planes.du * static_cast<float>(i), planes.v);
        ASSERT_EQ(out, expected);
        const uint32_t* inPlace = GridCentreTexels(texture, planes, 0, c.count);
        ASSERT_EQ(inPlace != nullptr, c.inPlace);
        if (inPlace) {
            EXPECT_TRUE(std::equal(inPlace, inPlace + c.count, out.begin()));
        }
    }
    // The shortcut on the centres gives the texels as they are; half a texel off it does not.
    SpanPlanes centres;
    centres.u = 3.5f / kSide;
    centres.du = 1.0f / kSide;
    centres.v = 5.5f / kSide;
    uint32_t row[8];
    LinearGridRow(texture, centres, 0, 8, row);
    EXPECT_TRUE(std::equal(row, row + 8, texels.begin() + 5 * kSide + 3));
    centres.u = 3.0f / kSide;
    LinearGridRow(texture, centres, 0, 8, row);
    EXPECT_FALSE(std::equal(row, row + 8, texels.begin() + 5 * kSide + 3));
}

} // namespace
