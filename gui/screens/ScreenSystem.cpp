/*
 * Runs the per-frame step of the screen stack and keeps the mouse cursors in line with it. The
 * constructor only makes the session controller; the first on_calculating() starts it, and each
 * step then lets it calculate before the cursors are updated. Impl_ remembers how the custom
 * cursor was last drawn, and a difference from that decides what the widgets redraw.
 * cursor_drawn() supplies the other half, telling the widgets which areas the cursor covered.
 */
#include "gui/screens/ScreenSystem.h"

#include "Core/CursorManager.h"
#include "engine/graphics/Image.h"
#include "engine/types/Rect.h"
#include "engine/widgets/WidgetManager.h"
#include "gui/screens/LogoScreen.h"
#include "gui/screens/PlayerOptions.h"
#include "gui/screens/SessionController.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/Input.h"
#include "platform/Window.h"

#include <map>
#include <string>
#include <typeinfo>

namespace tovak::brakken::gui {

struct ScreenSystem::Impl_ {
    Impl_(ScreenSystem& system, core::Profiles& store, tovak::ui::App& app)
        : owner(system), application(app), profiles(store)
    {
    }

    // The one controller of each class, made on first request.
    template <class Controller>
    boost::shared_ptr<Controller> controller()
    {
        // The lookup creates an empty slot for a class not yet asked for, and the reference lets
        // the new controller be stored straight into it. As the key is the class's own type name,
        // the static cast below matches what the slot holds.
        boost::shared_ptr<SessionControllerBase>& slot = controllers[typeid(Controller).name()];
        if (!slot)
            slot.reset(new Controller(owner, profiles));
        return boost::static_pointer_cast<Controller>(slot);
    }

    ScreenSystem& owner;
    tovak::ui::App& application;
    core::Profiles& profiles;
    std::map<std::string, boost::shared_ptr<SessionControllerBase>> controllers;
    boost::shared_ptr<SessionControllerBase> session_controller;
    bool start_pending = false;
    bool started = false;
    bool focus_lost = false;
    CursorManager cursor_manager;
    bool system_cursor_shown = true;
    uint64_t frames = 0;
    // What the custom cursor was last drawn as, so that a change redraws the screen under it.
    math::Point2<int> drawn_position{-1, -1};
    // Kept only to compare addresses; it is not dereferenced and does not keep the cursor alive.
    const void* drawn_cursor = nullptr;
    int drawn_number = -1;
    bool drawn_custom = false;
};

ScreenSystem::ScreenSystem(Engine::WidgetManager* widgets, tovak::ui::ResourceManager* resources,
    core::Profiles& profiles, tovak::ui::App& application)
    : tovak::ui::ScreenSystem(widgets, resources), m_impl(std::make_unique<Impl_>(*this, profiles, application))
{
    m_impl->session_controller = m_impl->controller<SingleSessionController>();
    m_impl->start_pending = true;
}

ScreenSystem::~ScreenSystem()
{
    // Kept screens go first, while the controller and this system still exist. The controller is
    // held twice, by session_controller and by the controllers map, so both have to let go before
    // it is destroyed.
    if (m_impl->session_controller)
        m_impl->session_controller->clear_kept_screens();
    m_impl->session_controller.reset();
    m_impl->controllers.clear();
    delete_logo();
}

const boost::shared_ptr<SessionControllerBase>& ScreenSystem::session_controller() const
{
    return m_impl->session_controller;
}

CursorManager& ScreenSystem::cursor_manager() const { return m_impl->cursor_manager; }
tovak::ui::App& ScreenSystem::application() const { return m_impl->application; }
math::Point2<int> ScreenSystem::mouse_position() { return input().position(); }
uint64_t ScreenSystem::update_interval() const { return m_impl->application.update_interval(); }
bool ScreenSystem::is_started() const { return m_impl->started; }
bool ScreenSystem::has_focus() const { return !m_impl->focus_lost; }
void ScreenSystem::set_focus_lost(bool lost) { m_impl->focus_lost = lost; }
uint64_t ScreenSystem::frame_count() const { return m_impl->frames; }

void ScreenSystem::show_system_cursor(bool show)
{
    // The flag is set even when there is no window, and on_calculating() compares against it to
    // call this only on a change.
    m_impl->system_cursor_shown = show;
    if (platform::Window* window = m_impl->application.GetWindow())
        window->ShowCursor(show);
}

void ScreenSystem::cursor_drawn()
{
    Engine::WidgetManager* widgets = widget_manager();
    if (widgets == nullptr)
        return;
    for (const Engine::Rect& area : m_impl->cursor_manager.drawn_areas())
        widgets->FrameDrawnOver(area);
}

void ScreenSystem::on_calculating()
{
    ProfileTimeMeasure scope("brakken::ScreenSystem::on_calculating()");
    Impl_& d = *m_impl;
    ++d.frames;
    if (d.start_pending) {
        // Cleared before start() runs, so the controller is started once only. started is set
        // first too, so code run from start() already sees is_started() as true.
        d.start_pending = false;
        d.started = true;
        d.session_controller->start();
    }
    if (d.session_controller)
        d.session_controller->calculate();

    CursorManager& cursors = d.cursor_manager;
    cursors.set_mouse_position(mouse_position().x, mouse_position().y);
    cursors.set_custom_cursors(options::custom_cursors.value());

    // The custom cursor is drawn into the frame: where it moves or changes, the screen under it
    // is drawn again. The widgets know where it was drawn over (cursor_drawn), and a screen that
    // can tell what changed on it is drawn again there only.
    const bool custom = cursors.custom_cursors();
    // Read after the controller has calculated, so a cursor changed during that call is noticed in
    // the same step.
    const void* current = cursors.current_cursor().get();
    const int number = d.application.GetCursor();
    if (custom != d.drawn_custom
        || (custom
            && (mouse_position() != d.drawn_position || current != d.drawn_cursor || number != d.drawn_number))) {
        if (Engine::WidgetManager* widgets = widget_manager()) {
            // Switching custom cursors on or off redraws everything. A move or a new image needs
            // only the places drawn over: a cursor going from (10, 10) to (12, 10) has its old
            // area redrawn.
            if (custom != d.drawn_custom)
                widgets->MarkAllDirty();
            else
                widgets->RedrawDrawnOver();
        }
        // Recorded only when something differed, so an unchanged cursor asks for no redraw on the
        // next step.
        d.drawn_custom = custom;
        d.drawn_position = mouse_position();
        d.drawn_cursor = current;
        d.drawn_number = number;
    }

    if (custom) {
        platform::Window* window = d.application.GetWindow();
        if (window == nullptr)
            return;
        const platform::WindowPoint point = window->CursorPosition();
        const platform::WindowSize client = window->ClientSize();
        // The position is measured against the client area, and its far edges count as inside:
        // with a width of 800, x = 800 is inside and x = 801 is outside.
        const bool outside = point.x < 0 || point.x > client.width || point.y < 0 || point.y > client.height;
        if (outside && !d.system_cursor_shown)
            show_system_cursor(true);
        else if (!outside && d.system_cursor_shown)
            show_system_cursor(false);
    } else if (!d.system_cursor_shown) {
        // Custom cursors were turned off while the system cursor was hidden, so it has to be
        // brought back or no cursor would be left.
        show_system_cursor(true);
    }
}

} // namespace tovak::brakken::gui
