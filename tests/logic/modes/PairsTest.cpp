/*
 * Checks the mode in which objects are found two at a time by a shared title: how fill makes pairs
 * from pre-filled and drawn objects, how the level file is read and validated, how the task list
 * counts pairs down and which two objects the tip offers. Two task modes run through the tests:
 * titles gives each pair a task of its own, num gives one task for all pairs together. fill makes
 * as many pairs as it can, while can_fill tells whether the full number is certain. Catalogue
 * records are added before the game is created, since filling draws on them.
 */
#include "SearchModeFixture.h"
#include "logic/NecessaryObjectsPairs.h"
#include "logic/TasksListPairs.h"

#include <map>

namespace leveltest {
namespace {

class PairsTest : public SearchModeTest {
protected:
    static NecessaryObjectsPairs pairs(int32_t mode, uint32_t num, std::list<std::string> titles = {})
    {
        NecessaryObjectsPairs list(mode);
        // The number includes the required titles: 1 with {"cup"} asks for the cup pair and
        // nothing further.
        list.m_num = num;
        list.m_titles = std::move(titles);
        return list;
    }
    static TasksListPairs& tasks_of(const AutoMarkingResult& result)
    {
        return dynamic_cast<TasksListPairs&>(*result.tasks_list);
    }
    // Name and x of each placement, in order.
    static std::vector<std::pair<std::string, float>> placed(const AutoMarkingResult& result)
    {
        std::vector<std::pair<std::string, float>> list;
        for (const ObjPlacement& placement : result.placements)
            list.emplace_back(placement.m_name, placement.m_presentation.m_point.x);
        return list;
    }
};

TEST_F(PairsTest, PreFilledObjectsOfOneTitleFormThePairBeforeFreePlaces)
{
    catalogue("cup_a", "cup");
    catalogue("cup_b", "cup");
    catalogue("apple", "apple");
    Game& game = plain_game();
    std::vector<Place> places = free_places(4);
    places.push_back(make_place(40, {}, "cup_b"));
    places.push_back(make_place(50, {}, "cup_a"));
    for (int32_t mode : {TasksListPairs::titles, TasksListPairs::num}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(seed);
            Engine::SeedRuntimeRand(seed);
            // At 0 % no fillers are added, so the two cups are the whole result.
            AutoMarkingResult result = pairs(mode, 1).fill(game, places, 0.0f);
            // Each cup where the level put it; the apples could have made a pair on free places.
            auto list = placed(result);
            ASSERT_EQ(list.size(), 2u);
            // Either cup may come first in the placements, so they are compared by name and not by
            // order.
            const std::map<std::string, float> cups(list.begin(), list.end());
            EXPECT_EQ(cups, (std::map<std::string, float>{{"cup_a", 50.0f}, {"cup_b", 40.0f}}));
            EXPECT_EQ(tasks_of(result).m_titles, (std::vector<std::string>{"cup"}));
            EXPECT_EQ(tasks_of(result).pairs_left(), 1);
        }
    }
}

TEST_F(PairsTest, APreFilledObjectOfARequiredTitleIsAlwaysOneOfItsPair)
{
    catalogue("cup_a", "cup");
    catalogue("cup_b", "cup");
    catalogue("mug", "cup", {}, false); // not randomable: never drawn, never paired
    Game& game = plain_game();
    std::vector<Place> places = free_places(5);
    // Put in the middle of the free places, so that being picked cannot come from standing first
    // or last.
    places.insert(places.begin() + 2, make_place(99, {}, "cup_a"));
    places.push_back(make_place(77, {}, "mug"));
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Engine::SeedRuntimeRand(seed);
        AutoMarkingResult result = pairs(TasksListPairs::titles, 1, {"cup"}).fill(game, places, 0.0f);
        auto list = placed(result);
        ASSERT_EQ(list.size(), 3u); // the pair, then the mug where the level put it
        EXPECT_EQ(list[0], (std::pair<std::string, float>{"cup_a", 99.0f}));
        // The partner is drawn, so the test states just what it must not be: on the same place, or
        // the mug.
        EXPECT_NE(list[1].second, 99.0f);
        EXPECT_NE(list[1].first, "mug");
        EXPECT_EQ(list[2], (std::pair<std::string, float>{"mug", 77.0f}));
    }
}

TEST_F(PairsTest, ATitleIsPairedOnlyWhereItsObjectsFitTwoPlaces)
{
    catalogue("vase", "vase", {"shelf"});
    catalogue("cup", "cup", {"table"});
    Game& game = plain_game();
    std::vector<Place> places = free_places(3, {"table"});
    places.push_back(make_place(90, {"shelf"}));
    NecessaryObjectsPairs list = pairs(TasksListPairs::titles, 2, {"vase"});
    AutoMarkingResult result = list.fill(game, places, 0.0f);
    // The vase fits one place only; the extra pair takes cups, and one place is left.
    EXPECT_EQ(tasks_of(result).m_titles, (std::vector<std::string>{"cup"}));
    EXPECT_EQ(result.placements.size(), 2u);
    // fill settled for one pair of the two wanted; can_fill reports that shortfall as a failure.
    EXPECT_FALSE(list.can_fill(game, places));
}

