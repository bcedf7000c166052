/*
 * Builds tutors from a session controller and a host object that tells the tutor what it is
 * teaching. The mini-game host only forwards to its screen, the field host comes from
 * make_desktop_tutor_field, and each tutor is handed its host by unique_ptr.
 */
#include "gui/minigame/MiniGameTutor.h"

#include "gui/minigame/MiniGameScreen.h"
#include "gui/screens/SessionController.h"
#include "gui/tutor/DesktopTutorField.h"
#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

namespace {

class ScreenTutorMiniGame : public tutor::TutorMiniGame {
public:
    explicit ScreenTutorMiniGame(MiniGameScreen& screen) : m_screen(screen) { }
    tovak::ui::MiniGameBase* mini_game() const override { return m_screen.mini_game(); }
    const std::string& type_name() const override { return m_screen.type_name(); }
    tovak::ui::Control& control() override { return m_screen.control(); }

private:
    // Not owned: the screen has to outlive the tutor that holds this adapter.
    MiniGameScreen& m_screen;
};

} // namespace

std::unique_ptr<Tutor> make_mini_game_tutor(MiniGameScreen& screen)
{
    const auto& controller = screen.session_controller();
    // A screen without a session controller gets no tutor, so callers must expect an empty
    // pointer.
    if (!controller)
        return nullptr;
    return std::make_unique<tutor::Tutor>(*controller, std::make_unique<ScreenTutorMiniGame>(screen));
}

std::unique_ptr<Tutor> make_field_tutor(SessionControllerBase& controller, GameDesktop& desktop)
{
    return std::make_unique<tutor::Tutor>(controller, tutor::make_desktop_tutor_field(desktop));
}

} // namespace tovak::brakken::gui
