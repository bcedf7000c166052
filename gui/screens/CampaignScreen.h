#pragma once
// The campaign map: the picture of the chapter the player has reached, a button for every level
// of the current group not yet passed, a back button and two texts. A level's button plays the
// level: its actions run one after another (a quest dialog over its background scene, a scenario
// picture, a mini-game, the hidden-object scene, a comics page), each on a screen pushed above the
// map, and the level's result is stored when the last one ends. When no open group has a level
// left the campaign is over: its result joins the best results and the progress starts anew. The
// playing of a level is its level runner's.
#include "Core/LevelActionDescriptor.h"
#include "Core/ProgressLevelID.h"
#include "gui/screens/BasicScreen.h"
#include "gui/screens/CampaignLevelRunner.h"
#include "library/ui/gui/TextSpot.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Image;
}

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::ui::quests {
class Quest;
}

namespace tovak::brakken::gui {

class LevelButton;

class CampaignScreen : public BasicScreen {
public:
    // `resume`: continue the level the player left, recorded in the player's progress.
    CampaignScreen(ScreenSystem& system, bool resume);
    ~CampaignScreen() override;

    void on_activated() override;
    void on_calculate() override;
    void on_screen_control_draw(Engine::Graphics& g) override;
    void on_escape_key() override;

    boost::shared_ptr<Engine::Image> get_background() const;
    void on_new_group();
    // The first open group with a level not passed; (-1, -1) when there is none.
    std::pair<int32_t, int32_t> first_open_group() const;
    // Shows the first open group with a level left; false when the campaign is over, the screen
    // then having ended it (the callers stop).
    bool choose_group();
    void rebuild_level_buttons();
    boost::shared_ptr<LevelButton> make_level_button(uint32_t index);
    std::string level_button_skin_path(int32_t chapter, const std::string& button_id) const;
    void on_level_button(uint32_t index);
    void on_back();
    void on_game_break_closed(int id);
    void on_options_closed(int id);
    int32_t add_campaign_result();

    // The level's actions, as its level runner plays them.
    void start_level(uint32_t index) { m_runner.start_level(index); }
    void start_current_level() { m_runner.start_current_level(); }
    void run_level_action() { m_runner.run_level_action(); }
    void start_dialog(const core::LevelActionData_Dialog& data) { m_runner.start_dialog(data); }
    void start_scenario_action(const core::LevelActionData_ScenarioAction& data)
    {
        m_runner.start_scenario_action(data);
    }
    void start_mini_game(const core::LevelActionData_MiniGame& data) { m_runner.start_mini_game(data); }
    void start_game(const core::LevelActionData_Game& data) { m_runner.start_game(data); }
    void start_comics(const core::LevelActionData_Comics& data) { m_runner.start_comics(data); }
    void on_action_closed(bool pop) { m_runner.on_action_closed(pop); }
    void on_game_complete() { m_runner.on_game_complete(); }
    void on_action_done() { m_runner.on_action_done(); }
    void on_dialog_choice(const std::string& choice) { m_runner.on_dialog_choice(choice); }
    void on_leave_level(bool pop) { m_runner.on_leave_level(pop); }
    void restart_group() { m_runner.restart_group(); }

    // For checks.
    int32_t chapter() const { return m_chapter; }
    int32_t group() const { return m_group; }
    uint32_t action_index() const { return m_runner.action_index(); }
    const boost::shared_ptr<core::LevelID>& current_level() const { return m_runner.current_level(); }
    const std::vector<boost::shared_ptr<LevelButton>>& level_buttons() const { return m_level_buttons; }
    float first_plane_alpha() const { return m_first_plane_alpha; }
    const tovak::ui::TextSpot& chosen_level_text() const { return m_chosen_level_text; }
    const tovak::ui::ImageTextPushButton& back_button() const { return *m_back; }
    // The process-wide quest "q" the dialogs are taken from (null when "dialogs.xml" has none).
    static tovak::ui::quests::Quest* quest();
    // Forgets the quests read, so that the next campaign screen reads them again.
    static void forget_quests();

private:
    friend class CampaignLevelRunner;

    core::Campaign& campaign() const;
    core::CampaignPlayer& player() const;
    // The level's actions, or null (logged) when the campaign has no such level.
    const std::vector<core::LevelActionDescriptor>* level_actions(const core::LevelID& level) const;
    // Whether the campaign has the level (or, with a level of -1, the group).
    bool campaign_has(const core::LevelID& level) const;
    void center_text(tovak::ui::TextSpot& spot, const std::string& skin_path);
    void log_passed_levels();

    bool m_resume;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_back;
    std::vector<boost::shared_ptr<LevelButton>> m_level_buttons;
    int32_t m_chapter = -1;
    int32_t m_group = -1;
    boost::shared_ptr<Engine::Image> m_background;
    bool m_refresh = false;
    bool m_group_from_dialog = false;
    float m_first_plane_alpha = 255.0f;
    tovak::ui::TextSpot m_choose_level_text;
    tovak::ui::TextSpot m_chosen_level_text;
    CampaignLevelRunner m_runner;
};

} // namespace tovak::brakken::gui
