/*
 * Stores a rectangle as text in a property group and converts it on each access, so no parsed copy
 * can go stale. Reads and writes go through text and store, which both cope with an absent group.
 */
#include "library/ui/gui/RectanglePropertyHolder.h"

#include "library/Properties.h"
#include "library/ui/PropertyText.h"

namespace tovak::ui {

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& group_name, bool common)
    : RectanglePropertyHolderBase(group_name, common)
{
    if (!group())
        return;
    // Each property is checked by itself, so a group that has a position but no dimensions keeps
    // the first and gains "50; 50".
    if (!group()->find("position"))
        group()->add("position", "0; 0");
    if (!group()->find("dimensions"))
        group()->add("dimensions", "50; 50");
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& group_name, bool common, NoDefaults)
    : RectanglePropertyHolderBase(group_name, common)
{
}

std::string RectanglePropertyHolder::text(const std::string& name)
{
    const auto property = group() ? group()->find(name) : nullptr;
    // An absent property reads as an empty string, which is then passed to parse_point.
    return property ? property->value() : std::string();
}

void RectanglePropertyHolder::store(const std::string& name, const std::string& text)
{
    if (!group())
        return;
    // Writes only to an existing property; a holder built with NoDefaults drops the value until
    // something has added it.
    if (const auto property = group()->find(name))
        property->set_value(text);
}

math::Point2<int> RectanglePropertyHolder::position() { return parse_point(text("position")); }

math::Dimensions2<int> RectanglePropertyHolder::dimensions()
{
    // Sizes share the point format, with x as width and y as height.
    const auto size = parse_point(text("dimensions"));
    return {size.x, size.y};
}

void RectanglePropertyHolder::set_position(const math::Point2<int>& point) { store("position", format_point(point)); }

void RectanglePropertyHolder::set_dimensions(const math::Dimensions2<int>& size)
{
    store("dimensions", format_point({size.width, size.height}));
}

} // namespace tovak::ui
