#pragma once
// The stack of menus, dialogs and play screens. Requests to push or pop are queued and run at the
// start of the next frame step, after which every active screen gets its per-frame update, so the
// stack never changes while screens are being updated, drawn or handed input. Drawing, widgets
// and input are left to the interface layer's screen system, which attaches itself through the
// virtual hooks. Main thread only.
#include <cstdint>
#include <memory>

namespace tovak::screens {

class ScreenSystem;

// An entry of the stack. The system does not own its screens.
class Screen {
public:
    explicit Screen(ScreenSystem& system);
    // A screen still in the stack leaves a null entry behind (and queues a pop when it was the
    // active top); commands still waiting for it are dropped.
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The screen became active / inactive.
    virtual void on_enabled() { }
    virtual void on_disabled() { }
    // A command was requested while this screen is on top and not modal.
    virtual void on_before_change() { }
    // The screen became the top of the stack (pushed, or the screen above it was popped).
    virtual void on_activated() { }
    // Another screen was pushed over it, or it is being popped.
    virtual void on_deactivated() { }
    // A command was requested while this screen is on top.
    virtual void on_change_queued() { }
    // Per-frame update while active.
    virtual void on_calculate() { }

    // The owning system; null once the system itself has gone.
    ScreenSystem* screen_system() const;
    bool is_active() const;
    bool is_modal() const;
    void set_modal(bool modal);
    // Stores a changed flag, then calls on_enabled or on_disabled; nothing when unchanged.
    void set_active(bool active);
    // When active: clears the flag and calls on_disabled.
    void deactivate();
    bool is_top() const;

private:
    friend class ScreenSystem;
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

class ScreenSystem {
public:
    enum Command : int32_t {
        push_command = 0,
        push_modal_command = 1,
        reserved_command = 2,
        pop_command = 3,
        pop_to_command = 4,
        pop_all_command = 5
    };

    ScreenSystem();
    // Screens that outlive the system forget it.
    virtual ~ScreenSystem();
    ScreenSystem(const ScreenSystem&) = delete;
    ScreenSystem& operator=(const ScreenSystem&) = delete;

    virtual void on_push_requested(Screen*) { }
    virtual void on_push_modal_requested(Screen*) { }
    virtual void on_pop_requested() { }
    // The screen has just been put on top by a push / a modal push.
    virtual void on_screen_pushed(Screen*) { }
    virtual void on_modal_screen_pushed(Screen*) { }
    // The top entry (possibly null) is about to be removed.
    virtual void on_screen_popping() { }
    // Per-frame hook, after the commands and before the screens' updates.
    virtual void on_calculating() { }

    // Requests: each returns at once; the stack changes at the next frame step.
    void push_screen(Screen* screen);
    void push_modal_screen(Screen* screen);
    void pop_screen();

    // The last entry; null when the stack is empty or its last entry is a destroyed screen.
    Screen* top_screen() const;
    bool stack_empty() const;
    bool queue_empty() const;
    bool contains(const Screen* screen) const;
    // A pop, pop-to or pop-all waits.
    bool pop_queued() const;
    // Commands were requested and wait for the next frame step.
    bool pending() const { return m_pending; }
    // Entries bottom first (null for destroyed screens), for the layer above and for checks.
    size_t stack_size() const;
    Screen* stack_entry(size_t index) const;

    // The frame step: runs the waiting commands, then updates every active screen bottom first.
    void calculate();

    // Called by a screen's destructor while the stack holds it.
    void on_screen_destroyed(Screen* screen);

protected:
    // Queues any command (pop-to and pop-all have no request of their own).
    void queue_command(Command code, Screen* screen);

private:
    friend class Screen;
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
    bool m_pending = false;
};

} // namespace tovak::screens
