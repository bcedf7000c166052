// The tutor on the real screen system with the sample data, on a fake clock: a fake field (its
// game time, pause count, bad-click error, play mode and panel) or a fake mini-game host; events
// through the session's listener lists. The lesson list, the scheduling and the once-only bits,
// the tooltips' layout and placement, the overlay's dark layer, and the lessons' rules.
#include "gui/tutor/Tutor.h"

#include "Core/GameActionListeners.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/XmlLevelFiles.h"
#include "SoundRecorder.h"
#include "TestGameCreator.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/screens/SessionController.h"
#include "gui/tutor/EmptyScreen.h"
#include "gui/tutor/Lessons.h"
#include "gui/tutor/TooltipMakers.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/MiniGameBase.h"
#include "library/ui/gui/ScreenControl.h"
#include "logic/CompoundObj.h"
#include "logic/CompoundObjData.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/GameSettings.h"
#include "logic/HeldItems.h"
#include "logic/LightKeys.h"
#include "logic/ObjCreation.h"
#include "logic/StaticObjData.h"
#include "tests/game/GameAppFixture.h"
#include "tests/support/minigames/IdleMiniGame.h"

#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>

namespace gametest {
namespace {

using namespace tovak::brakken;
namespace math = tovak::math;
using tutor::Tutor;

// The field's answers, set by the test.
class FakeField : public tutor::TutorField {
public:
    explicit FakeField(tovak::ui::Control& control) : m_control(control) { }
    logic::Game* game() override { return running; }
    float game_time() const override { return time; }
    // Counts open pauses instead of keeping a flag: two pauses need two resumes to get back to
    // zero, and a resume too many would show as -1.
    void pause() override { ++pauses; }
    void resume() override { --pauses; }
    float bad_click_error() const override { return error; }
    int32_t play_mode() const override { return mode; }
    tovak::ui::Control& control() override { return m_control; }
    bool has_live_ghosts() const override { return ghosts; }
    bool is_dyn_obj_window_open() const override { return window_open; }
    bool is_editor_open() const override { return editor_open; }
    math::Box2 tasks_list_rect() const override { return {200, 520, 600, 590}; }
    int32_t task_elements_count() const override { return tasks; }
    int32_t task_element_coordinate(int32_t) const override { return coordinate; }
    math::Box2 fouls_rect() const override { return {650, 520, 780, 550}; }
    math::Box2 time_rect() const override { return {650, 560, 780, 590}; }
    math::Box2 tip_button_rect() const override { return {600, 540, 760, 574}; }
    bool is_tip_button_shown() const override { return tip_shown; }
    boost::shared_ptr<Engine::Image> tip_button_image() const override { return {}; }
    // As the field answers, without a renderer's picture.
    tutor::ObjectView object_view(const logic::MaterialObj& obj) const override
    {
        // A material object without a shape, or with one that is not ready, gives a view with
        // `drawn` false and the box left as it was made; `drawn_rect()` is asked of a ready shape
        // only.
        tutor::ObjectView view;
        view.drawn = obj.m_shape && obj.m_shape->is_ready();
        if (view.drawn)
            view.box = obj.m_shape->drawn_rect();
        return view;
    }
    void add_light_point(const math::Point2<int>& point) override { lights.push_back(point); }
    void remove_light_point(const math::Point2<int>& point) override
    {
        // Takes out one point equal in both coordinates and stops, because erasing makes the
        // loop's iterator invalid. A point lit twice stays lit once, and a point that is not there
        // changes nothing.
        for (auto it = lights.begin(); it != lights.end(); ++it)
            if (it->x == point.x && it->y == point.y) {
                lights.erase(it);
                return;
            }
    }

    logic::Game* running = nullptr;
    float time = 0.0f;
    int pauses = 0;
    float error = 0.0f;
    int32_t mode = 0;
    bool ghosts = false;
    bool window_open = false;
    bool editor_open = false;
    bool tip_shown = true;
    int32_t tasks = 0;
    int32_t coordinate = 0;
    std::vector<math::Point2<int>> lights;

private:
    tovak::ui::Control& m_control;
};

class FakeHost : public tutor::TutorMiniGame {
public:
    FakeHost(tovak::ui::Control& control, std::string type) : m_control(control), m_type(std::move(type)) { }
    tovak::ui::MiniGameBase* mini_game() const override { return &game; }
    const std::string& type_name() const override { return m_type; }
    tovak::ui::Control& control() override { return m_control; }

