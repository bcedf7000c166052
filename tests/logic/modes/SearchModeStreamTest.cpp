/*
 * Pins the stream form of the requirement lists and tasks lists of both modes. Small helpers
 * assemble the expected bytes by hand, and each object's body is compared with them, read back
 * through its factory and cut short at every length. A hand-made body with impossible task indices
 * and a check of the factory names complete the set. A change of field order or width in a body
 * shows up here as a byte mismatch.
 */
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/NecessaryObjectsDifferences.h"
#include "logic/NecessaryObjectsPairs.h"
#include "logic/TasksListDifferences.h"
#include "logic/TasksListPairs.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace tovak::brakken::logic;

namespace {

// Four bytes, lowest first: 258 becomes 02 01 00 00. The cast to unsigned keeps the shift well
// defined for negative values.
std::string i32(int32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}
// A text is its byte count followed by the bytes, without a terminator: "cup" takes 4 + 3 = 7
// bytes and an empty text four zero bytes.
std::string text(const std::string& bytes) { return i32(static_cast<int32_t>(bytes.size())) + bytes; }
// Built by count and character, since a string made from the literal "\0" would stop at the
// terminator and be empty.
const std::string kZero(1, '\0');
// The tasks list base of a fresh list: version, output group, no shown or done tasks, refill set,
// an empty action and the reserved text.
std::string base_tasks(int32_t output_group)
{
    // The sum is 27 bytes: 1 + 4 + 4 + 4 for the version, group and two empty sets, 1 for the
    // refill flag, 1 more zero byte and 12 for three empty texts.
    return kZero + i32(output_group) + i32(0) + i32(0) + '\x01' + kZero + text("") + text("") + text("");
}

// Calls write directly, so the result holds the fields alone, without the reference that
// write_object puts in front for the factory.
std::string body(const tovak::io::Object& object)
{
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    object.write(out);
    return buffer.str();
}

// The object a stream holds, through the factory its reference names.
template <class T>
std::unique_ptr<T> round_trip(const T& object)
{
    // One buffer serves both directions, as a stringbuf keeps separate read and write positions.
    // An object of another type comes back as null, so callers assert the result before using it.
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    out.write_object(&object);
    tovak::io::IStream in(&buffer);
    std::unique_ptr<tovak::io::Object> read(in.read_object());
    EXPECT_TRUE(in.good());
    return std::unique_ptr<T>(dynamic_cast<T*>(read.release()));
}

// Whether every shorter piece of the body fails the stream quietly.
template <class T>
void expect_cuts_fail(const std::string& whole)
{
    // Lengths run from 0 to one below the full size, so the empty stream is covered and the whole
    // body is not. Each cut gets a fresh object, and nothing read earlier can hide a failure.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::stringbuf buffer(whole.substr(0, length));
        tovak::io::IStream in(&buffer);
        // With the exception mask cleared, a failed read only sets the state bits that good()
        // reports; a throw would end the loop at the first cut.
        in.exceptions(0);
        T object;
        object.read(in);
        EXPECT_FALSE(in.good());
    }
}

TEST(SearchModeStreamTest, RequirementListsKeepTheirBodiesInTheirExactBytes)
{
    NecessaryObjectsPairs pairs(TasksListPairs::num);
    pairs.m_num = 3;
    pairs.m_output_group = 2;
    pairs.m_titles = {"cup", "pear"};
    // After the version, m_num, the group and a zero byte come the task mode, with num stored as
    // 1, and the title count before the titles: 33 bytes in all.
    const std::string pairs_bytes = kZero + i32(3) + i32(2) + kZero + i32(1) + i32(2) + text("cup") + text("pear");
    EXPECT_EQ(body(pairs), pairs_bytes);
    auto read_pairs = round_trip(pairs);
    ASSERT_TRUE(read_pairs);
    EXPECT_EQ(read_pairs->m_task_mode, TasksListPairs::num);
    EXPECT_EQ(read_pairs->m_num, 3u);
    EXPECT_EQ(read_pairs->m_output_group, 2u);
    EXPECT_EQ(read_pairs->m_titles, pairs.m_titles);
    expect_cuts_fail<NecessaryObjectsPairs>(pairs_bytes);

    NecessaryObjectsDifferences differences;
    differences.m_num = 5;
    const std::string differences_bytes = kZero + i32(5) + i32(0) + kZero;
    EXPECT_EQ(body(differences), differences_bytes);
    auto read_differences = round_trip(differences);
    ASSERT_TRUE(read_differences);
    EXPECT_EQ(read_differences->m_num, 5u);
    expect_cuts_fail<NecessaryObjectsDifferences>(differences_bytes);
}

