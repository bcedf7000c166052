#pragma once
// What the parts of the main-menu scene share: the skin root, the pictures' folder and the
// fetch of a picture the scene cannot do without.
#include "Core/ImageLoader.h"

#include <string>

namespace tovak::brakken::core {
class ImageCache;
} // namespace tovak::brakken::core

namespace tovak::brakken::gui::scene {

inline const std::string root = "menu/main";
inline const std::string pictures = "data\\Gui\\Effects\\MainMenu\\";

// The picture from the cache; an empty one is reported on the error log by its name.
core::SharedImage required_picture(core::ImageCache& cache, const std::string& name);

} // namespace tovak::brakken::gui::scene
