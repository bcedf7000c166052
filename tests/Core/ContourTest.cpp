/*
 * Checks the outline drawn around the opaque pixels of a picture: exact pixels for a one-pixel
 * source, the case of no band, the alpha from which a pixel counts as opaque, and random pictures
 * against a plain reference version. The result is larger than the source by the band on each
 * side, so with a band of 2 the source pixel (0, 0) lies at (2, 2).
 */
#include "Core/Contour.h"

#include "CatalogueFixture.h"
#include "ContourReference.h"

#include <gtest/gtest.h>

#include <random>

using tovak::brakken::core::create_contour;
using tovak::brakken::core::create_contour_reference;

namespace {

const Engine::Color kRed(255, 0, 0, 255);

uint32_t pixel(Engine::MemoryImage& image, int x, int y) { return image.GetBits()[x + image.GetWidth() * y]; }

TEST(ContourTest, ABandOfTwoAroundOnePixel)
{
    auto source = coretest::picture(1, 1, 0xFF000000);
    auto outline = create_contour(*source, 0.0f, kRed, 2);
    ASSERT_EQ(outline->GetWidth(), 5);
    ASSERT_EQ(outline->GetHeight(), 5);
    // Alpha falls in a straight line with the distance d from the opaque pixel, 255 * (1 - d / 2)
    // cut to a whole number: d = 1 gives 127 (0x7F), d = √2 gives 74 (0x4A). At d = 2 the alpha is
    // 0 but the red stays, while pixels farther out are wholly 0.
    struct Case {
        int x, y;
        uint32_t expected;
    } cases[] = {
        {2, 2, 0}, // the opaque pixel itself
        {1, 2, 0x7FFF0000}, {3, 2, 0x7FFF0000}, {2, 1, 0x7FFF0000}, {2, 3, 0x7FFF0000}, {1, 1, 0x4AFF0000},
        {3, 1, 0x4AFF0000}, {1, 3, 0x4AFF0000}, {3, 3, 0x4AFF0000}, {0, 2, 0x00FF0000}, {4, 2, 0x00FF0000},
        {2, 0, 0x00FF0000}, {2, 4, 0x00FF0000}, {0, 1, 0}, {1, 0, 0}, {4, 3, 0}, // d² = 5
        {0, 0, 0}, {4, 4, 0}, {0, 4, 0}, // d² = 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(*outline, c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST(ContourTest, NoBandGivesAClearPictureOfTheSourcesSize)
{
    auto source = coretest::picture(7, 3, 0xFF102030);
    // A negative width acts like 0: the picture does not grow, and opaque source pixels still come
    // out as 0.
    for (int width : {0, -3}) {
        auto outline = create_contour(*source, 0.0f, kRed, width);
        ASSERT_EQ(outline->GetWidth(), 7);
        ASSERT_EQ(outline->GetHeight(), 3);
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(outline->GetBits()[i], 0u);
    }
}

TEST(ContourTest, TheThresholdDecidesWhatIsOpaque)
{
    // Each pair brackets the lowest alpha that counts as opaque: 100 for threshold 0, 200 for 1.
    // For 5 it stops at 255, so a fully opaque pixel still gets its outline.
    struct Case {
        float threshold;
        uint32_t alpha;
        bool outlined;
    } cases[] = {
        {0.0f, 100, true},
        {0.0f, 99, false},
        {1.0f, 200, true},
        {1.0f, 199, false},
        {5.0f, 255, true},
        {5.0f, 254, false},
    };
    for (const Case& c : cases) {
        auto source = coretest::picture(1, 1, c.alpha << 24);
        auto outline = create_contour(*source, c.threshold, kRed, 1);
        // In the 3 x 3 result (0, 1) is the left neighbour, at the very edge of the band, where
        // alpha is 0 and only the colour shows. Hence the whole pixel is compared with 0, not its
        // alpha.
        EXPECT_EQ(pixel(*outline, 0, 1) != 0, c.outlined) << c.threshold << " " << c.alpha;
    }
}

TEST(ContourTest, RandomPicturesMatchThePlainLoops)
{
    // The fixed seed gives the same pictures on each run, so a reported round can be repeated.
    // Adding or moving a draw changes the pictures that follow.
    std::mt19937 random(26);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 40);
        auto source = coretest::picture(width, height);
        // Blobs of opaque pixels over a scatter of alphas, so that boxes are sometimes full.
        const int blobs = static_cast<int>(random() % 4);
        uint32_t* bits = source->GetBits();
        for (int i = 0; i < width * height; ++i)
            bits[i] = (random() % 4 == 0 ? static_cast<uint32_t>(random() % 256) : 0u) << 24;
        for (int b = 0; b < blobs; ++b) {
            const int cx = static_cast<int>(random() % width), cy = static_cast<int>(random() % height);
            const int r = static_cast<int>(random() % 12);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        bits[x + width * y] = 0xFF000000u | (random() & 0xFFFFFF);
        }
        // The pixels were rewritten after picture() had reported its own, so the image must be
        // told again before it is read.
        source->OnBitsChanged();
        // Bands run from 0 to 8, so the case without a band is met here too.
        const int band = static_cast<int>(random() % 9);
        const float threshold = static_cast<float>(random() % 3) * 0.5f;
        const Engine::Color color(static_cast<int>(random() % 256), 10, 200, 255);
        auto fast = create_contour(*source, threshold, color, band);
        auto reference = create_contour_reference(*source, threshold, color, band);
        // The sizes must agree before the pixels are compared, as one count serves to index both
        // images.
        ASSERT_EQ(fast->GetWidth(), reference->GetWidth());
        ASSERT_EQ(fast->GetHeight(), reference->GetHeight());
        const int count = fast->GetWidth() * fast->GetHeight();
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(fast->GetBits()[i], reference->GetBits()[i]) << "round " << round << " pixel " << i;
    }
}

} // namespace
