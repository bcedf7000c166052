#pragma once
// The logos shown at start: the publisher's, the second publisher's and the developer's, each
// faded in and out by the interface layer's logo fader. The screen pops itself when they have
// been shown (at once with "debug/@skip_logo", which leaves the pictures unread) and then tells
// its caller.
#include "library/ui/gui/LogoFader.h"

#include <boost/shared_ptr.hpp>
#include <functional>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::gui {

class ScreenSystem;

class LogoScreen : public tovak::ui::LogoFaderScreen {
public:
    // Missing logo pictures are left out. Hides the system cursor once (the loading screen shows
    // it again when it closes).
    LogoScreen(ScreenSystem& system, std::function<void()> on_finished);
    ~LogoScreen() override;

    void on_calculate() override;

private:
    boost::shared_ptr<Engine::MemoryImage> m_logos[3];
    std::function<void()> m_on_finished;
    bool m_finished = false;
};

// Makes the logo screen, remembers it and queues its push.
void show_logo(ScreenSystem& system, std::function<void()> on_finished);
// Deletes the remembered logo screen, if any.
void delete_logo();

} // namespace tovak::brakken::gui
