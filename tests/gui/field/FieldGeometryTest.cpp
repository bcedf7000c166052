// The field's geometry: the view the panel leaves, edge and arrow scrolling, the automatic scroll
// toward a tip, tooltip placement and the cursor kinds of engine cursor numbers.
#include "gui/field/FieldGeometry.h"

#include "library/ui/gui/Tooltip.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tovak::brakken::gui;
using tovak::math::Box2;

TEST(FieldGeometryTest, ThePanelIsCutFromTheSideItSpans)
{
    const Box2 field{0, 0, 800, 600};
    EXPECT_EQ(cut_panel(field, {0, 480, 800, 600}), (Box2{0, 0, 800, 480})) << "along the bottom";
    EXPECT_EQ(cut_panel(field, {0, 0, 100, 600}), (Box2{100, 0, 800, 600})) << "along the left";
    EXPECT_EQ(cut_panel(field, {0, 0, 800, 90}), (Box2{0, 90, 800, 600})) << "along the top";
    EXPECT_EQ(cut_panel(field, {100, 480, 700, 600}), field) << "a panel narrower than the field";
    EXPECT_EQ(cut_panel(field, {0, 0, 0, 0}), field) << "no panel";
}

TEST(FieldGeometryTest, EdgeZonesAndArrowsScrollAStepEachInOrder)
{
    // 200-pixel zones on an 800-wide field, the mouse at y 100, a step of 1.
    const Box2 visible{0, 0, 800, 600};
    struct Case {
        int x;
        bool left, right;
        std::vector<float> moves;
    };
    const Case cases[] = {
        {199, false, false, {-1.0f}},
        {200, false, false, {}},
        {599, false, false, {}},
        {600, false, false, {1.0f}},
        {799, false, false, {1.0f}},
        {800, false, false, {}}, // outside the field
        {100, false, true, {-1.0f, 1.0f}}, // right arrow with the mouse in the left zone
        {400, true, false, {-1.0f}},
    };
    for (const Case& c : cases) {
        const ScrollMoves moves = edge_scroll({c.x, 100}, visible, 200, c.left, c.right, 1.0f);
        EXPECT_EQ(std::vector<float>(moves.moves, moves.moves + moves.count), c.moves) << "x " << c.x;
    }
}

TEST(FieldGeometryTest, TheAutomaticScrollNeverOvershootsAndEndsAfterTheLastMove)
{
    bool active = true;
    float left = 2.5f;
    std::vector<float> moves;
    while (active)
        moves.push_back(auto_scroll_step(active, left, 1.0f));
    EXPECT_EQ(moves, (std::vector<float>{1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(left, 0.0f);

    active = true;
    left = -1.0f;
    moves.clear();
    while (active)
        moves.push_back(auto_scroll_step(active, left, 1.0f));
    EXPECT_EQ(moves, (std::vector<float>{-1.0f, 0.0f})) << "exactly a step moves it, then ends with 0";
}

TEST(FieldGeometryTest, ATipScrollsTowardTheObjectStickingOutFarther)
{
    using tovak::brakken::logic::FieldRect;
    EXPECT_EQ(tip_scroll_distance({{-300, 0, -100, 10}, {1000, 0, 1100, 10}}, 800.0f), 300.0f);
    EXPECT_EQ(tip_scroll_distance({{-300, 0, -250, 10}, {1000, 0, 1100, 10}}, 800.0f), -300.0f);
    EXPECT_EQ(tip_scroll_distance({{-300, 0, -100, 10}, {900, 0, 1000, 10}}, 800.0f), std::nullopt);
    EXPECT_EQ(tip_scroll_distance({{100, 0, 200, 10}}, 800.0f), std::nullopt) << "in view";
}

TEST(FieldGeometryTest, EngineCursorNumbersGiveBackTheirKinds)
{
    EXPECT_EQ(cursor_kind_of_engine(1), 11);
    EXPECT_EQ(cursor_kind_of_engine(2), 12);
    EXPECT_EQ(cursor_kind_of_engine(11), -1);
    EXPECT_EQ(cursor_kind_of_engine(5), 0);
}

class TooltipPlacementTest : public guitest::GuiTest { };

TEST_F(TooltipPlacementTest, ATooltipStaysOnTheScreenOrIsMirrored)
{
    mResources.AddImage("menu/tip", 8, 6);
    MakeSkin("<menu><tip><border left=\"1\" top=\"1\" right=\"1\" bottom=\"1\"/></tip></menu>");
    tovak::ui::Tooltip tooltip("menu/tip");
    tooltip.set_dimensions({100, 40});
    place_tooltip(tooltip, {780, 300}, 800, 600);
    EXPECT_EQ(tooltip.position(), (tovak::ui::Point{700, 260})) << "pushed back from the right";
    EXPECT_FALSE(tooltip.flipped_horizontally() || tooltip.flipped_vertically());

    place_tooltip(tooltip, {10, 20}, 800, 600);
    EXPECT_TRUE(tooltip.flipped_vertically()) << "would leave the top";
    EXPECT_FALSE(tooltip.flipped_horizontally());
    EXPECT_EQ(tooltip.position(), (tovak::ui::Point{10, 20}));
    place_tooltip(tooltip, {10, 20}, 800, 600);
    EXPECT_EQ(tooltip.position(), (tovak::ui::Point{10, 20})) << "and stays there";
}

// A frame already mirrored puts the box on the side its tail points from; one that would leave the
// top or the left edge is mirrored that way first.
TEST_F(TooltipPlacementTest, EachMirrorStatePutsTheBoxOnItsSideOfThePoint)
{
    mResources.AddImage("menu/tip", 8, 6);
    MakeSkin("<menu><tip><border left=\"1\" top=\"1\" right=\"1\" bottom=\"1\"/></tip></menu>");
    using tovak::ui::Point;
    struct Case {
        bool h, v;
        Point at, expected;
    };
    const Case cases[] = {
        {false, false, {300, 300}, {300, 260}},
        {true, false, {300, 300}, {200, 260}},
        {false, true, {300, 300}, {300, 300}},
        {true, true, {300, 300}, {200, 300}},
        // Off the left and near the top: mirrored both ways, it hangs below the point.
        {false, false, {-5, 10}, {-105, 10}},
    };
    for (const Case& c : cases) {
        tovak::ui::Tooltip tooltip("menu/tip");
        tooltip.set_dimensions({100, 40});
        if (c.h)
            tooltip.flip_horizontally();
        if (c.v)
            tooltip.flip_vertically();
        place_tooltip(tooltip, c.at, 800, 600);
        EXPECT_EQ(tooltip.position(), c.expected) << c.h << c.v << " at " << c.at.x << "," << c.at.y;
        EXPECT_GE(tooltip.position().y, 0);
    }
}

} // namespace
