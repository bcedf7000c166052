/*
 * Draws the credits in layers, with the animated scene at the back, then the credits picture and
 * the title over it. The timer tick creates the scene late and then advances it with the elapsed
 * seconds and the mouse position. The OK button and Escape share one handler, which pops the
 * screen.
 */
#include "gui/screens/CreditsScreen.h"

#include "engine/graphics/Graphics.h"
#include "gui/screens/Expectation.h"
#include "gui/screens/MainMenuEffects.h"
#include "gui/screens/ScreenSystem.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

CreditsScreen::CreditsScreen(ScreenSystem& system)
    : BasicScreen(system, "menu/credits"), m_ok(control(), "menu/credits/ok")
{
    m_ok.set_callback([this] { on_escape_key(); });
}

CreditsScreen::~CreditsScreen() = default;

void CreditsScreen::on_calculate()
{
    ProfileTimeMeasure scope("CreditsScreen::on_calculate()");
    BasicScreen::on_calculate();
    ScreenSystem& system = screen_system();
    const float dt = static_cast<float>(system.update_interval()) * 0.001f;
    // The conditions guard just the creation: once made, the scene keeps running even if another
    // screen comes on top. Until then the two pictures are drawn without it.
    if (!m_effects && is_active() && system.top_screen() == this && system.queue_empty())
        m_effects = std::make_unique<MainMenuEffects>();
    if (!m_effects)
        return;
    m_effects->update(dt, system.mouse_position(), tovak::ui::is_3d_accelerated());
}

void CreditsScreen::on_escape_key() { screen_system().pop_screen(); }

void CreditsScreen::on_screen_control_draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("CreditsScreen::on_screen_control_draw");
    if (m_effects)
        m_effects->draw(g);
    // A missing credits picture is passed over silently, while a missing title is logged at each
    // draw.
    if (const core::SharedImage credits = m_image_cache.get_image("data\\Gui\\Backgrounds\\credits-background"))
        g.DrawImage(credits.get(), 0, 0);
    if (const core::SharedImage title = m_image_cache.get_image("data\\Gui\\Backgrounds\\menu-title"))
        g.DrawImage(title.get(), 0, 0);
    else
        report_expectation("title");
}

} // namespace tovak::brakken::gui
