/*
 * Links a control's place and size to the text properties of its skin path's group. Writing
 * through the holder changes the property text, and the updaters bound here carry the parsed value
 * to the control's setters.
 */
#include "library/ui/gui/ControlPropertyHolder.h"

#include "library/Properties.h"
#include "library/PropertyValueUpdater.h"
#include "library/ui/PropertyText.h"
#include "library/ui/gui/Control.h"

#include <boost/make_shared.hpp>

namespace tovak::ui {

namespace {

void store(const boost::shared_ptr<properties::Properties>& group, const std::string& name, const std::string& text)
{
    // Without a group or a property of that name the write is dropped; nothing is created.
    if (!group)
        return;
    if (const auto property = group->find(name))
        property->set_value(text);
}

// An updater calling the control's setter while the control lives.
template <class Value>
properties::UpdaterPtr control_updater(Control& control, void (Control::*setter)(const Value&))
{
    return boost::make_shared<properties::PropertyValueUpdater<const Value&>>(
        [alive = VitalityRef(&control), &control, setter](const Value& value) {
            // The captured reference to the control may dangle by now, so the vitality record,
            // held by value, has to be asked first.
            if (alive.is_alive())
                (control.*setter)(value);
        });
}

} // namespace

void bind_control_place(UiPropertyHolder& holder, Control& control)
{
    const Size size = control.dimensions();
    holder.point_value("position", control.position(), control_updater(control, &Control::set_position));
    // The size travels as a point, width in x and height in y.
    holder.point_value("dimensions", {size.width, size.height}, control_updater(control, &Control::set_dimensions));
}

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& skin_path)
    : RectanglePropertyHolderBase(skin_path, false), m_control(control)
{
}

math::Point2<int> ControlPropertyHolder::position()
{
    // Reads the stored text, not the widget, and gives (0, 0) when the group or the property is
    // missing.
    const auto property = group() ? group()->find("position") : nullptr;
    return property ? parse_point(property->value()) : math::Point2<int>();
}

// Asks the control, whose size can differ from the stored one after clamping and its adjust hook.
math::Dimensions2<int> ControlPropertyHolder::dimensions() { return m_control.dimensions(); }

void ControlPropertyHolder::set_position(const math::Point2<int>& point)
{
    store(group(), "position", format_point(point));
}

void ControlPropertyHolder::set_dimensions(const math::Dimensions2<int>& size)
{
    store(group(), "dimensions", format_point({size.width, size.height}));
}

math::Point2<int> ControlPropertyHolder::absolute_position() { return m_control.absolute_position(); }

bool ControlPropertyHolder::is_active()
{
    return m_control.is_editable() && m_control.is_visible() && is_on_top_screen(m_control);
}

} // namespace tovak::ui
