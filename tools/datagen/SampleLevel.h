#pragma once
// The campaign's first hidden-object level, as both of its files give it: the generator writes
// its level file from this, the placement tool its placement file, so the two describe one level.
// Find the teacup, the candlestick and three objects drawn at the start (all five titles shown at
// once), pick up the brass key and open the chest it locks.
namespace datagen::sample_level {

// Below data/logic/levels, without extension (the campaign's "fname").
inline constexpr const char* kName = "chapter1/level1";

inline constexpr int kScreenWidth = 800, kScreenHeight = 600;
inline constexpr const char* kTitles[] = {"objects/teacup", "objects/candlestick"};
// All five tasks are shown at once: the titles the list names and the three drawn at the start.
inline constexpr int kOutputGroup = 5;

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
// own among clutter of their colour and size, the candlestick scaled and the teacup turned by
// their places; an empty object name is a free place, on the rail or the floor among the clutter,
// that the filling draws for: the further tasks, and spare objects to hide them among. A named
// object stands at its place: the point is where its picture's junction point is drawn.
struct PlaceSpec {
    int x, y;
    int level;
    const char* object;
    float angle = 0.0f; // radians: the place turns its object about the picture's middle
    float scale = 1.0f; // the place scales its object about the point where it stands
};
inline constexpr PlaceSpec kPlaces[] = {
    {300, 330, 100, ""},
    {470, 330, 101, ""},
    {200, 500, 102, ""},
    {470, 500, 103, ""},
    {150, 330, 104, "candlestick", 0.0f, 1.25f},
    {330, 498, 105, "teacup", -0.35f},
    {90, 500, 106, "brass_key"},
    // Their neighbours, of their colour and size, just below them: a plate by the teacup, coins and
    // a thimble about the key, candle stubs beside the candlestick; on the sill, where no row of
    // clutter runs, one on either side of each free place, at the size of the shelf's clutter, so
    // that what is drawn there stands among things too.
    {344, 512, 90, "plate"},
    {52, 514, 91, "coins"},
    {130, 512, 92, "thimble"},
    {112, 336, 93, "candle_stub"},
    {194, 336, 94, "candle_stub"},
    {264, 336, 95, "jar", 0.0f, 0.5f},
    {338, 338, 96, "book_blue", 0.0f, 0.5f},
    {436, 336, 97, "bottle_green", 0.0f, 0.5f},
    {504, 338, 98, "apple", 0.0f, 0.5f},
};
// Besides the two titles, the level asks for this many drawn from the spare objects.
inline constexpr int kFurtherTasks = 3;

// The clutter the task objects hide among: rows of small objects below every task object (and
// below the chest), on the study's shelf and floor, and pines in the valley seen through the
// window. A row without an object cycles through kClutter.
inline constexpr const char* kClutter[] = {"book", "apple", "inkwell", "book_green", "bottle_amber", "jar", "spool",
    "apple_green", "book_blue", "bottle_green", "plate", "coins", "candle_stub", "vase", "thimble", "wall_plate"};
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

// The further rooms' clutter: a row on the shelf along the wall, where the objects of the upper
// places stand, and two on the floor, where the lower ones stand. A row cycles through
// kRoomClutter.
inline constexpr int kShelfY = 172; // the shelf's top in the further rooms
inline constexpr int kTwinHallsShelfY = 336;
inline constexpr ClutterRow kRoomRows[] = {
    {0, kShelfY, 8, 768, 38, 56, nullptr},
    {0, 458, 12, 772, 40, 56, nullptr},
    {0, 500, 20, 756, 46, 56, nullptr},
};
inline constexpr const char* kRoomClutter[] = {"jar", "book_green", "spool", "plate", "bottle_amber", "coins", "apple",
    "book_blue", "candle_stub", "inkwell", "vase", "thimble", "apple_green", "book", "bottle_green", "wall_plate"};

// The campaign's further levels, one for each way of playing and one showing the animated clock.
// Their level files differ only in what the play parameters ask and in their windows; the places
// below are on plane 0 of the first window and an object's name fills a place before the draw.
inline constexpr PlaceSpec kKeysPlaces[]
    = {{110, 170, 100, ""}, {310, 170, 101, ""}, {510, 170, 102, ""}, {110, 480, 103, ""}, {330, 480, 104, ""}};
inline constexpr PlaceSpec kImagePlaces[]
    = {{110, 170, 100, ""}, {310, 170, 101, ""}, {510, 170, 102, ""}, {110, 480, 103, ""}, {330, 480, 104, ""}};
// Two teacups stand ready, so they are the pair asked for.
inline constexpr PlaceSpec kPairsPlaces[]
    = {{110, 170, 100, "teacup"}, {510, 170, 101, "teacup"}, {310, 480, 102, ""}, {600, 480, 103, ""}};
// The twin halls: two pictures of 400 by 600 side by side, the places within the first one. What
// stands in both pictures is scenery that is never made a difference; the differences come last,
// so that the level's start makes every one of them (it picks differences among the places in
// order, each with the chance of those still needed among those still to come).
inline constexpr PlaceSpec kDifferencesPlaces[] = {
    {200, 200, 100, "wall_plate"},
    {60, 470, 101, "vase"},
    {340, 480, 102, "bottle_green"},
    {230, 500, 103, "candle_stub"},
    {136, 336, 104, "jar"},
    {262, 336, 105, "spool"},
};
// The twin halls' scenery on the floor, drawn below the places above (the candle keeps a clear
// spot, where the picture that moves it shows the floor behind it).
inline constexpr ClutterRow kDifferencesRows[] = {
    {0, 440, 12, 372, 40, 56, nullptr},
    {0, 500, 4, 136, 44, 60, nullptr},
    {0, 500, 310, 354, 44, 60, nullptr},
};
inline constexpr const char* kDifferencesClutter[]
    = {"book", "jar", "spool", "apple_green", "inkwell", "bottle_amber", "book_green", "plate", "coins"};
// A difference stands in one picture only: on its own, or just beside (one unit right of) the
// scenery it changes, whose look it covers in that picture; its place may turn or scale it.
inline constexpr const char* kTwinHalls = "twin_halls";
inline constexpr PlaceSpec kMovedCandle = kDifferencesPlaces[3];
inline constexpr float kMovedCandleShift = 34.0f; // where the candle stands in the other picture
inline constexpr PlaceSpec kDifferences[] = {
    {330, 190, 110, "plate_turned", 0.9f},
    {61, 470, 111, "vase_red"},
    {341, 480, 112, "bottle_grown", 0.0f, 1.35f},
    {kMovedCandle.x + 1, kMovedCandle.y, 113, "candle_moved"},
    {90, 336, 114, "loose_book"},
    {300, 336, 115, "loose_apple"},
};
inline constexpr int kNumDifferences = static_cast<int>(sizeof kDifferences / sizeof kDifferences[0]);
inline constexpr PlaceSpec kClockPlaces[]
    = {{110, 170, 100, ""}, {310, 170, 101, ""}, {510, 170, 102, ""}, {330, 480, 103, "clock"}};

// Each has a room of its own behind its objects: a backdrop object filling plane 0. Besides what
// its list names, a level asks for `further` tasks drawn from the spare objects.
struct ModeLevel {
    const char* name;
    const char* play_mode;
    const PlaceSpec* places;
    int num_places;
    const char* backdrop;
    int further;
};
template <int N>
constexpr ModeLevel Mode(
    const char* name, const char* play_mode, const PlaceSpec (&places)[N], const char* backdrop, int further)
{
    return {name, play_mode, places, N, backdrop, further};
}
inline constexpr ModeLevel kModeLevels[] = {
    Mode("chapter1/level2", "by_keys", kKeysPlaces, "pantry", 0),
    Mode("chapter1/level3", "by_image", kImagePlaces, "parlour", 1),
    Mode("chapter1/level4", "search_pairs", kPairsPlaces, "dining_room", 1),
    Mode("chapter1/level5", "search_differences", kDifferencesPlaces, "twin_halls", 0),
    Mode("chapter1/level6", "by_title", kClockPlaces, "clock_room", 1),
};

} // namespace datagen::sample_level
