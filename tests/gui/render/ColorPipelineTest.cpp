/*
 * Holds the colour pass and its mean colour to exact pixel values. Small pictures go through both
 * the shipped function and the reference against a table of fixed results, which anchors the
 * reference; random pictures then compare the two with each other. Pictures are written as flat
 * vectors of 32-bit pixels, turned into images by one helper and read back by another, so every
 * check is a vector or number comparison. The random tests use fixed seeds, and a draw added or
 * skipped in one round shifts the values of the rounds after it.
 */
#include "gui/render/ColorPipeline.h"

#include "ColorPipelineReference.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken;
using Params = logic::ObjDrawingParams;

// The width follows from the pixel count, so the count must be a multiple of the height: 4 pixels
// at height 2 make a 2 x 2 picture, rows first.
boost::shared_ptr<Engine::MemoryImage> row_of(const std::vector<uint32_t>& pixels, int height = 1)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    const int width = static_cast<int>(pixels.size()) / height;
    image->Create(width, height);
    std::copy(pixels.begin(), pixels.end(), image->GetBits());
    return image;
}

// Returns a copy, so the result stays comparable after the image is changed or released.
std::vector<uint32_t> pixels_of(Engine::MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.GetWidth() * image.GetHeight());
}

// The level must stay within 0 to 255, or its bits would spill into the neighbouring channel.
uint32_t grey(uint32_t level, uint32_t alpha = 255) { return alpha << 24 | level << 16 | level << 8 | level; }

struct Case {
    const char* what;
    // Runs on freshly made parameters, so a case differs from the defaults only in what it sets
    // here.
    std::function<void(Params&)> set;
    std::vector<uint32_t> source;
    // Fractions are cut off, not rounded. Brightness 0.5 adds 127.5, so 10 gives 137, while 200
    // stops at 255. Contrast 1 doubles the distance from the mean: around 150, 100 becomes 50 and
    // 200 becomes 250. Saturation -1 leaves the channels' average: (48 + 96 + 144) / 3 = 96.
    std::vector<uint32_t> expected;
    int height = 1;
};

// Worked out by hand from the adjustments' formulas.
const std::vector<Case>& cases()
{
    // Hue repeats every 2, and 2/3 moves each channel on by one place. The values for 1.5 fit a
    // blend of three quarters of the 4/3 turn and one quarter of the identity: 16, 32, 48 gives
    // 0.75 * (32, 48, 16) + 0.25 * (16, 32, 48) = 28, 44, 24. For 10, 11, 12 the same blend gives
    // 10.75, 11.75, 10.5, cut to 10, 11, 10.
    static const std::vector<Case> table = {
        {"hue 0 is the identity", [](Params& p) { p.m_hue = 0.0f; }, {0xFF102030, 0x80FFFFFF, 0x00000000},
            {0xFF102030, 0x80FFFFFF, 0x00000000}},
        {"hue 2/3 turns the channels", [](Params& p) { p.m_hue = 2.0f / 3.0f; }, {0xFF102030, grey(9)},
            {0xFF301020, grey(9)}},
        {"hue -0.5 is hue 1.5", [](Params& p) { p.m_hue = -0.5f; }, {0xFF102030, 0xFF0A0B0C}, {0xFF1C2C18, 0xFF0A0B0A}},
        {"hue 1.5", [](Params& p) { p.m_hue = 1.5f; }, {0xFF102030, 0xFF0A0B0C}, {0xFF1C2C18, 0xFF0A0B0A}},
        {"colourised black stays black, white stays white",
            [](Params& p) {
                p.m_colourise = true;
                p.m_colour = {200, 100, 50};
            },
            {0xFF000000, 0xFFFFFFFF}, {0xFF000000, 0xFFFFFFFF}},
        {"colourised mid grey takes the colour",
            [](Params& p) {
                // The two middle levels sit on either side of the full colour: 127 falls just
                // short with 199, 99, 49, and 128 gives exactly 200, 100, 50.
                p.m_colourise = true;
                p.m_colour = {200, 100, 50};
            },
            {grey(127), grey(128)}, {0xFFC76331, 0xFFC86432}},
        {"brightness 0.5", [](Params& p) { p.m_brightness = 0.5f; }, {grey(10), grey(200)}, {grey(137), grey(255)}},
        {"contrast 1 spreads from the mean", [](Params& p) { p.m_contrast = 1.0f; }, {grey(100), grey(200)},
            {grey(50), grey(250)}},
        {"saturation -1 is grey", [](Params& p) { p.m_saturation = -1.0f; }, {0xFF306090, 0xFF000003},
            {grey(96), grey(1)}},
        {"alpha -0.5 halves, truncated", [](Params& p) { p.m_alpha = -0.5f; }, {grey(7, 255), grey(7, 3)},
            {grey(7, 127), grey(7, 1)}},
        {"a left-right mirror reverses the columns", [](Params& p) { p.m_mirror_h = true; },
            {grey(1), grey(2), grey(3)}, {grey(3), grey(2), grey(1)}},
        {"a top-bottom mirror reverses the rows", [](Params& p) { p.m_mirror_v = true; },
            {grey(1), grey(2), grey(3), grey(4)}, {grey(3), grey(4), grey(1), grey(2)}, 2},
    };
    return table;
}

