#pragma once
// The areas of the generator, each in its own source file, and the names they share.
#include "tools/datagen/Area.h"
#include "tools/datagen/Type.h"

#include <string>
#include <vector>

namespace datagen {

// A bitmap font: its description file below data/ and the face and size it is drawn from.
struct FontSpec {
    const char* id; // resource id of the font itself
    const char* file; // base name below data/fonts/
    FaceName face;
    int pixelSize;
    bool shadow;
};
const std::vector<FontSpec>& FontTable();
// The description file of a font of the table, as a manifest path below data/.
std::string FontPath(const std::string& id);

namespace sample_level {
struct TaskList;
}
// The play parameters, windows and first plane of a level that plays the given way, asking for
// what its task list names and for its further tasks drawn at each start.
void SetLevelPlayMode(XmlNode& level, const std::string& play_mode, const sample_level::TaskList& tasks);
// A by-title level in the study: the play parameters and the valley's plane behind its window.
void SetStudyLevel(XmlNode& level);

// Button styles "menu/buttons/<style>": their pictures and sounds are made by the interface area.
inline const char* const kButtonStyles[] = {"main", "small", "dialog", "answer"};

void GenerateStartupFiles(Area& area); // publisher, language, campaign
void GenerateObjects(Area& area); // the objects catalogue and its pictures
void GenerateLevels(Area& area); // the hidden-object levels and their texts
void GenerateDarkLevel(Area& area); // the dark level, its darkness, candles and their light
void GenerateFonts(Area& area);
void GenerateCursors(Area& area);
void GenerateMenuScene(Area& area);
void GenerateInterface(Area& area);
void GenerateMenuScreens(Area& area); // options, best results, credits, the opening comics
void GenerateSounds(Area& area);
void GenerateMusic(Area& area);
void GenerateMiniGames(Area& area); // "mini_games.xml", the boards' pictures and sounds
void GenerateMiniGameHost(Area& area); // the mini-game screen's skin, bar, frame, dialogs' texts
void GenerateTutor(Area& area); // the tooltips, the overlay, the lessons' texts, highlights and sound
void GenerateCampaign(Area& area); // the map, level loading, quest dialogs, scenario pages, "dialogs.xml"
void GenerateFieldPictures(Area& area); // effects' stars, fairy, ghosts, dark levels' lights
void GenerateGameField(Area& area); // the first level's backdrops, the field's sounds
void GenerateModeBackdrops(Area& area); // the further hidden-object levels' rooms
// The room behind a further level, by its backdrop's name, as its picture shows it.
Canvas ModeBackdrop(const std::string& backdrop);
void GenerateInterfacePanel(Area& area); // the in-game panel, the ghosts' and the fairy's sounds
void GenerateEditor(Area& area); // the level editor's panel and a dialog level for its levels list

} // namespace datagen
