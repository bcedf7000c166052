/*
 * Ends the pause in two steps: the any-key control only raises a flag, and the screen's own frame
 * step later lowers it, queues the pop and runs the resume callback. The main loop's sleep goes on
 * once the push effect has finished and off when the screen is deactivated.
 */
#include "gui/screens/GamePauseScreen.h"

#include "gui/screens/DummyAnyKeyScreenControl.h"
#include "gui/screens/GameServices.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/WavePushScreenEffect.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

GamePauseScreen::GamePauseScreen(ScreenSystem& system) : ModalScreenWithText(system, "menu/game-pause")
{
    m_any_key = std::make_unique<DummyAnyKeyScreenControl>(control());
    m_any_key->set_position(tovak::ui::Point(0, 0));
    m_any_key->set_dimensions(control_dimensions());
    m_any_key->set_callback([this] { request_resume(); });
}

GamePauseScreen::~GamePauseScreen() = default;

void GamePauseScreen::request_resume()
{
    // A request made while another screen covers the pause is dropped, not kept for later.
    if (is_top())
        m_resume_requested = true;
}

void GamePauseScreen::on_calculate()
{
    ModalScreenWithText::on_calculate();
    if (!m_resume_requested)
        return;
    // Lowered before the pop, so a further frame step can't pop a second screen.
    m_resume_requested = false;
    screen_system().pop_screen();
    if (m_on_resume)
        m_on_resume();
}

void GamePauseScreen::on_deactivated()
{
    ModalScreenWithText::on_deactivated();
    if (GameServices* services = game_services())
        services->set_sleep(false);
}

void GamePauseScreen::on_push_effect_finished()
{
    if (!is_top())
        return;
    if (GameServices* services = game_services())
        services->set_sleep(true);
}

tovak::ui::PushScreenEffect* GamePauseScreen::create_push_effect() { return new WavePushScreenEffect(this); }

} // namespace tovak::brakken::gui
