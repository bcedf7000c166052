#include "engine/graphics/MemoryImage.h"
#include "tests/engine/graphics/MemoryImages.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace Engine;
using TestSupport::ImageOf;
using TestSupport::UniformImage;

namespace {

std::set<std::pair<int, int>> Changed(MemoryImage& image, uint32_t background)
{
    std::set<std::pair<int, int>> out;
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            if (bits[y * image.mWidth + x] != background)
                out.insert({x, y});
    return out;
}

} // namespace

TEST(MemoryImageFillTest, FillComposesOverTheDestination)
{
    struct Case {
        uint32_t dest;
        Color color;
        uint32_t expected;
    } cases[] = {
        {0x00000000, Color(255, 0, 0, 128), 0x80FE0000},
        {0xFF0000FF, Color(255, 0, 0, 255), 0xFFFF0000},
        {0xFFFFFFFF, Color(0, 0, 0, 128), 0xFF7F7F7F},
        {0x12345678, Color(1, 2, 3, 0), 0x12345678},
        // Over half-transparent black: A = 128 + 127 * 64 / 255 = 159, l = 64 * 255 / 159 = 102.
        {0x80000000, Color(200, 100, 0, 64), 0x9F4F2700},
    };
    for (const Case& c : cases) {
        MemoryImage image = UniformImage(2, 2, c.dest);
        image.FillRect(Rect(0, 0, 1, 2), c.color, DRAWMODE_ADDITIVE); // the draw mode is ignored
        EXPECT_EQ(image.GetBits()[0], c.expected);
        EXPECT_EQ(image.GetBits()[2], c.expected);
        EXPECT_EQ(image.GetBits()[1], c.dest);
    }

    // A long row of opaque and translucent destinations: every pixel composes on its own.
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 23; ++i)
        row.push_back(((i % 7 == 3) ? 0x40000000u : 0xFF000000u) | (i * 0x0B0907u));
    MemoryImage wide;
    wide.SetBits(row.data(), 23, 1);
    const Color tint(200, 30, 90, 77);
    wide.FillRect(Rect(0, 0, 23, 1), tint, 0);
    for (size_t i = 0; i < row.size(); ++i) {
        int da = static_cast<int>(row[i] >> 24);
        int a = da + ((255 - da) * tint.mAlpha) / 255, l = tint.mAlpha * 255 / a;
        auto c = [&](int colour, int shift) {
            return static_cast<uint32_t>((colour * l + static_cast<int>((row[i] >> shift) & 0xFF) * (256 - l)) >> 8);
        };
        uint32_t expected
            = static_cast<uint32_t>(a) << 24 | c(tint.mRed, 16) << 16 | c(tint.mGreen, 8) << 8 | c(tint.mBlue, 0);
        EXPECT_EQ(wide.GetBits()[i], expected) << i;
    }

    // A rectangle reaching outside is cut to the image.
    MemoryImage image = UniformImage(2, 2, 0);
    image.FillRect(Rect(-5, 1, 100, 100), Color(1, 2, 3), 0);
    EXPECT_EQ(Changed(image, 0), (std::set<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(image.GetBits()[4], MemoryImage::GuardWord);
}

TEST(MemoryImageFillTest, LinesStepLikeBresenhamAndShadeByMode)
{
    // Opaque white: each channel (255 * 255 + 127) >> 8 = 254.
    MemoryImage image = UniformImage(12, 5, 0);
    image.DrawLine(0, 0, 10, 3, Color::White, DRAWMODE_NORMAL);
    std::set<std::pair<int, int>> expected
        = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    EXPECT_EQ(Changed(image, 0), expected);
    EXPECT_EQ(image.GetBits()[0], 0xFFFEFEFEu);

    // Drawn from the other end the same pixels are plotted.
    MemoryImage reverse = UniformImage(12, 5, 0);
    reverse.DrawLine(10, 3, 0, 0, Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(Changed(reverse, 0), expected);

    // Steep lines walk along y.
    MemoryImage steep = UniformImage(5, 12, 0);
    steep.DrawLine(0, 0, 3, 10, Color::White, DRAWMODE_NORMAL);
    std::set<std::pair<int, int>> steepExpected;
    for (auto [x, y] : expected)
        steepExpected.insert({y, x});
    EXPECT_EQ(Changed(steep, 0), steepExpected);

    // Translucent: K = (((c * v + 128) >> 8) * 255 + 127) >> 8 plus the destination share.
    MemoryImage translucent = UniformImage(12, 5, 0xFF000000);
    translucent.DrawLine(0, 0, 10, 3, Color(255, 0, 0, 128), DRAWMODE_NORMAL);
    EXPECT_EQ(translucent.GetBits()[0], 0xFF7F0000u);

    // Additive: clamp(D + C * alpha / 255), alpha 255.
    MemoryImage additive = UniformImage(12, 5, 0x00F01010);
    additive.DrawLine(0, 0, 10, 3, Color(100, 20, 0, 255), DRAWMODE_ADDITIVE);
    EXPECT_EQ(additive.GetBits()[0], 0xFFFF2410u);
    EXPECT_EQ(Changed(additive, 0x00F01010), expected);

    // Other modes draw nothing but horizontal and vertical lines, which are fills.
    MemoryImage other = UniformImage(12, 5, 0);
    other.DrawLine(0, 0, 10, 3, Color::White, 5);
    EXPECT_TRUE(Changed(other, 0).empty());
    other.DrawLine(0.5, 0.5, 10.5, 0.5, Color::White, 5);
    EXPECT_EQ(Changed(other, 0).size(), 11u);
    EXPECT_EQ(other.GetBits()[10], 0xFFFFFFFFu);
    other.DrawLine(11.2, 4.9, 11.2, 1.0, Color::White, 0);
    EXPECT_EQ(Changed(other, 0).size(), 15u);
}

TEST(MemoryImageFillTest, AntiAliasedLineSplitsCoverageBetweenNeighbours)
{
    MemoryImage image = UniformImage(8, 8, 0xFF000000);
    image.DrawAntiAliasedLine(0, 0, 6, 3, Color::White, DRAWMODE_NORMAL);
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(bits[0], 0xFFFEFEFEu); // starts exactly on a pixel corner: full coverage, (255 * 255) >> 8
    // Every column between the ends is split between two rows that together cover it fully.
    for (int x = 1; x < 6; ++x) {
        int sum = 0;
        for (int y = 0; y < 8; ++y)
            sum += static_cast<int>(bits[y * 8 + x] & 0xFF);
        EXPECT_NEAR(sum, 255, 2) << x;
    }

    MemoryImage additive = UniformImage(8, 8, 0xFF000000);
    additive.DrawAntiAliasedLine(0, 0, 6, 3, Color::White, DRAWMODE_ADDITIVE);
    EXPECT_TRUE(Changed(additive, 0xFF000000).empty());

    // A line leaving the image never writes outside it.
    MemoryImage edge = UniformImage(4, 4, 0);
    edge.DrawAntiAliasedLine(3, 0, 3.9, 3, Color::White, DRAWMODE_NORMAL);
    edge.DrawAntiAliasedLine(0, 3, 3, 3.5, Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(edge.GetBits()[16], MemoryImage::GuardWord);
}

TEST(MemoryImageFillTest, CoverageSpansWeighTheColourByCoverage)
{
    MemoryImage image = UniformImage(4, 3, 0xFF000000);
    const unsigned char coverage[] = {255, 127, 0, 0, 255, 255};
    Span spans[] = {{1, 1, 3}, {2, 1, 2}};
    // Coverage origin (1, 1), pitch 3: span pixel (x, y) reads coverage[(y - 1) * 3 - 1 + x].
    image.FillSpansWithCoverage(spans, 2, Color(255, 255, 255, 255), 0, coverage, 1, 1, 3, 0);
    const uint32_t* bits = image.GetBits();
    EXPECT_EQ(bits[4 + 1], 0xFFFEFEFEu); // (255 * 255) >> 8
    EXPECT_EQ(bits[4 + 2], 0xFF7E7E7Eu); // m = 255 * 128 >> 8 = 127
    EXPECT_EQ(bits[4 + 3], 0xFF000000u); // coverage 0 skips
    EXPECT_EQ(bits[8 + 1], 0xFF000000u);
    EXPECT_EQ(bits[8 + 2], 0xFFFEFEFEu);
    EXPECT_EQ(bits[0], 0xFF000000u);
}
