/*
 * Compares the geometry helpers and the text conversion with results worked out by hand. Most
 * comparisons are exact, so the float inputs are chosen to give exact results; the normalized
 * components alone get a tolerance. The tests share no state and need no order.
 */
#include "library/Geometry.h"

#include "library/TextConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tovak::math;

TEST(Geometry, LinesIntersectUnlessParallel)
{
    // A line is a point and a direction, not two points: (0, 0) along (1, 0) meets (2, -1) along
    // (0, 1) at (2, 0).
    Point2<float> out{9, 9};
    EXPECT_TRUE(intersect_lines({{0, 0}, {1, 0}}, {{2, -1}, {0, 1}}, out));
    EXPECT_EQ(out, (Point2<float>{2, 0}));
    Point2<float> untouched{9, 9};
    // Parallel directions of different length still count as parallel, and the out point must then
    // keep its old value.
    EXPECT_FALSE(intersect_lines({{0, 0}, {1, 1}}, {{1, 0}, {2, 2}}, untouched));
    EXPECT_EQ(untouched, (Point2<float>{9, 9}));
    EXPECT_TRUE(intersect_lines({{0, 0}, {1, 1}}, {{4, 0}, {-1, 1}}, out));
    EXPECT_EQ(out, (Point2<float>{2, 2}));
}

TEST(Geometry, ValueArithmetic)
{
    // Conversion cuts toward zero; rounding down would give -2 for -1.5.
    EXPECT_EQ(to_point(Vector2<float>{-1.5f, 2.7f}), (Point2<int>{-1, 2}));
    EXPECT_EQ((Point2<int>{5, 7} - Point2<int>{2, 3}), (Vector2<int>{3, 4}));
    EXPECT_EQ((Point2<int>{1, 1} + Vector2<int>{2, 3}), (Point2<int>{3, 4}));
    EXPECT_EQ((2.0f * Vector2<float>{1.5f, -2}), (Vector2<float>{3, -4}));
    EXPECT_EQ((Vector2<float>{3, 6} / 3.0f), (Vector2<float>{1, 2}));
    Vector2<float> unit = normalized(Vector2<float>{3, 4});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    // A zero vector has no direction, and the result says so by not being finite.
    EXPECT_FALSE(std::isfinite(normalized(Vector2<float>{0, 0}).x));
    EXPECT_EQ(box_dimensions(Box2{10, 20, 50, 25}), (Dimensions2<int>{40, 5}));
    EXPECT_EQ(to_float(Point2<int>{16777217, -3}).y, -3.0f);
}

TEST(Geometry, IncludeBoxGrowsEachEdgeOnlyOutward)
{
    struct Case {
        Box2 box;
        Box2 other;
        Box2 grown;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, -3, 20, 8}, {0, -3, 20, 10}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}}, // inside: unchanged
        {{0, 0, 10, 10}, {-5, -6, -1, -2}, {-5, -6, 10, 10}}, // apart: spans both
    };
    for (const Case& c : cases) {
        Box2 box = c.box;
        Box2& result = include_box(box, c.other.left, c.other.top, c.other.right, c.other.bottom);
        EXPECT_EQ(&result, &box);
        EXPECT_EQ(box, c.grown);
    }
}

TEST(Geometry, FloatPointsDifferExactly)
{
    EXPECT_FALSE((Point2<float>{1.5f, -2} != Point2<float>{1.5f, -2}));
    EXPECT_TRUE((Point2<float>{1.5f, -2} != Point2<float>{1.5f, std::nextafter(-2.0f, 0.0f)}));
    EXPECT_TRUE((Point2<float>{0.1f, 3} != Point2<float>{0.2f, 3}));
    // Zero and minus zero differ in their bits, so comparing bytes would fail here.
    EXPECT_FALSE((Point2<float>{0.0f, 0} != Point2<float>{-0.0f, 0}));
}

TEST(TextConversion, NarrowIsWindows1251)
{
    EXPECT_EQ(tovak::to_wide_string(""), L"");
    EXPECT_EQ(tovak::to_wide_string("Abc \xCF\xF0\xE8"), L"Abc \x041F\x0440\x0438");
    EXPECT_EQ(tovak::to_narrow_string(L"\x041F\x0440\x0438 x"), "\xCF\xF0\xE8 x");
    EXPECT_EQ(tovak::to_narrow_string(L"\x4E2D"), "?");
    std::string out = "unchanged";
    // Empty input answers -1, not 0, and leaves the output as it was.
    EXPECT_EQ(tovak::convert_to_narrow(L"", out), -1);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(tovak::convert_to_narrow(L"ab", out), 2);
    EXPECT_EQ(out, "ab");
    std::wstring wide;
    EXPECT_EQ(tovak::convert_to_wide("\xE0", 1, wide), 1);
    EXPECT_EQ(wide, L"\x0430");
}

} // namespace
