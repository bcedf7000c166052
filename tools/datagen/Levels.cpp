// The campaign's hidden-object levels: the level files and the texts their panels show. The
// placement files are written by the placement tool (places/) from the same description.
#include "tools/datagen/Areas.h"
#include "tools/datagen/ObjectPictures.h"
#include "tools/datagen/SampleLevel.h"

#include <iterator>
#include <string>

namespace datagen {

// The play parameters, windows and plane of a level of the given way of playing: what its list
// names, by titles, pictures, keys or pairs, and the further tasks drawn from the spare things at
// each start; a differences level asks for every difference laid out.
void SetLevelPlayMode(XmlNode& level, const std::string& play_mode, const sample_level::TaskList& tasks)
{
    using namespace sample_level;
    level.Set("play_params", "play_mode", play_mode);
    level.Set("play_params", "random_filling_percentage", "100");
    const std::string objects = "play_params/necessary_objects";
    level.Set(objects, "output_group", std::to_string(tasks.shown));
    if (play_mode == "by_keys") {
        for (int g = 0; g < tasks.num_groups; ++g) {
            const std::string group = objects + "/group" + std::to_string(g);
            level.Set(group, "title", tasks.groups[g].title);
            level.Set(group, "num", std::to_string(tasks.groups[g].num));
            level.Set(group, "key0", tasks.groups[g].key);
        }
    } else if (play_mode == "search_differences") {
        level.Set(objects, "num", std::to_string(kNumDifferences));
    } else {
        if (play_mode == "by_image")
            level.Set("play_params", "image_type", "icon");
        if (play_mode == "search_pairs")
            level.Set("play_params", "task_mode", "titles");
        level.Set(objects, "num", std::to_string(tasks.num_names + tasks.further));
        for (int i = 0; i < tasks.num_names; ++i)
            level.Set(objects, "obj" + std::to_string(i), tasks.names[i]);
    }
    if (play_mode == "search_differences") {
        level.Set("window0", "position", Pair(0, 0));
        level.Set("window0", "dimensions", Pair(kScreenWidth / 2, kScreenHeight));
        level.Set("window1", "position", Pair(kScreenWidth / 2, 0));
        level.Set("window1", "dimensions", Pair(kScreenWidth / 2, kScreenHeight));
    } else {
        level.Set("window0", "position", Pair(0, 0));
        level.Set("window0", "dimensions", Pair(kScreenWidth, kScreenHeight));
    }
    // A plane is centred on the screen, not on its window: as wide as the screen, its places keep
    // the window's own coordinates in either picture.
    level.Set("plane0", "dimensions", Pair(kScreenWidth, kScreenHeight));
}

void SetStudyLevel(XmlNode& level)
{
    SetLevelPlayMode(level, "by_title", sample_level::kStudyTasks);
    level.Set("plane1", "dimensions", Pair(sample_level::kValleyWidth, sample_level::kScreenHeight));
}

namespace {

// The chest as the level's closing action; the caller locks it.
XmlNode& AddChest(XmlNode& level)
{
    using namespace sample_level;
    level.Set("play_params/necessary_action", "title_key", kActionTitle);
    level.Set("play_params/necessary_action", "dyn_obj_id", kChestId);
    XmlNode& chest = level.At("dyn_obj0");
    chest.attributes = {{"id", kChestId}};
    chest.Set("name", "value", "chest");
    for (size_t m = 0; m < std::size(kChestStates); ++m) {
        const ChestState& state = kChestStates[m];
        XmlNode& node = chest.At("state" + std::to_string(m));
        node.attributes
            = {{"plane_index", "0"}, {"position", Pair(state.x, state.y)}, {"level", std::to_string(state.level)}};
        node.Set("presentation", "file_name", state.presentation);
        node.Set("presentation", "junction_point", kChestJunction);
    }
    return chest;
}

// The first level: by title, with a locked chest that the brass key opens as the closing action.
std::string FirstLevel()
{
    using namespace sample_level;
    XmlNode root;
    root.name = "file";
    XmlNode& level = root.At("level");
    SetStudyLevel(level);
    XmlNode& chest = AddChest(level);
    chest.attributes.push_back({"locked", "true"});
    chest.attributes.push_back({"key_name", kChestKey});
    return WriteXmlDocument(root);
}

std::string ModeLevelFile(const sample_level::ModeLevel& mode)
{
    using namespace sample_level;
    XmlNode root;
    root.name = "file";
    XmlNode& level = root.At("level");
    SetLevelPlayMode(level, mode.play_mode, mode.tasks);
    if (std::string(mode.name) == kPipeChestLevel) {
        XmlNode& chest = AddChest(level);
        chest.Set("mini_game", "type", kPipeChestBoardType);
        chest.Set("mini_game", "id", kPipeChestBoard);
    }
    return WriteXmlDocument(root);
}

} // namespace

void GenerateLevels(Area& area)
{
    area.File(std::string("logic/levels/") + sample_level::kName + ".xml", FirstLevel());
    for (const sample_level::ModeLevel& mode : sample_level::kModeLevels)
        area.File(std::string("logic/levels/") + mode.name + ".xml", ModeLevelFile(mode));
    const std::pair<const char*, const char*> texts[]
        = {{"objs/objects/teacup", "Teacup"}, {"objs/objects/candlestick", "Candlestick"},
            {"objs/objects/brass_key", "Brass key"}, {"actions/open_chest", "Open the chest"},
            {"campaign/levels/level1", "The study"}, {"groups/objects/tableware", "Tableware"},
            {"objs/objects/teacup/pair", "A pair of teacups"}, {"tasks_lists/pairs", "Find the pairs"},
            {"tasks_lists/differences", "Spot the differences"}, {"campaign/levels/level2", "The pantry"},
            {"campaign/levels/level3", "The parlour"}, {"campaign/levels/level4", "The dining room"},
            {"campaign/levels/level5", "The twin halls"}, {"campaign/levels/level6", "The clock room"}};
    for (const auto& [key, text] : texts)
        area.texts.SetText(key, text);
}

} // namespace datagen
