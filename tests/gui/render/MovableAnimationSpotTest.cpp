// An animation spot that flies: placed by its centre, moved by the velocity its acceleration
// changes, at sub-pixel places.
#include "gui/render/MovableAnimationSpot.h"

#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace {

using tovak::brakken::gui::MovableAnimationSpot;
using tovak::math::Point2;
using tovak::math::Vector2;

class MovableAnimationSpotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture.Create(20, 40); // two cells of 20 x 20
        picture.mNumRows = 2;
    }
    // A member of the fixture, so that it outlives the spots, which are given a pointer to it.
    Engine::MemoryImage picture;
};

TEST_F(MovableAnimationSpotTest, TheCellIsCentredOnThePointAndTheFlagsAreTaken)
{
    MovableAnimationSpot spot(&picture, {100.5f, -7.25f}, 1.0f, true, true, true);
    EXPECT_EQ(spot.dimensions(), (tovak::math::Dimensions2<int>{20, 20}));
    // Half a cell is taken off the centre: 100.5 - 10 = 90.5 and -7.25 - 10 = -17.25.
    EXPECT_EQ(spot.float_position(), (Point2<float>{90.5f, -17.25f}));
    EXPECT_EQ(spot.centre(), (Point2<float>{100.5f, -7.25f}));
    EXPECT_TRUE(spot.is_playing());
    EXPECT_EQ(spot.duration_ms(), 1000);
    EXPECT_EQ(spot.velocity(), (Vector2<float>{}));
    EXPECT_EQ(spot.acceleration(), (Vector2<float>{}));
    spot.set_centre({10, 10});
    EXPECT_EQ(spot.position(), (Point2<int>{0, 0}));

    MovableAnimationSpot idle(&picture, {0, 0}, 1.0f, false, false, false);
    EXPECT_FALSE(idle.is_playing());
}

TEST_F(MovableAnimationSpotTest, AStillSpotOnlyAnimates)
{
    MovableAnimationSpot spot(&picture, {50, 50}, 1.0f, false, false, true);
    // Two cells share one second, so each lasts 0.5 s: 0.1 s is in the first, 0.6 s in the second.
    // The result tells whether the cell or the place changed.
    EXPECT_FALSE(spot.update(0.1f)); // still the first cell
    EXPECT_TRUE(spot.update(0.5f)); // the second cell
    EXPECT_EQ(spot.centre(), (Point2<float>{50, 50}));
}

TEST_F(MovableAnimationSpotTest, AccelerationChangesTheVelocityBeforeTheMove)
{
    MovableAnimationSpot spot(&picture, {50, 50}, 10.0f, false, false, true);
    spot.set_velocity({10, -20});
    spot.set_acceleration({100, 0});
    // The velocity becomes 10 + 100 x 0.5 = 60 first, and the move uses it: 50 + 60 x 0.5 = 80.
    // Moving first would end at 55.
    EXPECT_TRUE(spot.update(0.5f)); // the cell stays, the place changes
    EXPECT_EQ(spot.velocity(), (Vector2<float>{60, -20}));
    EXPECT_EQ(spot.centre(), (Point2<float>{80, 40}));
    spot.set_velocity({-0.25f, 0});
    spot.set_acceleration({});
    spot.update(1.0f);
    EXPECT_EQ(spot.centre(), (Point2<float>{79.75f, 40}));
    // The top-left is (69.75, 30); only the returned pixel is truncated, so slow moves still add
    // up.
    EXPECT_EQ(spot.position(), (Point2<int>{69, 30})); // the whole pixels; the fraction is kept
}

TEST_F(MovableAnimationSpotTest, ASpotMovesOnAfterItsRunEnded)
{
    MovableAnimationSpot spot(&picture, {0, 0}, 0.1f, false, false, true);
    spot.set_velocity({0, -10});
    // The run lasts 0.1 s, but the whole 0.2 s counts for the move: -10 x 0.2 = -2.
    spot.update(0.2f);
    EXPECT_FALSE(spot.is_playing());
    EXPECT_EQ(spot.centre(), (Point2<float>{0, -2}));
}

} // namespace
