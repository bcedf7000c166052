#include "library/ui/gui/ControlPropertyHolder.h"

#include "library/Properties.h"
#include "library/ui/PropertyText.h"
#include "library/ui/gui/Control.h"

namespace tovak::ui {

namespace {

void store(const boost::shared_ptr<properties::Properties>& group, const std::string& name, const std::string& text)
{
    if (!group)
        return;
    if (const auto property = group->find(name))
        property->set_value(text);
}

} // namespace

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& skin_path)
    : RectanglePropertyHolderBase(skin_path, false), m_control(control)
{
}

math::Point2<int> ControlPropertyHolder::position()
{
    const auto property = group() ? group()->find("position") : nullptr;
    return property ? parse_point(property->value()) : math::Point2<int>();
}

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
