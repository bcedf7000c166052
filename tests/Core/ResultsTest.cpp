/*
 * Checks the table of best results: ranking within a key, the bytes of its file, and the handling
 * of failed saves and altered values. A store reads its file on first use and writes it on add(),
 * so tests often fill one store and look at the file or at a second store on the same path. Values
 * are held in a guarded form: one altered in memory empties the table and sets a mark shared by
 * the whole process, while one altered in the file costs just its row. The last tests compare
 * times, where less is better, with scores, where more is better.
 */
#include "Core/ResultsManager.h"
#include "tests/Core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>

namespace core = tovak::brakken::core;
using tovak::brakken::test::Bytes;
using tovak::brakken::test::read_file;
using tovak::brakken::test::TestFolder;
using tovak::brakken::test::write_file;

namespace {

const std::string kKey = "A7CCE641-3829-4cbb-B7FA-0FEA98260907";

core::ResultEntry row(const std::string& name, int seconds)
{
    return core::ResultEntry(name, boost::make_shared<core::PlayResult>(seconds));
}

std::vector<int> times(const core::ResultsManager& store)
{
    std::vector<int> out;
    // 100 is more than any table here holds, so rows beyond a store's own limit show as well. The
    // cast relies on this key being used for PlayResult alone.
    for (const core::ResultEntry& r : store.rows(kKey, 100))
        out.push_back(static_cast<const core::PlayResult&>(*r.result).value());
    return out;
}

struct ResultsFixture : ::testing::Test {
    TestFolder folder;
    std::string file = folder / "saves/results.bin";
    // The mark is static and outlives a test, so it is cleared before and after; otherwise one
    // test's altered value would show in the next.
    void SetUp() override { core::GuardedValue::clear_tamper_mark(); }
    void TearDown() override { core::GuardedValue::clear_tamper_mark(); }
    // 10 rows of 100 ... 190 seconds.
    void fill(core::ResultsManager& store)
    {
        for (int i = 0; i < 10; ++i)
            store.add(kKey, row("p" + std::to_string(i), 100 + 10 * i));
    }
};

TEST_F(ResultsFixture, RankingTable)
{
    struct Case {
        int seconds;
        int place;
        std::vector<int> after;
    };
    // The place is one more than the number of strictly better rows, or 0 when that exceeds the
    // limit. 120 has two better rows and gets place 3, though it stands fourth, behind the older
    // 120. 190 gets place 10, but stands eleventh and drops out, so the table looks unchanged.
    const Case cases[] = {
        {95, 1, {95, 100, 110, 120, 130, 140, 150, 160, 170, 180}},
        {200, 0, {100, 110, 120, 130, 140, 150, 160, 170, 180, 190}},
        {120, 3, {100, 110, 120, 120, 130, 140, 150, 160, 170, 180}},
        {190, 10, {100, 110, 120, 130, 140, 150, 160, 170, 180, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        std::filesystem::remove_all(folder.path() / "saves");
        core::ResultsManager store(file, 10);
        fill(store);
        // Removing the file first shows that add() writes it even when the new row is not kept.
        std::filesystem::remove(file);
        EXPECT_EQ(store.add(kKey, row("new", c.seconds)), c.place);
        EXPECT_EQ(times(store), c.after);
        EXPECT_TRUE(std::filesystem::exists(file)) << "rewritten in every case";
        if (c.seconds == 120) {
            EXPECT_EQ(store.rows(kKey, 10)[3].name, "new") << "an equal row stands after the older one";
        }
    }
}

TEST_F(ResultsFixture, RowsAndReload)
{
    core::ResultsManager store(file, 10);
    for (int s : {40, 10, 30, 20})
        store.add(kKey, row("p", s));
    EXPECT_EQ(store.rows(kKey, 10).size(), 4u);
    EXPECT_EQ(store.rows(kKey, 2).size(), 2u);
    EXPECT_TRUE(store.rows("unknown", 10).empty());
    core::ResultsManager again(file, 10);
    // No load() is called: the second store reads the file when its rows are first asked for.
    EXPECT_EQ(times(again), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(ResultsFixture, FileBytesOfOneAndTwoRows)
{
    core::ResultsManager store(file, 10);
    store.add(kKey, row("Ann", 100));
    std::string bytes = read_file(file);
    ASSERT_EQ(bytes.size(), 181u);
    auto guarded = [&](size_t at) { return bytes.substr(at, 15); };
    Bytes body;
    // The 15 guarded bytes are copied from the file itself, at 142, so their position and length
    // are checked here but not their contents. The body is the version and these bytes.
    body.i32(0).raw(guarded(21 + 4 + 4 + 4 + kKey.size() + 4 + 4 + 7 + 4 + 4 + 4 + 38 + 4 + 4));
    Bytes expected;
    expected.header().i32(0).i32(1).text(kKey).i32(1).i32(0).text("Ann");
    expected.new_object(2, "class tovak::brakken::core::PlayResult", body.data).count_block(3);
    EXPECT_EQ(bytes, expected.data);
    store.add(kKey, row("Bob", 110));
    EXPECT_EQ(read_file(file).size(), 239u);
}

TEST_F(ResultsFixture, TwelveLoadedRowsStayUntilTheNextAdd)
{
    {
        // The higher limit of 20 lets twelve rows reach the file, more than the store below would
        // keep.
        core::ResultsManager wide(file, 20);
        for (int i = 0; i < 12; ++i)
            wide.add(kKey, row("p", 100 + i));
    }
    core::ResultsManager store(file, 10);
    EXPECT_EQ(store.rows(kKey, 100).size(), 12u);
    // Trimming happens on add(), not on load. The 500 ranks last of thirteen, so it goes along
    // with two older rows.
    store.add(kKey, row("q", 500));
    EXPECT_EQ(store.rows(kKey, 100).size(), 10u);
}

TEST_F(ResultsFixture, FailedSaveAnswersFalseAndKeepsTheOldFile)
{
    core::ResultsManager store(file, 10);
    store.add(kKey, row("Ann", 100));
    const std::string before = read_file(file);
    {
        // Files may not grow beyond 200 bytes: the two-row file (239 bytes) cannot be written.
        tovak::brakken::test::FileSizeLimit limit(200);
        // add() cannot write here either, but Bob's row stays in memory. The save after the limit
        // therefore gives the 239 bytes of both rows.
        store.add(kKey, row("Bob", 90));
        EXPECT_FALSE(store.save());
    }
    EXPECT_EQ(read_file(file), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "saves"))
        EXPECT_EQ(entry.path().filename(), "results.bin");
    EXPECT_FALSE(std::filesystem::exists("temp_results.dat"));
    EXPECT_TRUE(store.save()) << "saves again once it can";
    EXPECT_EQ(read_file(file).size(), 239u);
}

TEST_F(ResultsFixture, AValueChangedInMemoryEmptiesTheTableAtTheNextSave)
{
    core::ResultsManager store(file, 10);
    auto result = boost::make_shared<core::PlayResult>(100);
    store.add(kKey, core::ResultEntry("Ann", result));
    store.add(kKey, row("Bob", 120));
    // The store holds this same object, not a copy, so changing one bit here changes the row in
    // the table.
    result->guarded_for_test().bytes_for_test()[1] ^= 0x01;
    // The save succeeds, but with an emptied table: Bob's untouched row goes too.
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.rows(kKey, 10).empty());
    EXPECT_TRUE(core::GuardedValue::tamper_mark());
}

TEST_F(ResultsFixture, AChangedGuardedByteInTheFileDropsOnlyItsRow)
{
    {
        core::ResultsManager store(file, 10);
        store.add(kKey, row("Ann", 100));
        store.add(kKey, row("Bob", 110));
    }
    std::string bytes = read_file(file);
    // Ann's guarded value: after the header, version, key, row count, row version, name, identity,
    // factory name and body length and body version.
    const size_t at = 21 + 4 + 4 + 4 + kKey.size() + 4 + 4 + 7 + 4 + 4 + 4 + 38 + 4 + 4;
    for (size_t i = 0; i < 15; ++i) {
        std::string changed = bytes;
        changed[at + i] ^= 0x10;
        // Written from the good bytes each time, so a single byte of Ann's value is wrong. Bob
        // must still be readable after it.
        write_file(file, changed);
        core::ResultsManager store(file, 10);
        auto rows = store.rows(kKey, 10);
        ASSERT_EQ(rows.size(), 1u) << i;
        EXPECT_EQ(rows[0].name, "Bob");
        // Damage in the file must not count as a change in memory, so the mark stays clear.
        EXPECT_FALSE(core::GuardedValue::tamper_mark());
    }
}

TEST_F(ResultsFixture, EveryCutLoadsWithoutCrashAndKeepsTheFileAsBad)
{
    {
        core::ResultsManager store(file, 10);
        store.add(kKey, row("Ann", 100));
        store.add("other", row("Bob", 110));
    }
    const std::string bytes = read_file(file);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        write_file(file, bytes.substr(0, cut));
        core::ResultsManager store(file, 10);
        // load() fails for each shortened length, the empty file included, and the ".bad" copy is
        // replaced by the latest cut.
        EXPECT_FALSE(store.load());
        EXPECT_EQ(read_file(file + ".bad"), bytes.substr(0, cut));
        // The first key ("A7...") is complete once its row is.
        if (cut >= 181) {
            EXPECT_EQ(store.rows(kKey, 10).size(), 1u) << cut;
        }
    }
}

} // namespace

namespace {

TEST(LevelResult, TimesRankSmallerFirstScoresLargerFirst)
{
    struct Case {
        boost::shared_ptr<core::LevelResultI> held;
        boost::shared_ptr<core::LevelResultI> other;
        bool improved;
        bool equal;
    };
    const Case cases[] = {
        {boost::make_shared<core::PlayResult>(100), boost::make_shared<core::PlayResult>(99), true, false},
        {boost::make_shared<core::PlayResult>(100), boost::make_shared<core::PlayResult>(100), false, true},
        {boost::make_shared<core::PlayResult>(100), boost::make_shared<core::PlayResult>(101), false, false},
        {boost::make_shared<core::ScoreLevelResult>(100), boost::make_shared<core::ScoreLevelResult>(101), true, false},
        {boost::make_shared<core::ScoreLevelResult>(100), boost::make_shared<core::ScoreLevelResult>(99), false, false},
        {boost::make_shared<core::ScoreLevelResult>(7), boost::make_shared<core::ScoreLevelResult>(7), false, true},
        {boost::make_shared<core::PlayResult>(100), boost::make_shared<core::ScoreLevelResult>(5), false, false},
    };
    // The question is whether other beats held: 99 seconds improve on 100, and 101 points on 100.
    // A time and a score are neither better nor equal to each other.
    for (const Case& c : cases) {
        EXPECT_EQ(c.held->is_improved_by(*c.other), c.improved);
        EXPECT_EQ(c.held->equals(*c.other), c.equal);
    }
}

TEST_F(ResultsFixture, ScoresAreStoredAndRankedToo)
{
    {
        core::ResultsManager store(file, 10);
        store.add("scores", core::ResultEntry("low", boost::make_shared<core::ScoreLevelResult>(10)));
        // The score added second takes place 1, because 20 beats 10.
        EXPECT_EQ(store.add("scores", core::ResultEntry("high", boost::make_shared<core::ScoreLevelResult>(20))), 1);
    }
    core::ResultsManager store(file, 10);
    auto rows = store.rows("scores", 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "high");
    EXPECT_EQ(static_cast<const core::ScoreLevelResult&>(*rows[1].result).value(), 10);
    // Body: version, 15 guarded bytes, 12 extra bytes.
    const std::string bytes = read_file(file);
    const std::string name = "class tovak::brakken::core::ScoreLevelResult";
    const size_t at = bytes.find(name) + name.size();
    // The number right after the factory name is the length of the body, here 31. The length is
    // checked, not the meaning of the extra bytes.
    EXPECT_EQ(bytes.substr(at, 4), Bytes().i32(4 + 15 + 12).data);
}

} // namespace
