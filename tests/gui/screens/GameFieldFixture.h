#pragma once
// The first sample level as a player reaches it, for the tests of the game field: its sounds
// noted instead of played, its listed objects clicked where they are drawn, and, with cheating
// on, a level editor that notes what the field asks of it.
#include "Core/ObjsSettings.h"
#include "Targets.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/FieldSounds.h"
#include "gui/field/GameDesktop.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/MessageScreens.h"
#include "library/ui/Config.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Mission.h"
#include "tests/gui/screens/GameScreenFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gametest {

// The field's sounds noted instead of played, in one log with whatever else a test notes there.
class SoundLog : public tovak::brakken::gui::FieldSoundSink {
public:
    SoundLog() { tovak::brakken::gui::set_field_sound_sink(this); }
    ~SoundLog() override { tovak::brakken::gui::set_field_sound_sink(nullptr); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    int play(const std::string& path, bool looped) override
    {
        lines.push_back((looped ? "loop " : "play ") + path);
        return ++last_id;
    }
    void stop(int play_id) override { lines.push_back("stop " + std::to_string(play_id)); }
    // How often the sound was played, looped or not.
    long played(const std::string& path) const
    {
        return std::count(lines.begin(), lines.end(), "play " + path)
            + std::count(lines.begin(), lines.end(), "loop " + path);
    }

    std::vector<std::string> lines;
    int last_id = 0;
};

// The level editor as the field drives it: each call noted in a log the test keeps.
class FakeEditor : public tovak::brakken::gui::EditorInterface {
public:
    explicit FakeEditor(std::vector<std::string>& log) : m_log(log) { }

    bool is_visible() const override { return visible; }
    void show_at_left() override { show("show at left", true); }
    void show_at_right() override { show("show at right", true); }
    void hide() override { show("hide", false); }
    bool contains(int, int) const override { return false; }
    bool is_editing_text() const override { return editing_text; }
    void draw(Engine::Graphics&) override { }
    void on_select_press() override { }
    void on_select_release() override { }
    void on_context_press() override { }
    void on_context_release() override { }
    void on_field_click() override { m_log.push_back("field click"); }
    void refresh_selection() override { }
    void set_mode(int32_t mode) override { m_log.push_back("mode " + std::to_string(mode)); }
    void undo() override { m_log.push_back("undo"); }
    void redo() override { m_log.push_back("redo"); }
    void copy_params() override { m_log.push_back("copy"); }
    void paste_params() override { m_log.push_back("paste"); }
    void delete_selected() override { m_log.push_back("delete"); }
    uint32_t plane_threshold() const override { return threshold; }
    void set_plane_threshold(uint32_t value) override
    {
        threshold = value;
        m_log.push_back("threshold " + std::to_string(value));
    }
    void begin_editing() override { m_log.push_back("begin editing"); }
    void end_editing() override { m_log.push_back("end editing"); }
    void give_places_to_layout() override { m_log.push_back("give places"); }

    bool visible = false;
    bool editing_text = false;
    uint32_t threshold = 0;

private:
    void show(const char* what, bool shown)
    {
        visible = shown;
        m_log.push_back(what);
    }

    std::vector<std::string>& m_log;
};

class GameFieldTest : public GameScreenTest {
protected:
    void TearDown() override
    {
        tovak::brakken::gui::GameScreen::set_editor_maker(nullptr);
        GameScreenTest::TearDown();
    }

    // "debug/@cheating" from now on (or off again).
    static void set_cheating(bool on)
    {
        tovak::ui::app_config().set_value<bool>("debug/@cheating", on);
        tovak::brakken::core::settings::cheating.refresh();
    }
    // The first level with cheating on and a fake editor that notes its calls in `log`; the
    // editor (owned by the field) stays reachable through `editor`.
    void reach_first_level_with_editor(std::vector<std::string>& log)
    {
        reach_map();
        set_cheating(true);
        tovak::brakken::gui::GameScreen::set_editor_maker([this, &log](tovak::brakken::gui::GameDesktop&) {
            auto made = std::make_unique<FakeEditor>(log);
            editor = made.get();
            return std::unique_ptr<tovak::brakken::gui::EditorInterface>(std::move(made));
        });
        click_middle(*top_as<tovak::brakken::gui::CampaignScreen>()->level_buttons()[0]);
        ASSERT_TRUE(step_until_playing());
        ASSERT_NE(editor, nullptr);
        log.clear();
    }

    // The listed objects clicked round after round until the mission is over.
    void play_to_the_end()
    {
        namespace logic = tovak::brakken::logic;
        for (int round = 0; round < 40; ++round) {
            const boost::shared_ptr<logic::Mission> mission = desktop().game().mission();
            if (mission != nullptr && mission->state() != logic::Mission::running)
                return;
            if (!click_next_targets())
                step(5);
            step(2);
        }
    }
    // Where the object of that name is drawn, to click it.
    bool object_point(const std::string& name, int& x, int& y)
    {
        for (const boost::shared_ptr<tovak::brakken::logic::Obj>& obj : desktop().game().objs()) {
            auto* material = dynamic_cast<tovak::brakken::logic::MaterialObj*>(obj.get());
            float fx = 0.0f, fy = 0.0f;
            if (material != nullptr && material->m_name == name
                && logicplay::reach_point(desktop().game(), *material, fx, fy)) {
                x = static_cast<int>(fx);
                y = static_cast<int>(fy);
                return true;
            }
        }
        return false;
    }
    // Clicks the object of that name where it is drawn, once its picture has come in (a loaded
    // machine may play the first frames before the loader has read every picture).
    void click_object(const std::string& name)
    {
        int x = 0, y = 0;
        if (!step_until_within([&] { return object_point(name, x, y); }))
            FAIL() << "no " << name << " to click";
        click(x, y);
    }
    // Frames until the level-complete screen is on top; the number of times it came on top.
    int level_complete_openings(int frames)
    {
        int openings = 0;
        bool shown = false;
        for (int i = 0; i < frames; ++i) {
            step();
            const bool now = top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr;
            openings += now && !shown ? 1 : 0;
            shown = now;
        }
        return openings;
    }

    // One round of clicks at the middle of what is visible of each next target; false when none.
    bool click_next_targets()
    {
        std::vector<tovak::brakken::logic::MaterialObj*> targets = logicplay::next_targets(desktop().game());
        for (tovak::brakken::logic::MaterialObj* obj : targets) {
            float x = 0.0f, y = 0.0f;
            if (!logicplay::reach_point(desktop().game(), *obj, x, y))
                continue;
            click(static_cast<int>(x), static_cast<int>(y));
            step(2);
            if (top_as<tovak::brakken::gui::GameScreen>() == nullptr)
                break;
        }
        return !targets.empty();
    }

    // The file's bytes ("" when it cannot be read); a program path's "\\" read as "/".
    static std::string file_bytes(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    FakeEditor* editor = nullptr;
};

} // namespace gametest
