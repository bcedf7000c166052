// The fairy's movement: random paths inside its area without end until it is sent somewhere, then
// one path to that point at an even pace; and the random points of a parallelogram.
#include "gui/render/SmoothMovement.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/RandomPlaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tovak::brakken::gui;
using P = tovak::math::Point2<float>;

float distance(const P& a, const P& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(SmoothMovementTest, WandersInsideItsAreaWithoutFinishing)
{
    Engine::SeedRuntimeRand(1);
    SmoothMovement movement(0.01f);
    movement.set_area(100, 50, 300, 250);
    movement.set_position({200, 150});
    movement.set_motion(400, 4);
    for (int i = 0; i < 2000; ++i) {
        movement.update(0.01f);
        ASSERT_FALSE(movement.is_finished()) << i;
        // The curve may swing a little past its points, never far.
        ASSERT_GT(movement.position().x, 60.0f);
        ASSERT_LT(movement.position().x, 340.0f);
        ASSERT_GT(movement.position().y, 10.0f);
        ASSERT_LT(movement.position().y, 290.0f);
    }
}

TEST(SmoothMovementTest, MoveToEndsWithinOneStepOfTheTarget)
{
    Engine::SeedRuntimeRand(7);
    SmoothMovement movement(0.01f);
    movement.set_area(0, 0, 800, 600);
    movement.set_position({400, 300});
    movement.set_motion(300, 5);
    for (int i = 0; i < 50; ++i)
        movement.update(0.02f);
    const P target{-40, 650};
    movement.move_to(target);
    EXPECT_TRUE(movement.has_target());
    EXPECT_FALSE(movement.is_finished());
    int steps = 0;
    while (!movement.is_finished() && steps < 10000) {
        movement.update(0.02f);
        ++steps;
    }
    ASSERT_TRUE(movement.is_finished());
    // The last sampled place before the path's end: no further than one step of 300 x 0.02.
    EXPECT_LE(distance(movement.position(), target), 300.0f * 0.02f + 0.01f);
    // The path is measured along the curve: the time taken matches its length at that speed.
    const float straight = distance({400, 300}, target);
    EXPECT_GE(static_cast<float>(steps) * 0.02f * 300.0f, straight - 6.0f);
    const P stays = movement.position();
    movement.update(0.02f);
    EXPECT_EQ(movement.position(), stays);
}

TEST(SmoothMovementTest, WithoutAnAreaThePointsAreTheOrigin)
{
    SmoothMovement movement(0.01f);
    movement.set_position({10, 0});
    movement.set_motion(5, 2);
    for (int i = 0; i < 100; ++i)
        movement.update(0.1f);
    EXPECT_LE(distance(movement.position(), {0, 0}), 10.0f);
    EXPECT_FALSE(movement.is_finished());
}

TEST(RandomPointTest, AThingFitsInsideTheArea)
{
    Engine::SeedRuntimeRand(3);
    const Parallelogram area{{10, 20}, {110, 20}, {10, 70}};
    for (int i = 0; i < 200; ++i) {
        const P p = random_point_in(area, {20, 10});
        ASSERT_GE(p.x, 20.0f);
        ASSERT_LE(p.x, 100.0f);
        ASSERT_GE(p.y, 25.0f);
        ASSERT_LE(p.y, 65.0f);
    }
    // Too large a thing stands in the middle.
    EXPECT_EQ(random_point_in(area, {400, 400}), (P{60, 45}));
}

TEST(RandomPointTest, TheDrawAlongTheSecondEdgeComesFirst)
{
    const Parallelogram area{{0, 0}, {100, 0}, {0, 100}};
    Engine::SeedRuntimeRand(11);
    const float first = static_cast<float>(Engine::RuntimeRand()) / 32767.0f * 100.0f;
    const float second = static_cast<float>(Engine::RuntimeRand()) / 32767.0f * 100.0f;
    Engine::SeedRuntimeRand(11);
    const P p = random_point_in(area, {0, 0});
    EXPECT_NEAR(p.y, first, 1e-3f);
    EXPECT_NEAR(p.x, second, 1e-3f);
}

} // namespace
