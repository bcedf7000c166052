/*
 * Checks the mode in which two pictures differ in a given number of objects: how fill spreads
 * objects over windows 0 and 1, how the task list counts finds down, what the tip offers and when
 * can_fill agrees. The helpers turn a result into a map from name to windows, where a name listed
 * once is a difference and a name listed twice is common to both pictures. Tests that need a game
 * fill the catalogue first and then call plain_game. Loops over fixed seeds cover the random
 * choices.
 */
#include "SearchModeFixture.h"
#include "logic/NecessaryObjectsDifferences.h"
#include "logic/TasksListDifferences.h"

#include <map>

namespace leveltest {
namespace {

class DifferencesTest : public SearchModeTest {
protected:
    static NecessaryObjectsDifferences differences(uint32_t num)
    {
        NecessaryObjectsDifferences list;
        list.m_num = num;
        return list;
    }
    static uint32_t made(const AutoMarkingResult& result)
    {
        // On a fresh result nothing has been taken yet, so the number left is the number made. The
        // reference cast throws if the list is of another type.
        return dynamic_cast<TasksListDifferences&>(*result.tasks_list).m_differences_left;
    }
    // The windows each placed name stands in, in placement order.
    static std::map<std::string, std::vector<int32_t>> windows(const AutoMarkingResult& result)
    {
        std::map<std::string, std::vector<int32_t>> found;
        for (const ObjPlacement& placement : result.placements)
            found[placement.m_name].push_back(placement.m_presentation.m_window);
        return found;
    }
    static size_t single(const AutoMarkingResult& result)
    {
        size_t count = 0;
        // Counting goes by name, so it matches the number of differences only while no object is
        // placed twice.
        for (const auto& [name, list] : windows(result))
            count += list.size() == 1 ? 1 : 0;
        return count;
    }
    void fruit(int count)
    {
        // Distinct names keep windows() from merging two objects into one entry.
        for (int i = 0; i < count; ++i)
            catalogue("fruit" + std::to_string(i), "fruit" + std::to_string(i));
    }
};

TEST_F(DifferencesTest, EveryDifferenceStandsInOnePictureEveryOtherObjectInBothWindowZeroFirst)
{
    fruit(8);
    Game& game = plain_game();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Engine::SeedRuntimeRand(seed);
        AutoMarkingResult result = differences(3).fill(game, free_places(8), 100.0f);
        ASSERT_EQ(made(result), 3u);
        // All differences together form one task, however many there are.
        EXPECT_EQ(result.tasks_list->num_tasks(), 1);
        size_t differences_seen = 0;
        for (const auto& [name, list] : windows(result)) {
            if (list.size() == 1) {
                ++differences_seen;
                EXPECT_TRUE(list[0] == 0 || list[0] == 1);
            } else {
                EXPECT_EQ(list, (std::vector<int32_t>{0, 1})) << name;
            }
        }
        EXPECT_EQ(differences_seen, 3u);
        // Eight objects stand: three differences with one placement each and five others with two,
        // 13 in all.
        EXPECT_EQ(result.placements.size(), 3u + 2 * 5);
    }
}

TEST_F(DifferencesTest, AllEligibleObjectsGiveAsManyDifferencesAsAskedOrFilled)
{
    fruit(4);
    Game& game = plain_game();
    std::vector<Place> places = free_places(6);
    places[1].m_obj_name = "fruit3"; // pre-filled: counts as filled, stays in its place
    // The expected number is the smaller of num and the objects that end up standing. At 0 % only
    // the pre-filled fruit3 stands, so three asked give one; at 100 % all four fruits stand, so
    // nine asked give four.
    struct Case {
        uint32_t num;
        float percentage;
        uint32_t differences;
    };
    // 100 % fills the four catalogue objects into five places: the pool runs out first.
    for (const Case& c : {Case{0, 100, 0}, Case{1, 100, 1}, Case{3, 0, 1}, Case{4, 100, 4}, Case{9, 100, 4}}) {
        SCOPED_TRACE(c.num);
        AutoMarkingResult result = differences(c.num).fill(game, places, c.percentage);
        // One number comes from the task list, the other from the placements; they must agree, or
        // the player would be asked for a difference that the pictures lack.
        EXPECT_EQ(made(result), c.differences);
        EXPECT_EQ(single(result), c.differences);
    }
}

TEST_F(DifferencesTest, UntakeableObjectsAndItemsStandInBothPicturesButCountAmongTheFilled)
{
    catalogue("statue", "statue");
    // The flag belongs to the presentation, so it can be cleared only once the catalogue entry
    // exists.
    m_creator->catalogue().presentation("statue.png")->m_takeable = false;
    catalogue("apple", "apple");
    catalogue("pear", "pear");
    // The last argument makes the key an item.
    catalogue("key", "key", {}, true, true);
    Game& game = plain_game();
    const std::vector<Place> places{
        make_place(0, {}, "statue"), make_place(10, {}, "apple"), make_place(20, {}, "pear"), make_place(30)};
    std::set<std::string> chosen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Engine::SeedRuntimeRand(seed);
        AutoMarkingResult result = differences(1).fill(game, places, 0.0f);
        auto found = windows(result);
        EXPECT_EQ(found["statue"].size(), 2u);
        EXPECT_EQ(found.size(), 3u) << "the free place stays free at 0 %";
        // The one that differs stands in one window and the other in two, 1 + 2 = 3.
        ASSERT_EQ(found["apple"].size() + found["pear"].size(), 3u) << "exactly one of them differs";
        chosen.insert(found["apple"].size() == 1 ? "apple" : "pear");
    }
    // Both must turn up over the thirty seeds, which shows that the choice is drawn and does not
    // fall to the first place.
    EXPECT_EQ(chosen, (std::set<std::string>{"apple", "pear"}));

