// Playing the line-matching game: catching and letting go of lines, the preview, the landing,
// the vanishing runs, the falling refill and its cascades, with the sounds and events they make.
#include "LineMatchFixture.h"

namespace linematchtest {
namespace {

using tovak::linematch::LineMatchLine;

class LineMatchMovesTest : public LineMatchTest {
protected:
    // A 5 x 5 board with one move: row 0's "a" slid 3 columns right meets the two "a" below.
    void make_one_move_board()
    {
        BoardSpec b;
        b.rows = 5;
        b.columns = 5;
        make(b);
        lay_out({"abcde", "bcdae", "cdeab", "deabc", "eabcd"});
        stage.sounds.clear();
    }
    const LineMatchLine* caught_line() const { return Seam::held_line(*game); }
    // The sounds of landings and runs, in order, by their last part.
    std::vector<std::string> landing_sounds() const
    {
        std::vector<std::string> names;
        for (const std::string& path : stage.sounds.played()) {
            const std::string name = path.substr(path.find_last_of('/') + 1);
            if (name == "line_attaching" || name == "line_falled" || name == "elements_disappearing")
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(LineMatchMovesTest, AReleaseBeforeTheMouseMovesMakesNoLineAndNoSound)
{
    make_one_move_board();
    mouse.press_at(*game, centre({2, 2}));
    EXPECT_TRUE(game->is_holding());
    driver->step(3);
    EXPECT_EQ(game->cursor_kind(), 2);
    mouse.release(*game);
    driver->step();
    EXPECT_EQ(game->moving_lines(), 0u);
    EXPECT_EQ(stage.sounds.played(), (std::vector<std::string>{"data//sound//game//linematch//user_catch_line"}));
    EXPECT_EQ(game->cursor_kind(), 1);
    // Off the board no press is taken and no hand is asked for.
    mouse.press_at(*game, {spec.x - 1, spec.y});
    EXPECT_FALSE(game->is_holding());
    driver->step();
    EXPECT_EQ(game->cursor_kind(), 0);
}

TEST_F(LineMatchMovesTest, TheFirstMovementChoosesTheAxisAndATieTakesTheRow)
{
    const struct {
        int dx, dy;
        bool vertical;
    } cases[] = {{5, 5, false}, {-3, 4, true}, {6, -2, false}, {0, -1, true}};
    for (const auto& c : cases) {
        make_one_move_board();
        mouse.press_at(*game, centre({2, 2}));
        mouse.drag_to({centre({2, 2}).x + c.dx, centre({2, 2}).y + c.dy}, *driver);
        ASSERT_NE(caught_line(), nullptr);
        EXPECT_EQ(caught_line()->vertical(), c.vertical) << c.dx << "," << c.dy;
        EXPECT_EQ(caught_line()->index(), 2);
        EXPECT_EQ(caught_line()->offset(), static_cast<float>(c.vertical ? spec.y + c.dy : spec.x + c.dx));
        // The caught line's cells are empty while it is held.
        EXPECT_EQ(game->kind_at({2, 2}), -1);
        mouse.release(*game);
    }
}

TEST_F(LineMatchMovesTest, ALineSnapsWithinTheStartDistanceAndGlidesBackBeyondIt)
{
    struct Case {
        const char* name;
        int past_aligned; // pixels beyond the aligned position at the release
        int via; // pixels beyond it on the way, 0 for none
        bool snaps;
    };
    const Case cases[] = {
        {"exactly aligned", 0, 0, true},
        {"within the start distance", 8, 0, true},
        {"beyond it", 15, 0, false},
        {"a shown preview stays within the finish distance", 15, 5, true},
        {"but not beyond it", 25, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_one_move_board();
        const tovak::math::Point2<int> from = centre({0, 0});
        mouse.press_at(*game, from);
        // Straight there, so that no aligned position on the way shows a preview.
        if (c.via != 0)
            mouse.drag_to({from.x + 3 * spec.cell + c.via, from.y}, *driver);
        mouse.drag_to({from.x + 3 * spec.cell + c.past_aligned, from.y}, *driver);
        mouse.release(*game);
        EXPECT_EQ(stage.sounds.count("user_release_line"), 1);
        ASSERT_TRUE(settle());
        if (c.snaps) {
            // The refill may make further runs; the player's landing made the first.
            EXPECT_GE(game->consumed_count(), 3u);
            EXPECT_EQ(stage.sounds.count("line_attaching"), 0);
            // Once per vanishing batch: the landing's, and one for each cascade after it.
            EXPECT_EQ(stage.sounds.count("elements_disappearing"), events);
            EXPECT_EQ(landing_sounds().front(), "elements_disappearing");
            EXPECT_GE(events, 1);
        } else {
            EXPECT_EQ(game->consumed_count(), 0u);
            EXPECT_EQ(letters(), (std::vector<std::string>{"abcde", "bcdae", "cdeab", "deabc", "eabcd"}));
            EXPECT_EQ(stage.sounds.count("line_attaching"), 1);
            EXPECT_EQ(stage.sounds.count("elements_disappearing"), 0);
        }
    }
}

TEST_F(LineMatchMovesTest, AMoveWithoutARunGlidesBackTheWholeWayItWasDragged)
{
    for (const float widths : {1.0f, 2.5f}) {
        SCOPED_TRACE(widths);
        make_one_move_board();
        const tovak::math::Point2<int> from = centre({1, 4});
        const int distance = static_cast<int>(widths * static_cast<float>(5 * spec.cell));
        mouse.press_at(*game, from);
        mouse.drag_to({from.x + distance, from.y}, *driver, 10);
        // One board width on shows the same arrangement, which holds no run: no preview.
        EXPECT_FALSE(Seam::shows_preview(*game));
        mouse.release(*game);
        const std::shared_ptr<LineMatchLine> line = Seam::lines(*game).front();
        float last = line->offset();
        EXPECT_EQ(last, static_cast<float>(spec.x + distance));
        int steps = 0;
        while (!game->is_idle() && steps++ < 1000) {
            driver->step();
            if (!game->is_idle()) {
                EXPECT_LT(line->offset(), last);
                last = line->offset();
            }
        }
        EXPECT_EQ(line->offset(), static_cast<float>(spec.x));
        EXPECT_EQ(game->consumed_count(), 0u);
        EXPECT_EQ(letters()[4], "eabcd");
    }
}

TEST_F(LineMatchMovesTest, ALandedRowPutsEachElementAtItsOffsetRoundTheBoard)
{
    make_one_move_board();
    LineMatchLine line(*game, true);
    line.set_index(3);
    for (int c = 0; c < 5; ++c)
        line.elements().push_back(Seam::take(*game, {c, 3}));
    line.renumber();
    line.start_attach(3);
    Seam::land(*game, line);
    // "deabc": element 0 (d) in column 3, element 2 (a) in column 0, element 4 (c) in column 2.
    EXPECT_EQ(letters()[3], "abcde");
    EXPECT_EQ(game->kind_at({3, 3}), 3);
    EXPECT_EQ(game->kind_at({0, 3}), 0);
    EXPECT_EQ(game->kind_at({2, 3}), 2);
}

TEST_F(LineMatchMovesTest, TwoRunsInAColumnFallAsTwoLines)
{
    BoardSpec b;
    b.rows = 8;
    b.columns = 3;
    b.goal = 100;
    make(b);
    lay_out({"bcb", "cbc", "aaa", "bcb", "cbc", "bcb", "aaa", "cbc"});
    Seam::look_for_runs(*game);
    ASSERT_TRUE(driver->run_until([this] { return game->moving_lines() > 0; }, 100));
    EXPECT_EQ(game->consumed_count(), 6u);
    EXPECT_EQ(events, 1);
    ASSERT_EQ(game->moving_lines(), 6u);
    // Column 0, in the order made: the survivors between the runs, then those above with the new
    // elements on top.
    const auto& lines = Seam::lines(*game);
    std::vector<std::shared_ptr<LineMatchLine>> column0;
    for (const auto& line : lines)
        if (line->index() == 0)
            column0.push_back(line);
    ASSERT_EQ(column0.size(), 2u);
    std::string lower;
    for (const auto& element : column0[0]->elements())
        lower += static_cast<char>('a' + element->kind());
    EXPECT_EQ(lower, "bcb");
    EXPECT_EQ(column0[0]->target(), 4);
    ASSERT_EQ(column0[1]->elements().size(), 4u);
    EXPECT_EQ(column0[1]->elements()[2]->kind(), 1);
    EXPECT_EQ(column0[1]->elements()[3]->kind(), 2);
    EXPECT_EQ(column0[1]->target(), 0);
    EXPECT_EQ(column0[1]->offset(), static_cast<float>(spec.y - 2 * spec.cell));
    ASSERT_TRUE(settle());
    for (const std::string& row : letters())
        EXPECT_EQ(row.find('.'), std::string::npos);
    EXPECT_EQ(letters()[2][0], 'b');
    EXPECT_EQ(letters()[4][0], 'b');
    EXPECT_EQ(letters()[7][0], 'c');
}

TEST_F(LineMatchMovesTest, ACascadeTellsTheListenersOncePerBatch)
{
    BoardSpec b;
    b.rows = 4;
    b.columns = 3;
    b.kinds = 4;
    b.goal = 100;
    make(b);
    // Column 0's run vanishes; its "a" falls to the bottom row, beside two more.
    lay_out({"abc", "dab", "dca", "daa"});
    Seam::look_for_runs(*game);
    int batches = 0;
    uint32_t consumed = 0;
    for (int step = 0; step < 2000 && !(step > 0 && game->is_idle()); ++step) {
        driver->step();
        if (game->consumed_count() != consumed) {
            ++batches;
            consumed = game->consumed_count();
            EXPECT_EQ(events, batches);
        }
    }
    EXPECT_GE(batches, 2);
    EXPECT_GE(game->consumed_count(), 6u);
    EXPECT_EQ(events, batches);
    EXPECT_FALSE(minigametest::has_run(minigametest::LineMatchBoard::read(*game), 3));
}

TEST_F(LineMatchMovesTest, NoPressIsTakenWhileLinesMoveOrRunsVanish)
{
    make_one_move_board();
    mouse.press_at(*game, centre({0, 0}));
    mouse.drag_to({centre({0, 0}).x + 3 * spec.cell, centre({0, 0}).y}, *driver, 3);
    mouse.release(*game);
    mouse.press_at(*game, centre({4, 4}));
    EXPECT_FALSE(game->is_holding());
    ASSERT_TRUE(driver->run_until([this] { return Seam::is_vanishing(*game); }, 100));
    mouse.press_at(*game, centre({4, 4}));
    EXPECT_FALSE(game->is_holding());
    driver->step();
    EXPECT_EQ(game->cursor_kind(), 0);
    EXPECT_EQ(stage.sounds.count("user_catch_line"), 1);
}

} // namespace
} // namespace linematchtest
