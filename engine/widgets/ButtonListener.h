#pragma once

// What a button reports to, by the button's id. Listeners are never owned by the widgets that
// call them.

namespace Engine {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    // A mouse button went down on the button; the default forwards to the one-argument form.
    virtual void OnButtonDown(int id, int clickCount)
    {
        OnButtonDown(id);
        (void)clickCount;
    }
    virtual void OnButtonDown(int) { }
    // Released over it while the application is active.
    virtual void OnButtonClicked(int) { }
    // Every update while held with the mouse over it.
    virtual void OnButtonHeld(int) { }
    virtual void OnButtonEnter(int) { }
    virtual void OnButtonLeave(int) { }
    virtual void OnButtonMouseMove(int, int, int) { }
};

class DialogListener {
public:
    virtual ~DialogListener() = default;

    virtual void OnDialogButtonDown(int, int) { }
    virtual void OnDialogButtonClicked(int, int) { }
};

} // namespace Engine
