/*
 * Checks the parsing of "x; y" text into integer and float pairs, where a missing or unreadable
 * part becomes 0.
 */
#include "logic/PointText.h"

#include <gtest/gtest.h>

#include <climits>

using tovak::brakken::logic::str_to_point;
using tovak::brakken::logic::str_to_vector2;

namespace {

TEST(PointTextTest, IntegerPoints)
{
    // Fractions are cut, so "3.9" gives 3; a third number is ignored, and values out of range stop
    // at INT_MAX or INT_MIN.
    struct Case {
        const char* text;
        int x, y;
    } cases[] = {
        {"12; -7", 12, -7},
        {"12;-7", 12, -7},
        {"5", 5, 0},
        {"", 0, 0},
        {"3.9; 4.2", 3, 4},
        {"  +8 ;\t9;10", 8, 9},
        {"x;y", 0, 0},
        {"99999999999; -99999999999", INT_MAX, INT_MIN},
        {"-2147483648;2147483647", INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str_to_point(c.text), (tovak::math::Point2<int>(c.x, c.y))) << c.text;
    }
}

TEST(PointTextTest, FloatVectors)
{
    // Exponents are accepted and a number ends at the first character that does not fit, so
    // "1.5e-1x" gives 0.15.
    struct Case {
        const char* text;
        float x, y;
    } cases[] = {
        {"0.5; 2e1", 0.5f, 20.0f},
        {"-1.25;+3", -1.25f, 3.0f},
        {"7", 7.0f, 0.0f},
        {"", 0.0f, 0.0f},
        {".5; 1.5e-1x", 0.5f, 0.15f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str_to_vector2(c.text), (tovak::math::Vector2<float>(c.x, c.y))) << c.text;
    }
}

} // namespace