TEST(ColorPipelineTest, SmallPicturesComeOutAsWorkedOutByHand)
{
    for (const Case& c : cases()) {
        Params params;
        c.set(params);
        // Source and result are made anew for each function, so the second cannot pass on what the
        // first left behind.
        for (auto process : {&gui::process_colors, &gui::process_colors_reference}) {
            boost::shared_ptr<Engine::MemoryImage> source = row_of(c.source, c.height);
            boost::shared_ptr<Engine::MemoryImage> result;
            // With a null destination the pass has to create the picture itself, and the empty
            // rectangle does not limit it.
            process(*source, result, {}, params);
            ASSERT_TRUE(result) << c.what;
            EXPECT_EQ(pixels_of(*result), c.expected) << c.what;
            EXPECT_EQ(pixels_of(*source), c.source) << c.what << ": the source is left alone";
        }
    }
}

// Random pictures (odd sizes, every alpha) through random parameters: the shipped loop gives the
// reference's every bit.
TEST(ColorPipelineTest, TheShippedLoopGivesTheReferencesEveryBit)
{
    std::mt19937 random(7);
    // Shares the one generator with the pixels and colours, so the order of the calls below is
    // part of the test data.
    auto unit = [&] { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random); };
    for (int round = 0; round < 60; ++round) {
        // Widths across the four- and eight-pixel loops and their tails.
        const int width = 1 + round % 37, height = 1 + round % 5;
        std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
        for (uint32_t& p : pixels)
            p = random();
        Params params;
        // Spans a full hue turn in both directions, negative values included.
        params.m_hue = 2.0f * unit();
        // Exact zeros are mixed in because random draws would hardly ever hit them; on rounds
        // divisible by 6 brightness and contrast are both zero.
        params.m_brightness = round % 3 == 0 ? 0.0f : unit();
        params.m_contrast = round % 2 == 0 ? 0.0f : unit();
        params.m_saturation = unit();
        params.m_alpha = unit();
        // These rounds are all odd, so colourising is tried together with a drawn contrast.
        params.m_colourise = round % 4 == 1;
        params.m_colour = {static_cast<int32_t>(random() % 256), static_cast<int32_t>(random() % 256),
            static_cast<int32_t>(random() % 256)};
        // The height also turns on round % 5, so left-right mirrors meet heights 1 and 2; the
        // top-bottom mirror's step of 7 meets all five.
        params.m_mirror_h = round % 5 < 2;
        params.m_mirror_v = round % 7 < 3;
        boost::shared_ptr<Engine::MemoryImage> source = row_of(pixels, height);
        boost::shared_ptr<Engine::MemoryImage> shipped, reference;
        gui::process_colors(*source, shipped, {}, params);
        gui::process_colors_reference(*source, reference, {}, params);
        EXPECT_EQ(pixels_of(*shipped), pixels_of(*reference)) << "round " << round;
    }
}

