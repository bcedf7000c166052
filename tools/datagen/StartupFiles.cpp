// The small files start-up reads before any screen: publisher and language, and the campaign the
// session is built from.
#include "tools/datagen/Areas.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/SampleLevel.h"

#include <string>
#include <vector>

namespace datagen {

namespace {

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

// A campaign level named by its place in its group, with its button and its actions (each an
// element's attributes after "type").
struct Action {
    const char* type;
    std::string attributes;
};
std::string Level(int index, const std::string& button, const std::vector<Action>& actions)
{
    const std::string tag = "level" + std::to_string(index);
    std::string text = "      <" + tag + " level_button_id=\"" + button + "\">\n";
    for (size_t a = 0; a < actions.size(); ++a)
        text += "        <action" + std::to_string(a) + " type=\"" + actions[a].type + "\" " + actions[a].attributes
            + " />\n";
    return text + "      </" + tag + ">\n";
}

Action Game(const std::string& name) { return {"game", "fname=\"" + name + "\""}; }

// A group of levels, open once every choice is among the player's answers.
std::string Group(int index, const std::string& choice, const std::string& levels)
{
    const std::string tag = "group" + std::to_string(index);
    return "    <" + tag + " num_tips=\"3\" num_fouls=\"3\"" + (choice.empty() ? "" : " choice0=\"" + choice + "\"")
        + ">\n" + levels + "    </" + tag + ">\n";
}

} // namespace

void GenerateStartupFiles(Area& area)
{
    area.File("publisher.xml", Flat("<publisher>\n  <path folder=\"sample\" />\n</publisher>\n"));
    area.File("language_id.xml", Flat("<language_id>\n  <language lang=\"en\" />\n</language_id>\n"));
    // One chapter. First the rooms, one for each way of playing, and the tinker's bench with its
    // four mini-games, each reached by its own button on the chapter's map, in any order.
    std::string first = Level(0, "level1", {Game(sample_level::kName)});
    int index = 1;
    for (const sample_level::ModeLevel& mode : sample_level::kModeLevels) {
        first += Level(index, "level" + std::to_string(index + 1), {Game(mode.name)});
        ++index;
    }
    std::vector<Action> bench;
    for (const char* type : {"linematch", "pipe", "puzzle", "gears"})
        bench.push_back({"mini_game", std::string("mini_game_type=\"") + type + "\" id=\"" + type + "_sample\""});
    first += Level(index, "level9", bench);
    // Then the elder's dialog over the study, alone in its group: once it is over, its answer has
    // the map start the first level of the group it opens, so no group that can still be open
    // then begins with a level already won.
    const std::string elder = Level(0, "level7", {{"dialog", "id=\"d1\" background_level=\"study\""}});
    // Each answer opens a group of one level that plays the rest of the story at once: the river
    // (the first answer) leads through the night to the sunrise and then to the attic, the cellar
    // (the third) up the tinker's stair to the attic first. Both end on the story's closing page,
    // and the best results come after it.
    const auto sunrise = [](const char* id) {
        return Action{"scenario_action", std::string("id=\"") + id + "\" image=\"data/gui/scenario/sunrise\""};
    };
    const Action attic = Game(dark_level::kName);
    const Action closing{"comics", "images_folder=\"data/gui/comics/end\" fragments_skin_path=\"menu/comics/end\""};
    const std::string river = Level(0, "level8", {sunrise("sunrise"), attic, closing});
    const std::string cellar = Level(0, dark_level::kButton, {attic, sunrise("sunrise_after"), closing});
    const std::string groups
        = Group(0, "", first) + Group(1, "", elder) + Group(2, "d1-2", cellar) + Group(3, "d1-0", river);
    area.File("logic/levels/campaign.xml",
        Flat("<campaign>\n  <chapter0 background=\"chapter1\">\n" + groups + "  </chapter0>\n</campaign>\n"));
}

} // namespace datagen
