#pragma once
// The campaign's first hidden-object level, as both of its files give it: the generator writes
// its level file from this, the placement tool its placement file, so the two describe one level.
// Find the teacup and the candlestick (both titles shown at once), pick up the brass key and open
// the chest it locks.
namespace datagen::sample_level {

// Below data/logic/levels, without extension (the campaign's "fname").
inline constexpr const char* kName = "chapter1/level1";

inline constexpr int kScreenWidth = 800, kScreenHeight = 600;
inline constexpr const char* kTitles[] = {"objects/teacup", "objects/candlestick"};
inline constexpr int kOutputGroup = 2;

// The chest: a dynamic object of the level file, locked by the key, the level's closing action.
inline constexpr const char* kChestId = "chest";
inline constexpr const char* kChestKey = "brass_key";
inline constexpr const char* kActionTitle = "open_chest";
struct ChestState {
    const char* presentation;
    int x, y; // plane-local
    int level; // as the level file writes it
};
// Above every clutter object, so that it stands in front of the shelf's row behind it.
inline constexpr ChestState kChestStates[] = {{"chest_closed", 600, 440, 200}, {"chest_open", 600, 440, 200}};
// The clock room's chest, in the same place, is locked by the pipe board: it opens once the board
// is solved, the closing action of that level.
inline constexpr const char* kPipeChestLevel = "chapter1/level6";
inline constexpr const char* kPipeChestBoardType = "pipe";
inline constexpr const char* kPipeChestBoard = "pipe_sample";

// The editor's places on plane 0: the task objects and the key stand ready on places of their
// own, clear of the free places; an empty object name is a free place the filling draws for
// (nothing randomable is left for them once the two task objects are placed). A named object
// stands at its place: the point is where its picture's junction point is drawn.
struct PlaceSpec {
    int x, y;
    int level;
    const char* object;
};
inline constexpr PlaceSpec kPlaces[] = {
    {310, 170, 100, ""},
    {510, 170, 101, ""},
    {110, 170, 102, ""},
    {150, 330, 103, "candlestick"},
    {330, 430, 104, "teacup"},
    {700, 170, 105, "brass_key"},
};

// The clutter the task objects hide among: rows of small objects below every task object (and
// below the chest), on the study's shelf and floor, and pines in the valley seen through the
// window. A row without an object cycles through kClutter.
inline constexpr const char* kClutter[] = {"book", "apple", "inkwell"};
// The first clutter object's level; each further one a level higher, so that the rows overlap
// back to front and the left one below its right neighbour wherever they are drawn (the field and
// the editor break ties between equal levels each in its own order).
inline constexpr int kClutterLevel = 5;
inline constexpr const char* kClutterShadow = "round_shadow";
struct ClutterRow {
    int plane;
    int y; // where the objects stand
    int x0, x1, step; // x0, x0 + step, ... up to x1
    int size; // the place's side
    const char* object;
};
inline constexpr ClutterRow kClutterRows[] = {
    {0, 330, 16, 226, 30, 52, nullptr},
    {0, 330, 574, 784, 30, 52, nullptr},
    {0, 474, 14, 770, 36, 56, nullptr},
    {0, 490, 30, 750, 40, 60, nullptr},
    {0, 506, 34, 734, 50, 60, nullptr},
    {1, 292, 40, 1560, 80, 60, "pine"},
};
// Where a clutter object stands: a place smaller than kPlaceSize shrinks the picture around its
// corner, so the place lies below and right of the spot by what the junction (about (64, 118) in
// every clutter picture) moves; its shadow is moved back under the object.
inline constexpr float kClutterJunctionX = 64.0f, kClutterJunctionY = 118.0f;
// How many places a row holds.
constexpr int RowCount(const ClutterRow& row) { return (row.x1 - row.x0) / row.step + 1; }
constexpr int ClutterCount()
{
    int count = 0;
    for (const ClutterRow& row : kClutterRows)
        count += RowCount(row);
    return count;
}
static_assert(kClutterLevel + ClutterCount() <= 100 && kClutterLevel + ClutterCount() < kChestStates[0].level,
    "the clutter stays below the task objects and the chest");

// The first level's backdrops, each filling its plane: the study on plane 0 (its window clear), and
// behind it on plane 1 the valley, twice as wide as the screen, that the view scrolls along.
inline constexpr const char* kStudy = "study";
inline constexpr const char* kValley = "valley";
inline constexpr int kValleyWidth = 1600;
struct Backdrop {
    const char* object;
    int plane;
    int width, height;
};
inline constexpr Backdrop kBackdrops[]
    = {{kStudy, 0, kScreenWidth, kScreenHeight}, {kValley, 1, kValleyWidth, kScreenHeight}};

// The study behind the elder's dialog (a dialog level, below data/logic/levels): its backdrops and
// clutter as in the first level, the teacup its filling asks for and the candlestick on their
// places.
inline constexpr const char* kStudyScene = "dialogs/study";
inline constexpr PlaceSpec kStudyPlaces[] = {{150, 330, 103, "candlestick"}, {330, 430, 104, "teacup"}};

// The campaign's further levels, one for each way of playing and one showing the animated clock.
// Their level files differ only in what the play parameters ask and in their windows; the places
// below are on plane 0 of the first window and an object's name fills a place before the draw.
inline constexpr PlaceSpec kKeysPlaces[]
    = {{110, 170, 100, ""}, {310, 170, 101, ""}, {510, 170, 102, ""}, {110, 430, 103, ""}, {330, 430, 104, ""}};
inline constexpr PlaceSpec kImagePlaces[]
    = {{110, 170, 100, ""}, {310, 170, 101, ""}, {510, 170, 102, ""}, {110, 430, 103, ""}, {330, 430, 104, ""}};
// Two teacups stand ready, so they are the pair asked for.
inline constexpr PlaceSpec kPairsPlaces[]
    = {{110, 170, 100, "teacup"}, {510, 170, 101, "teacup"}, {310, 430, 102, ""}, {600, 430, 103, ""}};
// Two pictures of 400 by 600 side by side: the places lie within the first one.
inline constexpr PlaceSpec kDifferencesPlaces[]
    = {{80, 150, 100, ""}, {280, 150, 101, ""}, {80, 420, 102, ""}, {280, 420, 103, ""}};
inline constexpr PlaceSpec kClockPlaces[]
    = {{110, 170, 100, ""}, {310, 170, 101, ""}, {510, 170, 102, ""}, {330, 430, 103, "clock"}};

// Each has a room of its own behind its objects: a backdrop object filling plane 0.
struct ModeLevel {
    const char* name;
    const char* play_mode;
    const PlaceSpec* places;
    int num_places;
    const char* backdrop;
};
template <int N>
constexpr ModeLevel Mode(const char* name, const char* play_mode, const PlaceSpec (&places)[N], const char* backdrop)
{
    return {name, play_mode, places, N, backdrop};
}
inline constexpr ModeLevel kModeLevels[] = {
    Mode("chapter1/level2", "by_keys", kKeysPlaces, "pantry"),
    Mode("chapter1/level3", "by_image", kImagePlaces, "parlour"),
    Mode("chapter1/level4", "search_pairs", kPairsPlaces, "dining_room"),
    Mode("chapter1/level5", "search_differences", kDifferencesPlaces, "twin_halls"),
    Mode("chapter1/level6", "by_title", kClockPlaces, "clock_room"),
};

} // namespace datagen::sample_level
