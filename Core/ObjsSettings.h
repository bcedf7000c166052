#pragma once
// The settings the objects data reader reads: where the catalogue files and the object images
// lie, how contours look, and the developers' switch that saves the masks.
#include "engine/types/Color.h"
#include "library/ui/ConfigValue.h"

#include <string>

namespace tovak::brakken::core::settings {

extern ui::ConfigValueReadOnly<std::string> objects_folder; // "data/@objects_folder"
extern ui::ConfigValueReadOnly<std::string> objects_images_folder; // "data/@objects_images_folder"
extern ui::ConfigValueReadOnly<std::string> contour_color; // "game/@contour_color", "r; g; b"
extern ui::ConfigValueReadOnly<unsigned int> contour_width; // "game/@contour_width"
extern ui::ConfigValueReadOnly<bool> cheating; // "debug/@cheating"

// "game/@contour_color" as an opaque colour: the integers before the first ";", after it and after
// the second one (0 where one is missing).
Engine::Color contour_colour();

} // namespace tovak::brakken::core::settings
