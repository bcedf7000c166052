#pragma once
// The base of every game screen: a stack entry made from a skin root path, with its root control,
// a black shade laid over the screens below while it is modal, and an optional push effect.
// Pushing puts the shade and the root control into the widget tree; a covered screen's widgets
// are neither updated, drawn nor given input by the engine.
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ScreenStack.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Graphics;
class Rect;
} // namespace Engine

namespace tovak::ui {

class PushScreenEffect;
class ScreenControl;
class ScreenSystem;

class BasicScreen : public screens::Screen {
public:
    // The shade's darkness depends on the modal screens open now: 128 / (open + 1).
    BasicScreen(ScreenSystem& system, const std::string& skin_path);
    ~BasicScreen() override;

    void on_enabled() override;
    void on_disabled() override;
    void on_activated() override;
    void on_calculate() override;

    virtual void attach_shade();
    virtual void start_push_effect();
    virtual void detach_shade();
    // The last call when the screen is popped.
    virtual void on_popped() { }
    virtual void on_escape_key() { }
    virtual void on_enter_key() { }
    // A left click reached the root control unhandled.
    virtual void on_select_press() { }
    // The screen's own drawing, after the background.
    virtual void on_screen_control_draw(Engine::Graphics&) { }
    // The parts of the screen (background and controls) whose picture changed since its root
    // control was last drawn, when the screen can tell; false (the default) redraws it whole.
    virtual bool changed_areas(std::vector<Engine::Rect>&) { return false; }
    virtual void on_screen_control_mouse_move(int, int) { }
    // A new effect owned by the screen, or null for none.
    virtual PushScreenEffect* create_push_effect() { return nullptr; }
    virtual void on_push_effect_finished() { }

    ScreenSystem& ui_system() const;
    // The root control; "There is no control installed." when there is none.
    ScreenControl& control() const;
    // Shows or hides the shade of a modal screen, then the root control.
    void set_controls_visible(bool visible);
    Size control_dimensions() const;
    float shade_alpha() const;
    void set_shade_alpha(float fraction);
    // The running push effect, null when none.
    PushScreenEffect* push_effect() const;
    Control& shade_control() const;

private:
    void finish_push_effect();
    void draw_shade(int alpha);

    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::ui
