#pragma once
// The rectangle holder of a control made from a skin path: the group of that path in the language
// manager, whose "position" and "dimensions" the control binds to its place and size.
#include "library/ui/gui/RectanglePropertyHolderBase.h"

namespace tovak::ui {

class Control;

class ControlPropertyHolder : public RectanglePropertyHolderBase {
public:
    ControlPropertyHolder(Control& control, const std::string& skin_path);

    // The stored position.
    math::Point2<int> position() override;
    // The control's current size.
    math::Dimensions2<int> dimensions() override;
    // Write the text forms into the properties, so their updaters move or resize the control.
    void set_position(const math::Point2<int>& point) override;
    void set_dimensions(const math::Dimensions2<int>& size) override;
    math::Point2<int> absolute_position() override;
    // The control is editable, visible and on the top screen.
    bool is_active() override;

private:
    Control& m_control;
};

// Subscribes the control's set_position and set_dimensions to the holder's "position" and
// "dimensions", with the control's current place and size as the defaults stored when missing:
// the control takes the stored values at once and whenever they change. The updaters leave a
// control that no longer exists alone.
void bind_control_place(UiPropertyHolder& holder, Control& control);

} // namespace tovak::ui
