#pragma once
// The bases of the game's screens. A game screen is an interface-layer screen with the music
// playlist its skin root names in the common skin (switched to when the screen comes on top) and
// a closed flag that tells the session controller the screen has left the stack. Screens shown
// over others derive from the modal base and are pushed with the modal push.
#include "library/ui/gui/BasicScreen.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace tovak::brakken::gui {

class ScreenSystem;
class SessionControllerBase;

class BasicScreen : public tovak::ui::BasicScreen {
public:
    BasicScreen(ScreenSystem& system, const std::string& skin_root);
    ~BasicScreen() override;

    // The game's screen system that owns the screen.
    ScreenSystem& screen_system() const;
    const boost::shared_ptr<SessionControllerBase>& session_controller() const;

    const std::string& playlist() const;
    bool playlist_shuffled() const;
    // Replaces the playlist and switches the music to it at once (nothing when it is the same).
    void set_playlist_name(const std::string& playlist);
    void set_playlist_shuffled(bool shuffled);

    // The screen has been popped since it was last pushed through the session controller.
    bool is_closed() const { return m_closed; }
    void set_closed(bool closed) { m_closed = closed; }

    void on_activated() override;
    void on_popped() override;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
    bool m_closed = false;
};

// The base of the screens shown over others.
class BasicModalScreen : public BasicScreen {
public:
    using BasicScreen::BasicScreen;
};

} // namespace tovak::brakken::gui
