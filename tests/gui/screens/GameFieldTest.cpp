// The first hidden-object level as a player reaches and plays it in the sample data: the play
// button of the main menu leads, after the opening story, to the first level's scene, its objects and task lines; the
// listed objects clicked are taken, and after the last comes the level-complete screen.
#include "Core/PlaySession.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/FieldSounds.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "gui/field/LevelSoundsPlayer.h"
#include "gui/field/MirrorCursor.h"
#include "gui/render/EffectRenderers.h"
#include "gui/render/Effects.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/BasicScreen.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/SessionController.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/DynamicObj.h"
#include "logic/DynamicObjData.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/MaterialObj.h"
#include "logic/Mission.h"
#include "logic/Shape.h"
#include "logic/TasksList.h"
#include "platform/FileSystem.h"
#include "tests/gui/screens/GameFieldFixture.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

// The picture is compared with a stored one, so anything that varies between runs has to be fixed
// before it is taken.
TEST_F(GameFieldTest, ThePlayButtonLeadsToTheFirstLevelsSceneObjectsAndTaskLines)
{
    reach_first_level();
    // A fixed pointer place and two more frames keep whatever follows the mouse at the same spot
    // in the compared picture.
    move(400, 300);
    step(2);
    EXPECT_EQ(desktop().interface().task_elements_count(), 5) << "five of the eight tasks shown at once";
    EXPECT_TRUE(TestSupport::MatchesGolden("game/field-first-level", picture()));
}

// Plays the level by rounds of clicks on the next targets, then checks the result in two places:
// the buttons of the map that comes back and the players' file on disk.
TEST_F(GameFieldTest, ClickingTheListedObjectsWinsTheLevelAndTheMapComesBackWithoutItsButton)
{
    reach_map();
    // Counted before the level starts, since the map is later compared with this number less one.
    const size_t map_buttons_before = top_as<CampaignScreen>()->level_buttons().size();
    click_middle(*top_as<CampaignScreen>()->level_buttons()[0]);
    ASSERT_TRUE(step_until_playing());
    const logic::Game& game = desktop().game();
    // The limit of 40 rounds turns a level that cannot be won into a failed assertion below
    // instead of an endless loop. The screen is looked at again in each round because a click may
    // have put another one on top.
    for (int round = 0; round < 40 && top_as<LevelCompleteScreen>() == nullptr; ++round) {
        if (top_as<GameScreen>() != nullptr && !click_next_targets())
            step(5);
        step(2);
    }
    // The loop also ends when its rounds run out, so this tells a won level from one that got
    // stuck.
    ASSERT_TRUE(step_until_top<LevelCompleteScreen>());
    (void)game;
    EXPECT_TRUE(TestSupport::MatchesGolden("game/field-level-complete", picture()));

    // Its button goes on to the map, which has lost the level's medallion; the level is passed
    // in the players' file.
    const size_t buttons = map_buttons_before;
    click_middle(top_as<LevelCompleteScreen>()->continue_button());
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(3);
    // The count alone would also fit if some other medallion had gone; the loop below makes sure
    // that the missing one is level1.
    EXPECT_EQ(top_as<CampaignScreen>()->level_buttons().size(), buttons - 1);
    for (const auto& button : top_as<CampaignScreen>()->level_buttons())
        EXPECT_NE(button->look().m_name, "level1");
    // Loaded afresh from the disk into an object of its own, so the check sees what was written
    // and not what the running session holds in memory.
    tovak::brakken::core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    ASSERT_TRUE(saved.find("Ann"));
    EXPECT_TRUE(saved.find("Ann")->get_property<tovak::brakken::core::CampaignPlayer>()->is_level_passed(
        tovak::brakken::core::LevelID(0, 0, 0)));
}