    // Mutable because the const `mini_game()` hands out a pointer through which the game can be
    // changed, and the tests drive the same game by its clock.
    mutable TestSupport::IdleMiniGame game;

private:
    tovak::ui::Control& m_control;
    std::string m_type;
};

std::vector<int32_t> ids(const Tutor& tutor)
{
    std::vector<int32_t> result;
    for (const auto& lesson : tutor.lessons())
        result.push_back(lesson->id());
    return result;
}

// The fakes belong to the tutors, the tutors to the fixture. `field` and `host` are plain pointers
// into them, good until the tutor is replaced or reset.
class TutorTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        // The sink is a member of this fixture, so TearDown has to take it back before the member
        // is destroyed.
        tovak::minigames::set_sound_sink(&sounds);
        use_sample_data();
        reach_menu_as_new_player();
        root = &top_as<tovak::ui::BasicScreen>()->control();
    }
    void TearDown() override
    {
        // The tutors were built on the session controller, so they go before the base class takes
        // down what its SetUp made.
        field_tutor.reset();
        mini_tutor.reset();
        tovak::minigames::set_sound_sink(nullptr);
        GameAppTest::TearDown();
    }

    FakeField& make_field_tutor()
    {
        auto made = std::make_unique<FakeField>(*root);
        // The pointer is kept before the move empties `made`. A second call builds the new tutor
        // first and then destroys the old one with its fake, so references from an earlier call
        // dangle.
        field = made.get();
        field_tutor = std::make_unique<Tutor>(controller(), std::move(made));
        return *field;
    }
    FakeHost& make_mini_tutor(const std::string& type)
    {
        auto made = std::make_unique<FakeHost>(*root, type);
        host = made.get();
        mini_tutor = std::make_unique<Tutor>(controller(), std::move(made));
        return *host;
    }
    void post(int kind, boost::shared_ptr<logic::GameActionData> payload = {})
    {
        controller().session().game_action_listeners().notify(logic::GameAction(kind, payload));
    }
    core::CampaignPlayer& progress()
    {
        return *controller().session().current_profile()->get_property<core::CampaignPlayer>();
    }
    gui::EmptyScreen* overlay() { return top_as<gui::EmptyScreen>(); }
    // Closes the overlay's tooltips with their OK buttons' action and lets it go.
    void close_overlay()
    {
        ASSERT_NE(overlay(), nullptr);
        for (const auto& tooltip : overlay()->tooltips())
            tooltip->close();
        step(3);
    }
    template <class Lesson>
    Lesson* lesson(Tutor& tutor, int32_t id)
    {
        for (const auto& each : tutor.lessons())
            if (each->id() == id)
                return dynamic_cast<Lesson*>(each.get());
        return nullptr;
    }

    minigametest::SoundRecorder sounds;
    tovak::ui::Control* root = nullptr;
    FakeField* field = nullptr;
    FakeHost* host = nullptr;
    std::unique_ptr<Tutor> field_tutor;
    std::unique_ptr<Tutor> mini_tutor;
};

TEST_F(TutorTest, TheLessonsComeInTheirOrder)
{
    make_field_tutor();
    // The place in the list counts, not the number: 19 stands before 18, and when both are ready
    // the ghosts lesson speaks first, as a later test shows.
    EXPECT_EQ(ids(*field_tutor), (std::vector<int32_t>{0, 1, 2, 3, 4, 10, 19, 11, 12, 13, 14, 15, 16, 17, 18, 20}));
    make_mini_tutor("gears");
    EXPECT_EQ(ids(*mini_tutor), (std::vector<int32_t>{6, 7, 8, 9}));
}

TEST_F(TutorTest, ANewPlayerIsTaughtInTheFirstUpdateOnceWithPauseAndSound)
{
    FakeHost& fake = make_mini_tutor("linematch");
    mini_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_TRUE(fake.game.is_paused());
    EXPECT_TRUE(mini_tutor->is_busy());
    EXPECT_EQ(sounds.count("data//sound//game//lesson"), 1);
    EXPECT_EQ(overlay()->tooltips().size(), 1u);
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/linematch"));
    close_overlay();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(fake.game.is_paused());
    EXPECT_FALSE(mini_tutor->is_busy());
}

