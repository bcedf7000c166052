/*
 * Checks levels whose tasks ask for a number of objects carrying given keys, such as two fruits.
 * groups() writes the level text, loading turns it into a list of groups, and auto_marking() fills
 * places for each group and returns a TasksListGroups that counts what was placed under each
 * title. can_fill() is asked about the same kind of levels, and a last test sends the group list
 * through the streams, whole and cut short. The small catalogue is chosen so that the apple fits
 * both "fruit" and "red", while the plum and the cherry must stay out of every draw.
 */
#include "ModeFixture.h"
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/NecessaryObjectsKeys.h"
#include "logic/PlayParams.h"
#include "logic/TasksListGroups.h"

#include <algorithm>
#include <map>

namespace leveltest {
namespace {

// Returns the inside of a play_params element up to the end of necessary_objects; the caller adds
// "<play_params " and the end tag. Random filling is 0 percent unless `extra` says otherwise, so
// by default whatever is placed on a free place belongs to a group.
std::string groups(const std::string& objects_attributes, const std::string& children,
    const std::string& extra = "random_filling_percentage=\"0\"")
{
    return "play_mode=\"by_keys\" " + extra + "><necessary_objects " + objects_attributes + ">" + children
        + "</necessary_objects>";
}

class ByKeysTest : public ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        catalogue("apple", "apple", {"fruit", "red"});
        catalogue("pear", "pear", {"fruit"});
        catalogue("plum", "plum", {"fruit"}, false); // never drawn at random
        catalogue("cherry", "cherry", {"fruit"}, true, true); // an item
        catalogue("brick", "brick", {"red"});
        catalogue("cup", "cup");
    }
    static const TasksListGroups& tasks_of(const AutoMarkingResult& result)
    {
        return dynamic_cast<const TasksListGroups&>(*result.tasks_list);
    }
};

TEST_F(ByKeysTest, LoadsGroupsUpToTheFirstWithoutTitleAndLogsAGroupNoObjectCarries)
{
    // Both lists end at their first gap: without key2 the key3 is not read, and without a group2
    // the group3 is not read. Group 1 gives no num and gets 0.
    Game& game = level(groups("num=\"7\" output_group=\"2\"",
                           "<group0 title=\"fruits\" num=\"2\" key0=\"fruit\" key1=\"red\" key3=\"never\"/>"
                           "<group1 title=\"bricks\" key0=\"red\"/><group3 title=\"never\"/>"),
        {});
    auto* list = dynamic_cast<NecessaryObjectsKeys*>(game.level_marking().m_play_params.necessary_objects().get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_output_group, 2u);
    ASSERT_EQ(list->m_groups.size(), 2u);
    EXPECT_EQ(list->m_groups[0].m_title, "fruits");
    EXPECT_EQ(list->m_groups[0].m_num, 2u);
    EXPECT_EQ(list->m_groups[0].m_keys.keys(), (std::set<std::string>{"fruit", "red"}));
    EXPECT_EQ(list->m_groups[1].m_num, 0u);

    // Only the cherry carries "sweet", and it is an item.
    catalogue("sweet_cherry", "cherry", {"sweet"}, true, true);
    // Apple and pear carry "fruit" and are no items, yet the load still fails: one of the group's
    // keys is not enough.
    write_level("<play_params " + groups("", "<group0 title=\"sweets\" num=\"1\" key0=\"sweet\" key1=\"fruit\"/>")
        + "</play_params>" + kOneWindow);
    EXPECT_NE(load_error().find("\xce\xe1\xfa\xe5\xea\xf2\xfb \xe7\xe0\xe4\xe0\xed\xe8\xff"), std::string::npos);
    const std::string log = log_text();
    const std::string line = TestSupport::AsLogged(
        "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 keys = \n");
    // Takes the last such line and looks for the dump only behind it, so earlier log text cannot
    // satisfy the checks.
    const size_t at = log.rfind(line);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string dump = log.substr(at + line.size());
    const size_t dumping = dump.find("Dumping keys...");
    ASSERT_NE(dumping, std::string::npos) << dump;
    EXPECT_LT(dumping, dump.find("fruit"));
    // The keys are dumped in sorted order, so "fruit" comes first although the level lists it as
    // key1.
    EXPECT_LT(dump.find("fruit"), dump.find("sweet"));
}

