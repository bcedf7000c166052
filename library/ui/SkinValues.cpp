// The skin's typed reads. Each value is looked up first among the properties of the path's group
// (the language or the common manager); only when the group has none is the file's text used,
// and that text is then recorded as the property, so later reads and live edits go through it.
#include "library/Properties.h"
#include "library/TextConversion.h"
#include "library/ThrowPoint.h"
#include "library/ui/PropertyText.h"
#include "library/ui/Skin.h"
#include "library/ui/SkinImpl.h"
#include "library/ui/UiPropertyHolder.h"

#include <algorithm>

namespace tovak::ui {

namespace {

// The group's property of that name, or null.
properties::PropertyPtr stored(const UiPropertyHolder& holder, const std::string& attr)
{
    // A path without a group gives null just like a group without the attribute, so callers need
    // only one test before turning to the file.
    return holder.group() ? holder.group()->find(attr) : properties::PropertyPtr();
}

} // namespace

// Serves the bool and string reads. A property's text is returned as it stands, even when empty;
// the file is consulted only when there is no property at all.
std::string Skin::typed_text(const std::string& path, const std::string& attr)
{
    UiPropertyHolder holder(path, m_impl->common);
    if (const properties::PropertyPtr property = stored(holder, attr))
        return property->value();
    const std::string text = attribute_text(path, attr);
    // A missing attribute arrives here as empty text and is recorded like any other.
    holder.value(attr, text);
    return text;
}

template <>
bool Skin::value<bool>(const std::string& path, const std::string& attr)
{
    std::string text = typed_text(path, attr);
    // Shifts only A to Z, whatever the C locale: "TRUE" becomes "true" and matches, while "1",
    // "yes" or " true" give false. The unsigned char parameter keeps bytes above 127 from turning
    // negative.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return text == "true";
}

template <>
std::string Skin::value<std::string>(const std::string& path, const std::string& attr)
{
    return typed_text(path, attr);
}

template <>
float Skin::value<float>(const std::string& path, const std::string& attr, bool has_default, float default_value)
{
    UiPropertyHolder holder(path, m_impl->common);
    float value = 0.0f;
    // A property's text must parse: a bad one raises even when the caller gave a default, since
    // the default stands in only for the file's text.
    if (const properties::PropertyPtr property = stored(holder, attr)) {
        if (!try_parse_float(property->value(), value))
            report_cast_error(attr, path);
        return value;
    }
    if (!try_parse_float(attribute_text(path, attr), value)) {
        if (!has_default)
            report_cast_error(attr, path);
        // The default is recorded below like a file value, so a later read with another default
        // still gets this first one.
        value = default_value;
    }
    // The property keeps six significant digits; this read returns the value itself.
    holder.float_value(attr, value);
    // A first read of 1.234567 returns just that; the next, going through the property, gives
    // 1.23457.
    return value;
}

float Skin::float_value(const std::string& path, const std::string& attr)
{
    return value<float>(path, attr, false, 0.0f);
}

// Reads a float and cuts it toward zero: "2.9" gives 2 and "-2.9" gives -2. Text that is not a
// float raises, and the value must fit an int, since the cast is undefined beyond its range.
int Skin::int_value(const std::string& path, const std::string& attr)
{
    return static_cast<int>(float_value(path, attr));
}

math::Point2<int> Skin::point_attribute(const std::string& path, const std::string& attr)
{
    UiPropertyHolder holder(path, m_impl->common);
    if (const properties::PropertyPtr property = stored(holder, attr))
        return parse_point(property->value());
    std::vector<int> numbers;
    // Asking for up to three numbers is what exposes a text with too many: 10, 20 and 30 count as
    // 3 and give (0, 0), whereas a limit of 2 would cut them down to a valid-looking pair.
    const math::Point2<int> point = parse_ints(attribute_text(path, attr), 3, numbers) == 2
        ? math::Point2<int>(numbers[0], numbers[1])
        : math::Point2<int>();
    return holder.point_value(attr, point);
}

math::Point2<int> Skin::position(const std::string& path) { return point_attribute(path, "position"); }

math::Point2<int> Skin::offset(const std::string& path) { return point_attribute(path, "offset"); }

math::Dimensions2<int> Skin::dimensions(const std::string& path)
{
    const math::Point2<int> size = point_attribute(path, "dimensions");
    return math::Dimensions2<int>(size.x, size.y);
}

Engine::Color Skin::color(const std::string& path)
{
    UiPropertyHolder holder(path, m_impl->common);
    if (const properties::PropertyPtr property = stored(holder, "color"))
        return parse_color(property->value());
    // The file may give a fifth number, which is read and ignored.
    std::vector<int> n;
    Engine::Color color(0, 0, 0, 255);
    const int count = parse_ints(attribute_text(path, "color"), 5, n);
    // Three numbers, say 255, 128 and 0, give that colour with alpha 255; a fourth sets the alpha.
    // With fewer than three, the opaque black from above stays. No range check is made here.
    if (count >= 3)
        color = Engine::Color(n[0], n[1], n[2], count >= 4 ? n[3] : 255);
    return holder.color_value("color", color);
}

bool Skin::value_exist(const std::string& key)
{
    const size_t at = key.rfind('@');
    if (at == std::string::npos)
        throw_runtime_error(__FILE__, __LINE__, "tovak::ui::Skin::value_exist",
            "Invalid path at attempt to check up existence of attribute");
    // Drops the slash before the '@' as well: in "menu/main/@position" the '@' is at 10, so the
    // path is the first 9 characters, "menu/main". A key that starts with '@' has an empty path.
    const std::string path = key.substr(0, at > 0 ? at - 1 : 0);
    const std::string attr = key.substr(at + 1);
    UiPropertyHolder holder(path, m_impl->common);
    if (stored(holder, attr))
        return true;
    const auto& attributes = m_impl->attributes();
    const auto found = attributes.find(key);
    if (found == attributes.end())
        return false;
    // Only a hit is recorded; asking about an absent attribute returns before this and adds no
    // value for it.
    holder.value(attr, to_narrow_string(found->second));
    return true;
}

bool Skin::value_exist(const std::string& path, const std::string& attr) { return value_exist(path + "/@" + attr); }

} // namespace tovak::ui
