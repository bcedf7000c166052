// A pipe element's turns (lifted, turned, set down; queued and cancelled presses; both
// directions), its glow in the flow, and its hand cursor.
#include "PipeFixture.h"

namespace pipetest {
namespace {

// Each test drives one turnable pipe by hand, one fixed step at a time, and counts the steps its
// phases take. A phase ends on the first step that reaches its time, so a count is the time
// divided by 17 ms, rounded up.
class PipeElementTest : public PipeTest {
protected:
    // A spring pouring right, a straight pipe, a basin taking from the left.
    PipeElement& make_row(bool hardware = false)
    {
        stage.set_hardware_3d(hardware);
        // The outlet of a source or target points up at turn 0, so "s1" pours right and "t3" opens
        // to the left.
        lay_out({{"s1", "|", "t3"}}, {{0, 0, 2, 0}});
        make();
        // Replaces the random turn drawn by make(): a straight pipe at rotation 1 joins left and
        // right, so the row starts out joined. The returned reference belongs to this game and
        // dies with the next make().
        turn({1, 0}, 1);
        return *game->element({1, 0});
    }
    // Steps until the element lies still; how many.
    int steps_to_idle(const PipeElement& e)
    {
        // The cap ends the loop if an element never comes to rest; the 1000 returned then fails
        // the caller's count.
        int steps = 0;
        while (e.state() != PipeElement::idle && steps < 1000) {
            driver->step();
            ++steps;
        }
        return steps;
    }
    int shown_frame(const PipeElement& e)
    {
        // The frames of a turn lie below one another, 48 pixels each, so a source top of 144 is
        // frame 3.
        int left, top, right, bottom;
        e.turn_spot(e.rotation()).source_rect(left, top, right, bottom);
        return top / 48;
    }
};

TEST_F(PipeElementTest, FourClockwisePressesTurnAFullCircleAndAFifthChangesNothing)
{
    PipeElement& e = make_row();
    EXPECT_TRUE(e.start_turn(0));
    EXPECT_EQ(e.state(), PipeElement::rising);
    // Rising (no time without 3-D, but until the next step): the press is dropped.
    EXPECT_FALSE(e.start_turn(0));
    driver->step();
    EXPECT_EQ(e.state(), PipeElement::turning);
    // The running turn leaves room for three more: the fourth press is still answered with true
    // but adds nothing to the queue.
    for (int press = 0; press < 4; ++press)
        EXPECT_TRUE(e.start_turn(0));
    EXPECT_EQ(e.queued_turns(), 3);
    std::vector<int> rotations{e.rotation()};
    // Counts the step already taken above.
    int steps = 1;
    while (e.state() != PipeElement::idle && steps < 1000) {
        driver->step();
        ++steps;
        if (e.rotation() != rotations.back())
            rotations.push_back(e.rotation());
    }
    EXPECT_EQ(rotations, (std::vector<int>{1, 2, 3, 0, 1}));
    // Four runs of 0.5 s at 17 ms a step (30 steps each), and the first step to start.
    EXPECT_EQ(steps, 1 + 4 * 30);
    // The callback and the sound come once for the whole chain, not once for each queued quarter.
    EXPECT_EQ(turns_started, 1);
    EXPECT_EQ(stage.sounds.count("rotation"), 1);
}

TEST_F(PipeElementTest, ACounterClockwisePressCancelsTheQueueButNotTheRunningTurn)
{
    PipeElement& e = make_row();
    e.start_turn(0);
    driver->step();
    e.start_turn(0);
    e.start_turn(0);
    EXPECT_EQ(e.queued_turns(), 2);
    // The press is accepted although it starts no turn of its own: with turns queued it only
    // empties the queue. The running quarter still ends, from 1 to 2.
    EXPECT_TRUE(e.start_turn(1));
    EXPECT_EQ(e.queued_turns(), 0);
    steps_to_idle(e);
    EXPECT_EQ(e.rotation(), 2);
}

TEST_F(PipeElementTest, ACounterClockwiseTurnLastsASecondShowingTheLastFrameFirst)
{
    PipeElement& e = make_row();
    mouse.context_press_at(*game, centre({1, 0}));
    driver->step();
    // The rotation already holds the turn's end, and the run goes backwards from 1.0 s.
    EXPECT_EQ(e.rotation(), 0);
    // For the first 29 steps the time falls from 1.0 s to about 0.5 s, which is past the end of
    // the 0.5 s strip, so the last frame stands still.
    for (int step = 0; step < 29; ++step) {
        EXPECT_EQ(shown_frame(e), 3) << step;
        driver->step();
    }
    // 1.0 s at 17 ms a step takes 59 steps, plus the one that starts the turn. The 29 steps of the
    // loop and that first step are added by hand.
    EXPECT_EQ(steps_to_idle(e) + 29 + 1, 60);
    EXPECT_EQ(e.rotation(), 0);
}

TEST_F(PipeElementTest, WithThreeDTheElementRisesAndLowersAndDropsPressesMeanwhile)
{
    PipeElement& e = make_row(true);
    // Lifted 48 over 40 pixels.
    EXPECT_FLOAT_EQ(e.lift_ratio(), 1.2f);
    e.start_turn(0);
    int rising = 0;
    while (e.state() == PipeElement::rising) {
        EXPECT_FALSE(e.start_turn(0));
        driver->step();
        ++rising;
    }
    // 0.25 s at 17 ms a step is 14.7, so the fifteenth step ends the phase; lowering takes as
    // long.
    EXPECT_EQ(rising, 15);
    while (e.state() == PipeElement::turning)
        driver->step();
    int lowering = 0;
    while (e.state() == PipeElement::lowering) {
        EXPECT_FALSE(e.start_turn(0));
        driver->step();
        ++lowering;
    }
    EXPECT_EQ(lowering, 15);
    // One quarter on from 1: none of the presses dropped while rising or lowering was kept for
    // later.
    EXPECT_EQ(e.rotation(), 2);
}

TEST_F(PipeElementTest, PhasesOfNoTimeAndLiftedPicturesNoLargerEndAtOnce)
{
    struct Case {
        const char* name;
        const char* time;
        int up_size;
    };
    for (const Case& c : {Case{"no rising time", "0", 48}, Case{"a smaller lifted picture", "0.25", 30}}) {
        SCOPED_TRACE(c.name);
        // Must come before make_row(), which reads the settings and builds the board from them.
        // The second case puts back 0.25 s, so there the picture's size alone ends the phases.
        xml.set("pipe/elements/@time_up", c.time).set("pipe/elements/@time_down", c.time);
        stage.pictures.add("data/pipe/straight_up", c.up_size, c.up_size);
        PipeElement& e = make_row(true);
        // A lifted picture of 30 pixels over a cell of 40 would give 0.75; the ratio does not go
        // below 1.
        EXPECT_GE(e.lift_ratio(), 1.0f);
        e.start_turn(0);
        driver->step();
        EXPECT_EQ(e.state(), PipeElement::turning);
        while (e.state() == PipeElement::turning)
            driver->step();
        EXPECT_EQ(e.state(), PipeElement::lowering);
        // Even a phase of no time is seen as a state until the next step ends it.
        driver->step();
        EXPECT_EQ(e.state(), PipeElement::idle);
    }
}

TEST_F(PipeElementTest, AnElementInTheFlowGlowsUpOverTheActivationTimeAndATargetAtOnce)
{
    PipeElement& straight = make_row();
    // With 0.125 s a step and 0.5 s of activation the level grows by 255 / 4 = 63.75 a step and
    // stops at 255. These values are exact in binary, so the list can be compared with ==.
    driver->set_dt(0.125f);
    std::vector<float> levels;
    for (int step = 0; step < 5; ++step) {
        driver->step();
        levels.push_back(straight.lit_level());
        EXPECT_FLOAT_EQ(game->element({2, 0})->lit_level(), 255.0f);
        EXPECT_FLOAT_EQ(game->element({0, 0})->lit_level(), 0.0f);
    }
    EXPECT_EQ(levels, (std::vector<float>{63.75f, 127.5f, 191.25f, 255.0f, 255.0f}));
    EXPECT_TRUE(game->is_complete());
    straight.start_turn(0);
    driver->step();
    // Once the turn breaks the flow the light is gone within one step, with no fading out, and the
    // target behind the pipe goes dark too.
    EXPECT_EQ(straight.lit_level(), 0.0f);
    EXPECT_EQ(game->element({2, 0})->lit_level(), 0.0f);
    EXPECT_FALSE(game->is_complete());
}

TEST_F(PipeElementTest, TheHandShowsOverAnIdleTurnableElementOnly)
{
    PipeElement& e = make_row();
    // The board covers x 60 to 179 and y 30 to 69. The last three places lie just past its left,
    // right and lower edges.
    const struct {
        tovak::math::Point2<int> at;
        int cursor;
    } places[] = {{centre({1, 0}), 1}, {centre({0, 0}), 0}, {{kX - 1, kY}, 0}, {{kX + 3 * kCell, kY}, 0},
        {{kX + kCell, kY + kCell}, 0}};
    for (const auto& p : places) {
        mouse.move_to(p.at);
        driver->step();
        EXPECT_EQ(game->cursor_kind(), p.cursor) << p.at.x << "," << p.at.y;
    }
    mouse.move_to(centre({1, 0}));
    // The mouse stays where the hand was shown; the turning element alone takes it away.
    e.start_turn(0);
    driver->step();
    EXPECT_EQ(game->cursor_kind(), 0);
}

} // namespace
} // namespace pipetest
