/*
 * Runs a sequence of game screens on top of itself. The constructor collects the levels and
 * refills the player's lives; after that on_calculate acts as the sequencer whenever this screen
 * is on top again with no screen change queued. m_next and m_advance, updated by the running
 * game's completion callback, tell it whether to start a level or to leave.
 */
#include "gui/CampaignLevelsScreen.h"

#include "Core/Campaign.h"
#include "Core/LevelActionData.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "gui/GameScreen.h"
#include "gui/ScreenSystem.h"
#include "gui/SessionController.h"
#include "gui/field/LevelInfo.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

namespace tovak::brakken::gui {

CampaignLevelsScreen::CampaignLevelsScreen(ScreenSystem& system) : BasicScreen(system, "menu/game")
{
    core::Session& session = session_controller()->session();
    m_levels = first_group_levels(session);
    // A player starting the group gets its lives and tips, as the campaign gives them.
    const boost::shared_ptr<core::Profile> profile = session.current_profile();
    const boost::shared_ptr<core::CampaignPlayer> progress
        = profile ? profile->get_property<core::CampaignPlayer>() : boost::shared_ptr<core::CampaignPlayer>();
    const core::Campaign& campaign = session.campaign();
    // Progress that still has fouls left is kept as it is; at zero or below, both counters are
    // overwritten with the group's numbers, not added to.
    if (progress && progress->current().fouls <= 0 && campaign.num_chapters() > 0
        && campaign.chapter(0).num_groups() > 0) {
        progress->current().fouls = static_cast<int32_t>(campaign.chapter(0).group(0).num_fouls);
        progress->current().tips = static_cast<int32_t>(campaign.chapter(0).group(0).num_tips);
    }
}

CampaignLevelsScreen::~CampaignLevelsScreen() = default;

std::vector<CampaignLevelsScreen::Level> CampaignLevelsScreen::first_group_levels(core::Session& session)
{
    std::vector<Level> levels;
    const core::Campaign& campaign = session.campaign();
    if (campaign.num_chapters() == 0 || campaign.chapter(0).num_groups() == 0)
        return levels;
    const core::Campaign::Group& group = campaign.chapter(0).group(0);
    for (uint32_t i = 0; i < group.num_levels(); ++i)
        for (const core::LevelActionDescriptor& action : group.level(i).actions)
            if (auto game = boost::dynamic_pointer_cast<core::LevelActionData_Game>(action.data)) {
                // The id keeps the index within the group: if only levels 0 and 2 hold a game, the
                // ids end in 0 and 2 while m_next counts 0 and 1. The break takes one game per
                // level.
                levels.push_back({core::LevelID(0, 0, static_cast<int32_t>(i)), game->level_path()});
                break;
            }
    return levels;
}

void CampaignLevelsScreen::on_calculate()
{
    BasicScreen::on_calculate();
    ScreenSystem& screens = screen_system();
    // Just after start_level the push may still be queued with m_advance already false; acting
    // then would drop the new game and pop this screen.
    if (screens.top_screen() != this || !screens.queue_empty())
        return;
    m_game.reset();
    if (m_advance && m_next < m_levels.size()) {
        start_level(m_next);
        return;
    }
    screens.pop_screen();
}

void CampaignLevelsScreen::start_level(size_t index)
{
    const Level& level = m_levels[index];
    m_game = boost::make_shared<GameScreen>(screen_system(), LevelInfo(level.id, level.name));
    // Cleared before play, so a game left unfinished leaves it false and on_calculate pops this
    // screen.
    m_advance = false;
    m_game->set_on_level_complete([this] {
        ++m_next;
        m_advance = true;
        screen_system().pop_screen();
    });
    session_controller()->push_screen(m_game);
}

} // namespace tovak::brakken::gui
