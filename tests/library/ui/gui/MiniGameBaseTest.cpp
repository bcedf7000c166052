// The mini-game base: its pause counter, its play clock and the cursor a step asks for.
#include "library/ui/gui/MiniGameBase.h"

#include "tests/support/minigames/IdleMiniGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The game records the step length and the cursor kind at the start of each on_update, and only
// then asks for a cursor of its own. The tests drive it through pause, resume and update, and the
// two lists show which updates got through and what they found.
class CountingGame : public TestSupport::IdleMiniGame {
public:
    void on_update(float dt) override
    {
        updates.push_back(dt);
        cursors_seen.push_back(cursor_kind());
        if (asks_for != 0)
            set_cursor_kind(asks_for);
    }

    std::vector<float> updates;
    std::vector<int> cursors_seen;
    int asks_for = 0;
};

struct PauseCase {
    const char* name;
    int pauses;
    int resumes;
    int pauses_after;
    float dt;
    bool paused;
    float play_time;
    size_t update_calls;
};

TEST(MiniGameBase, PauseCountDecidesWhetherTheClockRuns)
{
    // In the second row the count goes from 1 to -2 and back up to -1, so the game still runs. A
    // count stopped at zero would end at 1 and be paused.
    const PauseCase cases[] = {
        {"two pauses and one resume stay paused", 2, 1, 0, 0.5f, true, 0.0f, 0},
        {"extra resumes make the next pause ineffective", 1, 3, 1, 0.5f, false, 0.5f, 1},
        {"a step of zero still updates", 0, 0, 0, 0.0f, false, 0.0f, 1},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountingGame game;
        for (int i = 0; i < c.pauses; ++i)
            game.pause();
        for (int i = 0; i < c.resumes; ++i)
            game.resume();
        for (int i = 0; i < c.pauses_after; ++i)
            game.pause();
        game.update(c.dt);
        EXPECT_EQ(game.is_paused(), c.paused);
        EXPECT_FLOAT_EQ(game.play_time(), c.play_time);
        EXPECT_EQ(game.updates.size(), c.update_calls);
    }
}

TEST(MiniGameBase, EachStepStartsWithoutACursorAndAPausedStepKeepsTheLastOne)
{
    CountingGame game;
    game.asks_for = 2;
    game.update(0.1f);
    EXPECT_EQ(game.cursor_kind(), 2);
    game.pause();
    game.update(0.1f);
    EXPECT_EQ(game.cursor_kind(), 2);
    game.resume();
    game.asks_for = 0;
    game.update(0.1f);
    EXPECT_EQ(game.cursor_kind(), 0);
    // Three updates leave two entries because the paused one never reached on_update. The second 0
    // shows that cursor 2 was cleared before the step began.
    EXPECT_EQ(game.cursors_seen, (std::vector<int>{0, 0}));
}

} // namespace