TEST_F(ByKeysTest, AGroupGetsFittingObjectsEachOnceBeforeARepeatAndTwoClicksCompleteIt)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Two places take fruits and the one at x 50 asks for a key that no object carries. The x
        // check below proves it stays empty.
        std::list<Place> places = free_places(2, {"fruit"});
        places.push_back(make_place(50, {"wood"})); // nothing fits
        Game& game
            = level(groups("output_group=\"1\"", "<group0 title=\"fruits\" num=\"2\" key0=\"fruit\"/>"), places, seed);
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        std::vector<std::string> placed = names(result);
        ASSERT_EQ(placed.size(), 2u);
        std::sort(placed.begin(), placed.end());
        // Apple and pear are the only fruits that may be drawn, so two draws without a repeat must
        // give exactly these. They are sorted because the order depends on the seed.
        EXPECT_EQ(placed, (std::vector<std::string>{"apple", "pear"}));
        for (const ObjPlacement& placement : result.placements)
            EXPECT_LT(placement.m_presentation.m_point.x, 50.0f);

        TasksListGroups& tasks = dynamic_cast<TasksListGroups&>(*result.tasks_list);
        ASSERT_EQ(tasks.num_tasks(), 1);
        EXPECT_EQ(tasks.group_at(0).m_count, 2);
        LookObj first(game, placed[0], placed[0] + ".png"), second(game, placed[1], placed[1] + ".png");
        ASSERT_TRUE(tasks.is_task_obj(&first));
        tasks.take_obj(&first);
        // The group is a single task with a count of 2, so the first take leaves it open and the
        // second closes it.
        EXPECT_EQ(tasks.open_tasks(), 1);
        tasks.take_obj(&second);
        EXPECT_EQ(tasks.open_tasks(), 0);
    }
}

