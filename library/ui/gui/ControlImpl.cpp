/*
 * Passes the engine's drawing and mouse calls on to the owning control. The engine's own handling
 * runs first and the owner's hook last, except for the changed areas, which the owner alone
 * answers.
 */
#include "library/ui/gui/ControlImpl.h"

#include "library/ui/gui/Control.h"

namespace tovak::ui {

// The owner is still being constructed here, so its reference may be stored but nothing may be
// called on it.
Control_Impl_::Control_Impl_(Control& owner, std::string skin_path) : m_owner(owner), m_skin_path(std::move(skin_path))
{
}

// The holder goes with the widget; the widget leaves the tree through the container's destructor.
Control_Impl_::~Control_Impl_() = default;

void Control_Impl_::Draw(Engine::Graphics* g)
{
    Widget::Draw(g);
    m_owner.on_draw(*g);
}

bool Control_Impl_::GetChangedAreas(std::vector<Engine::Rect>& areas) { return m_owner.changed_areas(areas); }

void Control_Impl_::MouseEnter()
{
    Widget::MouseEnter();
    m_owner.on_mouse_enter();
}

void Control_Impl_::MouseLeave()
{
    Widget::MouseLeave();
    m_owner.on_mouse_leave();
}

void Control_Impl_::MouseMove(int x, int y)
{
    Widget::MouseMove(x, y);
    m_owner.on_mouse_move(x, y);
}

void Control_Impl_::MouseDown(int x, int y, int button, int clicks)
{
    Widget::MouseDown(x, y, button, clicks);
    // Button 0 is left and 1 is right. A press with clicks 2 goes to the double click hook instead
    // of the press hook; other combinations reach no hook.
    if (button == 0 && clicks == 1)
        m_owner.on_left_press(x, y);
    else if (button == 0 && clicks == 2)
        m_owner.on_left_double_click(x, y);
    else if (button == 1 && clicks == 1)
        m_owner.on_right_press(x, y);
    else if (button == 1 && clicks == 2)
        m_owner.on_right_double_click(x, y);
}

void Control_Impl_::MouseUp(int x, int y, int button, int clicks)
{
    Widget::MouseUp(x, y, button, clicks);
    // The release with clicks 2 is not reported, so a double click hook must not wait for it.
    if (button == 0 && clicks == 1)
        m_owner.on_left_release(x, y);
    else if (button == 1 && clicks == 1)
        m_owner.on_right_release(x, y);
}

} // namespace tovak::ui
