/*
 * Points and colours travel through the base holder as text: the default is formatted, value() is
 * asked for the entry, and the text it returns is parsed.
 */
#include "library/ui/UiPropertyHolder.h"

#include "library/ui/PropertyText.h"
#include "library/ui/UiPropertyManager.h"

namespace tovak {
namespace ui {

UiPropertyHolder::UiPropertyHolder(const std::string& group_name, bool common)
    : PropertyHolder(property_manager_for(group_name, common), group_name), m_common(common)
{
}

math::Point2<int> UiPropertyHolder::point_value(
    const std::string& name, const math::Point2<int>& default_value, const properties::UpdaterPtr& updater)
{
    // Returning here skips the round trip through text, and the updater is not used.
    if (!group())
        return default_value;
    return parse_point(value(name, format_point(default_value), updater));
}

Engine::Color UiPropertyHolder::color_value(
    const std::string& name, const Engine::Color& default_value, const properties::UpdaterPtr& updater)
{
    if (!group())
        return default_value;
    return parse_color(value(name, format_color(default_value), updater));
}

} // namespace ui
} // namespace tovak
