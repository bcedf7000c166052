#pragma once
// One picture showing every picture of the data folder, for review by eye.
#include "tools/datagen/Area.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

void WriteContactSheet(
    const std::filesystem::path& file, std::vector<PictureNote> pictures, const std::vector<Canvas>& previews);

// A level's screen as the player first sees it, with the name it goes by on the sheet.
struct LevelScene {
    std::string label;
    Canvas screen;
};

// The sheet of `pictures` (a sheet written above) with one row of level scenes put first.
void WriteSheetWithScenes(
    const std::filesystem::path& file, const std::vector<LevelScene>& scenes, const Canvas& pictures);

} // namespace datagen
