// Taking, lifting and setting gears with the mouse, the motions that carry them, the cursor, and
// the designer's edit mode.
#include "engine/graphics/MemoryImage.h"
#include "tests/gears/GearsFixture.h"

namespace {

using namespace gearstest;

class GearHandlingTest : public GearsTest {
protected:
    // The start gear at the origin, the finish gear far off, free axes at (52, 0) and (300, 300),
    // and one loose ten-tooth gear.
    void board()
    {
        GearsSettings s = settings({{0, 0}, {500, 500}, {52, 0}, {300, 300}});
        s.m_gear_counts = {1, 0, 0, 0};
        game.create(s);
    }
    Gear& loose() { return gear(2); }
    Point2i at(const Gear& g) { return {static_cast<int>(g.position().x), static_cast<int>(g.position().y)}; }
};

TEST_F(GearHandlingTest, AMotionAcceleratesThenBrakesOntoItsAxis)
{
    board();
    drag(at(loose()), {300, 300});
    ASSERT_EQ(loose().state(), Gear::State::attaching);
    EXPECT_EQ(attached_events, 1);
    EXPECT_EQ(loose().speed(), 1.0f);
    game.update(0.02f);
    EXPECT_FLOAT_EQ(loose().speed(), 1.2f);
    EXPECT_FLOAT_EQ(loose().progress(), 0.024f);
    float last_speed = loose().speed();
    int braking_steps = 0;
    while (!loose().is_attached()) {
        game.update(0.02f);
        const float change = loose().speed() - last_speed;
        if (change < 0.0f) {
            EXPECT_NEAR(change, -0.4f, 1e-5f);
            ++braking_steps;
        }
        last_speed = loose().speed();
        ASSERT_LT(braking_steps, 100);
    }
    EXPECT_GT(braking_steps, 3);
    EXPECT_EQ(loose().progress(), 1.0f);
    EXPECT_EQ(loose().position(), (Point2f{300, 300}));
    EXPECT_EQ(game.axis_of(loose()), 3);
}

TEST_F(GearHandlingTest, MotionsThatCannotGoOnEndAtOnce)
{
    struct Case {
        const char* name;
        float initial_speed, acceleration, speed_max, back_acceleration;
        int steps;
    } const cases[] = {
        {"no motion keys", 0, 0, 0, 0, 1}, {"no top speed", 1, 10, 0, 20, 1},
        {"no braking", 1, 10, 5, 0, 18}, // 0.024, 0.052, ...: 0.02 x (n + 0.1 n (n + 1)) passes 1 at 18
        {"braked to a stop just short of the end", 0.1f, 5, 0.5f, 20, 103}, // 0.0000007 short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GearsSettings s = settings({{0, 0}, {500, 500}, {52, 0}, {300, 300}});
        s.m_gear_counts = {1, 0, 0, 0};
        s.m_initial_speed = c.initial_speed;
        s.m_acceleration = c.acceleration;
        s.m_speed_max = c.speed_max;
        s.m_back_acceleration = c.back_acceleration;
        game.create(s);
        drag(at(loose()), {300, 300});
        int steps = 0;
        while (!loose().is_attached() && steps < 1000) {
            game.update(0.02f);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(loose().position(), (Point2f{300, 300}));
    }
}

TEST_F(GearHandlingTest, ThePressesAndReleasesOfAPlayer)
{
    board();
    stage.sounds.clear(); // the rotation loop
    // The start gear only clicks.
    mouse.move_to(5, 5);
    game.on_select_press();
    EXPECT_EQ(stage.sounds.played(), (std::vector<std::string>{sounds::kCatchAttached}));
    EXPECT_FALSE(gear(0).is_held());
    EXPECT_TRUE(gear(0).is_attached());
    game.on_select_release();
    EXPECT_EQ(stage.sounds.played().size(), 1u) << "a release with nothing held does nothing";

    // A loose gear dropped far from any axis stays there, and offers itself to the hand.
    stage.sounds.clear();
    drag(at(loose()), {200, 420});
    EXPECT_EQ(stage.sounds.played(), (std::vector<std::string>{sounds::kCatchFree, sounds::kReleaseFree}));
    EXPECT_TRUE(loose().is_free());
    EXPECT_FALSE(loose().is_held());
    EXPECT_EQ(loose().position(), (Point2f{200, 420}));
    game.update(0.02f);
    EXPECT_EQ(game.cursor_kind(), 1);
    mouse.move_to(250, 250);
    game.update(0.02f);
    EXPECT_EQ(game.cursor_kind(), 0);
    mouse.move_to(3, 3);
    game.update(0.02f);
    EXPECT_EQ(game.cursor_kind(), 0) << "the start gear cannot be taken";
    EXPECT_EQ(attached_events, 0);
}

TEST_F(GearHandlingTest, WhileHoldingTheCursorShowsTheHandUnlessALaterGearLiesUnderIt)
{
    GearsSettings s = settings({{0, 0}, {500, 500}});
    s.m_gear_counts = {2, 0, 0, 0};
    game.create(s);
    gear(2).set_position({100, 100});
    gear(3).set_position({300, 100});
    mouse.move_to(100, 100);
    game.on_select_press();
    ASSERT_TRUE(gear(2).is_held());
    game.update(0.02f);
    EXPECT_EQ(game.cursor_kind(), 2);
    mouse.move_to(300, 100); // the held gear comes along, but the later loose gear lies under the mouse too
    game.update(0.02f);
    EXPECT_EQ(game.cursor_kind(), 1);
}

TEST_F(GearHandlingTest, ALiftedGearFollowsTheMouseAndTakesTheHandAnewWhenItIsUp)
{
    board();
    game.attach_to_axis(game.gears()[2], 3);
    ASSERT_TRUE(settle(loose()));
    mouse.move_to(303, 302);
    game.on_select_press();
    EXPECT_EQ(stage.sounds.played().back(), sounds::kCatchAttached);
    ASSERT_EQ(loose().state(), Gear::State::detaching);
    EXPECT_TRUE(loose().is_held());
    EXPECT_FALSE(game.gear_on(3));
    // It rises towards the top-left, away from its free shadow, while the mouse drags it along.
    Point2f last = loose().position();
    for (int i = 0; i < 200 && !loose().is_free(); ++i) {
        mouse.move_to(303 + 5 * i, 302);
        game.update(0.02f);
        last = loose().position();
    }
    ASSERT_TRUE(loose().is_free());
    // At its end it keeps its place: the mouse's next move carries it without a jump.
    mouse.move_to(mouse.position().x + 1, mouse.position().y);
    game.update(0.02f);
    EXPECT_EQ(loose().position(), (Point2f{last.x + 1, last.y}));
    game.on_select_release();
    EXPECT_EQ(stage.sounds.played().back(), sounds::kReleaseFree);
}

TEST_F(GearHandlingTest, AGearLetGoWhileRisingFinishesRisingAndLiesFree)
{
    board();
    game.attach_to_axis(game.gears()[2], 3);
    ASSERT_TRUE(settle(loose()));
    mouse.move_to(300, 300);
    game.on_select_press();
    game.update(0.02f);
    game.on_select_release();
    EXPECT_EQ(stage.sounds.played().back(), sounds::kReleaseFree);
    EXPECT_EQ(loose().state(), Gear::State::detaching);
    // A press meanwhile does nothing to it.
    game.on_select_press();
    EXPECT_FALSE(loose().is_held());
    game.on_select_release();
    run(60);
    EXPECT_TRUE(loose().is_free());
    EXPECT_EQ(loose().position(), (Point2f{294, 294})); // its axis less the free shadow shift
}

TEST_F(GearHandlingTest, APictureTakesTheMouseWhereItIsOpaqueAsTurned)
{
    // A 40 x 40 picture, opaque (alpha 250) only in its right half's top quarter, 249 elsewhere.
    auto image = coretest::picture(40, 40, 0xF9FFFFFF);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x)
            image->GetBits()[x + 40 * y] = 0xFAFFFFFF;
    image->OnBitsChanged();
    put("gears/five", image);
    GearsSettings s = settings({{0, 0}, {500, 500}});
    s.m_gear_counts = {0, 0, 0, 1};
    game.create(s);
    Gear& g = gear(2);
    g.set_position({100, 100});
    struct Case {
        float angle;
        Point2f point;
        bool hit;
    } const cases[] = {
        {0.0f, {110, 85}, true}, // picture pixel (30, 5)
        {0.0f, {90, 85}, false}, // (10, 5): alpha 249
        {0.0f, {110, 115}, false}, {3.1415927f, {90, 115}, true}, // half a turn brings the corner to the bottom left
        {3.1415927f, {110, 85}, false}, {1.5707964f, {115, 110}, true}, // a quarter turn: to the bottom right
        {0.0f, {121, 85}, false}, // beyond the picture
    };
    for (const Case& c : cases) {
        g.set_angle(c.angle);
        EXPECT_EQ(g.hit_test(c.point), c.hit) << c.angle << " at " << c.point.x << ", " << c.point.y;
    }
    // Without a picture the base circle takes the mouse.
    EXPECT_TRUE(gear(0).hit_test({20, 0}));
    EXPECT_FALSE(gear(0).hit_test({20.01f, 0}));
}

// The designer's mode: a gear dropped out of reach makes an axis there; a press clears the axes
// left without a gear, but the start and finish axes.
TEST_F(GearHandlingTest, EditModePlacesAxesByPlacingGears)
{
    GearsSettings s = settings({{500, 500}, {600, 600}, {52, 0}, {300, 300}, {0, 0}});
    s.m_start_point = 4; // the start axis is the last
    s.m_finish_point = 1;
    s.m_gear_counts = {2, 0, 0, 0};
    game.create(s);
    // A gear taken in play mode and let go in edit mode within reach of axis 3 settles there, and
    // no axis is added.
    mouse.move_to(at(gear(2)));
    game.on_select_press();
    game.set_mode(Gears::kEditMode);
    mouse.move_to(310, 300);
    game.update(0.02f);
    game.on_select_release();
    EXPECT_EQ(game.axes().size(), 5u);
    ASSERT_TRUE(settle(gear(2)));
    EXPECT_EQ(game.axis_of(gear(2)), 3);

    // A press clears axes 0 and 2, which hold no gear; the last axes move into their places, the
    // start axis (last of all at first) among them.
    mouse.move_to(at(gear(3)));
    game.on_select_press();
    std::vector<Point2f> points;
    for (const auto& axis : game.axes())
        points.push_back(axis.m_point);
    EXPECT_EQ(points, (std::vector<Point2f>{{0, 0}, {600, 600}, {300, 300}}));
    EXPECT_EQ(game.settings().m_start_point, 0u);
    EXPECT_EQ(game.start_axis(), 0);
    EXPECT_EQ(game.settings().m_finish_point, 1u);
    EXPECT_EQ(game.axis_of(gear(0)), 0);
    EXPECT_EQ(game.axis_of(gear(2)), 2);
    // Let go out of reach, the gear makes an axis under it and settles on it.
    mouse.move_to(150, 450);
    game.update(0.02f);
    game.on_select_release();
    ASSERT_EQ(game.axes().size(), 4u);
    EXPECT_EQ(game.axes()[3].m_point, (Point2f{150, 450}));
    ASSERT_TRUE(settle(gear(3)));
    EXPECT_EQ(game.axis_of(gear(3)), 3);
    // The start gear keeps turning on its new index.
    const float before = gear(0).angle();
    game.update(0.02f);
    EXPECT_NE(gear(0).angle(), before);

    // Back in play mode a gear lifted and let go out of reach adds nothing.
    game.set_mode(Gears::kPlayMode);
    mouse.move_to(150, 450);
    game.on_select_press();
    mouse.move_to(100, 200);
    run(60);
    game.on_select_release();
    run(60);
    EXPECT_TRUE(gear(3).is_free());
    EXPECT_EQ(game.axes().size(), 4u);
}

} // namespace