// Parameters that change nothing give every pixel back: each channel's every value beside every
// sum of the other two (the saturation's grey is worked out from the sum), every alpha, through
// the literal pass and the shipped one, and through a top-bottom mirror.
TEST(ColorPipelineTest, ParametersThatChangeNothingGiveEveryPixelBack)
{
    std::vector<uint32_t> pixels;
    for (int shift : {16, 8, 0}) {
        for (uint32_t value = 0; value < 256; ++value) {
            for (uint32_t others = 0; others <= 510; ++others) {
                // Splits the sum into two bytes: 300 becomes 255 and 45. The sum stops at 510
                // because two channels cannot hold more.
                const uint32_t first = std::min(others, 255u), second = others - first;
                // For a fixed value the 511 sums carry the alpha through all 256 levels.
                const uint32_t alpha = (value + others) & 0xFF;
                // Picks the two channels left over: shift 16 gives 0 and 8, shift 8 gives 16 and
                // 0, shift 0 gives 8 and 16.
                const int first_shift = (shift + 8) % 24, second_shift = (shift + 16) % 24;
                pixels.push_back(alpha << 24 | value << shift | first << first_shift | second << second_shift);
            }
        }
    }
    // One row per channel and value, which makes the picture 511 pixels wide, one for each sum.
    // The division must come out even for the helper's width to fit.
    const int height = 3 * 256;
    boost::shared_ptr<Engine::MemoryImage> source = row_of(pixels, height);
    for (bool mirror_v : {false, true}) {
        Params params;
        params.m_mirror_v = mirror_v;
        for (auto process : {&gui::process_colors, &gui::process_colors_reference}) {
            boost::shared_ptr<Engine::MemoryImage> result;
            process(*source, result, {}, params);
            ASSERT_TRUE(result);
            std::vector<uint32_t> expected = pixels;
            if (mirror_v) {
                const size_t width = pixels.size() / height;
                // Builds the mirrored picture row by row: row 0 comes from row 767.
                for (int y = 0; y < height; ++y)
                    std::copy_n(
                        pixels.begin() + static_cast<std::ptrdiff_t>(width * static_cast<size_t>(height - 1 - y)),
                        width, expected.begin() + static_cast<std::ptrdiff_t>(width * static_cast<size_t>(y)));
            }
            EXPECT_EQ(pixels_of(*result), expected) << (mirror_v ? "mirrored" : "as it is");
        }
    }
}

// The mean the contrast spreads from, summed four pixels at a time, is the pixel-by-pixel one to
// the bit: pictures of every size around the four-pixel steps, white ones whose sums run high, and
// a background's size.
TEST(ColorPipelineTest, TheMeanColourIsThePixelByPixelOne)
{
    std::mt19937 random(3);
    struct Size {
        int width, height;
        bool white;
    };
    // White at 1600 x 600 sums to 244,800,000 per channel, far above 2^24, where a float no longer
    // holds every whole number. 1031 x 777 leaves three pixels over after steps of four.
    std::vector<Size> sizes = {{1600, 600, false}, {1600, 600, true}, {1031, 777, true}};
    // The pixel counts run 2, 6, 3, 8, 15, 6, 14, 24, 9, which covers every remainder of a
    // division by four.
    for (int width = 1; width <= 9; ++width)
        sizes.push_back({width, 1 + width % 3, false});
    for (const Size& size : sizes) {
        std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0xFFFFFFFFu);
        if (!size.white) {
            for (uint32_t& p : pixels)
                p = random();
        }
        boost::shared_ptr<Engine::MemoryImage> image = row_of(pixels, size.height);
        const gui::ColorF shipped = gui::mean_color(*image), reference = gui::mean_color_reference(*image);
        // Compares exactly, since a tolerance would hide a different order of summing.
        EXPECT_EQ(shipped.r, reference.r) << size.width << " x " << size.height;
        EXPECT_EQ(shipped.g, reference.g) << size.width << " x " << size.height;
        EXPECT_EQ(shipped.b, reference.b) << size.width << " x " << size.height;
    }
}

TEST(ColorPipelineTest, APartialPassTouchesItsRectangleOnlyUnlessTheDestinationIsNew)
{
    Params params;
    params.m_brightness = 0.5f;
    boost::shared_ptr<Engine::MemoryImage> source = row_of({grey(0), grey(0), grey(0), grey(0)}, 2);
    boost::shared_ptr<Engine::MemoryImage> processed = row_of({grey(1), grey(2), grey(3), grey(4)}, 2);
    // The rectangle reaches only the pixel in column 1, row 1. The black source turns into 127
    // there, a level the destination did not hold before.
    gui::process_colors(*source, processed, {1, 1, 2, 2}, params);
    EXPECT_EQ(pixels_of(*processed), (std::vector<uint32_t>{grey(1), grey(2), grey(3), grey(127)}));

    // A destination of another size (a shrunk picture) is made anew and processed whole.
    boost::shared_ptr<Engine::MemoryImage> shrunk = row_of({grey(9)});
    gui::process_colors(*source, shrunk, {1, 1, 2, 2}, params);
    EXPECT_EQ(pixels_of(*shrunk), std::vector<uint32_t>(4, grey(127)));
}

} // namespace
