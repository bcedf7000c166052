// The turn of the start gear passed along the chain: the teeth ratio, the wait for a tooth to
// reach a gap, the jump into it with its click, and the alignment while a gear glides in.
#include "tests/gears/GearsFixture.h"

#include <cmath>

namespace {

using namespace gearstest;
using tovak::gears::gap_offset;
using tovak::gears::tooth_offset;

// The difference of two angles, brought within half a turn.
float angle_between(float a, float b)
{
    float d = std::fmod(a - b, 6.2831855f);
    if (d > 3.1415927f)
        d -= 6.2831855f;
    if (d < -3.1415927f)
        d += 6.2831855f;
    return d;
}

class GearRotationTest : public GearsTest {
protected:
    // The start gear (ten teeth) on axis 0 at the origin, the finish gear far off on axis 1, free
    // axes at (72, 0) and (144, 0) for a row, or one at (52, 0), and loose gears of the counts given.
    void board(float start_speed, std::vector<unsigned int> counts, bool row = true)
    {
        const std::vector<Point2f> free_axes
            = row ? std::vector<Point2f>{{72, 0}, {144, 0}} : std::vector<Point2f>{{52, 0}};
        std::vector<Point2f> points{{0, 0}, {500, 500}};
        points.insert(points.end(), free_axes.begin(), free_axes.end());
        GearsSettings s = settings(points, kTen, kTen, start_speed);
        s.m_gear_counts = std::move(counts);
        game.create(s);
    }
    // Sets loose gear `index` onto the axis and lets it arrive.
    void set_on(size_t index, int axis)
    {
        game.attach_to_axis(game.gears()[index], axis);
        ASSERT_TRUE(settle(gear(index)));
    }
};

TEST_F(GearRotationTest, EngagedGearsTurnByTheirTeethRatioInTurn)
{
    board(0.0f, {1, 0, 1, 0}); // a twenty-tooth gear, then a ten-tooth one
    set_on(2, 2);
    set_on(3, 3);
    ASSERT_EQ(gear(2).type(), kTwenty);
    // Arriving beside still gears engaged them.
    ASSERT_TRUE(gear(2).find_connection(gear(0)) && gear(2).find_connection(gear(0))->m_engaged);
    ASSERT_TRUE(gear(3).find_connection(gear(2)) && gear(3).find_connection(gear(2))->m_engaged);
    const float start = gear(0).angle(), twenty = gear(2).angle(), ten = gear(3).angle();
    gear(0).rotate(0.2f);
    EXPECT_NEAR(gear(0).angle() - start, 0.2f, 1e-5f);
    EXPECT_NEAR(gear(2).angle() - twenty, -0.1f, 1e-5f);
    EXPECT_NEAR(gear(3).angle() - ten, 0.2f, 1e-5f);
    EXPECT_EQ(gear(1).angle(), 0.0f) << "the finish gear is not in the chain";
    EXPECT_EQ(stage.sounds.count(sounds::kConnected), 0);
}

TEST_F(GearRotationTest, ArrivalsBesideStillGearsTurnThemIntoAlignment)
{
    board(0.0f, {1, 0, 0, 0}, false);
    game.attach_to_axis(game.gears()[2], 2); // beside the start gear
    const float before = gear(0).angle();
    run(3);
    EXPECT_NE(gear(0).angle(), before) << "the still start gear turns while the gear glides in";
    ASSERT_TRUE(settle(gear(2)));
    // The start gear's gap now lies on the arrival's tooth, and both know it.
    const Point2f at = gear(2).position();
    EXPECT_NEAR(angle_between(
                    tooth_offset(game, gear(2), gear(0), at, gear(2).angle()), gap_offset(game, gear(2), gear(0), at)),
        0.0f, 1e-4f);
    ASSERT_TRUE(gear(2).find_connection(gear(0)));
    EXPECT_TRUE(gear(2).find_connection(gear(0))->m_engaged);
    ASSERT_TRUE(gear(0).find_connection(gear(2)));
    EXPECT_TRUE(gear(0).find_connection(gear(2))->m_engaged);
    EXPECT_EQ(stage.sounds.count(sounds::kConnected), 0);
    const float settled = gear(0).angle();
    run(10);
    EXPECT_EQ(gear(0).angle(), settled) << "with no start speed nothing turns";
}

// The frame of the first engagement worked out apart, in double precision: the step in which the
// start gear's tooth, mirrored onto the follower, reaches or passes the follower's nearest gap.
int expected_engagement_step(double driver_angle, double follower_angle, double step)
{
    const double pi = 3.14159265358979, k = 1.0 / 20.0, l0 = 12.066371, d = 0.5, pitch = k * (l0 + d);
    // The follower's nearest gap, seen from the line of centres towards the driver (angle pi).
    double gap = std::remainder(follower_angle + k * d * 0.5 + k * l0 - pi, pitch);
    // Equal teeth: the driver's tooth meets it at the mirrored angle -gap from its own line (0).
    const double meet = -gap;
    for (int n = 0; n < 1000; ++n) {
        const double from = driver_angle + n * step + k * l0 * 0.5;
        // Whether the tooth centre passes `meet` (modulo the pitch) within (from, from + step].
        const double ahead = std::fmod(std::fmod(meet - from, pitch) + pitch, pitch);
        if (ahead <= step)
            return n;
    }
    return -1;
}

TEST_F(GearRotationTest, AGearSetBesideTheTurningStartGearWaitsForAToothThenJumpsOnce)
{
    board(1.0f, {1, 0, 0, 0}, false);
    game.attach_to_axis(game.gears()[2], 2);
    std::vector<float> start_angles;
    while (!gear(2).is_attached()) {
        const float before = gear(0).angle();
        game.update(0.02f);
        // Driven, the start gear is left alone by the arrival: it turns by its own speed only.
        EXPECT_NEAR(angle_between(gear(0).angle(), before), 0.02f, 1e-6f);
        ASSERT_LT(start_angles.size(), 200u);
        start_angles.push_back(gear(0).angle());
    }
    // The first test of the teeth ran in the frame of arrival, over that frame's turn.
    const double driver_before = start_angles.size() > 1 ? start_angles[start_angles.size() - 2] : 0.0;
    const int expected = expected_engagement_step(driver_before, gear(2).angle(), 0.02);
    ASSERT_GE(expected, 0);

    int engaged_at = stage.sounds.count(sounds::kConnected) ? 0 : -1;
    float still = gear(2).angle();
    for (int n = 1; engaged_at < 0 && n < 100; ++n) {
        game.update(0.02f);
        if (stage.sounds.count(sounds::kConnected)) {
            engaged_at = n;
        } else {
            EXPECT_EQ(gear(2).angle(), still) << "no turn before the teeth meet";
        }
    }
    ASSERT_GE(engaged_at, 0);
    EXPECT_LE(std::abs(engaged_at - expected), 1) << engaged_at << " against " << expected;
    EXPECT_GT(engaged_at, 10) << "this board makes the gear wait a good while";
    // It jumped so that its gap sits on the driving tooth.
    const Point2f at = gear(0).position();
    EXPECT_NEAR(angle_between(
                    tooth_offset(game, gear(0), gear(2), at, gear(0).angle()), gap_offset(game, gear(0), gear(2), at)),
        0.0f, 1e-4f);
    // From then on it turns against its driver, one to one, and clicks no more.
    for (int n = 0; n < 20; ++n) {
        const float before = gear(2).angle();
        game.update(0.02f);
        EXPECT_NEAR(angle_between(gear(2).angle(), before), -0.02f, 1e-5f);
    }
    EXPECT_EQ(stage.sounds.count(sounds::kConnected), 1);

    // Lifted off and set back, it waits and engages anew, with a click again.
    mouse.move_to(52, 0);
    game.on_select_press();
    EXPECT_EQ(gear(2).state(), Gear::State::detaching);
    EXPECT_TRUE(gear(2).connections().empty());
    game.on_select_release();
    run(100);
    ASSERT_TRUE(gear(2).is_free());
    const Point2f lifted = gear(2).position();
    drag({static_cast<int>(lifted.x), static_cast<int>(lifted.y)}, {52, 0});
    ASSERT_EQ(gear(2).state(), Gear::State::attaching);
    run(100);
    EXPECT_TRUE(gear(2).is_attached());
    EXPECT_EQ(stage.sounds.count(sounds::kConnected), 2);
}

} // namespace
