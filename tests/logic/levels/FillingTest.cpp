/*
 * Checks how places get their objects: pre-filled ones first, then the wanted titles, then random
 * spares up to a percentage. Most tests load a by-title level through the fixture and compare the
 * result of auto_marking(); the others call the selection helpers, the title task list and
 * FillCheck directly. Seeds are set where a draw matters, either to try many draws or to prove
 * that none took place.
 */
#include "ModeFixture.h"
#include "library/OStream.h"
#include "logic/FillCheck.h"
#include "logic/MaterialObj.h"
#include "logic/NecessaryObjectsTitles.h"
#include "logic/Selection.h"
#include "logic/StaticObj.h"
#include "logic/TasksListTitles.h"

#include <sstream>

namespace leveltest {
namespace {

class FillingTest : public ModeTest {
protected:
    // A by-title level with `places` and the play parameters' attributes.
    Game& level(const std::string& objects, const std::string& extra, const std::list<Place>& places)
    {
        // The base class name is needed because this overload hides the inherited level(). Every
        // level gets the same necessary action, on "box".
        return ModeTest::level("play_mode=\"by_title\" " + extra + "><necessary_objects " + objects
                + "/><necessary_action title_key=\"open\" dyn_obj_id=\"box\"/>",
            places);
    }
    void spares(int count)
    {
        for (int i = 0; i < count; ++i)
            catalogue("spare" + std::to_string(i), "spare" + std::to_string(i));
    }
};

TEST_F(FillingTest, PercentageFillsThatShareOfThePlacesWithSparesButNeverItems)
{
    // Twelve spares for ten places, so the percentage is the limit and not the supply.
    spares(12);
    catalogue("coin", "coin", {}, true, true);
    struct Case {
        const char* percentage;
        size_t placed;
    };
    // A quarter of ten places is 2.5, which comes out as 3 placements.
    for (const Case& c : {Case{"0", 0}, Case{"25", 3}, Case{"100", 10}}) {
        SCOPED_TRACE(c.percentage);
        Game& game = level("", std::string("random_filling_percentage=\"") + c.percentage + "\"", free_places(10));
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        EXPECT_EQ(result.placements.size(), c.placed);
        for (const std::string& name : names(result))
            EXPECT_NE(name, "coin");
        ASSERT_TRUE(result.tasks_list);
        // Fillers are placed but never asked for, so the task list exists and is empty, and still
        // carries the necessary action.
        EXPECT_EQ(result.tasks_list->num_tasks(), 0);
        EXPECT_EQ(result.tasks_list->necessary_action().dyn_obj_id, "box");
    }
}

TEST_F(FillingTest, TitlesComeFirstThenThePercentage)
{
    catalogue("cup", "cup");
    catalogue("key", "key");
    spares(8);
    // Half of ten places is 5. The two titles count towards that share, so three spares are added
    // rather than five.
    Game& game = level("num=\"2\" obj0=\"cup\" obj1=\"key\"", "random_filling_percentage=\"50\"", free_places(10));
    AutoMarkingResult result = game.level_marking().auto_marking(game);
    auto* tasks = dynamic_cast<TasksListTitles*>(result.tasks_list.get());
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->m_titles, (std::vector<std::string>{"cup", "key"}));
    ASSERT_EQ(result.placements.size(), 5u); // two tasks and three fillers
    EXPECT_EQ(result.placements[0].m_name, "cup");
    EXPECT_EQ(result.placements[1].m_name, "key");
}

TEST_F(FillingTest, APreFilledPlaceMeetsItsTitleWithoutADraw)
{
    catalogue("cup", "cup");
    catalogue("mug", "cup");
    std::list<Place> places = free_places(3);
    places.push_back(make_place(99, {}, "cup"));
    Game& game = level("num=\"1\" obj0=\"cup\"", "", places);
    // Marking runs between seeding and the next draw. Seeding again with 7 must then give the same
    // number, which holds only if marking drew nothing.
    Engine::SeedRuntimeRand(7);
    AutoMarkingResult result = game.level_marking().auto_marking(game);
    const int next = Engine::RuntimeRand();
    Engine::SeedRuntimeRand(7);
    EXPECT_EQ(next, Engine::RuntimeRand());
    ASSERT_EQ(result.placements.size(), 1u);
    EXPECT_EQ(result.placements[0].m_name, "cup");
    EXPECT_EQ(result.placements[0].m_presentation.m_point.x, 99.0f);
}

TEST_F(FillingTest, ATitleNoFreePlaceFitsIsLeftOutAndTheNoneModePlacesOnlyPreFilledObjects)
{
    catalogue("vase", "vase");
    // The only place asks for the key "shelf", which the vase does not carry, so its title makes
    // no task at all.
    Game& game = level("num=\"1\" obj0=\"vase\"", "", {make_place(10, {"shelf"})});
    AutoMarkingResult result = game.level_marking().auto_marking(game);
    EXPECT_TRUE(result.placements.empty());
    EXPECT_EQ(result.tasks_list->num_tasks(), 0);
    EXPECT_FALSE(game.level_marking().can_fill(game));

    write_level("<play_params play_mode=\"none\"><necessary_action title_key=\"t\" dyn_obj_id=\"d\"/></play_params>"
        + std::string(kOneWindow));
    // A separate marking writes the placement file under the level's name, and start() then loads
    // it along with the level text written above.
    LevelMarking writer;
    writer.m_name = level_name();
    writer.m_places = {make_place(10, {}, "vase"), make_place(20)};
    writer.write_places();
    Game& none = start();
    result = none.level_marking().auto_marking(none);
    // The place at x 20 stays empty, as this mode draws nothing.
    EXPECT_EQ(names(result), (std::vector<std::string>{"vase"}));
    EXPECT_EQ(result.tasks_list->necessary_action().title_key, "t");
    EXPECT_TRUE(none.level_marking().can_fill(none));
}

TEST_F(FillingTest, SelectionSkipsPreFilledPlacesAndDropsSparesThatFitNowhere)
{
    catalogue("cup", "cup");
    Game& game = level("", "", {});
    const ObjsDataManager& objects = game.objs_data();
    const std::vector<Place> places{make_place(1, {}, "cup"), make_place(2)};
    for (uint32_t seed = 1; seed < 20; ++seed) {
        Engine::SeedRuntimeRand(seed);
        FreePlaceChoice choice = choose_by_title(objects, places, "cup");
        EXPECT_TRUE(choice.found);
        // Index 1 counts over the whole list: the pre-filled place 0 is skipped but keeps its
        // number.
        EXPECT_EQ(choice.place, 1);
    }
    std::vector<Place> keyed{make_place(1, {"shelf"})};
    SparePoolVector pool = spare_pool_vector(make_spare_pool(objects));
    std::vector<ObjPlacement> placements;
    // The only spare lacks the place's key. It leaves the pool for good, no object comes back, and
    // the place stays free for others.
    EXPECT_FALSE(place_random_spare(objects, placements, pool, keyed, 1).object);
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(keyed.size(), 1u);
}

TEST_F(FillingTest, TasksRefillOnRequestAndTakeTheLowestShownTitle)
{
    catalogue("cup", "cup");
    Game& game = level("", "", {});
    TasksListTitles tasks;
    tasks.m_titles = {"cup", "key", "cup"};
    EXPECT_TRUE(tasks.shown_tasks().empty()); // output group 0 shows nothing

    tasks.m_output_group = 3;
    tasks.request_refill();
    EXPECT_EQ(tasks.shown_tasks().size(), 3u);
    StaticObj cup(ObjPlacement::from_place("cup", make_place(1), 0));
    // The object was built by hand rather than placed by a game, so it is given its game before
    // the task list sees it.
    cup.m_game = &game;
    tasks.take_obj(&cup);
    // The same title is wanted twice: the first take closes task 0 and the second closes task 2,
    // leaving only "key" at index 1.
    tasks.take_obj(&cup);
    EXPECT_TRUE(tasks.is_task_done(0));
    EXPECT_TRUE(tasks.is_task_done(2));
    EXPECT_EQ(tasks.shown_tasks(), (std::set<int32_t>{1}));
    EXPECT_EQ(tasks.open_tasks(), 1);

    tasks.set_necessary_action({"open", "box"});
    // Another object's change of state must not settle the action; only the id named in it does.
    tasks.on_dyn_obj_next_state("chest");
    EXPECT_TRUE(tasks.necessary_action().pending());
    tasks.on_dyn_obj_next_state("box");
    EXPECT_FALSE(tasks.necessary_action().pending());

    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    TasksListTitles().write(out);
    // A list with nothing set still writes 32 bytes: 14 zeros, a single 1 and 17 zeros.
    EXPECT_EQ(buffer.str(), std::string(14, '\0') + '\x01' + std::string(17, '\0'));
}

TEST(FillCheckTest, AnswersWhetherEveryDrawFindsAPlace)
{
    auto object = [](const std::string& name) {
        auto data = boost::make_shared<StaticObjData>();
        data->set(name, name + ".png");
        return boost::shared_ptr<ObjData>(data);
    };
    ObjsDataManager objects;
    // The looks are registered separately because the keys that decide whether an object fits a
    // place sit on the look, as the shelf case below uses.
    for (const char* name : {"a.png", "b.png"}) {
        auto look = boost::make_shared<PresentationData>();
        look->m_file_name = name;
        objects.data().presentations[name] = look;
    }
    const ObjDataList a{object("a")}, b{object("b")};
    const std::vector<Place> one{make_place(1)}, two{make_place(1), make_place(2)};
    // Two required objects need two places, so one place fails and two pass. Asking for 2 spares
    // from a pool of one fails although both places are free.
    EXPECT_FALSE(FillCheck::run(objects, {a, b}, {}, 0, one));
    EXPECT_TRUE(FillCheck::run(objects, {a, b}, {}, 0, two));
    EXPECT_FALSE(FillCheck::run(objects, {}, {a[0]}, 2, two));
    EXPECT_TRUE(FillCheck::run(objects, {}, {}, 0, {}));
    // A spare no free place fits is never drawn: only "b" carries the shelf's key.
    objects.data().presentations["b.png"]->m_keys.add("shelf");
    const std::vector<Place> shelf{make_place(1, {"shelf"})};
    EXPECT_TRUE(FillCheck::run(objects, {}, {a[0], b[0]}, 1, shelf));
    EXPECT_FALSE(FillCheck::run(objects, {}, {a[0]}, 1, shelf));
    // The required "b" takes the only shelf, so no place is left for the extra draw.
    EXPECT_FALSE(FillCheck::run(objects, {b}, {a[0], b[0]}, 1, shelf));

    // The counts put a one use ahead of b. Of three draws the first goes to b to catch up, and the
    // other two are a full round of b and a, so all three are certain and the need left is 0.
    SplitGroup split = split_group({a[0], b[0]}, {1, 0}, 3);
    EXPECT_EQ(split.sure, (ObjDataList{b[0], b[0], a[0]}));
    EXPECT_EQ(split.optional, (ObjDataList{b[0], a[0]}));
    EXPECT_EQ(split.need, 0);
}

} // namespace
} // namespace leveltest
