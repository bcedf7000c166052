#pragma once
// The game's screen stack: the interface layer's screen system with the session controller it
// starts on its first frame, the game's cursors (the custom cursor is drawn by the application;
// the system cursor is hidden over the window while it is), and the window's focus state.
#include "library/Geometry.h"
#include "library/ui/gui/ScreenSystem.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

namespace Engine {
class WidgetManager;
}

namespace tovak::ui {
class App;
class ResourceManager;
} // namespace tovak::ui

namespace tovak::brakken {

class CursorManager;

namespace core {
class Profiles;
}

namespace gui {

class SessionControllerBase;

class ScreenSystem : public tovak::ui::ScreenSystem {
public:
    // Makes the session controller (which reads the campaign: its failure passes on).
    ScreenSystem(Engine::WidgetManager* widgets, tovak::ui::ResourceManager* resources, core::Profiles& profiles,
        tovak::ui::App& application);
    ~ScreenSystem() override;

    const boost::shared_ptr<SessionControllerBase>& session_controller() const;
    CursorManager& cursor_manager() const;
    tovak::ui::App& application() const;
    // The mouse position the screens' input events read.
    math::Point2<int> mouse_position();
    // Milliseconds of one frame step.
    uint64_t update_interval() const;
    // The session controller has been started (from the first frame on).
    bool is_started() const;
    bool has_focus() const;
    void set_focus_lost(bool lost);
    // Frames stepped so far.
    uint64_t frame_count() const;

    void on_calculating() override;
    // The cursor manager drew the custom cursor into the frame, over the widgets: they draw again
    // where it lies before it is drawn anew.
    void cursor_drawn();

private:
    void show_system_cursor(bool show);

    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace gui
} // namespace tovak::brakken
