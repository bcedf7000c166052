// The mask brush's discs and the colouring colour of a hue shift.
#include "gui/editor/HueStrip.h"
#include "gui/editor/MaskBrush.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using tovak::brakken::editor::BrushElement;
using tovak::brakken::editor::build_brush;
using tovak::brakken::editor::hue_colour;

int alpha_at(const std::vector<BrushElement>& brush, int dx, int dy)
{
    for (const BrushElement& e : brush)
        if (e.dx == dx && e.dy == dy)
            return e.alpha;
    return -1;
}

TEST(EditorBrush, DiscsWithASoftRim)
{
    const std::vector<BrushElement> five = build_brush(5.0f);
    EXPECT_EQ(five.size(), 49u);
    const int expected5[] = {219, 155, 59, 0};
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(alpha_at(five, d, 0), expected5[d]) << "size 5, distance " << d;

    const std::vector<BrushElement> twenty = build_brush(20.0f);
    for (int d = 0; d <= 6; ++d)
        EXPECT_EQ(alpha_at(twenty, d, 0), 255) << "size 20, distance " << d;
    const int expected20[] = {239, 191, 111, 0};
    for (int d = 7; d <= 10; ++d)
        EXPECT_EQ(alpha_at(twenty, d, 0), expected20[d - 7]) << "size 20, distance " << d;

    EXPECT_EQ(build_brush(40.0f).size(), 43u * 43u);
}

