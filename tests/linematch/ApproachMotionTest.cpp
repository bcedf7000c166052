// The one-dimensional approach that moves the lines and the mini-game screen's progress bar.
#include "linematch/ApproachMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tovak::linematch::ApproachMotion;

// Checks a motion along one axis, first in single steps with known results and then as a whole way
// to the target. A motion is started with its velocity and limits; each step takes the time, the
// position and the target and returns the new position, while the motion keeps only the velocity
// between steps.
struct Case {
    const char* name;
    float velocity, speed_max, acceleration, brake_path;
    float dt, position, target;
    float new_position, new_velocity;
};

// The velocity changes first and the new one moves the position: 50 x 0.1 = 5, then 5 x 0.1 = 0.5.
// Velocity and acceleration carry the sign of the direction, as the backwards case shows.
TEST(ApproachMotion, OneStepAcceleratesBrakesClampsAndLandsOnTheTarget)
{
    const Case cases[] = {
        {"speeds up towards the target", 0, 100, 50, 10, 0.1f, 0, 1000, 0.5f, 5},
        {"no faster than the top speed", 0, 10, 1000, 10, 0.1f, 0, 1000, 1.0f, 10},
        // Deceleration 100 x 100 / (2 x 50) = 100: braking from 100 takes 45 over ten steps.
        {"brakes within the braking distance", 100, 100, 100, 50, 0.1f, 960, 1000, 969, 90},
        {"keeps going outside it", 100, 100, 100, 50, 0.1f, 950, 1000, 960, 100},
        {"braking past a stop lands on the target", 5, 100, 100, 50, 0.1f, 999.9f, 1000, 1000, 0},
        {"a step past the target lands on it", 50, 100, 0, 1000, 0.1f, 0, 3, 3, 50},
        {"backwards too", -50, 100, -100, 50, 0.1f, 100, 0, 94, -60},
        {"all zero arrives at once", 0, 0, 0, 0, 0.1f, 7, 2, 2, 0},
        {"no top speed arrives at once", 5, 0, 10, 10, 0.1f, 0, 500, 500, 0},
        {"no brake path never brakes", 100, 100, 100, 0, 0.1f, 995, 1000, 1000, 100},
        {"no brake path, far from the target", 100, 100, 100, 0, 0.1f, 0, 1000, 10, 100},
        {"no time keeps the place", 10, 100, 10, 10, 0.0f, 4, 50, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApproachMotion motion;
        motion.start(c.velocity, c.speed_max, c.acceleration, c.brake_path);
        const float position = motion.step(c.dt, c.position, c.target);
        // The deceleration divides by twice the brake path, so zero speed and zero path would give
        // 0 / 0.
        EXPECT_FALSE(std::isnan(position));
        EXPECT_FLOAT_EQ(position, c.new_position);
        EXPECT_FLOAT_EQ(motion.velocity(), c.new_velocity);
    }
}

TEST(ApproachMotion, AMotionArrivesExactlyAndStaysThere)
{
    // No braking, braking near the end, and a brake path longer than the whole way of 250.
    for (const float brake_path : {0.0f, 30.0f, 400.0f}) {
        ApproachMotion motion;
        motion.start(20, 300, 900, brake_path);
        float position = 0;
        int steps = 0;
        // The exact comparison works only because arrival returns the target itself. The limit of
        // 1000 keeps a motion that never arrives from hanging the test.
        while (position != 250.0f && steps < 1000) {
            position = motion.step(1.0f / 60.0f, position, 250.0f);
            ++steps;
        }
        EXPECT_EQ(position, 250.0f) << brake_path;
        EXPECT_LT(steps, 200) << brake_path;
    }
    ApproachMotion idle;
    // A motion that was never started stays where it is when already at the target.
    EXPECT_EQ(idle.step(0.5f, 3.0f, 3.0f), 3.0f);
}

} // namespace
