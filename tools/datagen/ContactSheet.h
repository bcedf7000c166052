#pragma once
// One picture showing every picture of the data folder, for review by eye.
#include "tools/datagen/Area.h"

#include <filesystem>
#include <vector>

namespace datagen {

void WriteContactSheet(
    const std::filesystem::path& file, std::vector<PictureNote> pictures, const std::vector<Canvas>& previews);

} // namespace datagen