TEST_F(TutorTest, TheLineMatchingLessonIsTaughtByItsFirstEventAndKeptInTheProfile)
{
    make_mini_tutor("linematch");
    post(logic::action_gears);
    EXPECT_FALSE(progress().is_lesson_shown(7)) << "another game's progress only reminds";
    post(logic::action_linematch);
    // The list of bits grows as far as the highest lesson taught: eight entries here, with index 7
    // set and the seven before it false.
    EXPECT_EQ(progress().lessons_shown(), (std::vector<bool>{false, false, false, false, false, false, false, true}));
    // The test before shows such a first update speaking to an untaught player, so the silence
    // here comes from the bit just set.
    mini_tutor->update();
    step(3);
    EXPECT_EQ(overlay(), nullptr) << "a taught lesson never speaks";

    app->profiles().save();
    // Read back into a separate `Profiles`, so the bit has to come from the saved file and not
    // from the object in memory.
    core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    EXPECT_TRUE(saved.find("Ann")->get_property<core::CampaignPlayer>()->is_lesson_shown(7));

    // Another player is taught again.
    auto other = boost::shared_ptr<core::Profile>(new core::Profile("Bob"));
    app->profiles().add(other);
    // The taught bit sits in the first profile. The new one has none set, so the same kind of
    // tutor speaks at its first update again.
    controller().session().set_current_profile(other);
    make_mini_tutor("linematch");
    mini_tutor->update();
    EXPECT_TRUE(step_until_top<gui::EmptyScreen>());
}

TEST_F(TutorTest, TheGearsEventOnlyMovesItsReminder)
{
    FakeHost& fake = make_mini_tutor("gears");
    mini_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    close_overlay();
    // The teach interval (10 s) and the lesson's own reminder (3 s after its close).
    fake.game.update(10.5f);
    post(logic::action_gears); // the reminder moves to 10.5 + 3
    // 12.5 on the game's clock: later than the 10 s interval but short of 13.5, so the moved
    // reminder alone keeps the lesson quiet.
    fake.game.update(2.0f);
    mini_tutor->update();
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    fake.game.update(1.0f);
    mini_tutor->update();
    EXPECT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_FALSE(progress().is_lesson_shown(6));
}

TEST_F(TutorTest, OfTwoReadyLessonsTheEarlierSpeaksTheOtherAfterTheIntervalOnTheTutorClock)
{
    FakeField& fake = make_field_tutor();
    // One task element in this mode with this coordinate makes the tasks list lesson ready; with
    // no elements, as in the test of the open windows below, it stays quiet.
    fake.mode = 0;
    fake.tasks = 1;
    fake.coordinate = 255;
    fake.time = 40.0f; // the time lesson is ready too
    field_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/search_by_title"));
    EXPECT_EQ(fake.pauses, 1);
    close_overlay();
    EXPECT_EQ(fake.pauses, 0);
    // Lesson 1 asks nothing of the object taken, so a null one will do. Taught now, it cannot
    // speak again in place of the time lesson at 50 s.
    post(logic::action_take_obj, boost::make_shared<logic::GameActionTakeObj>(nullptr, false));
    EXPECT_TRUE(progress().is_lesson_shown(1));
    // The first lesson spoke at 40 and the interval is 10 s, so 49 is too early and 50 just
    // enough.
    fake.time = 49.0f;
    field_tutor->update();
    step(2);
    EXPECT_EQ(overlay(), nullptr) << "within the interval";
    fake.time = 50.0f;
    field_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/time"));
}

