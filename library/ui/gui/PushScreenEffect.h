#pragma once
// A transition played when a screen is pushed. While it runs the screen's own controls are hidden
// and a full-screen effect control draws the effect and takes every input event. The screen
// advances the effect only on steps after a frame in which it was drawn, and ends it when its
// update answers false (the base effect: after the first drawn frame).
#include "library/ui/gui/Control.h"

namespace Engine {
class Graphics;
class MemoryImage;
} // namespace Engine

namespace tovak::ui {

class BasicScreen;

class PushScreenEffect {
public:
    explicit PushScreenEffect(BasicScreen* screen);
    virtual ~PushScreenEffect();
    PushScreenEffect(const PushScreenEffect&) = delete;
    PushScreenEffect& operator=(const PushScreenEffect&) = delete;

    // Once, when the effect begins.
    virtual void start() { }
    // After each drawn frame: true while the effect still runs.
    virtual bool update() { return false; }
    virtual void on_draw(Engine::Graphics&) { }

    BasicScreen* screen() const { return m_screen; }
    bool is_started() const { return m_started; }
    void set_started(bool started) { m_started = started; }

    // A new image (the caller's) of the root control's size, with the root control drawn into it
    // at 0, 0 whether or not it is shown now.
    static Engine::MemoryImage* snapshot(BasicScreen& screen);

private:
    BasicScreen* m_screen;
    bool m_started = false;
};

// The full-screen control that draws the running effect and swallows input meanwhile.
class PushScreenEffectControl : public Control {
public:
    explicit PushScreenEffectControl(PushScreenEffect* effect);

    // Binding another effect clears the drawn flag.
    void set_effect(PushScreenEffect* effect);
    PushScreenEffect* effect() const { return m_effect; }
    // Whether the control drew since the flag was last cleared.
    bool drawn() const { return m_drawn; }
    void clear_drawn() { m_drawn = false; }

    EventResult accept_event(events::Event& event) override;
    EventResult on_event(events::Event& event) override;
    void on_draw(Engine::Graphics& g) override;

private:
    PushScreenEffect* m_effect;
    bool m_drawn = false;
};

} // namespace tovak::ui