TEST_F(PairsTest, ByNumberATitleMayFormSeveralPairsByTitlesOnlyOne)
{
    catalogue("cup_a", "cup");
    catalogue("cup_b", "cup");
    Game& game = plain_game();
    struct Case {
        int32_t mode;
        size_t pairs;
        int32_t tasks;
    };
    // With six places, num makes three cup pairs, six placements under a single task. By titles
    // the cup is used up after one pair and there is no second title, so three asked give one pair
    // and two placements.
    for (const Case& c : {Case{TasksListPairs::num, 3, 1}, Case{TasksListPairs::titles, 1, 1}}) {
        SCOPED_TRACE(c.mode);
        AutoMarkingResult result = pairs(c.mode, 3).fill(game, free_places(6), 0.0f);
        EXPECT_EQ(result.placements.size(), 2 * c.pairs);
        EXPECT_EQ(tasks_of(result).m_titles, std::vector<std::string>(c.pairs, "cup"));
        EXPECT_EQ(tasks_of(result).pairs_left(), static_cast<int32_t>(c.pairs));
        EXPECT_EQ(result.tasks_list->num_tasks(), c.tasks);
    }
}

TEST_F(PairsTest, FillersFollowThePairsUpToThePercentageOfAllPlaces)
{
    catalogue("cup", "cup");
    catalogue("pear", "pear");
    catalogue("coin", "coin", {}, true, true);
    Game& game = plain_game();
    // Half of ten places would allow five objects, three beyond the pair, but the pool runs dry
    // sooner.
    AutoMarkingResult result = pairs(TasksListPairs::titles, 1, {"cup"}).fill(game, free_places(10), 50.0f);
    auto list = placed(result);
    ASSERT_EQ(list.size(), 3u); // the pair and one pear: the cups left the pool, items never enter it
    EXPECT_EQ(list[0].first, "cup");
    EXPECT_EQ(list[1].first, "cup");
    EXPECT_EQ(list[2].first, "pear");
}

TEST_F(PairsTest, CanFillFailsWhenASingleTrialFallsShort)
{
    // Two pairs wanted; "a" fits places 0 to 2, "b" places 0, 1 and 3. Two pairs need "a" on place
    // 2 and "b" on place 3, which some draws miss.
    catalogue("a", "a", {"x"});
    catalogue("b", "b", {"y"});
    Game& game = plain_game();
    std::vector<Place> places{make_place(0), make_place(10), make_place(20, {"x"}), make_place(30, {"y"})};
    // If "a" takes places 0 and 1, "b" is left with place 3 alone and the second pair fails.
    NecessaryObjectsPairs list = pairs(TasksListPairs::titles, 2);
    int complete = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Engine::SeedRuntimeRand(seed);
        complete += tasks_of(list.fill(game, places, 0.0f)).m_titles.size() == 2 ? 1 : 0;
        // Seeded again so that can_fill starts from the same random state as the filling did. It
        // must refuse even for the seeds whose filling made both pairs.
        Engine::SeedRuntimeRand(seed);
        EXPECT_FALSE(list.can_fill(game, places)) << seed;
    }
    // Without one success the refusals would prove no more than that the level is impossible.
    EXPECT_GT(complete, 0) << "some fillings do make both pairs";

    // Now each title has three places that the other cannot use. Whichever pair is made first,
    // even on both keyless places, the second still finds two.
    places.push_back(make_place(40, {"x"}));
    places.push_back(make_place(50, {"y"}));
    places.push_back(make_place(60, {"x"}));
    places.push_back(make_place(70, {"y"}));
    EXPECT_TRUE(list.can_fill(game, places));
    EXPECT_EQ(places.size(), 8u) << "the places handed in stay as they were";
}

TEST_F(PairsTest, LoadReadsTitlesUpToTheFirstGapAndValidationNamesAMissingTitle)
{
    catalogue("cup", "cup");
    catalogue("coin", "coin", {}, true, true);
    // obj2 is left out on purpose: reading stops at the gap, so obj3 never reaches the list. The
    // repeated cup is kept, as a title may be required twice.
    write_level("<play_params play_mode=\"search_pairs\" task_mode=\"num\"><necessary_objects num=\"4\" "
                "output_group=\"2\" obj0=\"cup\" obj1=\"cup\" obj3=\"coin\"/></play_params>"
        + std::string(kOneWindow));
    Game& game = start();
    auto* list = dynamic_cast<NecessaryObjectsPairs*>(game.level_marking().m_play_params.necessary_objects().get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_task_mode, TasksListPairs::num);
    EXPECT_EQ(list->m_num, 4u);
    EXPECT_EQ(list->m_output_group, 2u);
    EXPECT_EQ(list->m_titles, (std::list<std::string>{"cup", "cup"}));

    // The coin exists but is an item, and the ghost has no record. Validation fails and the log
    // names the coin, while the ghost behind it is not mentioned.
    list->m_titles = {"cup", "coin", "ghost"};
    EXPECT_FALSE(list->validate(game.objs_data()));
    const std::string log = log_text();
    EXPECT_NE(log.find(TestSupport::AsLogged(
                  "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 title = coin\n")),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("title = ghost"), std::string::npos);
}