TEST_F(TutorTest, BadClicksGhostAndFairySpeakWithinTheIntervalAndWhileGhostsLive)
{
    FakeField& fake = make_field_tutor();
    fake.ghosts = true;
    EXPECT_FALSE(lesson<tutor::TutorLesson_BadClicks>(*field_tutor, 0)->click_counts() == false);
    fake.error = 3.0f;
    EXPECT_FALSE(lesson<tutor::TutorLesson_BadClicks>(*field_tutor, 0)->click_counts())
        << "at the lesson's level a click does not count before it has spoken";
    // Starts true, so that a false afterwards can only be the lesson's doing through the
    // reference.
    bool counts = true;
    field_tutor->judge_bad_click(counts);
    EXPECT_FALSE(counts);
    fake.error = 4.0f; // two quick bad clicks
    // A living ghost holds back the lessons of the next test; this one speaks all the same.
    field_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/bad_clicks"));
    EXPECT_EQ(fake.pauses, 2) << "the overlay's pause and the tooltip's own";
    EXPECT_TRUE(lesson<tutor::TutorLesson_BadClicks>(*field_tutor, 0)->click_counts());
    close_overlay();
    EXPECT_EQ(fake.pauses, 0);
    // The fake clock has not moved since the last lesson, so the ghost lesson speaks inside the 10
    // s interval.
    post(logic::action_ghost);
    field_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/ghost"));
    close_overlay();
}

TEST_F(TutorTest, NoLessonStartsWhileAGhostLivesTheObjectWindowOrTheEditorIsOpen)
{
    FakeField& fake = make_field_tutor();
    // Late enough for the ghosts and time lessons to be ready, so the silence in the loop comes
    // from the flags.
    fake.time = 100.0f;
    struct Case {
        bool ghosts, window, editor;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        fake.ghosts = c.ghosts;
        fake.window_open = c.window;
        fake.editor_open = c.editor;
        field_tutor->update();
        step(2);
        EXPECT_EQ(overlay(), nullptr) << c.ghosts << c.window << c.editor;
    }
    // The last case left just this flag up. With it down the lessons are free, and the ghosts one
    // goes before the time one by its place in the list.
    fake.editor_open = false;
    field_tutor->update();
    EXPECT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/ghosts"));
}

TEST_F(TutorTest, TheTipLessonFollowsTheLevelsObjectsTakesAndTips)
{
    // The ghosts and time lessons, ready by then, were taught before.
    progress().set_lesson_shown(19);
    progress().set_lesson_shown(18);
    FakeField& fake = make_field_tutor();
    // Every other lesson quiet: a play mode no list teaches, early game time.
    fake.mode = 4;
    post(logic::action_objs_ready); // the tip comes at 10 s
    fake.time = 9.9f;
    field_tutor->update();
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    post(logic::action_take_obj, boost::make_shared<logic::GameActionTakeObj>(nullptr, false)); // now 189.9 s
    // 20 is past the first due time of 10, so the silence shows that the take at 9.9 put the tip
    // off by 180 s: 9.9 + 180 = 189.9.
    fake.time = 20.0f;
    field_tutor->update();
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    fake.time = 189.9f;
    fake.tip_shown = false;
    field_tutor->update();
    step(2);
    EXPECT_EQ(overlay(), nullptr) << "the button it points at is hidden";
    // Far beyond the due time, where rounding of 189.9 cannot matter, the hidden button is still
    // reason enough to wait.
    fake.time = 500.0f;
    field_tutor->update();
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    fake.tip_shown = true;
    field_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    EXPECT_EQ(overlay()->tooltips()[0]->text(), tovak::ui::skin()->text("menu/tutor/tip"));
}

// A headless game on a one-window level holding the lamp's three objects, each 40 units square:
// the candlestick (a lamp of one part, the candle, lit by the fire the match carries), the candle
// and the match.
class LampGame {
public:
    explicit LampGame(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / ("brakken_tutor_" + name)),
          m_creator((m_folder / "level").string())
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // The stream is a temporary, closed at the end of this statement, so the level file is
        // complete before the game reads it in `init()`.
        std::ofstream(m_folder / "level.xml")
            << "<file><level><play_params play_mode=\"by_title\"><necessary_objects/></play_params>"
               "<window0 position=\"0;0\" dimensions=\"800;600\"/><plane0 dimensions=\"800;600\"/></level></file>";
        look("candle");
        // The key "fire" ties the match to the lamp: the match's look carries it, and the light
        // source of the lit look below names it as what turns it on.
        look("match")->m_keys.add("fire");
        look("candlestick");
        auto source = boost::make_shared<logic::PresentationData::LightSource>();
        source->m_turn_on_obj_key = "fire";
        look("candlestick_lit")->m_light_source = source;
        for (const char* item : {"candle", "match"}) {
            auto data = boost::make_shared<logic::StaticObjData>();
            data->set(item, std::string(item) + ".png");
            data->m_item = true;
            m_creator.catalogue().data().objects[item] = data;
        }
        auto lamp = boost::make_shared<logic::CompoundObjData>();
        lamp->m_name = "candlestick";
        lamp->m_presentation_name = "candlestick.png";
        lamp->m_parts = {{"candle", "candlestick_lit.png"}};
        m_creator.catalogue().data().objects["candlestick"] = lamp;

