#pragma once
// One picture showing every picture of the data folder, for review by eye.
#include <filesystem>
#include <vector>

#include "tools/datagen/Area.h"

namespace datagen {

void WriteContactSheet(const std::filesystem::path& file, std::vector<PictureNote> pictures,
                       const std::vector<Canvas>& previews);

}  // namespace datagen
