// The golden-picture check: equal pictures pass, one changed pixel fails and leaves the actual
// and the difference pictures beside the build.
#include "GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 48 pixels with red rising from 0 to 235, green falling from 255 to 20 and blue stepping from 0
// to 210 in each row, so neighbours differ and no channel overflows.
std::vector<uint32_t> Pattern()
{
    std::vector<uint32_t> pixels(8 * 6);
    for (int i = 0; i < 8 * 6; ++i)
        pixels[size_t(i)] = 0xFF000000u | uint32_t(i * 5) << 16 | uint32_t(255 - i * 5) << 8 | uint32_t(i % 8 * 30);
    return pixels;
}

bool Exists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

TEST(GoldenImage, EqualPicturePassesAndAChangedPixelFailsWithPictures)
{
    std::vector<uint32_t> pixels = Pattern();
    // Points into `pixels`, so the edits below reach the later comparisons without a new Picture.
    const TestSupport::Picture picture{pixels.data(), 8, 6, 8 * 4};
    EXPECT_TRUE(TestSupport::MatchesGolden("support/pattern", picture));
    // The comparison above runs in a rewriting run too; the checks below that count on a failure
    // do not.
    if (const char* update = std::getenv("BRAKKEN_UPDATE_GOLDEN"); update && std::string(update) == "1")
        GTEST_SKIP() << "golden pictures are being rewritten";
    // Alpha is not part of the picture.
    pixels[0] &= 0x00FFFFFFu;
    EXPECT_TRUE(TestSupport::MatchesGolden("support/pattern", picture));

    const std::string actual = BRAKKEN_GOLDEN_OUTPUT "/support/pattern.actual.png";
    const std::string diff = BRAKKEN_GOLDEN_OUTPUT "/support/pattern.diff.png";
    // Left from an earlier run, these files would let the Exists() checks pass without a fresh
    // write.
    std::remove(actual.c_str());
    std::remove(diff.c_str());
    // Pixel 13 is column 5 of row 1, as 13 = 1 * 8 + 5. The lowest bit of green flips, 190 to 191,
    // so the smallest step must be noticed, while pixel 0 with its cleared alpha must not be
    // counted.
    pixels[13] ^= 0x000100u;
    const testing::AssertionResult result = TestSupport::MatchesGolden("support/pattern", picture);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("1 pixels differ, the first at (5, 1)"), std::string::npos)
        << result.message();
    EXPECT_TRUE(Exists(actual));
    EXPECT_TRUE(Exists(diff));
}

TEST(GoldenImage, MissingGoldenFileFailsAndNamesIt)
{
    if (const char* update = std::getenv("BRAKKEN_UPDATE_GOLDEN"); update && std::string(update) == "1")
        GTEST_SKIP() << "golden pictures are being rewritten";
    const std::vector<uint32_t> pixels = Pattern();
    const testing::AssertionResult result
        = TestSupport::MatchesGolden("support/no-such-picture", {pixels.data(), 8, 6, 8 * 4});
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no-such-picture.png"), std::string::npos);
}

} // namespace
