/*
 * Runs a Game on small levels written for the occasion and checks its layout, clock, tips, object
 * list and restarts. A test puts its catalogue entries, level and placement file in place before
 * the start that reads them, then drives the game through updates, clicks and direct calls. The
 * outcome is judged from the game's own getters and from the event numbers its creator recorded,
 * which clear_events() drops where earlier ones would blur a check. A click may only mark a change
 * that a later update finishes, so the updates between two checks are part of what is tested.
 */
#include "GameFixture.h"
#include "logic/GameActionData.h"

#include <algorithm>
#include <typeinfo>

namespace gametest {
namespace {

class RunningGameTest : public GameTest { };

TEST_F(RunningGameTest, ANewGameCentresItsPlanesAndAnnouncesItsObjectsOnce)
{
    write_level(by_title("") + "<window0 position=\"0;0\" dimensions=\"800;600\"/><plane0 dimensions=\"1000;500\"/>"
        + "<plane1 dimensions=\"800;600\"/>");
    // Set before start(), since the game takes its lives and held items from the play history when
    // it starts.
    m_creator->m_history.m_lives = 2;
    m_creator->m_history.m_items = {{"key", 2}};
    Game& game = start();
    ASSERT_EQ(game.planes().size(), 2u);
    // Planes are centred in the 800 by 600 window, also when larger than it: (800 - 1000) / 2 =
    // -100 and (600 - 500) / 2 = 50. plane1 has the window's own size, which leaves 0;0.
    EXPECT_EQ(game.planes()[0]->m_position, (tovak::math::Point2<float>(-100.0f, 50.0f)));
    EXPECT_EQ(game.planes()[1]->m_position, (tovak::math::Point2<float>(0.0f, 0.0f)));
    ASSERT_EQ(kinds(), (std::vector<int32_t>{5}));
    const GameActionData* payload = m_creator->m_actions[0]->payload.get();
    ASSERT_TRUE(payload);
    EXPECT_EQ(typeid(*payload), typeid(GameActionData));
    EXPECT_TRUE(game.is_active());
    EXPECT_EQ(game.lives(), 2);
    EXPECT_EQ(game.held_items().items(), (std::vector<HeldItem>{{"key", 2}}));
    ASSERT_TRUE(game.mission());
    EXPECT_EQ(game.mission()->m_game, &game);
}

TEST_F(RunningGameTest, AFieldPositionAddsThePlanesAndTheWindowsPositions)
{
    write_level(by_title("") + "<window0 position=\"0;0\" dimensions=\"400;600\"/>"
        + "<window1 position=\"400;0\" dimensions=\"400;600\"/><plane0 dimensions=\"1000;500\"/>");
    Game& game = start();
    // The two windows together span 800 by 600, and the plane is centred in that span: (800 -
    // 1000) / 2 = -100. Centring in window0 alone would give -300.
    ASSERT_EQ(game.planes()[0]->m_position, (tovak::math::Point2<float>(-100.0f, 50.0f)));
    // Window 1 and plane 0: x is 10.5 - 100 + 400 = 310.5 and y is 20 + 50 + 0 = 70.
    const Presentation in_second(1, 0, {10.5f, 20.0f}, 0, true);
    EXPECT_EQ(game.field_position(in_second), (tovak::math::Point2<float>(310.5f, 70.0f)));
    // An index the layout lacks moves the point by nothing.
    EXPECT_EQ(
        game.field_position(Presentation(1, 5, {10.5f, 20.0f}, 0, true)), (tovak::math::Point2<float>(410.5f, 20.0f)));
    // Neither window 7 nor plane -1 exists, so a negative index counts as absent too and the point
    // comes back unchanged.
    EXPECT_EQ(
        game.field_position(Presentation(7, -1, {10.5f, 20.0f}, 0, true)), (tovak::math::Point2<float>(10.5f, 20.0f)));
}

TEST_F(RunningGameTest, PausesNestAndOnlyRunningUpdatesCount)
{
    empty_level();
    m_game->pause();
    m_game->pause();
    m_game->update(1.0f);
    // One resume() against two pauses leaves the game paused, so both updates of 1.0 add nothing
    // to the clock.
    m_game->resume();
    EXPECT_TRUE(m_game->is_paused());
    m_game->update(1.0f);
    m_game->resume();
    m_game->update(0.5f);
    EXPECT_EQ(m_game->game_time(), 0.5f);
    m_game->resume(); // below 0 counts as running
    EXPECT_FALSE(m_game->is_paused());
    // The surplus resume() did not upset the clock: 0.5 + 0.5 = 1.0. These values are exact in
    // binary, which allows plain equality.
    m_game->update(0.5f);
    EXPECT_EQ(m_game->game_time(), 1.0f);
    m_game->reset();
    // After reset() the game is inactive, so this second is not counted and the time stays 0.
    m_game->update(1.0f);
    EXPECT_EQ(m_game->game_time(), 0.0f);
    EXPECT_FALSE(m_game->is_active());
}

TEST_F(RunningGameTest, ATipNeedsFullReadinessAndAnObjectToPointAt)
{
    catalogue("cup", "cup");
    write_level(by_title("num=\"1\" obj0=\"cup\" output_group=\"1\"") + kOneWindow);
    LevelMarking writer;
    writer.m_name = level_name();
    // A single place for a single task, so the cup must lie there and the later click can rely on
    // its position.
    writer.m_places = {make_place(100)};
    writer.write_places();
    Game& game = start();
    clear_events();
    game.update(0.0f);
    ASSERT_EQ(game.objs().size(), 1u);
    EXPECT_EQ(game.use_tip(), (std::vector<MaterialObj*>{dynamic_cast<MaterialObj*>(game.objs()[0].get())}));
    EXPECT_EQ(game.tip_readiness(), 0.0f);
    // Just under 1 is not enough. The refused tip must not spend what has gathered: 0.999 + 0.5 is
    // then capped at 1.0, whereas a spent readiness would end at 0.5.
    game.restore_tip(0.999f);
    EXPECT_TRUE(game.use_tip().empty());
    game.restore_tip(0.5f);
    EXPECT_EQ(game.tip_readiness(), 1.0f);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{14}));