TEST(EditorHue, ShiftsWalkTheHueCircle)
{
    const struct {
        float shift;
        std::array<int32_t, 3> colour;
    } cases[] = {
        {-1.0f, {0, 255, 255}},
        {-0.5f, {127, 255, 0}},
        {0.0f, {255, 0, 0}},
        {0.25f, {255, 0, 191}},
        {0.5f, {127, 0, 255}},
        {1.0f, {0, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hue_colour(c.shift), c.colour) << "shift " << c.shift;
}

TEST(EditorBrush, AStrokeStampsOncePerPixelStepBothEndsIncluded)
{
    using Point = tovak::math::Point2<int>;
    const struct {
        Point from, to;
        size_t stamps;
    } strokes[] = {
        {{20, 20}, {20, 20}, 1}, // a still pointer
        {{10, 30}, {20, 30}, 11}, // a 10-pixel drag
        {{20, 30}, {10, 30}, 11}, // backwards
        {{0, 0}, {30, 40}, 51}, // slanted, 50 long
        {{0, 0}, {1, 1}, 3}, // 1.41 long: steps at 0, 1 and the end
    };
    for (const auto& s : strokes) {
        const std::vector<Point> centres = tovak::brakken::editor::stroke_centres(s.from, s.to);
        ASSERT_EQ(centres.size(), s.stamps) << "from " << s.from.x << ", " << s.from.y;
        EXPECT_EQ(centres.front(), s.from);
        // The last stamp is at the end, give or take the truncation of a slanted step.
        EXPECT_LE(std::abs(centres.back().x - s.to.x) + std::abs(centres.back().y - s.to.y), 2);
    }
    // The drag's stamps cover every pixel between the frames' pointers.
    const std::vector<Point> drag = tovak::brakken::editor::stroke_centres({10, 30}, {20, 30});
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(drag[static_cast<size_t>(i)], (Point{10 + i, 30}));
}

TEST(EditorHue, AStripDrawsTheCircleOnceAcrossItsWidth)
{
    using tovak::brakken::editor::hue_strip;
    const struct {
        int width;
        size_t lines;
    } widths[] = {{255, 256}, {1530, 1531}, {1, 2}, {100, 103}, {0, 0}, {1531, 0}, {-5, 0}};
    for (const auto& w : widths) {
        const auto lines = hue_strip(40, w.width, 0.0f);
        ASSERT_EQ(lines.size(), w.lines) << "width " << w.width;
        if (lines.empty())
            continue;
        // Unturned, it starts red at its left end and steps one column at a time; columns past the
        // right end come in again at the left.
        EXPECT_EQ(lines.front().x, 40);
        EXPECT_EQ(lines.front().colour, (std::array<int32_t, 3>{255, 0, 0}));
        for (size_t i = 1; i < lines.size(); ++i) {
            const int column = 40 + static_cast<int>(i);
            EXPECT_EQ(lines[i].x, column > 40 + w.width ? column - w.width : column)
                << "width " << w.width << ", line " << i;
        }
    }
    // 255 wide: every sixth colour of the circle, ending where it began.
    const auto strip = hue_strip(40, 255, 0.0f);
    EXPECT_EQ(strip[1].colour, (std::array<int32_t, 3>{255, 6, 0}));
    EXPECT_EQ(strip.back().colour, (std::array<int32_t, 3>{255, 0, 0}));
    // A shift of 1 turns it by half the width: the red line moves to the middle, and the columns
    // past the right end come in at the left.
    const auto turned = hue_strip(40, 255, 1.0f);
    ASSERT_EQ(turned.size(), 256u);
    EXPECT_EQ(turned.front().x, 40 + 127);
    for (const auto& line : turned) {
        EXPECT_GE(line.x, 40);
        EXPECT_LE(line.x, 40 + 255);
    }
}

} // namespace

#include "Core/MaskData.h"
#include "logic/ObjsDataManager.h"

namespace {

tovak::brakken::core::MaskData blank_mask(uint8_t fill)
{
    tovak::brakken::core::MaskData mask("mask", {0.0f, 0.0f}, "source", {0.0f, 0.0f});
    mask.area_width = mask.area_height = 64;
    mask.crop_width = mask.crop_height = 64;
    mask.coverage.assign(64 * 64, fill);
    return mask;
}

// The stroke as the brush stamps it, one element after another at every pixel step.
void stamp_by_stamp(tovak::brakken::core::MaskData& mask, const std::vector<BrushElement>& brush, int x0, int y0,
    int x1, int y1, bool raise)
{
    const tovak::brakken::logic::ObjsDataManager objects;
    const float vx = float(x1 - x0), vy = float(y1 - y0), length = std::sqrt(vx * vx + vy * vy);
    const float ux = length > 0 ? vx / length : 0, uy = length > 0 ? vy / length : 0;
    for (float t = 0; t < length + 1; t += 1) {
        const int cx = int(float(x0) + ux * std::min(t, length)), cy = int(float(y0) + uy * std::min(t, length));
        for (const BrushElement& e : brush)
            mask.paint(objects, {cx + e.dx, cy + e.dy}, uint8_t(raise ? e.alpha : 255 - e.alpha), raise ? 0 : 1);
    }
}

TEST(EditorBrush, AStrokePaintsWhatItsStampsWouldAndNothingOutsideTheMask)
{
    const tovak::brakken::logic::ObjsDataManager objects;
    const struct {
        int x0, y0, x1, y1;
        bool raise;
        uint8_t fill;
    } strokes[] = {
        {20, 20, 20, 20, true, 0}, // a still pointer
        {10, 30, 20, 30, true, 40}, // a 10-pixel drag
        {5, 5, 50, 40, true, 100}, // slanted
        {30, 30, 40, 35, false, 255}, // the right button
        {-10, 60, 70, 62, true, 0}, // across the mask's edges
    };
    for (const auto& s : strokes) {
        const std::vector<BrushElement> brush = build_brush(9.0f);
        auto expected = blank_mask(s.fill);
        stamp_by_stamp(expected, brush, s.x0, s.y0, s.x1, s.y1, s.raise);
        auto painted = blank_mask(s.fill);
        tovak::brakken::editor::paint_stroke(
            painted, objects, brush, {s.x0 + 7, s.y0 + 3}, {s.x1 + 7, s.y1 + 3}, {7.0f, 3.0f}, s.raise);
        EXPECT_EQ(painted.coverage, expected.coverage) << "stroke from " << s.x0 << ", " << s.y0;
        EXPECT_NE(painted.coverage, blank_mask(s.fill).coverage);
    }
}

} // namespace
