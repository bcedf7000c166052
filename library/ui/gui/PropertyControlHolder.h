#pragma once
// A rectangle holder that places a control: the control follows the group's stored "position"
// and "dimensions" at once and whenever they change, and a group without them takes the
// control's current place and size. The visual editing picks it while the control is visible on
// the top screen.
#include "library/ui/gui/RectanglePropertyHolder.h"
#include "library/ui/gui/Vitality.h"

namespace tovak::ui {

class Control;

class PropertyControlHolder : public RectanglePropertyHolder {
public:
    // The control is not owned; once it is gone the holder moves nothing and is never picked.
    PropertyControlHolder(Control& control, const std::string& group_name, bool common);

    // The control's screen position.
    math::Point2<int> absolute_position() override;
    // The control is visible and on the top screen.
    bool is_active() override;

private:
    Control& m_control;
    VitalityRef m_alive;
};

} // namespace tovak::ui
