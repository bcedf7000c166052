/*
 * Checks how a tasks list made of key groups shows, counts and stores its targets, and whether a
 * level's places can be filled for such groups. The fixture first fills a catalogue in which the
 * apple carries both keys, the pear only "fruit" and the brick only "red", then starts a level
 * whose game the test objects point to. The list tests add groups and take objects by hand,
 * without a filled level. The last test starts levels of its own and runs the real filling on
 * them.
 */
#include "ModeFixture.h"
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/GroupsFillCheck.h"
#include "logic/TasksListGroups.h"

#include <sstream>

namespace leveltest {
namespace {

KeysHolder keys(std::initializer_list<const char*> names)
{
    KeysHolder holder;
    for (const char* name : names)
        holder.add(name);
    return holder;
}

std::string bytes_of(const tovak::io::Object& object)
{
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    object.write(out);
    return buffer.str();
}

class GroupTasksTest : public ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        catalogue("apple", "apple", {"fruit", "red"});
        catalogue("pear", "pear", {"fruit"});
        catalogue("brick", "brick", {"red"});
        // level() writes the opening of the play_params tag and its closing tag, so the text
        // passed in must itself contain the ">" that ends the attributes.
        m_game = &level("play_mode=\"none\">", {});
    }
    // The look is the file name under which catalogue() registers a presentation, so "stranger"
    // matches no entry.
    LookObj obj(const std::string& name) { return LookObj(*m_game, name, name + ".png"); }
    // Hides the owning pointer of the same name in LevelTest. It is valid only until a test starts
    // another level, which destroys this game.
    Game* m_game = nullptr;
};

TEST_F(GroupTasksTest, GroupsOfOneTitleMergeAndTheFirstShownTitleCountsAnObject)
{
    TasksListGroups tasks;
    tasks.add_group("b_fruit", keys({"fruit"}));
    tasks.add_group("a_red", keys({"red"}));
    tasks.add_group("b_fruit", keys({"other"})); // merges, keeping the first keys
    ASSERT_EQ(tasks.num_tasks(), 2);
    // Groups are indexed by title, not in the order they were added. Each add_group() call counts
    // one object, so the two calls for "b_fruit" give a count of 2.
    EXPECT_EQ(tasks.group_at(0).m_title, "a_red");
    EXPECT_EQ(tasks.group_at(1).m_count, 2);
    EXPECT_EQ(tasks.group_at(1).m_keys, keys({"fruit"}));

    LookObj apple = obj("apple"), pear = obj("pear"), brick = obj("brick"), stranger = obj("stranger");
    EXPECT_FALSE(tasks.is_task_obj(&apple)); // output group 0 shows nothing
    EXPECT_TRUE(tasks.task_objs(m_game->objs()).empty());

    tasks.m_output_group = 2;
    tasks.request_refill();
    EXPECT_TRUE(tasks.is_task_obj(&apple));
    EXPECT_FALSE(tasks.is_task_obj(&stranger));
    // The apple carries both groups' keys: the red group, first by title, counts it and is done.
    tasks.take_obj(&apple);
    EXPECT_TRUE(tasks.is_task_done(0));
    EXPECT_EQ(tasks.group_at(1).m_count, 2);
    tasks.take_obj(&pear);
    EXPECT_FALSE(tasks.is_task_done(1));
    // The red group is done and the fruit group still wants one, so the brick is passed over and
    // the pear comes first.
    EXPECT_EQ(
        tasks.task_objs({boost::make_shared<LookObj>(pear), boost::make_shared<LookObj>(brick)}).at(0)->m_name, "pear");
    // Taking the same pear again counts again: the list keeps a number for the group, not which
    // objects were taken, so 2 goes to 1 and then to 0.
    tasks.take_obj(&pear);
    EXPECT_TRUE(tasks.is_task_done(1));
    EXPECT_EQ(tasks.open_tasks(), 0);
    EXPECT_TRUE(tasks.shown_tasks().empty());

    // A shown group with no objects left (as a damaged save may give) neither is a target's group
    // nor swallows the object another shown group wants.
    TasksListGroups counted;
    counted.m_output_group = 2;
    counted.add_group("a_red", keys({"red"}));
    counted.add_group("b_fruit", keys({"fruit"}));
    counted.m_groups["a_red"].m_count = 0;
    EXPECT_FALSE(counted.is_task_obj(&brick));
    counted.take_obj(&apple);
    EXPECT_TRUE(counted.is_task_done(1));
}

