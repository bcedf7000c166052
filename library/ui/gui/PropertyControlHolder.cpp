/*
 * Ties a rectangle group to a live control through bind_control_place, checking that the control
 * still exists before using it.
 */
#include "library/ui/gui/PropertyControlHolder.h"

#include "library/ui/gui/Control.h"
#include "library/ui/gui/ControlPropertyHolder.h"

namespace tovak::ui {

PropertyControlHolder::PropertyControlHolder(Control& control, const std::string& group_name, bool common)
    : RectanglePropertyHolder(group_name, common, NoDefaults{}), m_control(control), m_alive(&control)
{
    bind_control_place(*this, control);
}

math::Point2<int> PropertyControlHolder::absolute_position()
{
    // m_control is a plain reference, so the liveness test must come first; afterwards the stored
    // position answers instead.
    return m_alive.is_alive() ? m_control.absolute_position() : position();
}

bool PropertyControlHolder::is_active()
{
    return m_alive.is_alive() && m_control.is_visible() && is_on_top_screen(m_control);
}

} // namespace tovak::ui
