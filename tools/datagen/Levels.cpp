// The campaign's hidden-object levels: the level files and the texts their panels show. The
// placement files are written by the placement tool (places/) from the same description.
#include "tools/datagen/Areas.h"
#include "tools/datagen/SampleLevel.h"

#include <iterator>
#include <string>

namespace datagen {

namespace {

std::string FirstLevel()
{
    using namespace sample_level;
    XmlNode root;
    root.name = "file";
    XmlNode& level = root.At("level");
    level.Set("play_params", "play_mode", "by_title");
    level.Set("play_params", "random_filling_percentage", "100");
    level.Set("play_params/necessary_objects", "num", std::to_string(std::size(kTitles)));
    level.Set("play_params/necessary_objects", "output_group", std::to_string(kOutputGroup));
    for (size_t i = 0; i < std::size(kTitles); ++i)
        level.Set("play_params/necessary_objects", "obj" + std::to_string(i), kTitles[i]);
    level.Set("play_params/necessary_action", "title_key", kActionTitle);
    level.Set("play_params/necessary_action", "dyn_obj_id", kChestId);
    level.Set("window0", "position", Pair(0, 0));
    level.Set("window0", "dimensions", Pair(kScreenWidth, kScreenHeight));
    level.Set("plane0", "dimensions", Pair(kScreenWidth, kScreenHeight));
    XmlNode& chest = level.At("dyn_obj0");
    chest.attributes = {{"id", kChestId}, {"locked", "true"}, {"key_name", kChestKey}};
    chest.Set("name", "value", "chest");
    for (size_t m = 0; m < std::size(kChestStates); ++m) {
        const ChestState& state = kChestStates[m];
        XmlNode& node = chest.At("state" + std::to_string(m));
        node.attributes
            = {{"plane_index", "0"}, {"position", Pair(state.x, state.y)}, {"level", std::to_string(state.level)}};
        node.Set("presentation", "file_name", state.presentation);
        node.Set("presentation", "junction_point", "24; 36");
    }
    return WriteXmlDocument(root);
}

} // namespace

void GenerateLevels(Area& area)
{
    area.File(std::string("logic/levels/") + sample_level::kName + ".xml", FirstLevel());
    const std::pair<const char*, const char*> texts[] = {{"objs/objects/teacup", "Teacup"},
        {"objs/objects/candlestick", "Candlestick"}, {"objs/objects/brass_key", "Brass key"},
        {"actions/open_chest", "Open the chest"}, {"campaign/levels/level1", "The study"}};
    for (const auto& [key, text] : texts)
        area.texts.SetText(key, text);
}

} // namespace datagen