TEST_F(GroupTasksTest, StreamKeepsGroupsAndProgressAndDropsWhatCannotBeRead)
{
    TasksListGroups tasks;
    tasks.m_output_group = 1;
    tasks.add_group("red", keys({"red"}));
    tasks.add_group("red", keys({"red"}));
    tasks.add_group("fruit", keys({"fruit", "sweet"}));
    tasks.shown_tasks();
    tasks.set_necessary_action({"open", "box"});
    const std::string bytes = bytes_of(tasks);
    std::stringbuf base_buffer;
    tovak::io::OStream base_out(&base_buffer);
    // The qualified call writes just the base class's part, so its bytes can be placed inside the
    // expected text without being spelled out.
    tasks.TasksList::write(base_out);
    const std::string base = base_buffer.str();
    // The length argument is needed because the literal holds zero bytes, at which a plain C
    // string would end. The four bytes are the number of groups, 2, lowest byte first.
    std::string expected = std::string(1, '\0') + base + std::string("\x02\0\0\0", 4);
    auto str = [](const std::string& text) {
        // Just the low byte of the length is filled in, so the helper suits texts shorter than 256
        // characters.
        const char length[4] = {static_cast<char>(text.size()), 0, 0, 0};
        return std::string(length, 4) + text;
    };
    // "fruit" precedes "red" although it was added later, since groups are written in title order.
    // Its record holds the title twice, the key count 2, the keys "fruit" and "sweet", and the
    // object count 1. The "red" record has one key and the count 2, from its two add_group()
    // calls.
    expected += str("fruit") + '\0' + str("fruit") + std::string("\0\x02\0\0\0", 5) + str("fruit") + str("sweet")
        + std::string("\x01\0\0\0", 4);
    expected
        += str("red") + '\0' + str("red") + std::string("\0\x01\0\0\0", 5) + str("red") + std::string("\x02\0\0\0", 4);
    EXPECT_EQ(bytes, expected);

    std::stringbuf in_buffer(bytes);
    tovak::io::IStream in(&in_buffer);
    auto* factory = tovak::find_factory("class tovak::brakken::logic::TasksListGroups");
    ASSERT_TRUE(factory);
    std::unique_ptr<tovak::io::Object> object(static_cast<tovak::io::Object*>(factory->create()));
    object->read(in);
    EXPECT_TRUE(in.good());
    auto& restored = dynamic_cast<TasksListGroups&>(*object);
    EXPECT_EQ(bytes_of(restored), bytes);
    EXPECT_EQ(restored.shown_tasks(), tasks.shown_tasks());

    // Every cut ends cleanly, and no shown or done index points past the groups read.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::stringbuf part(bytes.substr(0, cut));
        tovak::io::IStream cut_in(&part);
        // With no exceptions enabled, running out of bytes shows in the stream's state, which
        // good() tests below, instead of ending the loop with a throw.
        cut_in.exceptions(0);
        TasksListGroups partial;
        partial.read(cut_in);
        EXPECT_FALSE(cut_in.good()) << cut;
        for (int32_t shown : partial.shown_tasks())
            EXPECT_LT(shown, partial.num_tasks()) << cut;
    }
}

// Whether the by-keys filling always places every group's objects, as a table of small layouts.
TEST_F(GroupTasksTest, GroupsFillCheckAnswersWhetherEveryGroupFindsItsPlaces)
{
    const ObjsDataManager& objects = m_game->objs_data();
    auto data = [&](const char* name) { return objects.obj_data(name); };
    const Place any = make_place(1), shelf = make_place(2, {"red"}), table = make_place(3, {"fruit"});
    using Group = GroupsFillCheck::Group;
    struct Case {
        const char* what;
        std::vector<Group> groups;
        std::vector<Place> places;
        bool answer;
    };
    // A group gives its candidate objects, how often each is placed already, and how many are
    // needed. The answer is true only if no draw can leave a group short, not merely if some draw
    // succeeds. With the shelf and the table free, a group choosing between apple and pear may put
    // the apple on the shelf; the brick carries only "red" and then has nowhere to go, so the
    // answer is false although the pear on the table would have worked.
    const std::vector<Case> cases = {
        {"nothing needed", {}, {}, true},
        {"two objects, two places", {{{data("apple"), data("pear")}, {0, 0}, 2}}, {any, table}, true},
        {"two objects, one place", {{{data("apple"), data("pear")}, {0, 0}, 2}}, {table}, false},
        {"a repeat fills the second place", {{{data("pear")}, {0}, 2}}, {any, table}, true},
        {"only the apple fits the shelf", {{{data("pear")}, {0}, 1}, {{data("apple")}, {0}, 1}}, {shelf, table}, true},
        {"the pear cannot take the shelf", {{{data("pear")}, {0}, 1}, {{data("pear")}, {0}, 1}}, {shelf, table}, false},
        {"the brick and the apple share the shelf", {{{data("brick")}, {0}, 1}, {{data("apple")}, {0}, 1}}, {shelf},
            false},
        {"the apple may take the brick's only place",
            {{{data("apple"), data("pear")}, {0, 0}, 1}, {{data("brick")}, {0}, 1}}, {shelf, table}, false},
        {"a pre-filled apple spreads the rest to the pear", {{{data("apple"), data("pear")}, {1, 0}, 1}}, {table},
            true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupsFillCheck::run(objects, c.groups, c.places), c.answer) << c.what;
}

// A free place asking for a key takes only what carries it: an object of the group that fits no
// free place is never drawn, so the filling can always find the one fruit on the red place.
TEST_F(GroupTasksTest, ASearchByKeysCountsOnlyTheObjectsAFreePlaceFits)
{
    const std::string fruit = "play_mode=\"by_keys\"><necessary_objects><group0 title=\"f\" num=\"1\" key0=\"fruit\"/>"
                              "</necessary_objects>";
    Game& red = level(fruit, {make_place(1, {"red"})});
    EXPECT_TRUE(red.level_marking().can_fill(red));
    for (uint32_t seed = 1; seed < 10; ++seed) {
        // The same game is filled nine times without reloading, so each pass needs its own seed to
        // vary the draw repeatably.
        Engine::SeedRuntimeRand(seed);
        EXPECT_EQ(names(red.level_marking().auto_marking(red)), (std::vector<std::string>{"apple"}));
    }
    // A place asks for all of its keys together. The apple has "red" but nothing in the catalogue
    // has "stone", so no object fits. Starting this level also destroys the game that `red` refers
    // to.
    Game& brick_only = level(fruit, {make_place(1, {"red", "stone"})});
    EXPECT_FALSE(brick_only.level_marking().can_fill(brick_only));
}

} // namespace
} // namespace leveltest
