// A gears board played to its end by the solver's presses, moves and releases.
#include "tests/gears/GearsFixture.h"
#include "tests/support/minigames/GearsSolver.h"

namespace {

using namespace gearstest;

class GearsPlayTest : public GearsTest { };

// Three axes in a row, the middle one free: one loose gear closes the chain.
TEST_F(GearsPlayTest, ALooseGearOnTheFreeMiddleAxisCompletesTheBoard)
{
    GearsSettings s = settings({{200, 300}, {304, 300}, {252, 300}});
    s.m_gear_counts = {1, 0, 1, 1};
    game.create(s);
    stage.sounds.clear();
    EXPECT_FALSE(game.is_complete());
    run(10);
    EXPECT_EQ(gear(1).angle(), 0.0f) << "nothing turns the finish gear yet";

    const auto move = minigametest::next_gears_move(game);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->axis, 2);
    EXPECT_EQ(gear(move->gear).type(), kTen);
    drag(move->press, move->release);
    EXPECT_EQ(stage.sounds.played(), (std::vector<std::string>{sounds::kCatchFree, sounds::kReleaseAttaching}));
    EXPECT_EQ(attached_events, 1);
    EXPECT_TRUE(game.is_complete()) << "a gear still gliding onto its axis counts";
    ASSERT_TRUE(settle(gear(move->gear)));
    // The finish gear, still, was turned into the arriving gear's teeth as it came; the start gear
    // turns, so the arriving gear waits for one of its teeth, then clicks into it.
    const Gear& middle = gear(move->gear);
    ASSERT_TRUE(gear(1).find_connection(middle));
    EXPECT_TRUE(gear(1).find_connection(middle)->m_engaged);
    const float still = gear(1).angle();
    int steps = 0;
    while (stage.sounds.count(sounds::kConnected) == 0 && steps < 400) {
        EXPECT_EQ(gear(1).angle(), still);
        game.update(0.02f);
        ++steps;
    }
    EXPECT_EQ(stage.sounds.count(sounds::kConnected), 1);
    // From then on the turn runs through to the finish gear.
    const float finish = gear(1).angle();
    run(5);
    EXPECT_NE(gear(1).angle(), finish);
    EXPECT_EQ(attached_events, 1);
    EXPECT_FALSE(minigametest::next_gears_move(game)) << "no gear can join a finished chain";
}

} // namespace