TEST_F(ByKeysTest, ShortagesShrinkTheTasks)
{
    struct Case {
        const char* what;
        std::string children;
        int free;
        std::map<std::string, int32_t> counts; // per task title
    };
    // Five fruits on three places give a count of 3, and with only apple and pear to draw one of
    // them is repeated. Groups of 1 and 2 under one title add up to a single task of 3.
    const std::vector<Case> cases = {
        {"no title of group 0: no groups", "<group1 title=\"fruits\" num=\"2\" key0=\"fruit\"/>", 4, {}},
        {"a group of num 0 gets no task", "<group0 title=\"fruits\" key0=\"fruit\"/>", 4, {}},
        {"more asked than places: one per place", "<group0 title=\"fruits\" num=\"5\" key0=\"fruit\"/>", 3,
            {{"fruits", 3}}},
        {"groups sharing a title merge",
            "<group0 title=\"things\" num=\"1\" key0=\"fruit\"/><group1 title=\"things\" num=\"2\" key0=\"red\"/>", 4,
            {{"things", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& game = level(groups("", c.children), free_places(c.free));
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        std::map<std::string, int32_t> counts;
        for (const auto& [title, group] : tasks_of(result).m_groups)
            counts[title] = group.m_count;
        EXPECT_EQ(counts, c.counts);
        // Nothing is filled at random here, so the number of placements must equal the sum of the
        // task counts.
        int32_t placed = 0;
        for (const auto& entry : c.counts)
            placed += entry.second;
        EXPECT_EQ(result.placements.size(), static_cast<size_t>(placed));
    }
}

TEST_F(ByKeysTest, PreFilledPlacesCountFirstAndNoFillerCarriesAProcessedGroupsKeys)
{
    // Six free places come before the two pre-filled ones in the list, yet the apple at x 80 must
    // be the first placement.
    std::list<Place> places = free_places(6);
    places.push_back(make_place(80, {}, "apple"));
    places.push_back(make_place(90, {}, "cup"));
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // The standing apple covers one of the two reds. The other must be drawn, and the brick is
        // the only red not used yet, whatever the seed.
        Game& game
            = level(groups("", "<group0 title=\"reds\" num=\"2\" key0=\"red\"/>", "random_filling_percentage=\"100\""),
                places, seed);
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        // Stops the test before the indexing below and before begin() + 3, which need at least
        // three placements.
        ASSERT_GE(result.placements.size(), 3u);
        EXPECT_EQ(result.placements[0].m_name, "apple");
        EXPECT_EQ(result.placements[0].m_presentation.m_point.x, 80.0f);
        EXPECT_EQ(result.placements[1].m_name, "brick");
        EXPECT_EQ(result.placements[2].m_name, "cup"); // the other pre-filled place
        EXPECT_EQ(tasks_of(result).group_at(0).m_count, 2);
        // The fillers: the pear only; the apple and brick carry "red", the plum is not randomable,
        // the cherry is an item and the cup stands already.
        const std::vector<std::string> placed = names(result);
        // Even at 100 percent the remaining free places stay empty, as the pear is the only filler
        // left and is not repeated.
        EXPECT_EQ(std::vector<std::string>(placed.begin() + 3, placed.end()), std::vector<std::string>{"pear"});
    }
}

TEST_F(ByKeysTest, CanFillAnswersWhetherEveryGroupAlwaysFindsItsPlaces)
{
    struct Case {
        const char* what;
        std::string children;
        std::list<Place> places;
        bool answer;
    };
    // The answer must hold for every possible draw, not just a lucky one. With one place and a
    // standing apple, the fruit group claims the apple although its num is 0, so the red group
    // still needs a place of its own and the answer is false.
    const std::vector<Case> cases = {
        {"no title of group 0: no groups", "<group1 title=\"f\" num=\"2\" key0=\"fruit\"/>", {}, true},
        {"two fruits, two fruit places", "<group0 title=\"f\" num=\"2\" key0=\"fruit\"/>", free_places(2, {"fruit"}),
            true},
        {"two fruits, one fruit place", "<group0 title=\"f\" num=\"2\" key0=\"fruit\"/>", free_places(1, {"fruit"}),
            false},
        {"a pre-filled pear meets the need", "<group0 title=\"f\" num=\"1\" key0=\"fruit\"/>",
            {make_place(1, {}, "pear")}, true},
        // Kept as the editor has always counted: the first group holding the apple takes it, so the
        // second group still needs a place.
        {"the first group takes the pre-filled apple",
            "<group0 title=\"f\" key0=\"fruit\"/><group1 title=\"r\" num=\"1\" key0=\"red\"/>",
            {make_place(1, {}, "apple")}, false},
        {"a red and a fruit on two places",
            "<group0 title=\"r\" num=\"1\" key0=\"red\"/><group1 title=\"f\" num=\"1\" key0=\"fruit\"/>",
            {make_place(1), make_place(2)}, true},
        {"the red may be the apple, leaving no place for a fruit",
            "<group0 title=\"r\" num=\"1\" key0=\"red\"/><group1 title=\"f\" num=\"1\" key0=\"fruit\"/>",
            {make_place(1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& game = level(groups("", c.children), c.places);
        EXPECT_EQ(game.level_marking().can_fill(game), c.answer);
    }
}

// Needs no level or game, so it runs without the fixture and works on the list and its streams
// alone.
TEST(NecessaryObjectsKeysStream, GroupsReadBackThroughTheFactoryAndEveryCutFailsCleanly)
{
    NecessaryObjectsKeys written;
    written.m_num = 7;
    written.m_output_group = 2;
    written.m_groups.push_back({"fruits", {}, 2});
    written.m_groups[0].m_keys.add("fruit");
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    written.write(out);
    const std::string bytes = buffer.str();
    // The 43 bytes hold num 7 and output group 2 first, then a count of one group with its title,
    // its num 2 and its single key. Numbers take 32 bits, lowest byte first, and each text follows
    // its length.
    EXPECT_EQ(bytes,
        std::string("\0\x07\0\0\0\x02\0\0\0\0\x01\0\0\0\0\x06\0\0\0fruits\x02\0\0\0\0\x01\0\0\0\x05\0\0\0fruit", 43));

    auto* factory = tovak::find_factory("class tovak::brakken::logic::NecessaryObjectsKeys");
    ASSERT_TRUE(factory);
    std::unique_ptr<tovak::io::Object> made(static_cast<tovak::io::Object*>(factory->create()));
    std::stringbuf in_buffer(bytes);
    tovak::io::IStream in(&in_buffer);
    made->read(in);
    auto& read = dynamic_cast<NecessaryObjectsKeys&>(*made);
    ASSERT_EQ(read.m_groups.size(), 1u);
    EXPECT_EQ(read.m_groups[0].m_title, "fruits");
    EXPECT_EQ(read.m_groups[0].m_num, 2u);
    EXPECT_EQ(read.m_groups[0].m_keys, written.m_groups[0].m_keys);
    EXPECT_EQ(read.m_output_group, 2u);

    // Tries every length from 0 to 42, so the data ends once inside or between each of the fields.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::stringbuf part(bytes.substr(0, cut));
        tovak::io::IStream cut_in(&part);
        // Turns stream exceptions off, so a short read shows in the stream's state instead of
        // leaving the test by a throw.
        cut_in.exceptions(0);
        NecessaryObjectsKeys partial;
        partial.read(cut_in);
        EXPECT_FALSE(cut_in.good()) << cut;
        // Even a cut inside the last key leaves no half-read group behind in the list.
        EXPECT_TRUE(partial.m_groups.empty()) << cut;
    }
}

} // namespace
} // namespace leveltest
