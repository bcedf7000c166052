#pragma once
// The check of a generated data folder: what start-up reads is there, of the right type, and
// written in the form the game's readers take. Every finding names the file and the key.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datalint {

// A value the game reads, with the type its reader needs.
enum class Kind {
    Point, // "x; y" (position, offset)
    Size, // "w; h" (dimensions)
    Color, // "r; g; b[; a]"
    Int, // a whole float read (animation rows)
    Float, // read without default: missing or malformed raises
    FloatPair, // "a; b"
    Bool, // "true" or "false"
    Text, // any non-empty text
    Picture, // a picture file below the data folder, named without extension
    AlphaPicture, // likewise, a PNG with pixels that are not opaque (an object's picture)
    File, // a file below the data folder, named with its extension
    ImageId, // an image resource declared in "Init" or "Common"
    InitImageId, // an image resource that must load with "Init" (before the loading screen)
    FontId, // a font resource declared in "Init" or "Common"
};

struct Required {
    const char* file; // "skin_en.xml", "common_skin.xml", "en.xml", or "" for a file below data/
    const char* key; // skin key "menu/main/@dimensions", text key, or the file's path
    Kind kind;
};

// What start-up reads up to the main menu, the screens the menu opens included.
const std::vector<Required>& StartupTable();
// The part of it that the options, best results, credits and comics screens read.
const std::vector<Required>& MenuScreensTable();
// The part of it that the campaign's screens read.
const std::vector<Required>& CampaignTable();
// The pictures of the objects catalogue's presentations and shadows.
const std::vector<Required>& ObjectPicturesTable();
// What the game field draws over a scene besides its objects, and the skin values pacing it.
const std::vector<Required>& FieldPicturesTable();

struct Finding {
    std::string file; // below the data folder
    std::string key;
    std::string problem;
};

// Checks the data folder against the general rules and the given table; no findings means pass.
std::vector<Finding> LintDataFolder(const std::filesystem::path& data, const std::vector<Required>& table);

// Every file of the data folder read back through the game's file layer with only the archive
// to read from (the check runs from an empty folder): same bytes under "data/...".
std::vector<Finding> CheckArchive(const std::filesystem::path& data, const std::filesystem::path& archive);

std::string ToText(const Finding& f);

// What a place of a level draws for a catalogue object: its first presentation's picture (below
// gui/objects, without extension), that picture's size (0 when it does not load) and the junction.
struct StandingPicture {
    std::string file_name;
    std::string group; // the catalogue's group ("Backdrops", "Clutter", ...)
    std::string key; // the first key the presentation carries
    std::set<std::string> keys; // every key it carries
    std::string title; // the presentation's title key
    bool randomable = false;
    bool takeable = true; // the presentation's "takeable"
    bool item = false;
    int width = 0, height = 0;
    float junction_x = 0.0f, junction_y = 0.0f;
};
std::map<std::string, StandingPicture> ReadStandingPictures(
    const std::filesystem::path& data, std::vector<Finding>& findings);
// Whether the filling may draw the object into a free place asking for these keys: a randomable
// object, no item, carrying every key.
bool FitsFreePlace(const StandingPicture& picture, const std::set<std::string>& place_keys);
// One placement file (below the data folder): every place naming an object is in the form the
// level editor keeps, the picture's size with the junction point as the anchor.
std::vector<Finding> CheckPlacesFile(
    const std::filesystem::path& data, const std::string& rel, const std::map<std::string, StandingPicture>& pictures);
// Every placement file below logic/levels.
std::vector<Finding> CheckLevelPlaces(const std::filesystem::path& data);

// What makes a level of the campaign a search (below logic/levels, without extension, as the
// campaign names it): enough placed objects of enough kinds around the task objects, a room of
// its own, task lists drawn from more candidates than they ask for (so that two starts differ),
// and enough differences: every one made at each start, of several kinds, spread over the
// picture. The levels' rooms are compared across the given levels. In a search no place that may
// hold a task object (a free place, or one whose object the list may ask for) stands alone: other
// objects are drawn over it or close beside it.
struct LevelRules {
    size_t min_objects = 40;
    size_t min_kinds = 15;
    size_t min_differences = 5;
    size_t min_difference_kinds = 3; // added or missing, changed in place, turned, scaled
    float min_difference_spread = 0.5f; // of the picture's width and of its height
    size_t min_clutter = 2; // other objects drawn over or beside a place that may hold a task object
    float clutter_reach = 16.0f; // how far apart (across and down) two drawn pictures count as beside
};
std::vector<Finding> CheckLevelRules(
    const std::filesystem::path& data, const std::vector<std::string>& levels, const LevelRules& rules = {});

// A flat XML file's values under "section/tag/@attribute" (the root's name left out); `error`
// tells why it could not be read.
std::map<std::string, std::string> ReadLevelKeys(const std::filesystem::path& file, std::string& error);
// The value of a key, empty when absent.
std::string Get(const std::map<std::string, std::string>& keys, const std::string& key);
// Whether a level's list (its keys, its play mode) may ask for the object: by its key in a search
// by keys, else by the title (or by image, the picture) the list names.
std::function<bool(const StandingPicture&)> AskedFor(
    const std::map<std::string, std::string>& keys, const std::string& mode);

} // namespace datalint