        m_game = std::make_unique<logic::Game>(m_creator, boost::make_shared<core::XmlLevelFiles>());
        m_game->init();
        put("candlestick", 100.0f);
        put("candle", 300.0f);
        put("match", 500.0f);
    }
    ~LampGame()
    {
        // The game goes first, while the folder of its level still exists.
        m_game.reset();
        std::filesystem::remove_all(m_folder);
    }

    logic::Game& game() { return *m_game; }
    const boost::shared_ptr<logic::MaterialObj>& obj(const std::string& name) const { return m_objects.at(name); }
    // The middle of the object's 40-unit square.
    math::Point2<int> middle(const std::string& name) { return {static_cast<int>(m_x.at(name)), 200}; }

private:
    boost::shared_ptr<logic::PresentationData> look(const std::string& name)
    {
        auto presentation = boost::make_shared<logic::PresentationData>();
        presentation->m_file_name = name + ".png";
        m_creator.catalogue().data().presentations[presentation->m_file_name] = presentation;
        return presentation;
    }
    void put(const std::string& name, float x)
    {
        logic::Presentation at(0, 0, {x, 200.0f}, 100, true);
        // The pivot (0.5, 0.5) puts the centre on the position: the candle at 300 spans 280 to 320
        // and its middle is 300 again, which is why `middle()` can return the stored x.
        at.m_params.set_size({40.0f, 40.0f}, {0.5f, 0.5f});
        m_objects[name] = logic::create_material_obj(*m_game, logic::ObjPlacement(name, "", {}, at, "", {}, false));
        m_x[name] = x;
    }

    std::filesystem::path m_folder;
    leveltest::TestGameCreator m_creator;
    std::unique_ptr<logic::Game> m_game;
    std::map<std::string, boost::shared_ptr<logic::MaterialObj>> m_objects;
    std::map<std::string, float> m_x;
};

