// The table layout: spans of equal names, alignment and padding attributes, the widening of a
// span by a larger item, the table's position, and the tables it refuses.
#include "library/ui/gui/TableLayout.h"

#include "library/ui/PropertyText.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ImageSpot.h"
#include "library/ui/gui/TableReaderCache.h"
#include "tests/library/ui/gui/GuiFixture.h"

namespace {

using namespace tovak::ui;

// Lays out small tables written as XML on the spot and compares pixel positions and cell edges
// with values worked out by hand. A test builds the markup with Table(), makes spots of a fixed
// size with Item(), hands them to a TableLayout by cell name, and reads the result after apply()
// or once the table has gone out of scope. Column widths and row heights come from the placed
// items, so a position is final only when the other items are in.
class TableLayoutTest : public guitest::GuiTest {
protected:
    // A file of its own per test, as the readers are cached for the run.
    std::string Table(const std::string& body)
    {
        // The name is the running test's name and a counter, such as
        // CentringRoundsTowardZero0.xml. A name used twice would bring back the reader of the
        // earlier content.
        const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
            + std::to_string(mCount++) + ".xml";
        mFolder.Put(name, "<?xml version=\"1.0\"?>\n<page>" + body + "</page>\n");
        return mFolder / name;
    }

    static std::unique_ptr<ImageSpot> Item(int width, int height)
    {
        auto spot = std::make_unique<ImageSpot>();
        spot->set_dimensions(width, height);
        return spot;
    }

