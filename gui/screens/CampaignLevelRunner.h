#pragma once
// Plays a campaign level for the campaign map: the level's actions run one after another (a quest
// dialog over its background scene, a scenario picture, a mini-game, the hidden-object scene, a
// comics page), each on a screen pushed above the map. The reached action is kept in the player's
// group progress, so a level left half-way resumes there; the level's result is stored when the
// last action ends. Leaving a level, restarting a group after a failed mission and a dialog's
// answer end here too.
#include "Core/ProgressLevelID.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::core {
class Campaign;
class CampaignPlayer;
class LevelActionData_Comics;
class LevelActionData_Dialog;
class LevelActionData_Game;
class LevelActionData_MiniGame;
class LevelActionData_ScenarioAction;
class LevelActionDescriptor;
} // namespace tovak::brakken::core

namespace tovak::brakken::gui {

class CampaignScreen;
class ScreenSystem;
class SessionControllerBase;

class CampaignLevelRunner {
public:
    // The group shown and the two flags are the map's: the runner reads the group (and sets it to
    // a resumed level's) and sets the flags (a refresh of the map when a level ends, a group to
    // choose after a dialog's answer).
    CampaignLevelRunner(
        CampaignScreen& screen, int32_t& chapter, int32_t& group, bool& refresh, bool& group_from_dialog);

    void start_level(uint32_t index);
    void start_current_level();
    // Continues the level recorded in the player's progress at the action it reached; none when
    // the campaign has no such level.
    void resume_level();
    void run_level_action();
    void start_dialog(const core::LevelActionData_Dialog& data);
    void start_scenario_action(const core::LevelActionData_ScenarioAction& data);
    void start_mini_game(const core::LevelActionData_MiniGame& data);
    void start_game(const core::LevelActionData_Game& data);
    void start_comics(const core::LevelActionData_Comics& data);
    void on_action_closed(bool pop);
    void on_game_complete();
    void on_action_done();
    void on_dialog_choice(const std::string& choice);
    void on_leave_level(bool pop);
    void restart_group();

    // The level being played; empty between levels.
    const boost::shared_ptr<core::LevelID>& current_level() const { return m_current_level; }
    // No level is being played any more.
    void forget_level() { m_current_level.reset(); }
    uint32_t action_index() const { return m_action_index; }

private:
    core::Campaign& campaign() const;
    core::CampaignPlayer& player() const;
    const std::vector<core::LevelActionDescriptor>* level_actions(const core::LevelID& level) const;
    bool campaign_has(const core::LevelID& level) const;
    ScreenSystem& screen_system() const;
    const boost::shared_ptr<SessionControllerBase>& session_controller() const;

    CampaignScreen& m_screen;
    int32_t& m_chapter;
    int32_t& m_group;
    bool& m_refresh;
    bool& m_group_from_dialog;
    boost::shared_ptr<core::LevelID> m_current_level;
    uint32_t m_action_index = 0;
    // The dialog's background scene is on the stack under it.
    bool m_dialog_background = false;
};

} // namespace tovak::brakken::gui