TEST_F(PairsTest, TasksByNumberCountDownToTheirOneTask)
{
    catalogue("cup", "cup");
    Game& game = plain_game();
    TasksListPairs tasks(TasksListPairs::num);
    tasks.m_output_group = 1;
    tasks.add_pair("cup");
    tasks.add_pair("cup");
    // One object serves for both takes below, because the list goes by title and each take stands
    // for a whole pair.
    const MaterialObj& cup = add_obj(game, "cup", 1);
    EXPECT_EQ(tasks.num_tasks(), 1);
    EXPECT_TRUE(tasks.is_task_obj(&cup));
    // Two pairs go down to one, so the single task is still open; the next take brings the count
    // to 0 and completes it.
    tasks.take_obj(&cup);
    EXPECT_FALSE(tasks.is_task_done(0));
    EXPECT_TRUE(tasks.is_task_obj(&cup));
    tasks.take_obj(&cup);
    EXPECT_TRUE(tasks.is_task_done(0));
    EXPECT_EQ(tasks.pairs_left(), 0);
    EXPECT_FALSE(tasks.is_task_obj(&cup));
    // With no pairs left a take answers -1 and the count stays at 0.
    EXPECT_EQ(tasks.take(&cup), -1);
    EXPECT_EQ(tasks.pairs_left(), 0);
}

TEST_F(PairsTest, TasksByTitlesCompleteTheLowestShownPairOfTheTitle)
{
    catalogue("cup", "cup");
    catalogue("pear", "pear");
    catalogue("plum", "plum");
    Game& game = plain_game();
    TasksListPairs tasks(TasksListPairs::titles);
    // Three tasks may be shown at once, so every pair here is open to being taken from the start.
    tasks.m_output_group = 3;
    // The cup holds tasks 0 and 2. The first take completes 0, the second 2, and the pear's task 1
    // stays open.
    for (const char* title : {"cup", "pear", "cup"})
        tasks.add_pair(title);
    const MaterialObj& cup = add_obj(game, "cup", 1);
    const MaterialObj& plum = add_obj(game, "plum", 2);
    EXPECT_EQ(tasks.num_tasks(), 3);
    EXPECT_FALSE(tasks.is_task_obj(&plum));
    // A title that no pair asks for answers -1 and costs nothing.
    EXPECT_EQ(tasks.take(&plum), -1);
    EXPECT_EQ(tasks.pairs_left(), 3);
    tasks.take_obj(&cup);
    EXPECT_TRUE(tasks.is_task_done(0));
    EXPECT_EQ(tasks.pairs_left(), 2);
    tasks.take_obj(&cup);
    EXPECT_TRUE(tasks.is_task_done(2));
    EXPECT_FALSE(tasks.is_task_obj(&cup));
    EXPECT_EQ(tasks.open_tasks(), 1);
}

TEST_F(PairsTest, TheTipOffersTwoObjectsOfOneTitleAndNeverADynamicObject)
{
    catalogue("cup", "cup");
    catalogue("pear", "pear");
    // The door shares the cup's title, so a tip that went by title alone would offer the two
    // together.
    dynamic_record("door", "door.png", "cup");
    Game& game = plain_game();
    add_obj(game, "door", 1);
    add_obj(game, "cup", 2);
    add_obj(game, "pear", 3);
    add_obj(game, "door", 4);
    add_obj(game, "pear", 5);

    TasksListPairs by_number(TasksListPairs::num);
    by_number.add_pair("pear");
    std::set<bool> pear_shown;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        Engine::SeedRuntimeRand(seed);
        // The cup's twin is a door: only the pears remain.
        EXPECT_EQ(names(by_number.task_objs(m_objs)), (std::vector<std::string>{"pear", "pear"}));

        // By titles only a shown title counts, one shown at a time.
        TasksListPairs by_titles(TasksListPairs::titles);
        // Which of the two titles is shown depends on the seed, so the list is built anew after
        // each seeding.
        by_titles.m_output_group = 1;
        by_titles.add_pair("cup");
        by_titles.add_pair("pear");
        // Task 1 is the pear. When the cup is shown instead, it has no partner apart from the
        // doors, so the tip must come back empty and must not fall back on the hidden pears.
        const bool pear = by_titles.shown_tasks().count(1) != 0;
        pear_shown.insert(pear);
        EXPECT_EQ(names(by_titles.task_objs(m_objs)),
            pear ? (std::vector<std::string>{"pear", "pear"}) : std::vector<std::string>{});
    }
    // Both values must occur over the ten seeds, or one of the two expectations above was never
    // tried.
    EXPECT_EQ(pear_shown.size(), 2u) << "both titles were shown";
}

} // namespace
} // namespace leveltest
