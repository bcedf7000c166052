// What the field does with the keys and clicks that reach it: the menu, the pause and the scroll
// keys, the developers' keys only with cheating on, the editor's keys only while the level is
// being marked; clicks reach the ghosts first and the game only when nothing stops them.
#include "Core/PlaySession.h"
#include "engine/resources/ImageLib.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "gui/render/GhostRenderer.h"
#include "library/ui/gui/Events.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/MaterialObj.h"
#include "logic/Shape.h"
#include "logic/TasksList.h"
#include "tests/gui/screens/GameFieldFixture.h"

#include <boost/make_shared.hpp>
#include <filesystem>
#include <functional>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

// The field's answer to a key pressed: whether it counts as handled.
bool press(GameDesktop& field, int key)
{
    tovak::ui::KeyPressEvent event(nullptr, key, 0);
    return field.on_event(event).is_handled();
}

TEST_F(GameFieldTest, EachKeyActsOnlyUnderItsConditions)
{
    std::vector<std::string> log;
    reach_first_level_with_editor(log);
    GameDesktop& field = desktop();
    tovak::brakken::core::Session& session = controller().session();
    session.delete_saved_game(0);
    const int planes = static_cast<int>(field.game().planes().size());
    ASSERT_GE(planes, 2);
    const auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
    const auto mission_state = [&field] { return field.game().mission()->state(); };

    struct Case {
        const char* what;
        int key;
        std::function<void()> before; // sets the conditions
        bool handled;
        std::vector<std::string> calls; // of the field's callbacks and the editor
        std::function<bool()> holds = nullptr; // what else must be so afterwards
    };
    const Case cases[] = {
        {"Escape without a menu callback", 27, [&] { field.set_on_menu({}); }, false, {}},
        {"Escape", 27, [&] { field.set_on_menu(note("menu")); }, true, {"menu"}},
        {"Space without a pause callback", 32, [&] { field.set_on_pause({}); }, false, {}},
        {"Space", 32, [&] { field.set_on_pause(note("pause")); }, true, {"pause"}},
        {"left arrow", 37, nullptr, true, {}},
        {"right arrow", 39, nullptr, true, {}},
        // Without cheating the developers' keys do nothing, editor or not.
        {"F2 without cheating", 113, [] { set_cheating(false); }, false, {},
            [&] { return !session.has_saved_game(0); }},
        {"F3 without cheating", 114, nullptr, false, {}},
        {"F4 without cheating", 115, nullptr, false, {}},
        {"P without cheating", 80, nullptr, false, {}},
        {"C without cheating", 67, nullptr, false, {}, [&] { return mission_state() == logic::Mission::running; }},
        {"X without cheating", 88, nullptr, false, {}, [&] { return mission_state() == logic::Mission::running; }},
        // The editor's showing needs no cheating.
        {"F5", 116, nullptr, true, {"show at left"}},
        {"F7", 118, nullptr, true, {"show at right"}},
        {"F6", 117, nullptr, true, {"hide"}},
        {"F2", 113, [] { set_cheating(true); }, true, {}, [&] { return session.has_saved_game(0); }},
        {"F3 (the restored game shows the pause first)", 114, nullptr, true, {"pause"}},
        {"P", 80, nullptr, true, {}},
        {"P while an editor field is edited", 80, [&] { editor->editing_text = true; }, false, {}},
        // While playing, the editor's keys are not the editor's.
        {"V while playing", 86, [&] { editor->editing_text = false; }, false, {}},
        {"+ while playing", 187, nullptr, false, {}},
        {"F4 to the marking", 115, nullptr, true, {"show at left", "begin editing"},
            [&] { return field.game().marking_mode() == logic::Game::kMarkingEdit; }},
        {"V", 86, nullptr, true, {"paste"}},
        {"Z", 90, nullptr, true, {"undo"}},
        {"D", 68, nullptr, true, {"mode 0"}},
        {"T", 84, nullptr, true, {"mode 1"}},
        {"M", 77, nullptr, true, {"mode 2"}},
        {"S", 83, nullptr, true, {"mode 3"}},
        {"E", 69, nullptr, true, {"mode 4"}},
        {"Delete", 46, nullptr, true, {"delete"}},
        {"C while marking", 67, nullptr, true, {"copy"}},
        {"X while marking", 88, nullptr, true, {"redo"}},
        {"- at the first plane", 189, nullptr, true, {}},
        {"+", 187, nullptr, true, {"threshold 1"}},
        {"+ at the last plane", 187, [&] { editor->threshold = static_cast<uint32_t>(planes - 1); }, true, {}},
        {"-", 189, nullptr, true, {"threshold " + std::to_string(planes - 2)}},
        {"V while an editor field is edited", 86, [&] { editor->editing_text = true; }, false, {}},
        {"C while an editor field is edited", 67, nullptr, false, {}},
        {"F4 back to playing", 115, [&] { editor->editing_text = false; }, true, {"hide", "give places", "end editing"},
            [&] { return field.game().marking_mode() == logic::Game::kMarkingPlay; }},
        {"C while playing completes the mission", 67, nullptr, true, {},
            [&] { return mission_state() == logic::Mission::complete_state; }},
        {"X while playing fails it", 88, nullptr, true, {}, [&] { return mission_state() == logic::Mission::failed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        log.clear();
        EXPECT_EQ(press(field, c.key), c.handled);
        EXPECT_EQ(log, c.calls);
        if (c.holds) {
            EXPECT_TRUE(c.holds());
        }
    }
    set_cheating(false);
}

class GameFieldClickTest : public GameFieldTest {
protected:
    // Presses the left button at the point, straight into the field (the pointer is put there
    // first); the kinds of the game's events that followed, the click's own (21) included.
    std::vector<int> press_at(int x, int y)
    {
        move(x, y);
        step();
        std::vector<int> kinds;
        auto& listeners = controller().session().game_action_listeners();
        std::vector<tovak::brakken::core::GameActionListeners::Handle> handles;
        for (int kind = 0; kind < tovak::brakken::core::GameActionListeners::kKinds; ++kind)
            handles.push_back(
                listeners.subscribe(kind, [&kinds](const logic::GameAction& action) { kinds.push_back(action.kind); }));
        tovak::ui::SelectPressEvent event(nullptr);
        desktop().on_event(event);
        for (const auto& handle : handles)
            listeners.unsubscribe(handle);
        return kinds;
    }
};

TEST_F(GameFieldClickTest, AClickReachesTheGameUnlessAListenerOrAnOpaquePartOfThePanelStopsIt)
{
    reach_first_level();
    const std::vector<int> click_only{logic::action_click};
    // A listener of the click (the tutor's way) that clears its flag swallows it.
    auto& listeners = controller().session().game_action_listeners();
    const auto swallow = listeners.subscribe(logic::action_click, [](const logic::GameAction& action) {
        static_cast<logic::GameActionData_OnClick*>(action.payload.get())->m_go_on = false;
    });
    int x = 0, y = 0;
    ASSERT_TRUE(step_until_within([&] { return object_point("teacup", x, y); }));
    EXPECT_EQ(press_at(x, y), click_only);
    EXPECT_EQ(desktop().game().tasks_list()->open_tasks(), 8);
    listeners.unsubscribe(swallow);
    const std::vector<int> taken = press_at(x, y);
    EXPECT_NE(std::find(taken.begin(), taken.end(), logic::action_take_obj), taken.end());
    EXPECT_EQ(desktop().game().tasks_list()->open_tasks(), 7);

    // An opaque pixel of the panel keeps the click from the scene (the sample panel has no clear
    // pixel: a click beside it reaches the scene, as above).
    const Interface& panel = desktop().interface();
    const tovak::math::Box2 rect = panel.rect();
    const tovak::math::Point2<int> opaque{rect.left + 200, rect.top + 40};
    ASSERT_TRUE(panel.is_opaque_at(opaque));
    EXPECT_EQ(press_at(opaque.x, opaque.y), click_only);
}

// The sample data with the panel's picture replaced by one whose rows from `clear_from` down are
// clear: the folders on the way to the picture are folders of links to the sample's entries.
void use_sample_data_with_clear_panel(const std::filesystem::path& data, int clear_from)
{
    namespace fs = std::filesystem;
    const fs::path picture = "gui/backgrounds/interface-panel";
    fs::remove_all(data);
    fs::path from = BRAKKEN_DATA_FOLDER, to = data;
    for (const fs::path& step : picture) {
        fs::create_directory(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            const fs::path name = entry.path().filename();
            if (name != step && name.stem() != step)
                fs::create_symlink(entry.path(), to / name);
        }
        from /= step;
        to /= step;
    }
    constexpr int kWidth = 800, kHeight = 90; // as the sample's
    ImageLib::Image image(kWidth, kHeight);
    for (int i = 0; i < kWidth * clear_from; ++i)
        image.mBits[i] = 0xFF203040;
    ASSERT_TRUE(ImageLib::WritePNGImage(to.string() + ".png", &image));
}

TEST_F(GameFieldClickTest, AClickOnAClearPixelOfThePanelReachesTheSceneBelow)
{
    constexpr int kClearFrom = 20;
    use_sample_data_with_clear_panel(program() / "data", kClearFrom);
    reach_first_level();
    const Interface& panel = desktop().interface();
    const tovak::math::Box2 rect = panel.rect();
    ASSERT_EQ(rect.bottom - rect.top, 90) << "the panel is the fixture's picture";

    // Under the panel lies the study's floor, which holds no task: the game, reached, answers
    // with a wrong click.
    const tovak::math::Point2<int> clear{400, rect.top + kClearFrom + 30};
    ASSERT_FALSE(panel.is_opaque_at(clear));
    const auto floor_there = [&] {
        for (const boost::shared_ptr<logic::Obj>& obj : desktop().game().objs())
            if (auto* study = dynamic_cast<logic::MaterialObj*>(obj.get()); study && study->m_name == "study")
                return study->m_shape
                    && study->m_shape->hit_test({static_cast<float>(clear.x), static_cast<float>(clear.y)});
        return false;
    };
    ASSERT_TRUE(floor_there());
    const std::vector<int> through = press_at(clear.x, clear.y);
    EXPECT_NE(std::find(through.begin(), through.end(), logic::action_bad_click), through.end());

    const tovak::math::Point2<int> opaque{clear.x, rect.top + kClearFrom / 2};
    ASSERT_TRUE(panel.is_opaque_at(opaque));
    EXPECT_EQ(press_at(opaque.x, opaque.y), std::vector<int>{logic::action_click});
}

TEST_F(GameFieldClickTest, ALiveGhostGetsTheClickBeforeItsListenersAndTheGameNone)
{
    reach_first_level();
    step(30); // the panel has drawn its small ghosts
    desktop().on_game_action(boost::make_shared<logic::GameAction>(logic::action_life_lost, nullptr));
    boost::shared_ptr<GhostRenderer> ghost;
    for (const boost::shared_ptr<BasicRenderer>& renderer : desktop().renderers())
        if (auto found = boost::dynamic_pointer_cast<GhostRenderer>(renderer))
            ghost = found;
    ASSERT_NE(ghost, nullptr) << "a lost life lets a ghost out";
    ASSERT_TRUE(step_until([&] { return ghost->is_active(); }, 600));
    int x = 0, y = 0;
    ASSERT_TRUE(step_until_within([&] { return object_point("teacup", x, y); }));
    SoundLog sounds;
    auto& listeners = controller().session().game_action_listeners();
    const auto handle = listeners.subscribe(
        logic::action_click, [&sounds](const logic::GameAction&) { sounds.lines.push_back("click listener"); });
    const std::vector<int> kinds = press_at(x, y);
    listeners.unsubscribe(handle);
    ASSERT_GE(sounds.lines.size(), 2u);
    EXPECT_EQ(sounds.lines[0].rfind("play data//sound//game//ghost_", 0), 0u) << sounds.lines[0];
    EXPECT_EQ(sounds.lines[1], "click listener");
    EXPECT_EQ(kinds, std::vector<int>{logic::action_click}) << "the scene under a ghost takes no click";
    EXPECT_EQ(desktop().game().tasks_list()->open_tasks(), 8);
}

} // namespace
} // namespace gametest
