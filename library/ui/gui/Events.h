#pragma once
// The input events offered to the controls. Controls tell them apart by class (a dynamic_cast
// to SelectPressEvent, to events::CursorEvent for any mouse event), so the class tree matters.
// An event lives for one dispatch; its handler is the first control whose on_event took it.
#include "library/Geometry.h"

namespace tovak::ui {

class Control;
class Input;

namespace events {

class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    // The control that first handled the event, null while none has.
    Control* handler() const { return m_handler; }
    void set_handler(Control* control) { m_handler = control; }

private:
    Control* m_handler = nullptr;
};

// Marks mouse events.
class CursorEvent : public Event { };
// Marks keyboard events.
class KeyboardEvent : public Event { };

} // namespace events

// The screen system's input state at the time of dispatch.
class BasicEvent {
public:
    explicit BasicEvent(const Input* input) : m_input(input) { }
    virtual ~BasicEvent() = default;
    const Input* input() const { return m_input; }

private:
    const Input* m_input;
};

class CursorEvent : public events::CursorEvent, public BasicEvent {
public:
    explicit CursorEvent(const Input* input) : BasicEvent(input) { }
    // The cursor position the Input holds ((0, 0) without one).
    math::Point2<int> position() const;
};

class KeyboardEvent : public events::KeyboardEvent, public BasicEvent {
public:
    explicit KeyboardEvent(const Input* input) : BasicEvent(input) { }
};

class KeyEvent : public KeyboardEvent {
public:
    KeyEvent(const Input* input, int key, int repeat) : KeyboardEvent(input), m_key(key), m_repeat(repeat) { }
    int key() const { return m_key; }
    // 1 when the key was already down.
    int repeat() const { return m_repeat; }

private:
    int m_key;
    int m_repeat;
};

class KeyPressEvent : public KeyEvent {
public:
    KeyPressEvent(const Input* input, int key, int repeat) : KeyEvent(input, key, repeat) { }
};

class KeyReleaseEvent : public KeyEvent {
public:
    KeyReleaseEvent(const Input* input, int key) : KeyEvent(input, key, 0) { }
};

class CharEvent : public KeyboardEvent {
public:
    CharEvent(const Input* input, unsigned char character, bool repeat)
        : KeyboardEvent(input), m_character(character), m_repeat(repeat)
    {
    }
    unsigned char character() const { return m_character; }
    bool repeat() const { return m_repeat; }

private:
    unsigned char m_character;
    bool m_repeat;
};

#define TOVAK_UI_CURSOR_EVENT(Name)                                                                                    \
    class Name : public CursorEvent {                                                                                  \
    public:                                                                                                            \
        explicit Name(const Input* input) : CursorEvent(input) { }                                                     \
    }
TOVAK_UI_CURSOR_EVENT(SelectPressEvent);
TOVAK_UI_CURSOR_EVENT(SelectReleaseEvent);
TOVAK_UI_CURSOR_EVENT(MiddlePressEvent);
TOVAK_UI_CURSOR_EVENT(MiddleReleaseEvent);
TOVAK_UI_CURSOR_EVENT(ContextPressEvent);
TOVAK_UI_CURSOR_EVENT(ContextReleaseEvent);
// The second event of a left double click, after its SelectPressEvent.
TOVAK_UI_CURSOR_EVENT(OpenEvent_);
TOVAK_UI_CURSOR_EVENT(ContextOpenEvent);
#undef TOVAK_UI_CURSOR_EVENT

class WheelEvent : public CursorEvent {
public:
    WheelEvent(const Input* input, int delta) : CursorEvent(input), m_delta(delta) { }
    // 120 a notch, positive away from the user.
    int delta() const { return m_delta; }

private:
    int m_delta;
};

// The cursor moved; position() is already the new place.
class PositionEvent : public CursorEvent {
public:
    PositionEvent(const Input* input, int dx, int dy) : CursorEvent(input), m_dx(dx), m_dy(dy) { }
    int dx() const { return m_dx; }
    int dy() const { return m_dy; }

private:
    int m_dx;
    int m_dy;
};

// What a control's accept_event and on_event answer: 0 not handled, anything else handled.
class EventResult {
public:
    EventResult() = default;
    explicit EventResult(int value) : m_value(value) { }
    static EventResult handled() { return EventResult(1); }
    void set(int value) { m_value = value; }
    int value() const { return m_value; }
    bool is_handled() const { return m_value != 0; }

private:
    int m_value = 0;
};

} // namespace tovak::ui
