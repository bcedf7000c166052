// The campaign's level runner: a level's actions run one after another, each on a screen of its
// own pushed above the map; the reached action is kept in the player's group progress, so a level
// left half-way resumes there, and the level's result is stored when the last action ends.
#include "gui/screens/CampaignLevelRunner.h"

#include "Core/Campaign.h"
#include "Core/LevelActionData.h"
#include "Core/PlaySession.h"
#include "Core/PlayersSave.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/CampaignSettings.h"
#include "gui/screens/QuestDialogScreen.h"
#include "gui/screens/ScenarioActionScreen.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/Logger.h"
#include "library/ui/Quests.h"
#include "platform/Trace.h"

#include <ostream>

namespace tovak::brakken::gui {

namespace {

// The sub-quest of the quest "q" that a dialog or scenario action names; null (logged) when
// there is none, and the action then counts as done.
tovak::ui::quests::SubQuest* find_dialog(const std::string& id)
{
    // The quest is null until a campaign screen has read the dialogs, or when they hold no quest
    // "q"; the lookup is then skipped and the same error is logged.
    tovak::ui::quests::Quest* q = CampaignScreen::quest();
    tovak::ui::quests::SubQuest* sub = q != nullptr ? q->find_sub_quest(id) : nullptr;
    if (sub == nullptr || sub->dialog() == nullptr)
        error_log << "No dialog \"" << id << "\" in the quest \"q\" of dialogs.xml" << std::endl;
    // A sub-quest that exists but has no dialog is reported as null too, so callers need just one
    // null test before they dereference dialog data.
    return sub != nullptr && sub->dialog() != nullptr ? sub : nullptr;
}

} // namespace

// Binds references to the map's own members, so the runner must not outlive the screen that owns
// them. A change of group on the map is seen here at once, and a resumed level's group is seen by
// the map.
CampaignLevelRunner::CampaignLevelRunner(
    CampaignScreen& screen, int32_t& chapter, int32_t& group, bool& refresh, bool& group_from_dialog)
    : m_screen(screen), m_chapter(chapter), m_group(group), m_refresh(refresh), m_group_from_dialog(group_from_dialog)
{
}

core::Campaign& CampaignLevelRunner::campaign() const { return m_screen.campaign(); }

core::CampaignPlayer& CampaignLevelRunner::player() const { return m_screen.player(); }

const std::vector<core::LevelActionDescriptor>* CampaignLevelRunner::level_actions(const core::LevelID& level) const
{
    return m_screen.level_actions(level);
}

bool CampaignLevelRunner::campaign_has(const core::LevelID& level) const { return m_screen.campaign_has(level); }

ScreenSystem& CampaignLevelRunner::screen_system() const { return m_screen.screen_system(); }

const boost::shared_ptr<SessionControllerBase>& CampaignLevelRunner::session_controller() const
{
    return m_screen.session_controller();
}

// The index counts levels within the group the map shows at this moment. The identifier is built
// from those numbers once, so current_level() keeps naming this level even if the map's group
// changes later.
void CampaignLevelRunner::start_level(uint32_t index)
{
    platform::TraceLine("level start");
    m_current_level
        = boost::shared_ptr<core::LevelID>(new core::LevelID(m_chapter, m_group, static_cast<int32_t>(index)));
    start_current_level();
}

// Begins the current level with a clean record for the active mode, but not necessarily at its
// first action: the index comes from the group progress. Does nothing when no level is set.
void CampaignLevelRunner::start_current_level()
{
    if (!m_current_level)
        return;
    core::CampaignPlayer& progress = player();
    progress.set_level_finished(false);
    // The mode is used to pick a record, so a value outside 0 to kModes - 1 skips the reset
    // instead of reaching for a record that does not exist.
    if (progress.mode() >= 0 && progress.mode() < core::CampaignPlayer::kModes)
        progress.mode_record(progress.mode()).reset();
    // A negative stored value means no action was reached and becomes 0. A stored 2 starts at the
    // third action.
    m_action_index = static_cast<uint32_t>(std::max(0, progress.group_level_value(*m_current_level)));
    run_level_action();
}

// Unlike start_current_level(), this leaves the finished flag and the mode's record as they are,
// because the level goes on rather than starts anew. An empty current_level() afterwards tells the
// map that nothing is running.
void CampaignLevelRunner::resume_level()
{
    const core::LevelID at = player().current().level;
    // A level of -1 marks a group with no level in play. campaign_has() accepts that value, so it
    // has to be refused here first.
    if (at.level < 0 || !campaign_has(at)) {
        info_log << "No level to resume at " << at.to_string() << std::endl;
        m_current_level.reset();
        return;
    }
    m_current_level = boost::shared_ptr<core::LevelID>(new core::LevelID(at));
    // The map must show the resumed level's group, since start_dialog() and restart_group() build
    // their level identifiers from these two numbers.
    m_chapter = at.chapter;
    m_group = at.group;
    m_action_index = static_cast<uint32_t>(std::max(0, player().group_level_value(at)));
    run_level_action();
}

// Opens the action at m_action_index and returns; the screen's callback later raises the index and
// calls this again. With three actions, indices 0, 1 and 2 open screens and index 3 falls through
// to the end of the level. Actions that cannot be shown advance by direct recursion instead.
void CampaignLevelRunner::run_level_action()
{
    if (!m_current_level)
        return;
    const std::vector<core::LevelActionDescriptor>* actions = level_actions(*m_current_level);
    // The level is not in the campaign: it is dropped without a result, and the map is asked to
    // refresh.
    if (actions == nullptr) {
        m_current_level.reset();
        m_refresh = true;
        return;
    }
    core::CampaignPlayer& progress = player();
    if (m_action_index < actions->size()) {
        // Stored before the action opens, so a player who leaves during it comes back to this same
        // action and not to the one after it.
        progress.set_group_level_value(*m_current_level, static_cast<int32_t>(m_action_index));
        const core::LevelActionDescriptor& action = (*actions)[m_action_index];
        switch (action.kind) {
        case core::LevelActionDescriptor::dialog:
            // A skipped dialog opens no screen, so neither its required levels nor its answers
            // come into play.
            if (settings::skip_dialogs.value()) {
                ++m_action_index;
                run_level_action();
            } else if (auto* data = dynamic_cast<const core::LevelActionData_Dialog*>(action.data.get())) {
                start_dialog(*data);
            }
            break;
        case core::LevelActionDescriptor::scenario_action:
            if (auto* data = dynamic_cast<const core::LevelActionData_ScenarioAction*>(action.data.get()))
                start_scenario_action(*data);
            break;
        case core::LevelActionDescriptor::mini_game:
            if (auto* data = dynamic_cast<const core::LevelActionData_MiniGame*>(action.data.get()))
                start_mini_game(*data);
            break;
        case core::LevelActionDescriptor::game:
            if (auto* data = dynamic_cast<const core::LevelActionData_Game*>(action.data.get()))
                start_game(*data);
            break;
        case core::LevelActionDescriptor::comics:
            if (auto* data = dynamic_cast<const core::LevelActionData_Comics*>(action.data.get()))
                start_comics(*data);
            break;
        default:
            break;
        }
        // The level stays current while the action's screen is up; that is how the map knows not
        // to refresh or start another level.
        return;
    }
    // Reached when the index has passed the last action. The result needs the identifier, so it is
    // stored before m_current_level is reset.
    progress.set_level_result(*m_current_level, boost::shared_ptr<core::LevelResultI>(new core::PlayResult(0)));
    // Clears just the level number. Chapter and group stay, so choose_group() still recognises the
    // group and does not hand out its tips and fouls again.
    progress.current().level.set_level(-1);
    m_current_level.reset();
    m_refresh = true;
    // A passed level is on disk at once: a program that ends now does not make it unplayed again.
    core::save_players(session_controller()->session().profiles());
    platform::TraceLine("level complete");
}

// Shows a quest dialog, with its background scene pushed first so that it lies underneath. A
// dialog missing from the quest is passed over and the level goes on.
void CampaignLevelRunner::start_dialog(const core::LevelActionData_Dialog& data)
{
    core::CampaignPlayer& progress = player();
    // The needed numbers are level indices in the map's current group, not identifiers across the
    // campaign.
    for (uint32_t needed : data.need_for_open)
        if (!progress.is_level_passed(core::LevelID(m_chapter, m_group, static_cast<int32_t>(needed))))
            return;
    tovak::ui::quests::SubQuest* dialog = find_dialog(data.id);
    if (dialog == nullptr) {
        on_action_done();
        return;
    }
    SessionControllerBase& controller = *session_controller();
    // A dialog that names no scene is shown over the map.
    m_dialog_background = false;
    if (!data.background_level.empty())
        if (SessionControllerBase::ScreenPtr scene = controller.make_level_scene(data.background_level_path())) {
            // The flag is set only when a scene was really pushed, because the close callback pops
            // one more screen for it.
            controller.push_screen(scene);
            m_dialog_background = true;
        }
    boost::shared_ptr<orvane::QuestDialogScreen> screen(new orvane::QuestDialogScreen(screen_system(), *dialog,
        tovak::ui::quests::default_quests_events(), [this](const std::string& choice) { on_dialog_choice(choice); }));
    // The flag is read when the dialog closes, not when the callback is set, so it must keep its
    // value while the dialog is open.
    screen->set_on_close([this] { on_action_closed(m_dialog_background); });
    controller.push_modal_screen(screen);
}

// Works like start_dialog() but has no scene beneath it, hence the false given to
// on_action_closed().
void CampaignLevelRunner::start_scenario_action(const core::LevelActionData_ScenarioAction& data)
{
    tovak::ui::quests::SubQuest* dialog = find_dialog(data.id);
    if (dialog == nullptr) {
        on_action_done();
        return;
    }
    boost::shared_ptr<orvane::ScenarioActionScreen> screen(new orvane::ScenarioActionScreen(
        screen_system(), *dialog, tovak::ui::quests::default_quests_events(), data.image));
    screen->set_on_close([this] { on_action_closed(false); });
    session_controller()->push_modal_screen(screen);
}

void CampaignLevelRunner::start_mini_game(const core::LevelActionData_MiniGame& data)
{
    // Recorded so that resume_level() can find this level if the program ends during the
    // mini-game.
    player().current().level = *m_current_level;
    SessionControllerBase::ScreenPtr screen;
    // A standard exception leaves the screen null, so a failed build and a null return both take
    // the path below and count as done.
    try {
        screen = session_controller()->make_mini_game_screen(
            data.mini_game_type, data.id, [this] { on_action_done(); }, [this] { on_leave_level(false); }, nullptr);
    } catch (const std::exception& error) {
        error_log << "Could not open the mini-game " << data.mini_game_type << " \"" << data.id
                  << "\": " << error.what() << "; it counts as done" << std::endl;
    }
    if (!screen) {
        on_action_done();
        return;
    }
    session_controller()->push_modal_screen(screen);
}

// Opens the level's game screen and ties its three ways out to the runner: completion goes on to
// the next action, failure restarts the group, leaving returns to the map.
void CampaignLevelRunner::start_game(const core::LevelActionData_Game& data)
{
    // Must come before the save, or the file would not name the level being played.
    player().current().level = *m_current_level;
    // The level and the actions done before its search reach the disk before the search's first
    // autosave: a crash between that save and the players' save after it still finds the level.
    core::save_players(session_controller()->session().profiles());
    SessionControllerBase& controller = *session_controller();
    SessionControllerBase::LevelScreen level = controller.make_level_screen(*m_current_level, data.level_path());
    if (!level.screen) {
        warning_log << "No game screen for the level " << data.level_path() << "; it counts as done" << std::endl;
        on_action_done();
        return;
    }
    // The callbacks are attached before the push, so they are in place by the time the screen is
    // shown.
    level.set_on_level_complete([this] { on_game_complete(); });
    level.set_on_mission_failed([this] { restart_group(); });
    level.set_on_leave([this] { on_leave_level(true); });
    controller.push_screen(level.screen);
}

// The finished comics advance through on_action_done(), which pops nothing itself.
void CampaignLevelRunner::start_comics(const core::LevelActionData_Comics& data)
{
    SessionControllerBase& controller = *session_controller();
    SessionControllerBase::ScreenPtr comics
        = controller.make_comics_screen(data.images_folder, data.fragments_skin_path, [this] { on_action_done(); });
    if (!comics) {
        warning_log << "No comics screen for " << data.images_folder << "; it counts as done" << std::endl;
        on_action_done();
        return;
    }
    controller.push_screen(comics);
}

// With pop set, a background scene was pushed along with the action and has to go as well.
void CampaignLevelRunner::on_action_closed(bool pop)
{
    if (pop)
        screen_system().pop_screen();
    ++m_action_index;
    run_level_action();
}

void CampaignLevelRunner::on_game_complete()
{
    // The pop comes before the next action runs: run_level_action() may push a screen, and a later
    // pop would take that one away.
    screen_system().pop_screen();
    ++m_action_index;
    run_level_action();
}

// Serves both as a callback for finished screens and as a direct call for actions that could not
// open. If a level's remaining actions all fail to open, the calls nest and the level completes
// within one call.
void CampaignLevelRunner::on_action_done()
{
    ++m_action_index;
    run_level_action();
}

// The recorded name can open a group whose choices ask for it in first_open_group(). The flag
// waits until no level is running, and the map's on_activated() then acts on it.
void CampaignLevelRunner::on_dialog_choice(const std::string& choice)
{
    player().add_name(choice);
    m_group_from_dialog = true;
}

// Abandons the level without a result. The action stored by run_level_action() is not cleared
// here, so starting the level again continues from it.
void CampaignLevelRunner::on_leave_level(bool pop)
{
    player().current().level.set_level(-1);
    // Reset before the pop, so that the map finds no running level when it comes back on top.
    m_current_level.reset();
    // The level's autosave was written with the level still current: a crash on the map must
    // not bring the player back into the level left.
    core::save_players(session_controller()->session().profiles());
    if (pop)
        screen_system().pop_screen();
}

// After a failed mission, clears the progress of the group's levels and puts the play record back
// to what it was when the group began.
void CampaignLevelRunner::restart_group()
{
    core::CampaignPlayer& progress = player();
    // Level -1 asks about the chapter and group alone. Passing this test makes the unsigned casts
    // and lookups below valid.
    if (m_chapter >= 0 && m_group >= 0 && campaign_has(core::LevelID(m_chapter, m_group, -1))) {
        const uint32_t count
            = campaign().chapter(static_cast<uint32_t>(m_chapter)).group(static_cast<uint32_t>(m_group)).num_levels();
        for (uint32_t i = 0; i < count; ++i)
            progress.reset_level(core::LevelID(m_chapter, m_group, static_cast<int32_t>(i)));
    }
    const core::CampaignPlayer::PlayRecord start = progress.group_start();
    core::CampaignPlayer::PlayRecord& current = progress.current();
    current.time = start.time;
    current.tips = start.tips;
    current.fouls = start.fouls;
    current.items = start.items;
    // on_new_group() takes its snapshot with level -1, so this returns to the group with no level
    // in play.
    current.level = start.level;
    m_current_level.reset();
    session_controller()->session().delete_saved_games();
}

} // namespace tovak::brakken::gui