    const std::vector<Place> items{make_place(0, {}, "key"), make_place(10, {}, "statue")};
    AutoMarkingResult result = differences(2).fill(game, items, 0.0f);
    // Neither an item nor an untakeable object can differ, so two asked give none.
    EXPECT_EQ(made(result), 0u);
    EXPECT_EQ(single(result), 0u);
}

TEST_F(DifferencesTest, APreFilledNameTheCatalogueLacksGivesNoObject)
{
    catalogue("apple", "apple");
    Game& game = plain_game();
    const std::vector<Place> places{make_place(0, {}, "ghost"), make_place(10, {}, "apple")};
    AutoMarkingResult result = differences(0).fill(game, places, 0.0f);
    // Comparing the whole map also shows that the unknown name left no entry behind.
    EXPECT_EQ(windows(result), (std::map<std::string, std::vector<int32_t>>{{"apple", {0, 1}}}));
}

TEST_F(DifferencesTest, TakeCountsDownToZeroAndStaysThere)
{
    struct Case {
        uint32_t left;
        uint32_t after;
        int32_t answer;
    };
    // The answer is the finished task's index, 0, just on the step from 1 to 0. Going from 2 to 1
    // answers -1, and so does a take at 0, where an unchecked decrement of the unsigned count
    // would wrap round.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, -1}, Case{0, 0, -1}}) {
        SCOPED_TRACE(c.left);
        TasksListDifferences tasks(c.left);
        EXPECT_EQ(tasks.take(nullptr), c.answer);
        EXPECT_EQ(tasks.m_differences_left, c.after);
        EXPECT_FALSE(tasks.is_task_obj(nullptr));
    }
    TasksListDifferences tasks(1);
    tasks.m_output_group = 1;
    tasks.take_obj(nullptr);
    EXPECT_TRUE(tasks.is_task_done(0));
    // One take more than there are differences must not push the open tasks below 0.
    tasks.take_obj(nullptr);
    EXPECT_EQ(tasks.open_tasks(), 0);
}

TEST_F(DifferencesTest, TheTipOffersAMissingObjectAloneAndAChangedObjectAsAPair)
{
    catalogue("apple", "apple");
    catalogue("pear", "pear");
    catalogue("plum", "plum");
    dynamic_record("door", "door.png", "door");
    Game& game = plain_game();
    add_obj(game, "apple", 10, 0);
    add_obj(game, "apple", 10, 1); // the same in both pictures
    add_obj(game, "door", 50, 0); // dynamic objects are never offered
    TasksListDifferences tasks(2);
    EXPECT_TRUE(tasks.task_objs(m_objs).empty());

    // Pear and plum share x 20 in different windows and so count as one changed object; the apple
    // at x 30 has no counterpart in window 0 and is offered alone.
    add_obj(game, "pear", 20, 0);
    add_obj(game, "plum", 20, 1);
    add_obj(game, "apple", 30, 1);
    std::set<std::vector<std::string>> offered;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Engine::SeedRuntimeRand(seed);
        offered.insert(names(tasks.task_objs(m_objs)));
    }
    // The pair may come in either order. Equality demands that the seeds produce all three answers
    // and no other.
    const std::set<std::vector<std::string>> expected{{"pear", "plum"}, {"plum", "pear"}, {"apple"}};
    EXPECT_EQ(offered, expected);
}

TEST_F(DifferencesTest, CanFillAsksWhetherThePoolSuppliesTheMissingDifferences)
{
    catalogue("apple", "apple", {"table"});
    catalogue("pear", "pear", {"table"});
    // Not randomable, so it is never drawn from the pool, yet standing ready it can still be a
    // difference: the request for three needs it.
    catalogue("statue", "statue", {}, false);
    Game& game = plain_game();
    // Two objects stand ready and the pool can add the pear, so three differences are the most
    // possible.
    const std::vector<Place> two_prefilled{make_place(0, {}, "apple"), make_place(10, {}, "statue"), make_place(20)};
    EXPECT_TRUE(differences(2).can_fill(game, two_prefilled));
    EXPECT_TRUE(differences(3).can_fill(game, two_prefilled)) << "the pear fills the free place";
    EXPECT_FALSE(differences(4).can_fill(game, two_prefilled));
    // The pool's objects carry the key "table" and these places ask for "shelf", so nothing can be
    // placed; a request for no differences still holds.
    const std::vector<Place> shelf{make_place(0, {"shelf"}), make_place(10, {"shelf"})};
    EXPECT_FALSE(differences(1).can_fill(game, shelf));
    EXPECT_TRUE(differences(0).can_fill(game, shelf));
}

} // namespace
} // namespace leveltest