TEST_F(TutorTest, TheLampsObjectsArePointedAtUntilTakenOrSwitched)
{
    progress().set_lesson_shown(11); // the tip lesson would speak first
    LampGame lamp(::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeField& fake = make_field_tutor();
    fake.running = &lamp.game();
    fake.mode = 4; // no tasks-list lesson
    post(logic::action_objs_ready);
    // Speaks the lesson's text pointing at the object's middle, whose point is lit meanwhile.
    auto expect_pointed = [&](const char* text_key, const std::string& name) {
        field_tutor->update();
        ASSERT_TRUE(step_until_top<gui::EmptyScreen>()) << text_key;
        const gui::TutorTooltip& tooltip = *overlay()->tooltips().at(0);
        EXPECT_EQ(tooltip.text(), tovak::ui::skin()->text(text_key));
        const math::Point2<int> target = lamp.middle(name);
        // The place depends on the tooltip's size, which follows from its text, so it is worked
        // out by the same function and not written as numbers.
        const math::Point2<int> placed = gui::pointer_tooltip_position(target.x, target.y, tooltip.dimensions());
        EXPECT_EQ(tooltip.position().x, placed.x) << text_key;
        EXPECT_EQ(tooltip.position().y, placed.y) << text_key;
        ASSERT_EQ(fake.lights.size(), 1u);
        EXPECT_EQ(fake.lights[0].x, target.x);
        EXPECT_EQ(fake.lights[0].y, target.y);
    };
    auto after_the_interval = [&] {
        fake.time += 10.5f;
        field_tutor->update();
    };

    // The empty candlestick waits for the player to hold a candle; the candle speaks first.
    expect_pointed("menu/tutor/candle", "candle");
    close_overlay();
    EXPECT_TRUE(fake.lights.empty());
    post(logic::action_take_obj, boost::make_shared<logic::GameActionTakeObj>(lamp.obj("candle").get(), true));
    EXPECT_TRUE(progress().is_lesson_shown(15));
    // The take event teaches the candle lesson but puts nothing in the player's hands; the
    // candlestick lesson looks there, so the candle is added separately.
    lamp.game().held_items().add_item("candle");
    after_the_interval();
    expect_pointed("menu/tutor/candlestick", "candlestick");
    // A change of the lamp closes its tooltip and leaves the lesson to speak again.
    post(logic::action_compound_obj_changed,
        boost::make_shared<logic::GameActionCompoundObjChanged>(
            dynamic_cast<logic::CompoundObj*>(lamp.obj("candlestick").get())));
    // Nobody pressed OK: the event closed the tooltip, and the frames let the overlay go.
    step(3);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(progress().is_lesson_shown(14));
    // Switched on, it is taught; then the match speaks.
    post(logic::action_light_source_change,
        boost::make_shared<logic::GameActionLightSourceChange>(lamp.obj("candlestick")));
    // No update ran since the lamp changed, so the lesson is taught before it gets the chance to
    // speak again, and the turn passes to the match.
    EXPECT_TRUE(progress().is_lesson_shown(14));
    after_the_interval();
    expect_pointed("menu/tutor/match", "match");
    close_overlay();
}

TEST(TutorCandlestick, SpeaksOnlyWhileThePlayerHoldsWhatItNeedsNext)
{
    // `m_lamp_presentation` names the look that still needs the light item, `m_lit_presentation`
    // the look that has it and needs the key object.
    logic::LightKeys keys;
    keys.m_light_item = "candle";
    keys.m_lamp = "candlestick";
    keys.m_key_obj = "match";
    keys.m_lamp_presentation = "candlestick_empty";
    keys.m_lit_presentation = "candlestick_with_candle";
    struct Case {
        const char* shows;
        std::vector<std::string> held;
        std::string key;
    };
    // The look decides which item counts: the match alone does nothing for the empty lamp, and the
    // candle alone nothing for the lamp that has one. The lit and the empty names match neither
    // look and give no text.
    const Case cases[] = {
        {"candlestick_empty", {}, ""},
        {"candlestick_empty", {"match"}, ""},
        {"candlestick_empty", {"candle"}, "menu/tutor/candlestick"},
        {"candlestick_empty", {"match", "candle"}, "menu/tutor/candlestick"},
        {"candlestick_with_candle", {"candle"}, ""},
        {"candlestick_with_candle", {"match"}, "menu/tutor/candlestick_with_candle"},
        {"candlestick_lit", {"candle", "match"}, ""},
        {"", {"candle", "match"}, ""},
    };
    for (const Case& c : cases) {
        logic::HeldItems held;
        for (const std::string& item : c.held)
            held.add_item(item);
        EXPECT_EQ(tutor::candlestick_text_key(c.shows, keys, held), c.key) << c.shows << " " << c.held.size();
    }
    // A catalogue without such a lamp has no names: nothing matches an empty one.
    EXPECT_EQ(tutor::candlestick_text_key("", logic::LightKeys(), logic::HeldItems()), "");
}

TEST_F(TutorTest, AFairyIsOnScreenOnlyWhollyInside)
{
    // At 750 the right edge is 700 + 100 = 800, which is already off; at 749 it is 799. On the
    // left 50 gives 0, still on, and 49 gives -1. The y of 300 lies far from both edges, so x
    // alone decides.
    struct Case {
        float x;
        int width;
        bool on;
    };
    // A 100-wide picture centred at x: left x - 50, right edge left + 100 against 800.
    for (const Case& c :
        {Case{750.0f, 100, false}, Case{749.0f, 100, true}, Case{50.0f, 100, true}, Case{49.0f, 100, false}})
        EXPECT_EQ(tutor::fairy_on_screen(c.x, 300.0f, c.width, 60, 800, 600), c.on) << c.x;
}

TEST_F(TutorTest, PointerTooltipsArePlacedBesideTheirTarget)
{
    // The usual place is 180 left of the target and 100, the tooltip's height, above it: (400,
    // 300) gives (220, 200). Past the screen it is pushed back: 790 - 180 = 610 becomes 800 - 200
    // = 600, and 620 - 100 = 520 becomes 600 - 100 = 500.
    struct Case {
        int x, y;
        int left, top;
    };
    for (const Case& c :
        {Case{400, 300, 220, 200}, Case{780, 300, 600, 200}, Case{790, 300, 600, 200}, Case{400, 620, 220, 500},
            Case{50, 300, 30, 200}, Case{400, 50, 220, 50}, Case{50, 50, 30, 50}, Case{10, 300, 0, 0}}) {
        // Without room on the left the tooltip goes to the right, 20 before the target: 50 gives
        // 30. Without room above, its top is the target's own y. At x = 10 the right side would
        // start at -10, and the answer is (0, 0).
        const math::Point2<int> at = gui::pointer_tooltip_position(c.x, c.y, {200, 100});
        EXPECT_EQ(at.x, c.left) << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.top) << c.x << "," << c.y;
    }
}

