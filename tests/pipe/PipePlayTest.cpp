// Whole pipe boards played headless by the solver's clicks, turned clockwise or counter-clockwise
// with the presses queued while an element turns.
#include "PipeFixture.h"

namespace pipetest {
namespace {

TEST_F(PipeTest, TheSolverJoinsAThreeByThreeBoardByClicks)
{
    // Each direction plays the same three seeds, so both start from the same random boards and
    // differ only in the presses.
    for (const bool counter_clockwise : {false, true}) {
        for (const uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(
                std::string(counter_clockwise ? "counter-clockwise" : "clockwise") + " seed " + std::to_string(seed));
            lay_out({{"s1", "|", "L"}, {"L", "+", "|"}, {"|", "L", "t0"}}, {{0, 0, 2, 2}});
            make(seed);
            // Without this check a board joined by chance would leave nothing to turn.
            ASSERT_FALSE(game->is_complete());
            const auto solution = minigametest::solve_pipes(*game);
            ASSERT_TRUE(solution.has_value());
            const auto turns = minigametest::turns_to(*game, *solution);
            ASSERT_FALSE(turns.empty());
            for (size_t i = 0; i < turns.size(); ++i) {
                // Quarters are counted clockwise. One quarter takes one clockwise press or 4 - 1 =
                // 3 counter-clockwise ones, and both end at the same rotation.
                const auto [cell, quarters] = turns[i];
                const PipeElement& element = *game->element(cell);
                // All presses at once: the first starts the turn, the rest queue behind it.
                const int presses = counter_clockwise ? 4 - quarters : quarters;
                mouse.move_to(centre(cell));
                for (int p = 0; p < presses; ++p) {
                    if (counter_clockwise)
                        game->on_context_press();
                    else
                        game->on_select_press();
                    // The first press leaves the element rising, where further presses are
                    // dropped. One step brings it to turning, and from then on they queue.
                    if (p == 0)
                        driver->step();
                }
                while (element.state() != PipeElement::idle) {
                    EXPECT_FALSE(game->is_complete());
                    driver->step();
                }
                // The board must be joined after the last listed turn and not before.
                EXPECT_EQ(game->is_complete(), i + 1 == turns.size());
            }
            EXPECT_EQ(minigametest::current_rotations(*game), *solution);
            EXPECT_TRUE(minigametest::literal_is_complete(*game));
            // The glow is brought up to date by a step; a target then has its full level at once.
            driver->step();
            EXPECT_FLOAT_EQ(game->element({2, 2})->lit_level(), 255.0f);
        }
    }
}

} // namespace
} // namespace pipetest