TEST(SearchModeStreamTest, TasksListsKeepTheirCountsAndProgress)
{
    TasksListPairs pairs(TasksListPairs::titles);
    pairs.m_output_group = 2;
    pairs.add_pair("cup");
    pairs.add_pair("pear");
    // The body is compared before shown_tasks is first called, because base_tasks expects an empty
    // shown set. The mode titles is stored as 0, and the last number is the count of pairs left.
    const std::string pairs_bytes = kZero + base_tasks(2) + i32(0) + i32(2) + text("cup") + text("pear") + i32(2);
    EXPECT_EQ(body(pairs), pairs_bytes);
    EXPECT_EQ(pairs.shown_tasks().size(), 2u);
    auto read_pairs = round_trip(pairs);
    ASSERT_TRUE(read_pairs);
    EXPECT_EQ(read_pairs->m_titles, pairs.m_titles);
    EXPECT_EQ(read_pairs->pairs_left(), 2);
    EXPECT_EQ(read_pairs->shown_tasks(), (std::set<int32_t>{0, 1}));
    expect_cuts_fail<TasksListPairs>(pairs_bytes);

    TasksListDifferences differences(4);
    const std::string differences_bytes = kZero + base_tasks(0) + i32(4);
    EXPECT_EQ(body(differences), differences_bytes);
    auto read_differences = round_trip(differences);
    ASSERT_TRUE(read_differences);
    EXPECT_EQ(read_differences->m_differences_left, 4u);
    expect_cuts_fail<TasksListDifferences>(differences_bytes);
}

TEST(SearchModeStreamTest, ADamagedListDropsTaskIndicesPastItsTasks)
{
    // One pair by titles, with tasks 0 and 42 shown and 7 done.
    const std::string bytes = kZero + kZero + i32(1) + i32(2) + i32(0) + i32(42) + i32(1) + i32(7) + '\0' + kZero
        + text("") + text("") + text("") + i32(0) + i32(1) + text("cup") + i32(1);
    // The refill flag is zero here, unlike in base_tasks, so shown_tasks gives back what was read.
    // With one pair only index 0 is valid: 42 and 7 are dropped, and the stream still counts as
    // good.
    std::stringbuf buffer(bytes);
    tovak::io::IStream in(&buffer);
    TasksListPairs pairs;
    pairs.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(pairs.shown_tasks(), (std::set<int32_t>{0}));
    EXPECT_FALSE(pairs.is_task_done(7));
    EXPECT_EQ(pairs.open_tasks(), 1);
}

TEST(SearchModeStreamTest, EachFactoryNameMakesADefaultObject)
{
    struct Case {
        const char* name;
        bool (*is_kind)(tovak::io::Object*);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of Case. The
    // names are matched as text, including the leading "class ".
    const Case cases[] = {
        {"class tovak::brakken::logic::NecessaryObjectsPairs",
            [](tovak::io::Object* o) { return dynamic_cast<NecessaryObjectsPairs*>(o) != nullptr; }},
        {"class tovak::brakken::logic::NecessaryObjectsDifferences",
            [](tovak::io::Object* o) { return dynamic_cast<NecessaryObjectsDifferences*>(o) != nullptr; }},
        {"class tovak::brakken::logic::TasksListPairs",
            [](tovak::io::Object* o) { return dynamic_cast<TasksListPairs*>(o) != nullptr; }},
        {"class tovak::brakken::logic::TasksListDifferences",
            [](tovak::io::Object* o) { return dynamic_cast<TasksListDifferences*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tovak::AbstractFactory* factory = tovak::find_factory(c.name);
        ASSERT_NE(factory, nullptr);
        // The unique_ptr takes over the created object. The static_cast checks nothing at run
        // time, so is_kind tests the real type next.
        std::unique_ptr<tovak::io::Object> made(static_cast<tovak::io::Object*>(factory->create()));
        ASSERT_TRUE(c.is_kind(made.get()));
        const tovak::io::Object& object = *made;
        // The reverse lookup must give the same name, or an object would be written under a name
        // that does not lead back to its type. Through a reference to a polymorphic object, typeid
        // yields the type it was created with.
        EXPECT_EQ(std::string(tovak::factory_name_of(typeid(object))), c.name);
    }
}

} // namespace
