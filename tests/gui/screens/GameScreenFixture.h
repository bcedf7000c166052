#pragma once
// The sample campaign's first hidden-object level as a new player reaches it: the play button of
// the main menu, the opening story cut short, the map's first medallion, the loading bar, then
// the running field on the game screen.
#include "gui/field/GameDesktop.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/LevelButton.h"
#include "gui/screens/MainMenuScreen.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "tests/game/GameAppFixture.h"

#include <map>
#include <stdexcept>
#include <string>

namespace gametest {

class GameScreenTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
    }

    // From the first start to the first level, loaded and playable.
    void reach_first_level()
    {
        reach_map();
        click_middle(*top_as<tovak::brakken::gui::CampaignScreen>()->level_buttons()[0]);
        ASSERT_TRUE(step_until_playing());
    }
    // From the first start, with those settings, to the campaign's map, its medallions shown; the
    // player was taught every lesson but `untaught`.
    void reach_map(const std::map<std::string, std::string>& settings = {}, int32_t untaught = -1)
    {
        using namespace tovak::brakken::gui;
        reach_menu_as_new_player(settings);
        mark_every_lesson_taught(untaught);
        click_middle(top_as<MainMenuScreen>()->button(0));
        // A new player is told the opening story first; it is cut short here.
        ASSERT_TRUE(step_until_top<ComicsScreen>());
        top_as<ComicsScreen>()->finish();
        // The campaign's map: the first medallion is the first level.
        ASSERT_TRUE(step_until_top<CampaignScreen>());
        step(60);
        ASSERT_FALSE(top_as<CampaignScreen>()->level_buttons().empty());
    }
    void click_middle(const tovak::ui::Control& control)
    {
        const tovak::ui::Point at = control.absolute_position();
        const tovak::ui::Size size = control.dimensions();
        click(at.x + size.width / 2, at.y + size.height / 2);
    }
    // The game screen is on top with its field taking input.
    bool playing() const
    {
        auto* game = top_as<tovak::brakken::gui::GameScreen>();
        return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
    }
    // Frames until a level just opened is loaded and playing.
    bool step_until_playing()
    {
        return step_until_within([this] { return playing(); });
    }
    tovak::brakken::gui::GameDesktop& desktop() const { return top_as<tovak::brakken::gui::GameScreen>()->desktop(); }
    // The game screen, on top or under a dialog.
    tovak::brakken::gui::GameScreen& game_screen() const
    {
        for (const auto& screen : controller().kept_screens())
            if (auto* game = dynamic_cast<tovak::brakken::gui::GameScreen*>(screen.get()))
                return *game;
        throw std::runtime_error("no game screen");
    }
};

} // namespace gametest
