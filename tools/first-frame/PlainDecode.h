#pragma once
// The yardstick of a level's start: the sample's first level's pictures decoded straight with
// libpng and libjpeg, without the game.
#include <string>
#include <vector>

namespace firstframe {

// The picture files of the objects the sample's first level places (backdrops, clutter, the task
// objects, the key, the chest's states, the clutter's shadow), under the data folder.
std::vector<std::string> FirstLevelPictures(const std::string& data);
// Milliseconds to decode every file to 32-bit pixels; negative (with `error`) when one fails.
double DecodeAll(const std::vector<std::string>& files, std::string& error);

} // namespace firstframe