// The headless player picks its targets as the game's hint does, from the game's generator; a
// demo recorded while it plays replays without it, so the pick must leave the generator as it was.
TEST_F(GameFieldTest, LookingForTheNextTargetsLeavesTheGamesGeneratorWhereItWas)
{
    reach_first_level();
    // The same seed gives the same sequence. The first number after seed 7 is noted, the seed is
    // set again, and after the lookup the next number must still be that first one; a single draw
    // left over from the lookup would give the second.
    Engine::SeedRuntimeRand(7);
    const int next = Engine::RuntimeRand();
    Engine::SeedRuntimeRand(7);
    // An empty answer would let the test pass without any target having been picked.
    ASSERT_FALSE(logicplay::next_targets(desktop().game()).empty());
    EXPECT_EQ(Engine::RuntimeRand(), next);
}

// A full disk at a level's end: the player is told, the map comes back, and the players' file is
// the one saved before the level.
TEST_F(GameFieldTest, AFailedSaveAtALevelsEndIsToldAndPlayGoesOn)
{
    reach_map();
    click_middle(*top_as<CampaignScreen>()->level_buttons()[0]);
    ASSERT_TRUE(step_until_playing());
    const std::string file = save_folder() + "saves/profiles.dat";
    const std::string before = platform::test::Slurp(file);
    // Set once the level is playing, so the saves made on the way here succeed and leave a good
    // file to compare with.
    platform::FailWritesToFilesNamed("profiles.dat");
    for (int round = 0; round < 40 && top_as<LevelCompleteScreen>() == nullptr; ++round) {
        if (top_as<GameScreen>() != nullptr && !click_next_targets())
            step(5);
        step(2);
    }
    // The outcome is kept in a flag because a failed ASSERT returns from the test at once, which
    // would skip the call below that ends the write failures and leave them on for later tests.
    bool back_on_map = step_until_top<LevelCompleteScreen>();
    if (back_on_map) {
        click_middle(top_as<LevelCompleteScreen>()->continue_button());
        back_on_map = step_until_top<CampaignScreen>();
    }
    platform::FailWritesToFilesNamed("");
    ASSERT_TRUE(back_on_map);
    // Compared byte for byte: a file cut short or half written by the failed save would differ.
    EXPECT_EQ(platform::test::Slurp(file), before);
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    ASSERT_FALSE(boxes.empty());
    // The number of boxes is left open, but each must name the file, so an unrelated error cannot
    // pass for the expected message.
    for (const auto& box : boxes)
        EXPECT_NE(box.text.find(L"profiles.dat"), std::wstring::npos);
}

// The idle flag behaves as a count of running effects: each false adds one and each true takes one
// away. Here it goes from 2 to 1, still busy, and then to 0, idle, and the level-complete screen
// may open only at 0.
TEST_F(GameFieldTest, ACompletedMissionWaitsForEveryRunningTakeEffectThenOpensTheLevelCompleteScreenOnce)
{
    reach_first_level();
    // Two effects in flight besides the field's own: the first to end must not free the field.
    desktop().set_take_effect_idle(false);
    desktop().set_take_effect_idle(false);
    play_to_the_end();
    // The mission is already complete at this point, so only the running effects can be holding
    // the screen back.
    ASSERT_EQ(desktop().game().mission()->state(), logic::Mission::complete_state);
    EXPECT_EQ(level_complete_openings(60), 0);
    desktop().set_take_effect_idle(true);
    EXPECT_FALSE(desktop().take_effect_idle());
    EXPECT_EQ(level_complete_openings(60), 0) << "one effect still runs";
    desktop().set_take_effect_idle(true);
    EXPECT_TRUE(desktop().take_effect_idle());
    // The wait is longer than the earlier ones and the count must be exactly 1, so a second
    // opening in later frames would be caught.
    EXPECT_EQ(level_complete_openings(120), 1);
}

