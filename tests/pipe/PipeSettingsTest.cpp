// The pipe settings as read from the file, the side arithmetic, and the boards the game refuses.
#include "PipeFixture.h"
#include "pipe/Sides.h"

#include <stdexcept>

namespace pipetest {
namespace {

using namespace tovak::pipe;

// Sides count clockwise from 0 for up to 3 for left, and rows grow downwards, so the neighbour
// above {2, 2} is {2, 1}. Only capital letters name a side; others give -1.
TEST(PipeSides, LettersOppositesNeighboursAndTurns)
{
    EXPECT_EQ(side_from_letter('U'), 0);
    EXPECT_EQ(side_from_letter('L'), 3);
    EXPECT_EQ(side_from_letter('u'), -1);
    EXPECT_EQ(opposite_side(1), 3);
    EXPECT_EQ(neighbour_cell({2, 2}, 0), (Cell{2, 1}));
    EXPECT_EQ(neighbour_cell({2, 2}, 3), (Cell{1, 2}));
    // Turns may be negative or more than a full circle: 1 - 6 = -5 has to come out as 3, not as
    // the -1 that the % operator of C++ gives.
    const struct {
        int side, quarters, turned;
    } turns[] = {{0, 1, 1}, {3, 1, 0}, {0, -1, 3}, {1, -6, 3}, {2, 9, 3}, {0, 5, 1}};
    for (const auto& t : turns)
        EXPECT_EQ(rotate_side(t.side, t.quarters), t.turned) << t.side << " by " << t.quarters;
}

TEST_F(PipeTest, SettingsAreReadAsTheFileGivesThem)
{
    // The keys below are set after the layout, which would otherwise overwrite some of them.
    lay_out({{"s1", "|", "L", "+"}, {"|", "|", "|", "|"}, {"|", "|", "|", "t3"}}, {{0, 0, 3, 2}});
    xml.set("pipe_a/board/cell_2_3/@element_id", "corner")
        .set("pipe_a/board/need_connect0/@cell0", "2;5")
        .set("pipe_a/board/need_connect1/@cell0", "1.9;2.7")
        .set("pipe_a/board/need_connect1/@cell1", "0; 0")
        .set("pipe_a/board/need_connect2/@cell0", "1;1")
        .set("pipe_a/board/need_connect3/@cell0", "1;1")
        .set("pipe_a/board/need_connect3/@cell1", "1;1")
        .set("pipe_a/board/cell_1_0/@element_id", "no such kind")
        .set("pipe_a/board/cell_1_1/@situation", "5")
        .set("pipe/elements/element3/@connection1", "URD")
        .set("pipe/elements/element7/@id", "stray");
    // Reading does not judge the board: a pair that starts in column 5 of four is kept as written,
    // and refusing it is left to create().
    const PipeSettings s = settings();
    EXPECT_EQ(s.m_rows, 3);
    EXPECT_EQ(s.m_cols, 4);
    ASSERT_EQ(s.m_cells.size(), 12u);
    // Cells are stored row by row: row 2, column 3 of four columns is 2 * 4 + 3 = 11.
    EXPECT_EQ(s.m_cells[11].m_type_index, 3);
    // An id that names no kind falls back to kind 0; the layout had put a straight pipe, kind 2,
    // here.
    EXPECT_EQ(s.m_cells[4].m_type_index, 0);
    EXPECT_EQ(s.m_cells[0].m_situation, 1);
    // -1 marks a cell without a fixed turn, one the player can turn.
    EXPECT_EQ(s.m_cells[1].m_situation, -1);
    // The turn is kept as 5 here; it is reduced to a quarter from 0 to 3 when the element is made.
    EXPECT_EQ(s.m_cells[5].m_situation, 5);
    // need_connect2 lacks its second cell: the list ends there.
    ASSERT_EQ(s.m_need_connect.size(), 2u);
    EXPECT_EQ(s.m_need_connect[0].m_source_col, 5);
    EXPECT_EQ(s.m_need_connect[0].m_source_row, 2);
    // Fractions are cut off, not rounded: "1.9;2.7" is row 1, column 2. The complete need_connect3
    // is lost because it comes after the gap.
    EXPECT_EQ(s.m_need_connect[1].m_source_row, 1);
    EXPECT_EQ(s.m_need_connect[1].m_source_col, 2);
    // element6 is missing: the kinds end at six.
    ASSERT_EQ(s.m_element_types.size(), 6u);
    EXPECT_EQ(s.m_element_types[0].m_outlets, (std::vector<int32_t>{0}));
    EXPECT_TRUE(s.m_element_types[0].m_links.empty());
    // "UR" and "URD" both give 0 and 1: letters after the second are ignored, and equal links are
    // not merged.
    const std::vector<std::pair<int32_t, int32_t>> corner{{0, 1}, {0, 1}};
    EXPECT_EQ(s.m_element_types[3].m_links, corner);
    EXPECT_EQ(s.m_element_types[4].m_links.size(), 2u);
    EXPECT_EQ(s.m_element_types[2].m_rows_in_animations, 4u);
    EXPECT_EQ(s.m_cell_size.width, 40);
    EXPECT_FLOAT_EQ(s.m_time_activation, 0.5f);
    EXPECT_EQ(s.m_board_pos.x, kX);
}

// One way to spoil a good board: the change is applied after the layout, and the message must
// contain the quoted key.
struct Refusal {
    const char* name;
    void (*change)(minigametest::MiniGamesXml&, minigametest::TestPictures&);
    const char* names;
};

TEST_F(PipeTest, BoardsThatCannotBePlayedAreRefusedNamingTheBoardAndTheKey)
{
    // The position limits are tested from several sides. A left edge at the int limit would
    // overflow as soon as the cells are added. An edge at 4000 is itself accepted, but three cells
    // of 40 end at 4120, so there the size is blamed, not the position.
    const Refusal refusals[] = {
        {"no rows", [](auto& x, auto&) { x.set("pipe_a/board/@rows_cols", "0;3"); }, "\"pipe_a/board/@rows_cols\""},
        {"too many columns", [](auto& x, auto&) { x.set("pipe_a/board/@rows_cols", "3;100000"); },
            "\"pipe_a/board/@rows_cols\""},
        {"no cell size", [](auto& x, auto&) { x.erase("pipe/elements/@size"); }, "\"pipe/elements/@size\""},
        {"cells too large", [](auto& x, auto&) { x.set("pipe/elements/@size", "48;5000"); }, "\"pipe/elements/@size\""},
        {"a board at the int limit", [](auto& x, auto&) { x.set("pipe_a/board/@pos", "2147483647;0"); },
            "\"pipe_a/board/@pos\""},
        {"a board far above", [](auto& x, auto&) { x.set("pipe_a/board/@pos", "0;-5000"); }, "\"pipe_a/board/@pos\""},
        {"a board whose cells end beyond", [](auto& x, auto&) { x.set("pipe_a/board/@pos", "4000;0"); },
            "\"pipe_a/board/@rows_cols\""},
        {"no kinds", [](auto& x, auto&) { x.erase("pipe/elements/element0/@id"); }, "\"pipe/elements/element0/@id\""},
        {"a side by another letter", [](auto& x, auto&) { x.set("pipe/elements/element3/@connection0", "UX"); },
            "\"pipe/elements/element3/@connection0\""},
        {"an empty connection", [](auto& x, auto&) { x.set("pipe/elements/element4/@connection1", ""); },
            "\"pipe/elements/element4/@connection1\""},
        {"a source off the board", [](auto& x, auto&) { x.set("pipe_a/board/need_connect0/@cell0", "0;3"); },
            "\"pipe_a/board/need_connect0/@cell0\""},
        {"a target above the board", [](auto& x, auto&) { x.set("pipe_a/board/need_connect0/@cell1", "-1;0"); },
            "\"pipe_a/board/need_connect0/@cell1\""},
        {"a missing turn", [](auto&, auto& p) { p.remove("data/pipe/corner_2"); }, "\"data/pipe/corner_2\""},
        {"a missing lifted picture", [](auto&, auto& p) { p.remove("data/pipe/straight_up"); },
            "\"data/pipe/straight_up\""},
        {"turns without frames", [](auto& x, auto&) { x.set("pipe/elements/element2/@rows_in_animations", "0"); },
            "\"pipe/elements/element2/@rows_in_animations\""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Saved before the layout, so putting it back removes both the board and the change.
        const minigametest::MiniGamesXml kept = xml;
        // Corners and straight pipes are turnable here, which makes their pictures necessary; the
        // two cases with a missing picture depend on that.
        lay_out({{"s1", "|", "L"}, {".0", "+", "t0"}, {"|", "L", "|"}}, {{0, 0, 2, 1}});
        r.change(xml, stage.pictures);
        PipeConnection refused;
        try {
            refused.create(settings());
            // Reached only if create() accepted the board.
            ADD_FAILURE() << "made a board";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // rfind from position 0 matches at the start only, so the message has to begin with
            // the board's name.
            EXPECT_EQ(text.rfind("Mini-game board \"pipe_a\": ", 0), 0u) << text;
            EXPECT_NE(text.find(r.names), std::string::npos) << text;
        }
        // A refused board must leave no elements behind.
        EXPECT_EQ(refused.element({0, 0}), nullptr);
        xml = kept;
        // The saved copy holds the XML only, so pictures are put back by hand, in the sizes the
        // fixture gave them. A new case that removes another picture has to restore it here as
        // well.
        stage.pictures.add("data/pipe/corner_2", 48, 4 * 48);
        stage.pictures.add("data/pipe/straight_up", 48, 48);
    }
}

TEST_F(PipeTest, KindsThatNeverTurnNeedNoPicturesAndAFixedTurnOfFiveIsOne)
{
    // Removed before make(), so creating the board would fail if it asked for any of them.
    for (const char* suffix : {"_down", "_up", "_activation", "_0", "_1", "_2", "_3"}) {
        stage.pictures.remove(std::string("data/pipe/src") + suffix);
        stage.pictures.remove(std::string("data/pipe/dst") + suffix);
    }
    // Five quarters are one full circle and one more: 5 - 4 = 1, which turns the source's outlet
    // from up to right.
    lay_out({{"s5", "|", "t3"}}, {{0, 0, 2, 0}});
    make();
    PipeElement& source = *game->element({0, 0});
    EXPECT_FALSE(source.turnable());
    EXPECT_EQ(source.rotation(), 1);
    EXPECT_TRUE(source.has_outlet(1));
    // The first call returns false, so the second one runs too and both directions are tried.
    EXPECT_FALSE(source.start_turn(0) || source.start_turn(1));
    mouse.move_to(centre({0, 0}));
    driver->step();
    EXPECT_EQ(game->cursor_kind(), 0);
    mouse.move_to(centre({1, 0}));
    driver->step();
    EXPECT_EQ(game->cursor_kind(), 1);
}

TEST_F(PipeTest, SettingsOfAnotherGameAreRefused)
{
    // Shares only the base class, so create() has to check the actual type before using it as pipe
    // settings.
    struct Other : tovak::ui::MiniGameSettingsBase { };
    PipeConnection refused;
    EXPECT_THROW(refused.create(Other()), std::runtime_error);
}

} // namespace
} // namespace pipetest
