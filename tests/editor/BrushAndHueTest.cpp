// The mask brush's discs and the colouring colour of a hue shift.
#include "editor/EditorInterface.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using tovak::brakken::editor::BrushElement;
using tovak::brakken::editor::build_brush;
using tovak::brakken::editor::hue_colour;

// Gives -1 for an offset the brush does not hold, which keeps it apart from an element present
// with alpha 0.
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
    // 49 is 7 x 7: the list is a full square, and the elements at distance 3 are present with
    // alpha 0.
    EXPECT_EQ(five.size(), 49u);
    const int expected5[] = {219, 155, 59, 0};
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(alpha_at(five, d, 0), expected5[d]) << "size 5, distance " << d;

    const std::vector<BrushElement> twenty = build_brush(20.0f);
    for (int d = 0; d <= 6; ++d)
        EXPECT_EQ(alpha_at(twenty, d, 0), 255) << "size 20, distance " << d;
    // Indexed from distance 7, where the rim starts: 7 gives 239 and 10 gives 0.
    const int expected20[] = {239, 191, 111, 0};
    for (int d = 7; d <= 10; ++d)
        EXPECT_EQ(alpha_at(twenty, d, 0), expected20[d - 7]) << "size 20, distance " << d;

    EXPECT_EQ(build_brush(40.0f).size(), 43u * 43u);
}

// A shift of 1 is half a turn, so -1 and 1 both end at cyan. Negative shifts pass through green
// and positive ones through blue. Fractions are cut off: 0.25 is 45 degrees, leaving blue at 255 x
// 0.75 = 191.25, hence 191.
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

} // namespace