    click(100, 10); // the cup: its task is done
    // With the task done there is nothing to point at, so the full readiness is kept and no second
    // 14 is recorded.
    EXPECT_TRUE(game.use_tip().empty());
    EXPECT_EQ(game.tip_readiness(), 1.0f);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{14, 8}));
}

// Takes the target during its own frame step.
class Taker : public Obj {
public:
    explicit Taker(MaterialObj* target) : m_target(target) { }
    void update(float) override
    {
        if (m_target)
            m_game->take_obj(m_target);
        // Acts once. The pointer does not own the target, which the game may release at the end of
        // this very update, so it must not be used in a later frame.
        m_target = nullptr;
    }
    MaterialObj* m_target;
};

TEST_F(RunningGameTest, TakenObjectsLeaveAtTheRemovalStepDetachedThenReported)
{
    catalogue("coin", "coin", {}, true, true);
    catalogue("cup", "cup");
    empty_level();
    auto coin = put("coin", at(100, 100));
    boost::weak_ptr<MaterialObj> watch = coin;
    // The test gives up its own reference, so the weak pointer expires as soon as the game lets go
    // of the object.
    coin.reset();
    // The removal callback still finds the object in the game's list.
    std::vector<bool> listed;
    m_creator->m_on_removed = [&](const Obj& obj) {
        const auto& objs = m_game->objs();
        listed.push_back(std::any_of(objs.begin(), objs.end(), [&](const auto& o) { return o.get() == &obj; }));
    };
    m_game->update(0.0f);
    click(100, 100);
    EXPECT_FALSE(watch.expired()); // stays until the next update
    // Taking has two stages: the item is held from the click on, while the object stays in the
    // list until the removal step of an update.
    EXPECT_EQ(m_game->held_items().items(), (std::vector<HeldItem>{{"coin", 1}}));
    m_game->update(0.0f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log().back(), "removed coin"); // detached before it was reported
    EXPECT_EQ(listed, std::vector<bool>{true});
    // The callback refers to the local `listed`, so it is dropped before the cup's removal and
    // before that vector goes out of scope.
    m_creator->m_on_removed.clear();

    auto cup = put("cup", at(300, 100));
    m_game->add_obj(boost::make_shared<Taker>(cup.get()));
    watch = cup;
    cup.reset();
    m_game->update(0.0f);
    EXPECT_TRUE(watch.expired()); // taken in the object pass: gone in the same update
}

TEST_F(RunningGameTest, AnEditorMarkingModeRebuildsTheLevelsOwnObjectsAndKeepsTheTasks)
{
    catalogue("cup", "cup");
    write_level(by_title("num=\"1\" obj0=\"cup\"") + kOneWindow
        + "<dyn_obj0 id=\"door\"><name value=\"door\"/><state0 plane_index=\"0\" position=\"10;20\" level=\"5\">"
          "<presentation file_name=\"door.png\"/></state0></dyn_obj0>");
    LevelMarking writer;
    writer.m_name = level_name();
    writer.m_places = {make_place(100), make_place(300)};
    writer.write_places();
    Game& game = start();
    EXPECT_EQ(game.objs().size(), 2u); // the door and the cup
    // Holding the old list keeps it alive, so a rebuilt list cannot land at the same address and
    // the last comparison of pointers means something.
    const boost::shared_ptr<TasksList> tasks = game.tasks_list();

    game.set_marking_mode(Game::kMarkingEdit);
    // The cup came from a task and is gone in the editor mode; the door, which the level itself
    // declares, is built again.
    ASSERT_EQ(game.objs().size(), 1u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<DynamicObj>(game.objs()[0]));
    EXPECT_EQ(game.tasks_list(), tasks);
    game.set_marking_mode(Game::kMarkingPlay);
    EXPECT_EQ(game.objs().size(), 2u);
    EXPECT_NE(game.tasks_list(), tasks);
}