    // GoogleTest builds a new fixture for each test, so this starts at 0 again; the test name in
    // the file name keeps the tests apart.
    int mCount = 0;
};

Point At(const BasicSpot& spot) { return {spot.position().x, spot.position().y}; }

// The two "text" cells act as one cell 40 wide, aligned by the attribute on the first of them: its
// middle is 10 + 40 / 2 = 30, less half the item, 3, gives 27.
TEST_F(TableLayoutTest, EqualNamesSpanAndTheSpotIsAlignedInTheirWidth)
{
    const auto file = Table("<t><r><c cn=\"x\"/><c cn=\"text\" align=\"hcenter\"/><c cn=\"text\"/></r>"
                            "<r><c cn=\"a\"/><c cn=\"b\"/><c cn=\"c\"/></r></t>");
    auto x = Item(10, 5), text = Item(6, 5), b = Item(20, 5), c = Item(20, 5);
    {
        // There is no apply() here: the positions are read after the block has ended the table's
        // life. "text" is placed before "b" and "c", although its span gets its width from them.
        TableLayout table(file, "page/t");
        table.place(*x, "x");
        table.place(*text, "text");
        table.place(*b, "b");
        table.place(*c, "c");
    }
    // Columns 10, 20 and 20 wide: the span runs from 10 to 50.
    EXPECT_EQ(At(*text), Point(10 + 20 - 3, 0));
    EXPECT_EQ(At(*c), Point(30, 5));
}

// With padding_left in force the item would sit at x 5. The common padding of 2 wins and counts
// into the cell: 2 + 10 + 2 = 14 each way.
TEST_F(TableLayoutTest, UnnamedNeighboursMergeAndPaddingBeatsSingleSides)
{
    const auto file = Table("<t><r><c/><c/></r></t>");
    const auto padded = Table("<t><r><c cn=\"p\" padding_left=\"5\" padding=\"2\"/></r></t>");
    auto a = Item(10, 10), p = Item(10, 10);
    {
        TableLayout table(file, "page/t");
        table.place(*a, "");
        table.apply();
        EXPECT_EQ(table.cell_edges(0, 1)[2], 10); // one span of both columns
    }
    TableLayout table(padded, "page/t");
    table.place(*p, "p");
    table.apply();
    EXPECT_EQ(At(*p), Point(2, 2));
    EXPECT_EQ(table.cell_edges(0, 0), (std::vector<int>{0, 0, 14, 14}));
}

// "s" takes "right" from its row and adds its own "bottom". Its column runs from 5 to 35, so x is
// 35 - 4 = 31; "big" makes the row 20 high, so y is 20 - 4 = 16.
TEST_F(TableLayoutTest, RowAlignmentIsTheDefaultOfItsCells)
{
    const auto file = Table("<t><r align=\"right\"><c cn=\"big\"/><c cn=\"s\" align=\"bottom\"/></r>"
                            "<r><c cn=\"w\"/><c cn=\"w2\"/></r></t>");
    auto big = Item(5, 20), s = Item(4, 4), w2 = Item(30, 1);
    TableLayout table(file, "page/t");
    table.place(*big, "big");
    table.place(*s, "s");
    table.place(*w2, "w2");
    table.apply();
    EXPECT_EQ(At(*s), Point(5 + 30 - 4, 16));
}

// "wide" needs 30 where "a" and "b" give its two columns only 20, and both end up 15 wide. Index 2
// of the edges is the right edge, counted from the table's origin and not from the cell.
TEST_F(TableLayoutTest, WideItemWidensTheColumnsOfItsSpan)
{
    const auto file = Table("<t><r><c cn=\"wide\"/><c cn=\"wide\"/><c cn=\"z\"/></r>"
                            "<r><c cn=\"a\"/><c cn=\"b\"/><c cn=\"z2\"/></r></t>");
    auto wide = Item(30, 5), a = Item(10, 5), b = Item(10, 5), z2 = Item(8, 5);
    TableLayout table(file, "page/t");
    table.place(*wide, "wide");
    table.place(*a, "a");
    table.place(*b, "b");
    table.place(*z2, "z2");
    table.apply();
    EXPECT_EQ(table.cell_edges(1, 0)[2], 15);
    EXPECT_EQ(table.cell_edges(1, 1)[2], 30);
    EXPECT_EQ(table.cell_edges(1, 2)[2], 38); // the next column, pushed right, grows back to its item
}

// The halves are cut separately: 20 / 2 - 11 / 2 = 10 - 5 = 5. Halving the difference, 9 / 2,
// would give 4.
TEST_F(TableLayoutTest, CentringRoundsTowardZero)
{
    const auto file = Table("<t><r><c cn=\"w\"/></r><r><c cn=\"m\" align=\"center\"/></r></t>");
    auto w = Item(20, 2), m = Item(11, 11);
    TableLayout table(file, "page/t");
    table.place(*w, "w");
    table.place(*m, "m");
    table.apply();
    EXPECT_EQ(At(*m).x, 5);
}

TEST_F(TableLayoutTest, PositionNeedsTwoNumbers)
{
    // One number or three leave the table at the origin. A blank does not separate properly: "10
    // 20" still counts as two numbers, but the second reads as 0.
    const struct {
        const char* position;
        Point at;
    } cases[] = {{"10; 20", {10, 20}}, {"10,20", {10, 20}}, {"10 20", {10, 0}}, {"7", {0, 0}}, {"1;2;3", {0, 0}}};
    for (const auto& c : cases) {
        const auto file = Table(std::string("<t position=\"") + c.position + "\"><r><c cn=\"a\"/></r></t>");
        auto a = Item(3, 3);
        {
            TableLayout table(file, "page/t");
            table.place(*a, "a");
        }
        EXPECT_EQ(At(*a), c.at) << c.position;
    }
    EXPECT_EQ(read_int_list("10 20"), (std::vector<int>{10, 0}));
}

TEST_F(TableLayoutTest, MissingRaggedAndUnreadableTablesPlaceNothing)
{
    // Three ways to get an empty table: rows of 2, 1 and 3 cells, a node that is not in a good
    // file, and a file that does not exist.
    const auto ragged = Table("<t><r><c cn=\"a\"/><c/></r><r><c/></r><r><c/><c/><c/></r></t>");
    const auto good = Table("<t position=\"4; 4\"><r><c cn=\"a\"/></r></t>");
    for (const auto& [file, node] : {std::pair<std::string, std::string>{ragged, "page/t"}, {good, "page/none"},
             {mFolder / "missing.xml", "page/t"}}) {
        auto a = Item(3, 3);
        // Starting away from the origin tells an untouched spot from one placed at 0, 0.
        a->set_position({7, 7});
        TableLayout table(file, node);
        EXPECT_TRUE(table.empty());
        table.place(*a, "a");
        table.apply();
        EXPECT_EQ(At(*a), Point(7, 7)) << file;
    }
}

// Equal names merge only when they are neighbours; here "x" parts them, so the widths are 4, 4 and
// 0.
TEST_F(TableLayoutTest, OnlyTheFirstOfSeparateEqualNamesIsReached)
{
    const auto file = Table("<t><r><c cn=\"text\"/><c cn=\"x\"/><c cn=\"text\"/></r></t>");
    auto first = Item(4, 4), x = Item(4, 4);
    TableLayout table(file, "page/t");
    table.place(*x, "x");
    table.place(*first, "text");
    table.apply();
    EXPECT_EQ(At(*first), Point(0, 0));
    EXPECT_EQ(table.cell_edges(0, 2)[2], 8); // the later "text" cell stays empty
}

TEST_F(TableLayoutTest, ReadersAreCachedPerFile)
{
    const auto file = Table("<t/>");
    const auto& reader = xml::cached_reader(file);
    // Put() takes a name inside the folder, so the path is cut off. The new content must not show:
    // the reader keeps its address and its old "page" root.
    mFolder.Put(file.substr(file.rfind('/') + 1), "<?xml version=\"1.0\"?>\n<other/>\n");
    EXPECT_EQ(&xml::cached_reader(file), &reader);
    EXPECT_EQ(reader.nodes().front()->name, "page");
    const auto missing = mFolder / "gone.xml";
    const auto& empty = xml::cached_reader(missing);
    mFolder.Put("gone.xml", "<?xml version=\"1.0\"?>\n<x/>\n");
    // A failed read is cached as well, so a file that appears later in the run stays unseen.
    EXPECT_EQ(&xml::cached_reader(missing), &empty);
    EXPECT_TRUE(empty.nodes().empty());
}

} // namespace
