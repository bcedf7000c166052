/*
 * Shows up to three logo pictures through the base class's fader and then pops itself. The fader's
 * finished callback only sets a flag; on_calculate acts on it once the screen is on top, then
 * tells the caller. show_logo keeps ownership in a function-local static and hands the screen
 * system a raw pointer, so delete_logo may run only when the system no longer uses the screen.
 */
#include "gui/screens/LogoScreen.h"

#include "engine/graphics/MemoryImage.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/ScreenSystem.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/App.h"
#include "platform/Window.h"

#include <memory>

namespace tovak::brakken::gui {

namespace {

std::unique_ptr<LogoScreen>& remembered_logo()
{
    static std::unique_ptr<LogoScreen> logo;
    return logo;
}

} // namespace

LogoScreen::LogoScreen(ScreenSystem& system, std::function<void()> on_finished)
    : LogoFaderScreen(system), m_on_finished(std::move(on_finished))
{
    // Turns the update interval from milliseconds into seconds: 20 becomes 0.02.
    set_step(static_cast<float>(system.update_interval()) * 0.001f);
    set_finished_callback([this] { m_finished = true; });
    // Logos that are skipped are not even read: decoding them held the first frame back.
    if (settings::skip_logo.value()) {
        // With the flag set from the start, the first on_calculate with this screen on top already
        // pops it.
        m_finished = true;
    } else {
        static const char* const kLogos[]
            = {"data//logo//publisher", "data//logo//publisher2", "data//logo//developer"};
        for (int i = 0; i < 3; ++i) {
            m_logos[i]
                = boost::dynamic_pointer_cast<Engine::MemoryImage>(tovak::ui::skin()->load_image_file(kLogos[i]));
            // The cast gives null when nothing was loaded or the image is of another type, and
            // that logo is passed over.
            if (m_logos[i])
                add_image(m_logos[i]);
        }
    }
    if (platform::Window* window = system.application().GetWindow())
        window->ShowCursor(false);
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::on_calculate()
{
    LogoFaderScreen::on_calculate();
    if (!m_finished || !is_top())
        return;
    screen_system()->pop_screen();
    if (m_on_finished)
        m_on_finished();
}

void show_logo(ScreenSystem& system, std::function<void()> on_finished)
{
    std::unique_ptr<LogoScreen>& logo = remembered_logo();
    logo = std::make_unique<LogoScreen>(system, std::move(on_finished));
    system.push_screen(logo.get());
}

void delete_logo() { remembered_logo().reset(); }

} // namespace tovak::brakken::gui
