/*
 * Run once per frame, draws a random waiting time while the tip is recharging, and when it has
 * passed creates a fairy, adds her to the field and announces her.
 */
#include "gui/render/FairyAppearance.h"

#include "gui/render/FairyRenderer.h"
#include "gui/render/FairySettings.h"
#include "gui/render/FieldServices.h"
#include "gui/render/RandomPlaces.h"
#include "logic/Game.h"
#include "logic/GameAction.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

void FairyAppearance::step()
{
    constexpr float kNever = std::numeric_limits<float>::infinity();
    logic::Game& game = m_desktop->game();
    // A full tip also cancels a pending wait, so the next recharge draws a new one.
    if (game.tip_readiness() == 1.0f) {
        m_next_time = kNever;
        return;
    }
    const float now = m_desktop->game_time();
    // Infinity means unscheduled; without this test the time would be pushed ahead every frame.
    if (m_next_time == kNever) {
        m_next_time = now
            + random_between(settings::fairy_appear_interval_min.value(), settings::fairy_appear_interval_max.value());
    }
    if (now < m_next_time)
        return;
    m_next_time = kNever;
    auto fairy = boost::make_shared<FairyRenderer>(m_desktop);
    m_desktop->add_renderer(fairy);
    m_desktop->play_sound("data//sound//game//fairy_appear");
    m_desktop->dispatch_game_action(
        logic::GameAction(logic::action_fairy, boost::make_shared<GameActionData_Fairy>(fairy)));
}

} // namespace tovak::brakken::gui
