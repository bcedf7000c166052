// The elements' animations (idle loop, flourish, active, vanishing, hint) and the drawing of the
// board, with the caught line wrapping round its edges.
#include "LineMatchFixture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "tests/support/GoldenImage.h"

namespace linematchtest {
namespace {

using tovak::linematch::LineMatchElement;
namespace state = tovak::linematch;

class LineMatchElementTest : public LineMatchTest {
protected:
    // The element in column 2, row 3. It is reached through the cell's pointer, so call this after
    // make() and while the cell is filled.
    LineMatchElement& element() { return Seam::element_at(*game, {2, 3}); }
};

TEST_F(LineMatchElementTest, WithoutAFlourishIntervalAnElementFlourishesAfterEveryLoop)
{
    BoardSpec b;
    b.flourish = "0;0";
    make(b);
    LineMatchElement& e = element();
    // Sounds from building the board must not count towards the total checked below.
    stage.sounds.clear();
    // 50 ms runs at 10 ms steps: a run ends in the sixth step, and the flourish starts in it.
    int flourishes = 0, idle_steps = 0, longest_idle = 0;
    for (int step = 0; step < 60; ++step) {
        const int before = e.state();
        e.update(0.01f);
        if (before != state::normal1 && e.state() == state::normal1)
            ++flourishes;
        // Counts consecutive steps that end idle; any other state sets it back to 0.
        idle_steps = e.state() == state::normal0 ? idle_steps + 1 : 0;
        longest_idle = std::max(longest_idle, idle_steps);
        // The idle loop goes on under the flourish.
        if (e.state() == state::normal1) {
            EXPECT_TRUE(e.spot(state::normal0).is_playing());
        }
    }
    // About six steps of idling and six of flourish make a cycle of 12, so 60 steps hold 5.
    EXPECT_EQ(flourishes, 5);
    EXPECT_EQ(longest_idle, 6);
    EXPECT_EQ(stage.sounds.count("normal1"), 5);
}

TEST_F(LineMatchElementTest, AnActiveElementReturnsToIdleAndItsFlourishTimeGoesOn)
{
    make();
    LineMatchElement& e = element();
    for (int i = 0; i < 3; ++i)
        e.update(0.01f);
    // Both ends of the default interval are 100, so the seed does not matter: 100 less three steps
    // of 0.01 is 99.97.
    const float timer = e.flourish_timer();
    EXPECT_NEAR(timer, 99.97f, 1e-4f);
    e.set_active(true);
    e.update(0.01f);
    EXPECT_EQ(e.state(), state::active);
    // Four times the 0.05 s animation passes in one update, so the state must last beyond its own
    // run. The flourish timer stands still meanwhile.
    e.update(0.2f);
    EXPECT_EQ(e.state(), state::active);
    EXPECT_FLOAT_EQ(e.flourish_timer(), timer);
    e.set_active(false);
    e.update(0.01f);
    EXPECT_EQ(e.state(), state::normal0);
    EXPECT_NEAR(e.flourish_timer(), timer - 0.01f, 1e-4f);
    EXPECT_EQ(stage.sounds.count("active"), 1);
}

TEST_F(LineMatchElementTest, TheHintShowsOnlyOverTheIdleStatesAndAVanishedElementStaysGone)
{
    make();
    LineMatchElement& e = element();
    e.set_hint(true);
    e.update(0.01f);
    EXPECT_TRUE(e.spot(state::hint).is_playing());
    e.set_active(true);
    e.update(0.01f);
    e.update(0.01f);
    EXPECT_EQ(e.state(), state::active);
    EXPECT_FALSE(e.spot(state::hint).is_playing());
    // The active and hint flags both stay set from here on, so the checks below also show that
    // neither brings a vanished element back.
    e.set_state(state::disappear);
    EXPECT_FALSE(e.has_disappeared());
    // Five steps reach 0.05 s, the whole animation time, yet the end is only reported in the
    // sixth.
    for (int i = 0; i < 5; ++i)
        e.update(0.01f);
    EXPECT_FALSE(e.has_disappeared());
    e.update(0.01f);
    EXPECT_TRUE(e.has_disappeared());
    e.update(1.0f);
    EXPECT_TRUE(e.has_disappeared());
    EXPECT_FALSE(e.spot(state::hint).is_playing());
}

class LineMatchDrawTest : public LineMatchTest {
protected:
    testing::AssertionResult looks_like(const std::string& golden)
    {
        Engine::MemoryImage picture;
        // The default board covers 100 to 420 across and 60 to 380 down, so this size leaves equal
        // margins on opposite sides.
        picture.Create(520, 440);
        Engine::Graphics graphics(&picture);
        game->draw(graphics);
        // Drawing must leave the clip at the whole picture. The check is non-fatal because gtest's
        // ASSERT macros need a function returning void.
        EXPECT_EQ(graphics.mClipRect, Engine::Rect(0, 0, 520, 440));
        return TestSupport::MatchesGolden(golden, {picture.GetBits(), 520, 440, 520 * 4});
    }
};

TEST_F(LineMatchDrawTest, AHintedBoard)
{
    make({}, 3);
    // Sixty steps of 0.5 s pass 30 s without progress, which brings up the hint.
    driver->set_dt(0.5f);
    driver->step(60);
    ASSERT_EQ(game->hinted_cells().size(), 3u);
    // The overlay starts with the elements' next step.
    driver->set_dt(0.01f);
    driver->step();
    EXPECT_TRUE(looks_like("linematch/hinted_board"));
}

TEST_F(LineMatchDrawTest, ACaughtRowHalfPastTheRightEdgeShowsTheRestAtTheLeft)
{
    make({}, 3);
    mouse.press_at(*game, centre({3, 2}));
    // Half a 40-pixel cell: the last element now spans 400 to 440, and its part beyond the edge at
    // 420 belongs at 100 to 120. The mouse stays down, so the line is drawn while held.
    mouse.drag_to({centre({3, 2}).x + 20, centre({3, 2}).y}, *driver);
    ASSERT_EQ(game->moving_lines(), 1u);
    EXPECT_TRUE(looks_like("linematch/caught_row_wrapped"));
}

} // namespace
} // namespace linematchtest
