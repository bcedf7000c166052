/*
 * Looks up the current player's campaign progress through the session and profile, and adapts a
 * running game to the record's interface, reading the game afresh at each call.
 */
#include "gui/field/PlayerProgress.h"

#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "logic/Game.h"

namespace tovak::brakken::gui {

boost::shared_ptr<core::CampaignPlayer> current_progress(core::Session& session)
{
    boost::shared_ptr<core::Profile> profile = session.current_profile();
    return profile ? profile->get_property<core::CampaignPlayer>() : boost::shared_ptr<core::CampaignPlayer>();
}

int32_t GameRecordSource::fouls_left() const { return m_game.lives(); }

std::vector<core::HeldItem> GameRecordSource::held_items() const
{
    std::vector<core::HeldItem> items;
    // The logic and the record have separate item types, so name and count are carried over one by
    // one.
    for (const logic::HeldItem& item : m_game.held_items().items())
        items.push_back({item.name, item.count});
    return items;
}

} // namespace tovak::brakken::gui
