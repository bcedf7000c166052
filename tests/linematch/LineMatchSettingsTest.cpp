// The line-matching settings as read from the file, and the boards the game refuses to make.
#include "LineMatchFixture.h"

#include <stdexcept>

namespace linematchtest {
namespace {

TEST_F(LineMatchTest, SettingsOfABoardInAGroupAreReadBelowItsPath)
{
    BoardSpec b;
    b.rows = 3;
    b.columns = 4;
    write_board(xml, "chapter1/lock", b);
    // These replace values write_board() has just set. The position's fractions are cut towards
    // zero: 12.9 gives 12, and -3.5 gives -3, where rounding down would give -4.
    xml.set("chapter1/lock/board/@pos", "12.9; -3.5")
        .set("chapter1/lock/elements/states/normal1/@time_interval", "2;6.5");
    // element5 is missing: what follows it is not read.
    xml.set("chapter1/lock/element6/@id", "stray");
    const LineMatchSettings s = settings("chapter1/lock");
    EXPECT_EQ(s.m_node, "chapter1/lock");
    EXPECT_EQ(s.m_board_pos.x, 12);
    EXPECT_EQ(s.m_board_pos.y, -3);
    EXPECT_EQ(s.m_rows, 3u);
    EXPECT_EQ(s.m_columns, 4u);
    EXPECT_EQ(s.m_cells_images_dir, "data/lm");
    // Kinds are read from element0 upwards until one is missing, so the stray element6 does not
    // make a sixth.
    ASSERT_EQ(s.m_element_kinds.size(), 5u);
    EXPECT_EQ(s.m_element_kinds[4].id, "violet");
    EXPECT_EQ(s.m_element_kinds[2].states[tovak::linematch::hint].rows_in_animation, 1u);
    EXPECT_EQ(s.m_run_length, 3u);
    EXPECT_EQ(s.m_goal, 60u);
    EXPECT_EQ(s.m_preview_start, 10u);
    EXPECT_EQ(s.m_preview_end, 20u);
    EXPECT_FLOAT_EQ(s.m_line_speed_max, 2000.0f);
    EXPECT_FLOAT_EQ(s.m_line_brake_path, 40.0f);
    EXPECT_FLOAT_EQ(s.m_flourish_min, 2.0f);
    EXPECT_FLOAT_EQ(s.m_flourish_max, 6.5f);
}

TEST_F(LineMatchTest, AbsentKeysReadZeroAndAnEmptyIdEndsTheKinds)
{
    // No board is written here, so nearly every key is absent. Reading such settings succeeds; it
    // is create() that refuses a board.
    xml.set("lm/element0/@id", "red").set("lm/element1/@id", "").set("lm/element2/@id", "blue");
    const LineMatchSettings s = settings();
    EXPECT_EQ(s.m_element_kinds.size(), 1u);
    EXPECT_EQ(s.m_rows, 0u);
    EXPECT_EQ(s.m_goal, 0u);
    EXPECT_FLOAT_EQ(s.m_line_initial_speed, 0.0f);
    EXPECT_EQ(s.m_element_kinds[0].states[0].rows_in_animation, 0u);
}

// One way to spoil a valid board: `change` edits its keys or pictures, and `names` is the quoted
// key or picture the error must mention. `change` is a plain function pointer, so its lambdas
// cannot capture anything.
struct Refusal {
    const char* name;
    void (*change)(minigametest::MiniGamesXml&, minigametest::TestPictures&);
    const char* names;
};

TEST_F(LineMatchTest, BoardsThatCannotBePlayedAreRefusedNamingTheBoardAndTheKey)
{
    // Some cases sit right at a limit. A run of 9 is one more than the 8 rows and columns. 41
    // frames in a picture 40 pixels high leave less than a pixel each. A board at 3777 starts
    // within range, but its 8 rows of 40 end at 4097, the coordinate refused as a position in
    // another case; the error then names the size, not the position. An empty id for element1 ends
    // the list after one kind, so that id is the key named.
    const Refusal refusals[] = {
        {"no rows", [](auto& x, auto&) { x.set("lm/board/@rows_cols", "0;8"); }, "\"lm/board/@rows_cols\""},
        {"no columns", [](auto& x, auto&) { x.erase("lm/board/@rows_cols"); }, "\"lm/board/@rows_cols\""},
        {"negative rows", [](auto& x, auto&) { x.set("lm/board/@rows_cols", "-3;8"); }, "\"lm/board/@rows_cols\""},
        {"a million columns", [](auto& x, auto&) { x.set("lm/board/@rows_cols", "8;1e6"); }, "\"lm/board/@rows_cols\""},
        {"one kind", [](auto& x, auto&) { x.set("lm/element1/@id", ""); }, "\"lm/element1/@id\""},
        {"runs of one", [](auto& x, auto&) { x.set("lm/consume/@num", "1"); }, "\"lm/consume/@num\""},
        {"runs longer than the board", [](auto& x, auto&) { x.set("lm/consume/@num", "9"); }, "\"lm/consume/@num\""},
        {"a missing picture", [](auto&, auto& p) { p.remove("data/lm/gold_active"); }, "\"data/lm/gold_active\""},
        {"frames of no height", [](auto& x, auto&) { x.set("lm/element1/states/disappear/@rows_in_animation", "0"); },
            "\"lm/element1/states/disappear/@rows_in_animation\""},
        {"a board far right", [](auto& x, auto&) { x.set("lm/board/@pos", "4097;0"); }, "\"lm/board/@pos\""},
        {"a board at the int limit", [](auto& x, auto&) { x.set("lm/board/@pos", "0;-3e9"); }, "\"lm/board/@pos\""},
        {"a board whose cells end beyond", [](auto& x, auto&) { x.set("lm/board/@pos", "3800;0"); },
            "\"lm/board/@rows_cols\""},
        {"a board whose rows end beyond", [](auto& x, auto&) { x.set("lm/board/@pos", "0;3777"); },
            "\"lm/board/@rows_cols\""},
        {"more frames than pixels",
            [](auto& x, auto&) { x.set("lm/element0/states/normal0/@rows_in_animation", "41"); },
            "\"lm/element0/states/normal0/@rows_in_animation\""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each case starts from the same keys: the copy is put back at the end of the pass, which
        // also undoes keys that were erased or added.
        minigametest::MiniGamesXml kept = xml;
        write_board(xml, "lm", BoardSpec{});
        r.change(xml, stage.pictures);
        LineMatch refused;
        try {
            refused.create(settings());
            // Non-fatal, so the remaining checks and the restoring of keys and pictures still run
            // for the next case.
            ADD_FAILURE() << "made a board";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // Searching backwards from position 0 can only match at the very start, so this tests
            // the prefix.
            EXPECT_EQ(text.rfind("Mini-game board \"lm\": ", 0), 0u) << text;
            EXPECT_NE(text.find(r.names), std::string::npos) << text;
        }
        // A game whose creation failed can still be asked: it has no elements and is not complete.
        EXPECT_EQ(refused.kind_at({0, 0}), -1);
        EXPECT_FALSE(refused.is_complete());
        xml = kept;
        // Needed after the case that removes this picture; the others simply get it again.
        stage.pictures.add("data/lm/gold_active", 40, 40);
    }
}

TEST_F(LineMatchTest, ABoardThatNeverAllowsAMoveIsRefusedAfterItsAttempts)
{
    // One row of three: a run must lie along the row, and a slide only counts runs across it.
    BoardSpec b;
    // The run of 3 just fits the 3 columns, so the size check passes and the attempts are really
    // made. Sliding a column of one cell changes nothing, and sliding the row only turns the same
    // three elements round, so a run could appear only where one already was.
    b.rows = 1;
    b.columns = 3;
    b.kinds = 3;
    write_board(xml, "lm", b);
    LineMatch refused;
    try {
        refused.create(settings());
        FAIL() << "made a board";
    } catch (const std::runtime_error& e) {
        // The whole text is compared, so changing the number of attempts or the wording means
        // changing it here too.
        EXPECT_STREQ(
            e.what(), "Mini-game board \"lm\": no board without a run that allows a move came out of 10000 attempts");
    }
}

TEST_F(LineMatchTest, SettingsOfAnotherGameAreRefused)
{
    // Shares only the base type with the line-matching settings, so it compiles as an argument and
    // has to be refused at run time.
    struct Other : tovak::ui::MiniGameSettingsBase { };
    LineMatch refused;
    EXPECT_THROW(refused.create(Other()), std::runtime_error);
}

} // namespace
} // namespace linematchtest