TEST_F(RunningGameTest, TwoObjectsInOnePositionFailTheLoadAndALaterStartWorks)
{
    catalogue("cup", "cup");
    catalogue("pot", "pot");
    write_level(by_title("") + kOneWindow);
    LevelMarking writer;
    writer.m_name = level_name();
    // Both places are reserved by name and share one position, so the clash does not depend on how
    // objects are dealt out.
    writer.m_places = {make_place(100, {}, "cup"), make_place(100, {}, "pot")};
    writer.write_places();
    const std::string error = load_error();
    EXPECT_NE(error.find("\xc2 \xee\xe4\xed\xee\xe9 \xef\xee\xe7\xe8\xf6\xe8\xe8"), std::string::npos) << error;
    EXPECT_NE(error.find(level_name() + ".dat"), std::string::npos) << error;
    EXPECT_FALSE(m_game->is_active());

    writer.m_places.back() = make_place(300, {}, "pot");
    writer.write_places();
    // The same Game is started again after its failed load, so nothing left from that attempt may
    // get in the way of the corrected file.
    m_game->init();
    EXPECT_TRUE(m_game->is_active());
    EXPECT_EQ(m_game->objs().size(), 2u);
}

TEST_F(RunningGameTest, ContinuationsOfReleasedObjectsDoNothing)
{
    catalogue("key", "key", {}, false, true);
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "game destroyed" : "new init");
        empty_level();
        // The held key lets the click on the chest start an unlock (9), while the box starts its
        // mini game (7). Both now wait for the creator to call back.
        hold("key");
        put_dyn("chest", {at(300, 300), at(300, 300)}, {}, "key")->on_click();
        put_dyn("box", {at(500, 300), at(500, 300)}, {}, "", "puzzle")->on_click();
        ASSERT_EQ(kinds(), (std::vector<int32_t>{9, 7}));
        // Either way the chest and the box are released while the creator still keeps their
        // continuations.
        if (destroy)
            m_game.reset();
        else
            m_game->init();
        // Drops what the new init announced, so the list checked last holds just what the
        // continuations caused.
        clear_events();
        // The count of 1 shows that the continuation really ran; without it, an empty event list
        // could mean that nothing was called.
        EXPECT_EQ(m_creator->run_unlocks(), 1u);
        EXPECT_EQ(m_creator->finish_mini_games(true), 1u);
        EXPECT_TRUE(kinds().empty());
    }
}

TEST_F(RunningGameTest, ASeparateWindowLimitsTheViewToItsObjectAndWhatItCarries)
{
    catalogue("cup", "cup");
    catalogue("pen", "pen");
    empty_level();
    // The second state is the one flagged as a separate window, so next_state() below opens it.
    // The pen has a presentation for each drawer state and is carried along.
    auto drawer = put_dyn("drawer", {at(100, 100), at(400, 300, 100, 200)}, {false, true});
    auto pen = put("pen", at(400, 300, 200), "drawer", {at(100, 100, 50), at(400, 300, 200)});
    auto cup = put("cup", at(700, 500));
    drawer->next_state();
    EXPECT_EQ(m_game->dyn_obj_in_separate_window().lock(), drawer);
    EXPECT_TRUE(m_game->is_in_view(*drawer));
    EXPECT_TRUE(m_game->is_in_view(*pen));
    EXPECT_FALSE(m_game->is_in_view(*cup));
    EXPECT_FALSE(drawer->on_click()); // a separate-window state is not advanced by its own click

    m_game->update(0.0f);
    clear_events();
    click(700, 500); // beside the window: closes it, no bad click
    // Event 10 is the drawer moving on to its next state. A click that hit nothing would otherwise
    // be recorded as 20.
    EXPECT_EQ(kinds(), (std::vector<int32_t>{10}));
    EXPECT_TRUE(m_game->dyn_obj_in_separate_window().expired());
    EXPECT_EQ(m_creator->shape_of(drawer.get())->m_resets, 1);
}

} // namespace
} // namespace gametest
