#include "Core/ObjsSettings.h"

namespace tovak::brakken::core::settings {

ui::ConfigValueReadOnly<std::string> objects_folder("data/@objects_folder", "data\\Logic\\Objects");
ui::ConfigValueReadOnly<std::string> objects_images_folder("data/@objects_images_folder", "data\\Gui\\Objects");
ui::ConfigValueReadOnly<std::string> contour_color("game/@contour_color", "0; 0; 0");
ui::ConfigValueReadOnly<unsigned int> contour_width("game/@contour_width", 4u);
ui::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);

} // namespace tovak::brakken::core::settings
