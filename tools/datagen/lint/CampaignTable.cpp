// What the campaign's screens read: the map and its level buttons, the level-loading screen, the
// quest dialog and the scenario page, the story's dialogs and the map's music list.
#include "tools/datagen/lint/DataLint.h"

namespace datalint {

// Every row pairs a source with a key and the kind of thing the key must turn out to be, in the
// shape Lint::CheckTable walks. An empty first field means the key is looked for in the data
// folder or among the ids the manifests declare; a file name there means the key is looked up
// among the values read from that file. The rows do not depend on one another, so their order only
// sets the order of the findings, and a resource the screens come to need is checked once it has a
// row.
const std::vector<Required>& CampaignTable()
{
    // A Picture or AlphaPicture key leaves out its extension, because Lint::FindOne tries the
    // extensions itself and refuses a key that has one, while a File key is the whole path with
    // its extension. In the XML keys "/@" marks an attribute, so "menu/campaign/@dimensions"
    // belongs to the campaign element, and a key without it, such as
    // "menu/campaign/levels/level1", is the text inside an element. A picture with no row, such as
    // a button for level5, is not looked for here.
    static const std::vector<Required> kTable = {
        {"", "logic/levels/dialogs.xml", Kind::File},
        {"", "music/campaign.txt", Kind::File},
        {"", "gui/backgrounds/chapter1", Kind::Picture},
        {"", "gui/backgrounds/campaign-first-plane", Kind::AlphaPicture},
        {"", "gui/buttons/campaign-bracket-left", Kind::AlphaPicture},
        {"", "gui/buttons/campaign-bracket-right", Kind::AlphaPicture},
        {"", "gui/buttons/levels/level1-normal", Kind::Picture},
        {"", "gui/buttons/levels/level1-normal-active", Kind::Picture},
        {"", "gui/buttons/levels/level9-normal", Kind::Picture},
        {"", "gui/buttons/levels/level11-normal", Kind::Picture},
        {"", "gui/buttons/levels/level11-normal-active", Kind::Picture},
        {"", "gui/scenario/sunrise", Kind::Picture},
        {"", "gui/comics/end/image0", Kind::Picture},
        {"", "menu/campaign/text_choose_level", Kind::FontId},
        {"", "menu/campaign/choosed_level", Kind::FontId},
        {"", "root/quests/font", Kind::FontId},
        {"", "DebugFont", Kind::FontId},
        {"", "root/quests/talkers/elder", Kind::ImageId},
        {"", "root/quests/talkers/hero", Kind::ImageId},
        {"", "menu/LevelLoadingScreen/progress", Kind::ImageId},
        {"", "menu/quest_dialog/next/normal", Kind::ImageId},
        {"", "menu/quest_dialog/prev/normal", Kind::ImageId},
        {"", "menu/scenario-action/next/normal", Kind::ImageId},
        {"en.xml", "menu/campaign/text_choose_level", Kind::Text},
        {"en.xml", "menu/campaign/levels/level1", Kind::Text},
        {"en.xml", "menu/campaign/levels/level11", Kind::Text},
        {"en.xml", "menu/comics/end/@text0", Kind::Text},
        // The task lines of the levels by keys and of pairs by title, the heads of the lists of
        // pairs and of differences.
        {"en.xml", "menu/groups/objects/tableware", Kind::Text},
        {"en.xml", "menu/objs/objects/teacup/pair", Kind::Text},
        {"en.xml", "menu/tasks_lists/pairs", Kind::Text},
        {"en.xml", "menu/tasks_lists/differences", Kind::Text},
        {"en.xml", "menu/buttons/back", Kind::Text},
        {"skin_en.xml", "menu/campaign/@dimensions", Kind::Size},
        {"skin_en.xml", "menu/campaign/back/@position", Kind::Point},
        {"skin_en.xml", "menu/campaign/text_choose_level/@color", Kind::Color},
        {"skin_en.xml", "menu/campaign/text_choose_level/position_center_by_x/@position", Kind::Point},
        {"skin_en.xml", "menu/campaign/choosed_level/@color", Kind::Color},
        {"skin_en.xml", "menu/campaign/choosed_level/position_center_by_x/@position", Kind::Point},
        {"skin_en.xml", "menu/campaign/level-button/chapter0/button0/@id", Kind::Text},
        {"skin_en.xml", "menu/campaign/level-button/chapter0/button8/@id", Kind::Text},
        {"skin_en.xml", "menu/campaign/level-button/chapter0/button9/@id", Kind::Text},
        {"skin_en.xml", "menu/LevelLoadingScreen/progress/@position", Kind::Point},
        {"skin_en.xml", "menu/LevelLoadingScreen/progress/@dimensions", Kind::Size},
        {"skin_en.xml", "menu/quest_dialog/talker/@position", Kind::Point},
        {"skin_en.xml", "menu/quest_dialog/text/@position", Kind::Point},
        {"skin_en.xml", "menu/quest_dialog/text/@dimensions", Kind::Size},
        {"skin_en.xml", "menu/quest_dialog/text/@color", Kind::Color},
        {"skin_en.xml", "menu/quest_dialog/buttons_down_line/@position", Kind::Point},
        {"skin_en.xml", "menu/quest_dialog/answers/@position", Kind::Point},
        {"skin_en.xml", "menu/quest_dialog/answers/@offset", Kind::Point},
        {"skin_en.xml", "menu/quest_dialog/next/@dimensions", Kind::Size},
        {"skin_en.xml", "menu/scenario-action/text/@position", Kind::Point},
        {"skin_en.xml", "menu/scenario-action/next/@dimensions", Kind::Size},
    };
    // The table is built once, on the first call, and lives until the program ends, so callers may
    // keep the reference.
    return kTable;
}

} // namespace datalint
