#pragma once
// The game run headless on the sample data with "debug/@cheating" on, up to the first level (two
// planes, the two-state chest, its places), whose editor the tests drive with keys and clicks as
// the designer would. The levels and objects folders are copies of the test's own, so that saving
// never touches the shared data folder.
#include "Core/PlaySession.h"
#include "gui/editor/LevelEditor.h"
#include "gui/field/GameDesktop.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/LevelButton.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/Game.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "tests/game/GameAppFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace editortest {

using namespace tovak::brakken;
using tovak::brakken::editor::LevelEditor;

class EditorTest : public gametest::GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
        // Everything but the logic folder is the shared data; the logic folder is the test's copy.
        const std::filesystem::path data = program() / "data";
        std::filesystem::remove(data);
        std::filesystem::create_directory(data);
        for (const auto& entry : std::filesystem::directory_iterator(BRAKKEN_DATA_FOLDER))
            if (entry.path().filename() != "logic")
                std::filesystem::create_directory_symlink(entry.path(), data / entry.path().filename());
        std::filesystem::copy(std::filesystem::path(BRAKKEN_DATA_FOLDER) / "logic", data / "logic",
            std::filesystem::copy_options::recursive);
    }

    void reach_first_level()
    {
        std::map<std::string, std::string> values = extra_config;
        values["debug/@skip_logo"] = "true";
        values["debug/@cheating"] = "true";
        configure(values);
        configure_user({{"screen/@full_screen", "false"}});
        // The fixed-advance test font in place of every font the game loads, for pictures that
        // look the same everywhere.
        if (test_fonts)
            publisher = "test";
        start();
        ASSERT_TRUE(step_until_top<gui::NewPlayerScreen>());
        type("Ann");
        key(platform::VK_RETURN);
        ASSERT_TRUE(step_until_top<gui::MainMenuScreen>());
        mark_every_lesson_taught();
        const tovak::ui::ImageTextPushButton& play = top_as<gui::MainMenuScreen>()->button(0);
        const tovak::ui::Point at = play.absolute_position();
        const tovak::ui::Size size = play.dimensions();
        click(at.x + size.width / 2, at.y + size.height / 2);
        ASSERT_TRUE(step_until_top<gui::ComicsScreen>());
        top_as<gui::ComicsScreen>()->finish();
        ASSERT_TRUE(step_until_top<gui::CampaignScreen>());
        step(60);
        ASSERT_FALSE(top_as<gui::CampaignScreen>()->level_buttons().empty());
        const gui::LevelButton& first = *top_as<gui::CampaignScreen>()->level_buttons()[0];
        const tovak::ui::Point medallion = first.absolute_position();
        const tovak::ui::Size medallion_size = first.dimensions();
        click(medallion.x + medallion_size.width / 2, medallion.y + medallion_size.height / 2);
        ASSERT_TRUE(step_until_within([this] {
            auto* game = top_as<gui::GameScreen>();
            return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
        }));
    }
    // The first level in the editor.
    void enter_editor()
    {
        reach_first_level();
        ASSERT_FALSE(HasFatalFailure());
        key(platform::VK_F4);
        step(2);
        ASSERT_EQ(game().marking_mode(), logic::Game::kMarkingEdit);
    }

    bool test_fonts = false;
    // Further application settings for the start.
    std::map<std::string, std::string> extra_config;

    gui::GameDesktop& desktop() const { return top_as<gui::GameScreen>()->desktop(); }
    logic::Game& game() const { return desktop().game(); }
    LevelEditor& editor() const
    {
        auto* made = dynamic_cast<LevelEditor*>(desktop().editor());
        EXPECT_NE(made, nullptr);
        return *made;
    }

    void press(int x, int y)
    {
        move(x, y);
        post(window().Input().MouseButtonEvent(platform::MouseButton::Left, true, 1, x, y));
    }
    void release(int x, int y) { post(window().Input().MouseButtonEvent(platform::MouseButton::Left, false, 1, x, y)); }
    // Types the text into an emptied edit box, one character at a time.
    static void type_into(tovak::ui::EditBox& box, const std::wstring& text)
    {
        box.set_text(L"");
        for (wchar_t c : text)
            box.KeyChar(c);
    }
    std::string places_file() const { return game().level_marking().places_file_path(); }
    static const std::vector<platform::MessageBoxRequest>& boxes()
    {
        return platform::GetHeadlessMessageBoxSink().Shown();
    }

    // The place of the named object, or the end of the places.
    LevelEditor::PlaceIt place_of(const std::string& object)
    {
        auto& places = editor().document().places();
        return std::find_if(
            places.begin(), places.end(), [&](const logic::Place& p) { return p.m_obj_name == object; });
    }
    // Whether no place of plane 0 but `except` has its point within `clear` units of the point.
    bool clear_of_places(tovak::math::Point2<float> at, float clear, LevelEditor::PlaceIt except)
    {
        auto& places = editor().document().places();
        for (auto it = places.begin(); it != places.end(); ++it) {
            const logic::Presentation& shown = it->m_presentations.at(0);
            const float dx = shown.m_point.x - at.x, dy = shown.m_point.y - at.y;
            if (it != except && shown.m_plane == 0 && dx * dx + dy * dy <= clear * clear)
                return false;
        }
        return true;
    }
    // A new place on a whole point of the wall or the window, right of the panel docked at the
    // left, that no other place's point comes within `clear` units of: its marks stand clear of
    // the others'.
    LevelEditor::PlaceIt lone_new_place(float clear = 20.0f)
    {
        LevelEditor& e = editor();
        for (int y = 120; y <= 460; y += 10)
            for (int x = 300; x <= 580; x += 10)
                if (clear_of_places(
                        {static_cast<float>(x), static_cast<float>(y)}, clear, e.document().places().end())) {
                    e.create_place({static_cast<float>(x), static_cast<float>(y)});
                    return std::prev(e.document().places().end());
                }
        ADD_FAILURE() << "no spot clear of the places";
        return e.document().places().end();
    }
    // The farthest whole point to the right of the place's point, on the row nearest to it, that
    // is within `radius` units of it: one pixel further is out of reach.
    static tovak::math::Point2<int> rightmost_within(LevelEditor::PlaceIt place, float radius)
    {
        const tovak::math::Point2<float> at = place->m_presentations.at(0).m_point;
        const float y = std::round(at.y), dy = y - at.y;
        return {static_cast<int>(std::floor(at.x + std::sqrt(radius * radius - dy * dy))), static_cast<int>(y)};
    }
};

} // namespace editortest
