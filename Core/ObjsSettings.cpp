/*
 * Defines the settings with their configuration keys and default values, and turns the contour
 * colour text into an opaque colour.
 */
#include "Core/ObjsSettings.h"

#include "Core/PointHelpers.h"

namespace tovak::brakken::core::settings {

ui::ConfigValueReadOnly<std::string> objects_folder("data/@objects_folder", "data\\Logic\\Objects");
ui::ConfigValueReadOnly<std::string> objects_images_folder("data/@objects_images_folder", "data\\Gui\\Objects");
ui::ConfigValueReadOnly<std::string> contour_color("game/@contour_color", "0; 0; 0");
ui::ConfigValueReadOnly<unsigned int> contour_width("game/@contour_width", 4u);
ui::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);

Engine::Color contour_colour()
{
    const std::string text = contour_color.value();
    const math::Point2<int> red_green = str_to_point(text);
    const size_t separator = text.find(';');
    // str_to_point yields two numbers, so the third comes from a second parse past the first ";":
    // for "10; 20; 30" the rest is " 20; 30", whose y is 30.
    const int blue = separator == std::string::npos ? 0 : str_to_point(text.substr(separator + 1)).y;
    return Engine::Color(red_green.x, red_green.y, blue, 255);
}

} // namespace tovak::brakken::core::settings
