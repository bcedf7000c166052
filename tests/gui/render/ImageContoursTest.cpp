/*
 * Checks how ImageContours turns the opaque pixels of a picture into outlines, one per connected
 * region, and how it walks along them by distance. The pictures are drawn as rows of text, and
 * trace() passes them on with the alpha parameter that sets how opaque a pixel must be. The
 * expected points are pixel coordinates in the order of the walk, so a change of starting pixel or
 * direction fails these tests even if the shape is the same.
 */
#include "gui/render/ImageContours.h"

#include "engine/graphics/MemoryImage.h"
#include "logic/ObjDrawingParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken;
using Points = std::vector<tovak::math::Point2<int>>;

// A picture from rows of text: '#' opaque, '+' alpha 150, '.' clear.
Engine::MemoryImage picture(const std::vector<std::string>& rows, int cel_rows = 1)
{
    // All rows must be as long as the first, since the width is taken from it. The height covers
    // all the cels, stacked one below the other.
    Engine::MemoryImage image;
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    image.Create(width, height);
    image.mNumRows = cel_rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // Only the top byte matters here: 0x96 is alpha 150, between the two levels that the
            // tests use.
            image.GetBits()[y * width + x] = c == '#' ? 0xFF000000u : c == '+' ? 0x96000000u : 0u;
        }
    }
    return image;
}

gui::ImageContours trace(Engine::MemoryImage image, float alpha = 0.0f)
{
    logic::ObjDrawingParams params;
    params.m_alpha = alpha;
    return gui::ImageContours(image, params);
}

TEST(ImageContoursTest, ASquareIsFollowedClockwiseFromItsFirstPixel)
{
    const gui::ImageContours contours = trace(picture({"###.", "###.", "###."}));
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours.contour(0), (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}));
    // Eight points but a length of 7: the step from the last point back to the first is not
    // counted.
    EXPECT_EQ(contours.length(0), 7.0f);
    EXPECT_EQ(contours.point_at(0, 1.5f), (tovak::math::Point2<float>{1.5f, 0.0f}));
    EXPECT_EQ(contours.point_at(0, 0.0f), (tovak::math::Point2<float>{0.0f, 0.0f}));
    // A distance beyond the length stops at the last point, (0, 1), and does not run round to the
    // start.
    EXPECT_EQ(contours.point_at(0, 8.0f), (tovak::math::Point2<float>{0.0f, 1.0f}));
    EXPECT_EQ(contours.m_width, 4);
    EXPECT_EQ(contours.m_height, 3);
}

TEST(ImageContoursTest, RegionsAndHoles)
{
    EXPECT_EQ(trace(picture({"...", "..."})).size(), 0u) << "no opaque pixel";

    const gui::ImageContours corner = trace(picture({"#..", ".#."}));
    ASSERT_EQ(corner.size(), 1u) << "pixels touching at a corner are one region";
    EXPECT_EQ(corner.contour(0), (Points{{0, 0}, {1, 1}}));
    // Length is measured in a straight line between pixels, so a diagonal step counts as the root
    // of 2, not 1.
    EXPECT_FLOAT_EQ(corner.length(0), std::sqrt(2.0f));

    const gui::ImageContours ring = trace(picture({"####", "#..#", "####"}));
    ASSERT_EQ(ring.size(), 1u) << "the hole has no outline of its own";
    // The 4 x 3 frame has 12 pixels less the 2 of the hole.
    EXPECT_EQ(ring.contour(0).size(), 10u);

    const gui::ImageContours two = trace(picture({"#..#", "#..#"}));
    ASSERT_EQ(two.size(), 2u);
    // Regions come in the order in which their first pixels are met, so the right-hand column is
    // second.
    EXPECT_EQ(two.contour(1).front(), (tovak::math::Point2<int>{3, 0}));
    EXPECT_EQ(trace(picture({"..", ".#"})).contour(0), (Points{{1, 1}})) << "a lone pixel";
}

TEST(ImageContoursTest, TheAlphaParameterSetsTheOpacityLevel)
{
    // '+' (alpha 150) is opaque at the level (0 + 1) x 100 and clear at (1 + 1) x 100.
    EXPECT_EQ(trace(picture({"+#", "++"}), 0.0f).size(), 1u);
    // At level 200 the alpha of 150 drops out and only the '#' pixel remains.
    EXPECT_EQ(trace(picture({"+#", "++"}), 1.0f).contour(0), (Points{{1, 0}}));
    // At -1 every pixel inside the picture counts: a clear 3 x 3 picture is the square.
    EXPECT_EQ(trace(picture({"...", "...", "..."}), -1.0f).contour(0),
        (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}));
}

TEST(ImageContoursTest, APictureOfSeveralCelsIsTracedInItsFirstCel)
{
    const gui::ImageContours contours = trace(picture({"##..", "##..", "####", "####"}, 2));
    EXPECT_EQ(contours.m_width, 4);
    // Four rows in two cels make 2 per cel. The wider block below belongs to the second cel and
    // must not widen the outline.
    EXPECT_EQ(contours.m_height, 2);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours.contour(0), (Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

} // namespace
