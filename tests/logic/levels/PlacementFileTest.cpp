/*
 * Checks the binary placement file kept beside a level's XML: its exact bytes when empty, how each
 * format version is read, that places and levels survive a round trip, and that a failed write
 * keeps the former file. The fixture's level has one object with two states, and the tests write a
 * .dat file next to it before start() loads both. Body builds such files by hand, so layouts that
 * write_places() does not produce can be tested too.
 */
#include "LevelFixture.h"
#include "library/OStream.h"

#include <csignal>
#include <sstream>
#include <sys/resource.h>

namespace leveltest {
namespace {

using tovak::io::OStream;

// The explicit length, 17 letters and 4 bytes, keeps the zero bytes that would otherwise end the
// literal.
const std::string kStreamHeader("tovak::io::Stream\x02\0\0\0", 21);
// One dynamic object whose two states the level file puts at levels 5 and 3 (ranked 1 and 0).
const std::string kTwoStateDoor
    = "<dyn_obj0 id=\"door\"><name value=\"door\"/>"
      "<state0 plane_index=\"0\" position=\"10;20\" level=\"5\"><presentation file_name=\"a.png\"/></state0>"
      "<state1 plane_index=\"0\" position=\"10;20\" level=\"3\"><presentation file_name=\"b.png\"/></state1>"
      "</dyn_obj0>";

// The body of a placement file, after the header.
struct Body {
    std::stringbuf buffer;
    // Holds the address of `buffer`, so it must stay declared after it: members are built in
    // declaration order.
    OStream out{&buffer};
    Body& byte(uint8_t value)
    {
        out.put8(value);
        return *this;
    }
    Body& word(int32_t value)
    {
        out.put32(value);
        return *this;
    }
    // Writes the places without a count, unlike levels(), so the caller puts word(n) first with n
    // equal to the number of values given.
    Body& places(std::initializer_list<int32_t> levels)
    {
        for (int32_t level : levels) {
            Place place = make_place(10);
            place.m_presentations[0].m_level = level;
            place.write(out);
        }
        return *this;
    }
    Body& levels(std::initializer_list<int32_t> values)
    {
        word(static_cast<int32_t>(values.size()));
        for (int32_t value : values)
            word(value);
        return *this;
    }
    std::string bytes() const { return kStreamHeader + buffer.str(); }
};

class PlacementFileTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        write_level(by_title("") + kOneWindow + kTwoStateDoor);
    }
    std::string dat() const { return level_name() + ".dat"; }
};

TEST_F(PlacementFileTest, AnEmptyLayoutWritesHeaderVersionAndThreeEmptyLists)
{
    LevelMarking layout;
    layout.m_name = level_name();
    layout.write_places();
    // One version byte, 2, and three four-byte counts of zero: 1 + 3 * 4 = 13 bytes.
    EXPECT_EQ(read_bytes(dat()), kStreamHeader + std::string("\x02\0\0\0\0\0\0\0\0\0\0\0\0", 13));
}

TEST_F(PlacementFileTest, VersionsDecideWhichLevelsTheObjectsKeep)
{
    struct Case {
        const char* what;
        std::string bytes;
        size_t places;
        std::vector<int32_t> levels;
    };
    Body v0, v1, same, changed, counted;
    v0.byte(0).word(1).byte(0);
    v0.out.write("0123456789abcde", 15);
    v0.word(2).word(0).word(0).word(0).word(0).word(1).places({4});
    v1.byte(1).word(2).places({4, 6});
    // In version 2 the first list records the level file's own levels and the second the edited
    // ones. Here {5, 3} is what the level file still says, so {9, 9} is taken.
    same.byte(2).word(1).places({4}).levels({5, 3}).levels({9, 9});
    // The recorded {5, 3, 10} no longer matches {5, 3}, so the edited levels are ignored. The
    // lowest place is at 0, and the two states go under it in their ranked order: rank 1 becomes
    // -1 and rank 0 becomes -2.
    changed.byte(2).word(2).places({0, 4}).levels({5, 3, 10}).levels({7, 8, 9});
    counted.byte(1).word(-2).word(3).places({4, 5, 6});
    const Case cases[] = {
        {"version 0 skips the legacy lists", v0.bytes(), 1, {1, 0}},
        {"version 1 keeps the ranks", v1.bytes(), 2, {1, 0}},
        {"matching level file takes edited levels", same.bytes(), 1, {9, 9}},
        {"changed level file puts objects below places", changed.bytes(), 2, {-1, -2}},
        {"count -2 then the real count", counted.bytes(), 3, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(dat(), c.bytes);
        LevelMarking& layout = start().level_marking();
        EXPECT_EQ(layout.m_places.size(), c.places);
        EXPECT_EQ(layout.collect_levels(), c.levels);
        EXPECT_EQ(layout.m_xml_levels, (std::vector<int32_t>{5, 3}));
    }
}

TEST_F(PlacementFileTest, WrittenPlacesAndLevelsReadBack)
{
    LevelMarking& first = start().level_marking();
    Place keyed = make_place(30, {"glass"}, "cup");
    keyed.m_presentations[0].m_level = 12;
    first.set_places({make_place(10), keyed});
    // One level for each object state, in reading order. They come back after the second start
    // because the level file has not changed in between. That start also destroys the game behind
    // `first`.
    first.apply_levels({4, 2});
    first.write_places();

    LevelMarking& second = start().level_marking();
    ASSERT_EQ(second.m_places.size(), 2u);
    EXPECT_TRUE(second.m_places.back().m_keys.contains("glass"));
    EXPECT_EQ(second.m_places.back().m_presentations[0].m_level, 12);
    EXPECT_EQ(second.collect_levels(), (std::vector<int32_t>{4, 2}));
}

TEST_F(PlacementFileTest, AFailedWriteLeavesTheOldFile)
{
    LevelMarking& layout = start().level_marking();
    layout.set_places({make_place(10)});
    layout.write_places();
    const std::string before = read_bytes(dat());

    // Files may grow no larger than the old one: the new, longer file fails part-way.
    std::list<Place> many(40, make_place(20));
    layout.set_places(many);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The default action of this signal ends the process; ignored, the oversized write fails with
    // an error instead. It must be ignored before the limit drops and restored after the limit is
    // lifted.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one again.
    small.rlim_cur = before.size();
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    // The exception is caught here so that the limit and the signal handler are restored on either
    // path; both belong to the whole process and would affect later tests.
    try {
        layout.write_places();
    } catch (const std::exception&) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(failed);
    EXPECT_EQ(read_bytes(dat()), before);
}

} // namespace
} // namespace leveltest