// Ghosts are counted like the take effects: two begin, one ends, and the field is still not free.
// The same click is made under the last ghost and again after it, with 8 and then 7 open tasks,
// which shows that the ghost stopped the first click and not a wrong position.
TEST_F(GameFieldTest, WhileAnyGhostLivesClicksDoNotReachTheGame)
{
    reach_first_level();
    desktop().set_ghost_free(false);
    desktop().set_ghost_free(false);
    desktop().set_ghost_free(true); // the first of two ghosts ends
    EXPECT_FALSE(desktop().ghost_free());
    click_object("teacup");
    step(3);
    EXPECT_EQ(desktop().game().tasks_list()->open_tasks(), 8) << "a click reached the scene under a ghost";
    desktop().set_ghost_free(true);
    EXPECT_TRUE(desktop().ghost_free());
    click_object("teacup");
    step(3);
    EXPECT_EQ(desktop().game().tasks_list()->open_tasks(), 7);
}

TEST_F(GameFieldTest, AnObjectWithoutRendererHasNoShape)
{
    reach_first_level();
    // Caught by hand instead of with EXPECT_THROW because the text of the exception is checked
    // too. The null object stands for one that no renderer shows.
    try {
        desktop().obj_shape_function(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Can not find Renderer for MaterialObj");
    }
}

// Listeners and sounds write into one list, so comparing that list checks the order between them
// as well as what was called.
TEST_F(GameFieldTest, EachEventPassesTheListenersThenSoundsByItsKind)
{
    reach_first_level();
    SoundLog sounds;
    auto& listeners = controller().session().game_action_listeners();
    // Subscribed to each kind, so an event passed on twice or under another kind would leave an
    // extra or a different line.
    for (int kind = 0; kind < tovak::brakken::core::GameActionListeners::kKinds; ++kind)
        listeners.subscribe(kind, [&sounds](const logic::GameAction& action) {
            sounds.lines.push_back("listener " + std::to_string(action.kind));
        });
    // A door of three states, now in its first one: the sound of the state it left, the last.
    logic::ObjsDataManager catalogue = desktop().game().objs_data();
    auto door_data = boost::make_shared<logic::DynamicObjData>();
    door_data->m_name = "door";
    door_data->m_change_state_sound = "door";
    catalogue.data().objects["door"] = door_data;
    auto door = boost::make_shared<logic::DynamicObj>();
    door->m_name = "door";
    door->m_game = &desktop().game();
    door->m_states.resize(3);
    // With three states, the one before state 0 is found by wrapping round to state 2, so the
    // sound's base name \"door\" becomes door_2 in the table below. Any other current state would
    // not test the wrap.
    door->m_state = 0;
    const std::string folder = "data//sound//game//";
    struct Case {
        const char* what;
        int32_t kind;
        boost::shared_ptr<logic::GameActionData> payload;
        std::string sound; // "" for none
    };
    // The two taken cases have the same kind and differ only in the payload's flag, which picks
    // the sound. The last case has no sound, so its listener line must stand alone.
    const Case cases[] = {
        {"an item taken", logic::action_take_obj, boost::make_shared<logic::GameActionTakeObj>(nullptr, true),
            folder + "take_obj_to_inventory"},
        {"an object taken", logic::action_take_obj, boost::make_shared<logic::GameActionTakeObj>(nullptr, false),
            folder + "take_obj"},
        {"a life lost", logic::action_life_lost, nullptr, folder + "foul"},
        {"a compound object changed", logic::action_compound_obj_changed,
            boost::make_shared<logic::GameActionCompoundObjChanged>(nullptr), folder + "compound_obj_changed"},
        {"a bad click", logic::action_bad_click, boost::make_shared<logic::GameActionData_BadClick>(),
            folder + "bad_click"},
        {"the door's next state", logic::action_dyn_obj_next_state,
            boost::make_shared<logic::GameActionData_DynObj>(door), folder + "door_2"},
        {"a tip used", logic::action_tip_used, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the exact comparison below sees the lines of this one event.
        sounds.lines.clear();
        desktop().on_game_action(boost::make_shared<logic::GameAction>(c.kind, c.payload));
        std::vector<std::string> expected{"listener " + std::to_string(c.kind)};
        if (!c.sound.empty())
            expected.push_back("play " + c.sound);
        EXPECT_EQ(sounds.lines, expected);
    }
    catalogue.data().objects.erase("door");
}

TEST_F(GameFieldTest, AnUnlockWithoutAnOpeningEffectOpensAtOnce)
{
    reach_first_level();
    int continued = 0;
    auto unlock = boost::make_shared<logic::GameActionDynObjUnlock>(nullptr, [&continued] { ++continued; });
    // No frame is stepped between this call and the checks, so the continuation has to run inside
    // the call itself.
    desktop().on_game_action(boost::make_shared<logic::GameAction>(logic::action_dyn_obj_unlock, unlock));
    EXPECT_TRUE(unlock->m_handled);
    EXPECT_EQ(continued, 1) << "the object would never open and the level could not be won";
}

// However its effect ends, an unlocked object opens once: an effect without stars ends at once, a
// save while one runs takes the object open, and leaving the level before its end opens it too.
TEST_F(GameFieldTest, AnOpeningEffectOpensItsObjectOnceWhateverEndsIt)
{
    reach_first_level();
    GameDesktop& field = desktop();
    // Any material object of the scene will do; it only lends its presentation to the effects.
    const logic::MaterialObj* shown = nullptr;
    for (const auto& obj : field.game().objs())
        if (!shown)
            shown = dynamic_cast<const logic::MaterialObj*>(obj.get());
    ASSERT_NE(shown, nullptr);
    // Makes a square image with every channel at its maximum. The pixels are written straight into
    // the buffer, so the image has to be told afterwards that they changed.
    const auto filled = [](int side) {
        auto image = boost::make_shared<Engine::MemoryImage>();
        image->Create(side, side);
        std::fill(image->GetBits(), image->GetBits() + side * side, 0xFFFFFFFFu);
        image->OnBitsChanged();
        return image;
    };
    // The effects get plain pointers to this image, so it is held here until the end of the test
    // and outlives them.
    const auto star = filled(4);
    int opened = 0;
    // Each effect made here adds to the same counter when it opens its object, so the totals below
    // show both a missing opening and a repeated one.
    const auto opening = [&](bool with_stars) {
        const EffectStars stars = with_stars ? EffectStars{star.get(), star.get()} : EffectStars{};
        return make_open_obj_effect(
            &field, stars, filled(20), {100, 100}, shown->m_presentation, [&opened] { ++opened; });
    };
    const auto running = [&field] {
        return std::count_if(field.renderers().begin(), field.renderers().end(),
            [](const auto& renderer) { return dynamic_cast<OpenObjRenderer*>(renderer.get()) != nullptr; });
    };

    field.add_renderer(opening(false));
    step(2);
    EXPECT_EQ(opened, 1) << "nothing to show: the effect ends at once";
    EXPECT_EQ(running(), 0);

    field.add_renderer(opening(true));
    step(2);
    ASSERT_EQ(running(), 1);
    // Still 1 from the first effect: this one is running and has not opened its object yet.
    EXPECT_EQ(opened, 1);
    field.autosave();
    EXPECT_EQ(opened, 2) << "the save holds the object open";

    field.add_renderer(opening(true));
    step(2);
    // The effect that the save opened early is still drawn beside the new one, so two run while
    // only one of them has an opening left to make.
    ASSERT_EQ(running(), 2);
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    // Three effects, three openings. A total of 4 would mean that the second effect, already
    // opened by the save, had opened its object again when the level was left.
    EXPECT_EQ(opened, 3) << "the level left while the effect ran";
}

TEST_F(GameFieldTest, AMiniGameIsPushedBeforeTheGamePausesAndItsCallbacksFinishLeaveOrResume)
{
    reach_first_level();
    GameDesktop& field = desktop();
    // Keeps what the maker was given, so the test can call the callbacks itself, and whether the
    // game was paused at that moment.
    struct Made {
        std::string type, id;
        bool paused_when_made = false;
        SessionControllerBase::MiniGameCallback complete, exit, close_request;
    };
    std::optional<Made> made;
    // Switches the maker below between giving no board and giving an empty screen as the board.
    bool makes = false;
    boost::shared_ptr<BasicScreen> board;
    controller().set_mini_game_maker(
        [&](const std::string& type, const std::string& id, const SessionControllerBase::MiniGameCallback& on_complete,
            const SessionControllerBase::MiniGameCallback& on_exit,
            const SessionControllerBase::MiniGameCallback& on_close_request) {
            made = Made{type, id, field.game().is_paused(), on_complete, on_exit, on_close_request};
            board = makes ? boost::make_shared<BasicScreen>(screens(), "") : nullptr;
            return board;
        });
    std::vector<std::string> finished;
    // Sends the event and returns its payload, whose handled flag tells the sender whether a board
    // was opened.
    const auto run = [&] {
        auto payload = boost::make_shared<logic::GameActionRunMiniGame>(
            "puzzle", "chest_lock", [&finished](bool won) { finished.push_back(won ? "won" : "left"); });
        field.on_game_action(boost::make_shared<logic::GameAction>(logic::action_run_mini_game, payload));
        return payload;
    };

    // A board that cannot be made leaves the game running and the object locked.
    EXPECT_FALSE(run()->m_handled);
    EXPECT_FALSE(field.game().is_paused());

    makes = true;
    // Cleared after the first run, so the assertion below proves that the second run reached the
    // maker.
    made.reset();
    const auto payload = run();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type + " " + made->id, "puzzle chest_lock");
    EXPECT_FALSE(made->paused_when_made) << "the board is made and pushed, then the game pauses";
    EXPECT_TRUE(payload->m_handled);
    EXPECT_TRUE(field.game().is_paused());
    step(5);
    EXPECT_EQ(top(), board.get()) << "the board goes on the stack";

    // Asking to close only resumes the game; the object hears nothing until the board completes or
    // exits.
    made->close_request();
    EXPECT_FALSE(field.game().is_paused()) << "asking to close the board resumes the game";
    EXPECT_TRUE(finished.empty());
    // Both are called on one board just to see the answer each passes on: complete gives true,
    // recorded as won, and exit gives false, recorded as left.
    made->complete();
    made->exit();
    EXPECT_EQ(finished, (std::vector<std::string>{"won", "left"}));
}

TEST_F(GameFieldTest, LevelSoundsLoopFromTheStartAndComeAgainOnGameTime)
{
    reach_first_level();
    const std::string list = program() / "ambient.xml";
    // One entry for each way a sound can behave: a loop, one with an interval of a second, one
    // with no interval, and one without the looped attribute.
    std::ofstream(list) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><sounds>"
                           "<sound0 fname=\"wind\" looped=\"true\" time_interval=\"0; 0\" />"
                           "<sound1 fname=\"owl\" looped=\"false\" time_interval=\"1; 1\" />"
                           "<sound2 fname=\"drip\" looped=\"false\" time_interval=\"0; 0\" />"
                           "<sound3 fname=\"never\" time_interval=\"0; 0\" />"
                           "</sounds></root>\n";
    const std::string amb = "data//sound//game//amb//";
    SoundLog sounds;
    {
        LevelSoundsPlayer player(&desktop().game());
        player.init(list);
        ASSERT_EQ(player.sounds().size(), 3u) << "an entry without \"looped\" ends the list";
        // The loop starts in init itself, before any step of the player.
        EXPECT_EQ(sounds.lines, (std::vector<std::string>{"loop " + amb + "wind"}));
        const float start = desktop().game().game_time();
        // Only the player is stepped, not the program, so game time stands still: the sound
        // without an interval plays five times and the one with a second's interval stays silent.
        for (int i = 0; i < 5; ++i)
            player.step(); // no game time has passed
        EXPECT_EQ(sounds.played(amb + "drip"), 5) << "\"0; 0\" plays at every step";
        EXPECT_EQ(sounds.played(amb + "owl"), 0);
        // Waits for game time and not for a number of frames, since the interval is measured in
        // game time; the 400 only bounds the wait.
        step_until([&] { return desktop().game().game_time() >= start + 1.0f; }, 400);
        player.step();
        EXPECT_EQ(sounds.played(amb + "owl"), 1) << "a second of game time passed";
        // A second step at the same game time must not repeat the sound, because its interval
        // starts anew once it has played.
        player.step();
        EXPECT_EQ(sounds.played(amb + "owl"), 1);
    }
    // The player's destructor, at the end of the block above, stops the loop. The wind was the
    // first sound started, so its play id is 1.
    EXPECT_EQ(sounds.lines.back(), "stop 1") << "the looped sound stops by its play id";
}

// The editor opens level after level on one field: each level brings its own loops and takes the
// previous ones away, and none plays once the field has gone.
TEST_F(GameFieldTest, SwitchingLevelsKeepsOneSetOfLoopsAndTeardownStopsThem)
{
    reach_first_level();
    const auto write = [](const std::string& name, const std::string& sounds) {
        const std::string path = program() / name;
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><sounds>" << sounds
                            << "</sounds></root>\n";
        return path;
    };
    const std::string hall = write("hall.xml",
        "<sound0 fname=\"wind\" looped=\"true\" time_interval=\"0; 0\" />"
        "<sound1 fname=\"rain\" looped=\"true\" time_interval=\"0; 0\" />");
    const std::string shore = write("shore.xml", "<sound0 fname=\"sea\" looped=\"true\" time_interval=\"0; 0\" />");
    SoundLog sounds;
    // The loops playing now, by name, from the log's starts and stops.
    const auto playing = [&sounds] {
        std::map<int, std::string> live;
        int id = 0;
        for (const std::string& line : sounds.lines) {
            if (line.rfind("loop ", 0) == 0)
                live[++id] = line.substr(line.rfind('/') + 1);
            else if (line.rfind("play ", 0) == 0)
                ++id;
            else if (line.rfind("stop ", 0) == 0)
                live.erase(std::stoi(line.substr(5)));
        }
        // A multiset, so that a loop playing twice shows up twice; a plain set would hide the
        // duplicate.
        std::multiset<std::string> names;
        for (const auto& [each, name] : live)
            names.insert(name);
        return names;
    };
    {
        LevelSoundsPlayer player(&desktop().game());
        player.init(hall);
        EXPECT_EQ(playing(), (std::multiset<std::string>{"rain", "wind"}));
        player.init(shore);
        EXPECT_EQ(playing(), (std::multiset<std::string>{"sea"}));
        EXPECT_EQ(player.sounds().size(), 1u);
        // Opened twice in a row: the second init must stop the loops of the first even though the
        // list is the same, or each name would be there twice.
        player.init(hall);
        player.init(hall);
        EXPECT_EQ(playing(), (std::multiset<std::string>{"rain", "wind"})) << "the same level opened again";
    }
    EXPECT_TRUE(playing().empty());
}

TEST_F(GameFieldTest, InTheDifferencesModeTheMouseIsMirroredIntoTheOtherPicture)
{
    reach_first_level();
    {
        // An ordinary level has no second picture, so no point is over a window and the mirrored
        // point is zero. The block ends this cursor before its level is left below.
        const MirrorCursor by_title(desktop().game(), top_as<GameScreen>()->cursor_manager());
        EXPECT_FALSE(by_title.is_over_window({100, 200}));
        EXPECT_EQ(by_title.mirrored_point({100, 200}), (tovak::math::Point2<int>{0, 0}));
    }
    // The twin halls: two pictures of 400 by 600 side by side.
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    // The level is opened directly by its id and path, as the map would not offer it to a player
    // who has passed nothing before it.
    controller().push_screen(controller().make_level_screen({0, 0, 4}, "data/logic/levels/chapter1/level5").screen);
    ASSERT_TRUE(step_until_within([this] { return top_as<GameScreen>() != nullptr && desktop().is_enabled(); }));
    const MirrorCursor differences(desktop().game(), top_as<GameScreen>()->cursor_manager());
    // Mirroring moves x by one picture's width, 400, and keeps y: 100 becomes 500 and 500 becomes
    // 100. At x 400 the first picture still counts, so the result is 800 and not 0.
    const struct {
        tovak::math::Point2<int> mouse;
        bool over;
        tovak::math::Point2<int> mirrored;
    } cases[] = {
        {{100, 200}, true, {500, 200}},
        {{500, 250}, true, {100, 250}},
        {{400, 10}, true, {800, 10}}, // the border belongs to the first window
        {{-5, 10}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mouse.x) + ", " + std::to_string(c.mouse.y));
        EXPECT_EQ(differences.is_over_window(c.mouse), c.over);
        EXPECT_EQ(differences.mirrored_point(c.mouse), c.mirrored);
    }
}

