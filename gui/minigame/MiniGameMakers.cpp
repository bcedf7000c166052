/*
 * Connects the session controller to the mini-game screen and the tutor by handing it two factory
 * functions. Nothing is created at installation; each factory runs when the controller calls it.
 */
#include "gui/minigame/MiniGameMakers.h"

#include "gui/field/Tutor.h"
#include "gui/minigame/MiniGameScreen.h"
#include "gui/minigame/MiniGameTutor.h"
#include "gui/screens/SessionController.h"

namespace tovak::brakken::gui {

void install_mini_game_makers(SessionControllerBase& controller)
{
    ScreenSystem* system = &controller.screen_system();
    // The maker keeps a bare pointer to the screen system, which must outlive it.
    controller.set_mini_game_maker([system](const std::string& type, const std::string& id,
                                       const SessionControllerBase::MiniGameCallback& on_complete,
                                       const SessionControllerBase::MiniGameCallback& on_exit,
                                       const SessionControllerBase::MiniGameCallback& on_close_request) {
        // The new screen comes as a raw pointer, and the shared pointer takes ownership before the
        // callbacks are set. Empty callbacks are not passed on.
        boost::shared_ptr<MiniGameScreen> screen(create_minigame_screen(*system, type, id));
        if (on_complete)
            screen->set_on_complete(on_complete);
        if (on_exit)
            screen->set_on_exit(on_exit);
        if (on_close_request)
            screen->set_on_close_request(on_close_request);
        return screen;
    });
    controller.set_field_tutor_maker(
        [&controller](GameDesktop& desktop) { return make_field_tutor(controller, desktop); });
}

} // namespace tovak::brakken::gui