TEST_F(TutorTest, TheTooltipsTextIsAThirdOfTheScreenUnlessTallThenTwoThirds)
{
    auto tooltip = boost::make_shared<gui::TutorTooltip>("menu/tutor/tooltip");
    tooltip->set_text(L"Short.");
    // 800 / 3, rounded down; two thirds below are 1600 / 3, that is 533.
    EXPECT_EQ(tooltip->text_control().dimensions().width, 266);
    std::wstring tall;
    for (int i = 0; i < 40; ++i)
        tall += L"line\n";
    auto pointer = gui::make_pointer_tooltip(tall, {400, 300}, {});
    EXPECT_EQ(pointer->text_control().dimensions().width, 533);
}

TEST_F(TutorTest, HighlightsClearTheDarkLayerAndClosingGivesBackLightAndPause)
{
    Engine::MemoryImage dark;
    dark.Create(3, 1);
    // Alpha 0x80 is 128, the darkness that the highlight's own alpha then takes away: half of it
    // at 0x80 leaves 64, all of it at 0xFF leaves 0, and none at 0 leaves 128.
    std::fill(dark.GetBits(), dark.GetBits() + 3, 0x80000000u);
    Engine::MemoryImage highlight;
    highlight.Create(3, 1);
    highlight.GetBits()[0] = 0x80FFFFFFu;
    highlight.GetBits()[1] = 0xFFFFFFFFu;
    highlight.GetBits()[2] = 0x00000000u;
    highlight.OnBitsChanged();
    gui::cut_highlight(dark, 0, 0, highlight);
    EXPECT_EQ(dark.GetBits()[0] >> 24, 64u);
    EXPECT_EQ(dark.GetBits()[1] >> 24, 0u);
    EXPECT_EQ(dark.GetBits()[2] >> 24, 128u);

    FakeField& fake = make_field_tutor();
    auto tooltip = gui::make_lit_pointer_tooltip(L"Here.", fake, {300, 200}, {});
    // No overlay is up in this test, so the one pause counted is the tooltip's own.
    tooltip->hold_pause(*field_tutor);
    EXPECT_EQ(fake.lights.size(), 1u);
    EXPECT_EQ(fake.pauses, 1);
    tooltip->close();
    // The fake counts below zero, so a second resume would show as -1.
    tooltip->close();
    EXPECT_TRUE(fake.lights.empty());
    EXPECT_EQ(fake.pauses, 0) << "a second close gives nothing back twice";
}

TEST_F(TutorTest, GoldenOverlayWithAHighlightAndAPointerTooltip)
{
    FakeField& fake = make_field_tutor();
    fake.mode = 0;
    fake.tasks = 1;
    fake.coordinate = 255;
    field_tutor->update();
    ASSERT_TRUE(step_until_top<gui::EmptyScreen>());
    // Puts the pointer in a corner and lets two frames pass, so the picture does not depend on
    // where the pointer was before.
    move(5, 5);
    step(2);
    EXPECT_TRUE(TestSupport::MatchesGolden("tutor/overlay-tasks-list", picture()));
}

} // namespace
} // namespace gametest
