// The small files start-up reads before any screen: publisher and language, and the campaign the
// session is built from.
#include "tools/datagen/Areas.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/SampleLevel.h"

namespace datagen {

namespace {

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

// A campaign level whose button is "levelN" (N counting from 1) and which plays the named level.
std::string Level(int index, const std::string& name)
{
    const std::string tag = "level" + std::to_string(index);
    return "      <" + tag + " level_button_id=\"level" + std::to_string(index + 1)
        + "\">\n        <action0 type=\"game\" fname=\"" + name + "\" />\n      </" + tag + ">\n";
}

} // namespace

void GenerateStartupFiles(Area& area)
{
    area.File("publisher.xml", Flat("<publisher>\n  <path folder=\"sample\" />\n</publisher>\n"));
    area.File("language_id.xml", Flat("<language_id>\n  <language lang=\"en\" />\n</language_id>\n"));
    // One chapter so far: the first hidden-object scene, then one level for each further way of
    // playing, each reached by its own button on the chapter's map.
    std::string levels = Level(0, sample_level::kName);
    int index = 1;
    for (const sample_level::ModeLevel& mode : sample_level::kModeLevels) {
        levels += Level(index, mode.name);
        ++index;
    }
    // Then the elder's dialog over the study before a search, and a scenario page; the dialog's third answer
    // opens a second group.
    levels += "      <level6 level_button_id=\"level7\">\n        <action0 type=\"dialog\" id=\"d1\" "
              "background_level=\"study\" />\n"
              "        <action1 type=\"game\" fname=\""
        + std::string(sample_level::kName) + "\" />\n      </level6>\n";
    levels += "      <level7 level_button_id=\"level8\">\n        <action0 type=\"scenario_action\" id=\"sunrise\" "
              "image=\"data/gui/scenario/sunrise\" />\n      </level7>\n";
    // Then the four mini-games in turn, open from the start.
    levels += "      <level8 level_button_id=\"level10\">\n";
    int action = 0;
    for (const char* type : {"linematch", "pipe", "puzzle", "gears"})
        levels += "        <action" + std::to_string(action++) + " type=\"mini_game\" mini_game_type=\"" + type
            + "\" id=\"" + type + "_sample\" />\n";
    levels += "      </level8>\n";
    // Then the study by night.
    levels += "      <level9 level_button_id=\"" + std::string(dark_level::kButton)
        + "\">\n        <action0 type=\"game\" fname=\"" + dark_level::kName + "\" />\n      </level9>\n";
    const std::string second = "    <group1 num_tips=\"3\" num_fouls=\"3\" choice0=\"d1-2\">\n"
                               "      <level0 level_button_id=\"level9\">\n        <action0 type=\"game\" fname=\""
        + std::string(sample_level::kName) + "\" />\n      </level0>\n    </group1>\n";
    area.File("logic/levels/campaign.xml",
        Flat("<campaign>\n  <chapter0 background=\"chapter1\">\n    <group0 num_tips=\"3\" num_fouls=\"3\">\n" + levels
            + "    </group0>\n" + second + "  </chapter0>\n</campaign>\n"));
}

} // namespace datagen
