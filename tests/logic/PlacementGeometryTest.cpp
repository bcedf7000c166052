/*
 * Checks the geometry of a placed object: mapping image and box points to the field, refitting the
 * four corners when the angle, scale, size or a side changes, and the edge helpers of Quad.
 * Corners run top-left, top-right, bottom-right, bottom-left with y pointing down, and box points
 * go from (0, 0) to (1, 1) over them. Most tests set the corners directly, run one operation and
 * compare the corners with a tolerance. Refused operations must leave the record equal to its
 * copy.
 */
#include "logic/ObjDrawingParams.h"
#include "logic/Quad.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using namespace tovak::brakken::logic;
using Point = tovak::math::Point2<float>;
using Corners = std::array<Point, 4>;

namespace {

// An absolute tolerance, in field units for corners and in fractions of the box for to_box
// results.
constexpr float kTolerance = 0.05f;

const Corners kDefault = {Point{-64, -64}, Point{64, -64}, Point{64, 64}, Point{-64, 64}};
const Corners kSquare = {Point{0, 0}, Point{100, 0}, Point{100, 100}, Point{0, 100}};
// Its left and right sides meet at (100, 200); the box line v = -1 lies on its horizon.
const Corners kWideTrapezoid = {Point{0, 0}, Point{200, 0}, Point{150, 100}, Point{50, 100}};
// The width falls from 200 to 180 over the box, so the perspective divisor is 1 + v/9 and the box
// line v = -9 lies on the horizon. That is far enough for two growths but not for three.
const Corners kFlatTrapezoid = {Point{-100, -50}, Point{100, -50}, Point{90, 50}, Point{-90, 50}};
// Its left and right sides meet at (50, 200).
const Corners kNarrowTrapezoid = {Point{0, 0}, Point{100, 0}, Point{75, 100}, Point{25, 100}};

// Sets the corners without any refit; the angle, scale, size and anchor keep their defaults.
ObjDrawingParams with_corners(const Corners& corners)
{
    ObjDrawingParams params;
    params.m_corners = corners;
    return params;
}

// The default square has half-size 64, so scale s is expected to give square_corners(64 * s).
Corners square_corners(float half)
{
    return {Point{-half, -half}, Point{half, -half}, Point{half, half}, Point{-half, half}};
}

void expect_near(const Point& actual, const Point& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

TEST(PlacementGeometryTest, BoxPointsMapThroughTheCornersInPerspective)
{
    // The perspective centre is where the diagonals cross. In the wide trapezoid the diagonal from
    // (0, 0) to (150, 100) passes x = 100 at y = 66.7, while halfway up would be 50. Box points
    // outside 0 to 1 are clamped first, so 1.5 counts as 1.
    struct Case {
        const char* what;
        Corners corners;
        Point box;
        Point field;
    } cases[] = {
        {"centre", kDefault, {0.5f, 0.5f}, {0, 0}},
        {"bottom-right corner", kDefault, {1, 1}, {64, 64}},
        {"a quarter", kDefault, {0.25f, 0.75f}, {-32, 32}},
        {"clamped to the right edge", kDefault, {1.5f, 0.5f}, {64, 0}},
        {"perspective centre, not the middle", kWideTrapezoid, {0.5f, 0.5f}, {100, 200.0f / 3.0f}},
        {"top edge of the trapezoid", kWideTrapezoid, {0.25f, 0}, {50, 0}},
    };
    for (const Case& c : cases)
        expect_near(with_corners(c.corners).box_to_field(c.box), c.field, c.what);
}

TEST(PlacementGeometryTest, ImagePointsTurnWithTheAngleInsideTheirBoundingBox)
{
    ObjDrawingParams params;
    expect_near(params.to_box({0.25f, 0.75f}, 128, 64), {0.25f, 0.75f}, "unturned");
    // Written to the member, so no corner is refitted. The image's top-left corner lies at (-64,
    // -32) from its centre and turns to (-32, 64), which is (0, 1) in the 64 x 128 box; the
    // default corners put that at (-64, 64).
    params.m_angle = std::numbers::pi_v<float> / 2;
    // A quarter turn of a 128 x 64 image: its top-left corner goes to the bottom-left of a 64 x 128 box.
    expect_near(params.to_box({0, 0}, 128, 64), {0, 1}, "quarter turn");
    expect_near(params.transform_point({0, 0}, 128, 64), {-64, 64}, "through the corners");
}

TEST(PlacementGeometryTest, EditorOperationsRefitTheCornersOrLeaveTheRecord)
{
    // Half the side of the upright box around the turned square: 64 * (0.479 + 0.878).
    const float turned = 64.0f * (std::sin(0.5f) + std::cos(0.5f)); // 86.85
    // A growth triples the box around its centre, so half-size 64 becomes 192, then 576, then
    // 1728. Scale 2 needs 128 and fits after one growth, scale 4 needs 256 and takes two, scale 10
    // needs 640 and takes three.
    struct Case {
        const char* what;
        Corners corners;
        std::function<bool(ObjDrawingParams&)> operation;
        bool succeeds;
        Corners expected;
        float scale;
    } cases[] = {
        {"nothing", kDefault, [](ObjDrawingParams&) { return true; }, true, kDefault, 1},
        {"turned by 0.5", kDefault, [](ObjDrawingParams& p) { return p.set_angle(0.5f); }, true, square_corners(turned),
            1},
        {"scale 2: one growth", kDefault, [](ObjDrawingParams& p) { return p.set_scale(2); }, true, square_corners(128),
            2},
        {"scale 4: two", kDefault, [](ObjDrawingParams& p) { return p.set_scale(4); }, true, square_corners(256), 4},
        {"scale 10: three", kDefault, [](ObjDrawingParams& p) { return p.set_scale(10); }, true, square_corners(640),
            10},
        {"scale 0.5", kDefault, [](ObjDrawingParams& p) { return p.set_scale(0.5f); }, true, square_corners(32), 0.5f},
        {"edges below one unit", kDefault, [](ObjDrawingParams& p) { return p.set_scale(0.001f); }, false, kDefault, 1},
        {"the third growth crosses the horizon", kFlatTrapezoid, [](ObjDrawingParams& p) { return p.set_scale(12); },
            false, kFlatTrapezoid, 1},
        {"cannot grow", kWideTrapezoid, [](ObjDrawingParams& p) { return p.grow(); }, false, kWideTrapezoid, 1},
        {"grown once", kDefault, [](ObjDrawingParams& p) { return p.grow(); }, true, square_corners(192), 1},
    };
    for (const Case& c : cases) {
        ObjDrawingParams params = with_corners(c.corners);
        const ObjDrawingParams before = params;
        EXPECT_EQ(c.operation(params), c.succeeds) << c.what;
        // Scale 0.001 would leave edges of 0.128 units. Scale 12 needs half as much again as scale
        // 8 and so a third growth, which the flat trapezoid does not allow. The wide trapezoid's
        // first growth already reaches its horizon at v = -1.
        if (!c.succeeds) {
            EXPECT_EQ(params, before) << c.what;
        }
        EXPECT_EQ(params.m_scale, c.scale) << c.what;
        for (int i = 0; i < 4; ++i)
            expect_near(params.corner(i), c.expected[static_cast<size_t>(i)], c.what);
    }
}

TEST(PlacementGeometryTest, AQuadrilateralGrowsUntilItsGrowthWouldCrossTheHorizon)
{
    // Growths widen the box range from 0..1 to -1..2, then -4..5; the next, -13..14, would pass
    // the horizon at v = -9.
    ObjDrawingParams params = with_corners(kFlatTrapezoid);
    EXPECT_TRUE(params.grow());
    EXPECT_TRUE(params.grow());
    const ObjDrawingParams twice = params;
    EXPECT_FALSE(params.grow());
    EXPECT_EQ(params, twice);
    // Two growths are enough for scale 4.
    params = with_corners(kFlatTrapezoid);
    // Scale 4 spans box lines -1.5 to 2.5: more than one growth covers, but within the second.
    EXPECT_TRUE(params.set_scale(4));
}

TEST(PlacementGeometryTest, ANewSizeMovesTheCornersWithTheAnchor)
{
    ObjDrawingParams params;
    // The anchor is the fraction of the size that lies at the origin: 0.5 of 128 put the left edge
    // at -64, and 0 puts it at 0.
    params.set_size({256, 64}, {0, 0});
    const Corners expected = {Point{0, 0}, Point{256, 0}, Point{256, 64}, Point{0, 64}};
    for (int i = 0; i < 4; ++i)
        expect_near(params.corner(i), expected[static_cast<size_t>(i)], "size");
    EXPECT_EQ(params.m_size, (tovak::math::Dimensions2<float>{256, 64}));
    EXPECT_EQ(params.m_anchor, (Point{0, 0}));

    // Too small to fit: the old extent moves around the new anchor.
    ObjDrawingParams tiny;
    tiny.set_size({0.5f, 0.5f}, {0, 0});
    const Corners kept = {Point{0, 0}, Point{128, 0}, Point{128, 128}, Point{0, 128}};
    for (int i = 0; i < 4; ++i)
        expect_near(tiny.corner(i), kept[static_cast<size_t>(i)], "tiny");
    // The asked size is stored although the corners kept the extent of 128.
    EXPECT_EQ(tiny.m_size, (tovak::math::Dimensions2<float>{0.5f, 0.5f}));
}

TEST(PlacementGeometryTest, SideMovesKeepTheSideAndTheCornersClearOfTheVanishingPoint)
{
    // The pair moves the two ends along the side's line. A negative number goes from the first end
    // towards the second, a positive one goes back; side 3 counts from corner 0 to corner 3. So
    // {-60, 60} on the top would bring its ends to 60 and 40, past each other, and they stop one
    // unit apart around 50. The move of -500 stops one unit short of (50, 200).
    struct Case {
        const char* what;
        Corners corners;
        int side;
        ObjDrawingParams::SideMove moves;
        Corners expected;
    } cases[] = {
        {"the top shrinks to one unit", kSquare, 0, {-60, 60},
            {Point{49.5f, 0}, Point{50.5f, 0}, Point{100, 100}, Point{0, 100}}},
        {"the right side slides", kSquare, 1, {-10, -10},
            {Point{0, 0}, Point{100, 10}, Point{100, 110}, Point{0, 100}}},
        {"the bottom-left corner stops before the vanishing point", kNarrowTrapezoid, 3, {0, -500},
            {Point{0, 0}, Point{100, 0}, Point{75, 100}, Point{50 - 0.242536f, 200 - 0.970143f}}},
    };
    for (const Case& c : cases) {
        ObjDrawingParams params = with_corners(c.corners);
        ObjDrawingParams::SideMove moves = c.moves;
        params.move_side(c.side, moves);
        for (int i = 0; i < 4; ++i)
            expect_near(params.corner(i), c.expected[static_cast<size_t>(i)], c.what);
    }
    ObjDrawingParams params = with_corners(kSquare);
    // A stretch by 5 moves both ends outwards, so the side grows from 100 to 110, and the moves
    // made are returned.
    EXPECT_EQ(params.stretch_side(2, 5), (ObjDrawingParams::SideMove{5, -5}));
    expect_near(params.corner(2), {105, 100}, "stretched");
    expect_near(params.corner(3), {-5, 100}, "stretched");
}

TEST(PlacementGeometryTest, QuadHelpersNameEdgesAndCentres)
{
    // With equal lengths the lowest edge wins: 0 when all four vertices coincide, 1 for the tall
    // rectangle, whose edges 1 and 3 are both 30 long.
    Quad same{};
    EXPECT_EQ(same.longest_edge(), 0);
    Quad tall{{QuadVertex{{0, 0}, {}}, QuadVertex{{10, 0}, {}}, QuadVertex{{10, 30}, {}}, QuadVertex{{0, 30}, {}}}};
    EXPECT_EQ(tall.longest_edge(), 1);
    expect_near(tall.centre(), {5, 15}, "centre");
    // With the vertices on one line the diagonals have no single crossing, and the result is the
    // origin rather than the average (15, 0).
    Quad flat{{QuadVertex{{0, 0}, {}}, QuadVertex{{10, 0}, {}}, QuadVertex{{20, 0}, {}}, QuadVertex{{30, 0}, {}}}};
    EXPECT_EQ(flat.centre(), (Point{0, 0}));

    // Edge 3 closes the outline between corners 3 and 0, and the order of the two corners does not
    // matter.
    EXPECT_EQ(Quad::edge_between(0, 3), 3);
    EXPECT_EQ(Quad::edge_between(3, 0), 3);
    EXPECT_EQ(Quad::edge_between(2, 1), 1);
    EXPECT_EQ(Quad::split_of_edge(3), (EdgeSplit{1, 0, 1}));
    EXPECT_EQ(Quad::split_of_edge(0), (EdgeSplit{0, 1, 0}));
    EXPECT_EQ(Quad::crossed_edges(0), (std::array{1, 3}));
    EXPECT_EQ(Quad::crossed_edges(1), (std::array{0, 2}));
}

} // namespace