TEST_F(GameFieldTest, TheBreakMenusExitSavesTheLevelAndTheNextPlayContinuesFromTheSave)
{
    reach_first_level();
    // The teacup is taken; the other tasks are left.
    click_object("teacup");
    step(3);
    ASSERT_EQ(desktop().game().tasks_list()->open_tasks(), 7);
    // Escape opens the break menu over the paused level; its exit goes back to the main menu.
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    EXPECT_TRUE(game_screen().desktop().is_paused());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());

    tovak::brakken::core::Session& session = controller().session();
    const std::string path = session.saved_game_path(0);
    ASSERT_TRUE(session.has_saved_game(0)) << path;
    std::string disk_path = path; // a program path: "\\" parts read as "/"
    std::replace(disk_path.begin(), disk_path.end(), '\\', '/');
    // Opened as binary, since text mode may translate line ends on some platforms and shift the
    // bytes compared below.
    std::ifstream file(disk_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string name = "data/logic/levels/chapter1/level1";
    // The length is given because the text begins with zero bytes; without it the string would end
    // at the first one and be empty.
    std::string header("\0\0\1", 3);
    header += std::string(12, '\0'); // the LevelID (0, 0, 0)
    // The name's length comes first as four bytes, lowest first: 33 characters give one byte of 33
    // and three zeros. This holds for names shorter than 256 characters.
    header += std::string(1, static_cast<char>(name.size())) + std::string(3, '\0') + name;
    // The header is 3 + 12 + 4 + 33 = 52 bytes, so the file must be longer than 73. This also
    // keeps substr from starting past the end, and proves that something follows the header.
    ASSERT_GT(bytes.size(), 21 + header.size());
    // The first 21 bytes are stepped over and not checked.
    EXPECT_EQ(bytes.substr(21, header.size()), header);

    MainMenuScreen* menu = top_as<MainMenuScreen>();
    menu->on_play();
    // Play asks this question because a saved game exists; a new player would get the opening
    // story instead.
    ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
    menu->on_continue_chosen(ContinueSavedGameScreen::ButtonId::load_saved_game);
    ASSERT_TRUE(step_until_within([this] { return ready_on_top<GamePauseScreen>(); }))
        << "a restored level starts paused";
    EXPECT_FALSE(session.has_saved_game(0)) << "each save is restored once";
    // The pause screen lies on top, so the restored level has to be looked for among the kept
    // screens.
    GameScreen* restored = nullptr;
    for (const auto& screen : controller().kept_screens())
        if (auto* game = dynamic_cast<GameScreen*>(screen.get()))
            restored = game;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->desktop().game().tasks_list()->open_tasks(), 7) << "the teacup stays taken";
}

} // namespace
} // namespace gametest
