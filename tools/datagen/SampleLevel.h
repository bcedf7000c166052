#pragma once
// The campaign's first hidden-object level, as both of its files give it: the generator writes
// its level file from this, the placement tool its placement file, so the two describe one level.
// Each further level and its room are described below it.
namespace datagen::sample_level {

// Below data/logic/levels, without extension (the campaign's "fname").
inline constexpr const char* kName = "chapter1/level1";

inline constexpr int kScreenWidth = 800, kScreenHeight = 600;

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

// A thing a level stands at its own spot among the room's things: a task object the list names,
// the key, scenery a difference changes. The point is where its picture's junction point is drawn;
// the place turns the picture about its middle and scales it about that point.
struct PlaceSpec {
    int x, y;
    const char* object;
    float angle = 0.0f; // radians
    float scale = 1.0f;
};

// What a level's list asks for: by title the titles it names, by image the pictures, in pairs the
// titles of the pairs, by keys the groups; and besides those `further` tasks drawn at each start
// from the spare things. The room keeps `free_places` places for what the start draws: the named
// tasks that stand nowhere ready, the further ones, and spare things among them.
struct KeyGroup {
    const char* title; // "objects/..." below menu/groups
    const char* key;
    int num;
};
struct TaskList {
    const char* const* names;
    int num_names;
    const KeyGroup* groups;
    int num_groups;
    int further;
    int free_places;
    int shown; // tasks shown at once
};
template <int N>
constexpr TaskList Names(const char* const (&names)[N], int further, int free_places, int shown)
{
    return {names, N, nullptr, 0, further, free_places, shown};
}
template <int N>
constexpr TaskList Groups(const KeyGroup (&groups)[N], int free_places)
{
    return {nullptr, 0, groups, N, 0, free_places, N};
}

// The first level, in the study: find the teacup and the candlestick (standing ready among things
// of their colour and size, the teacup turned), four more things of a study drawn into the room at
// each start and two drawn from the spare things, five titles shown at once; pick up the brass key
// and open the chest it locks.
inline constexpr const char* kTitles[] = {"objects/teacup", "objects/candlestick", "objects/quill", "objects/hourglass",
    "objects/spectacles", "objects/compass"};
inline constexpr TaskList kStudyTasks = Names(kTitles, 2, 9, 5);
inline constexpr PlaceSpec kPlaces[] = {
    {150, 331, "candlestick", 0.0f, 0.8f},
    {396, 512, "teacup", -0.35f, 0.85f},
    {96, 506, "brass_key"},
};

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
// Where the study's backdrop paints its window and the rail below it.
inline constexpr int kStudyWindowLeft = 237, kStudyWindowTop = 47, kStudyWindowRight = 563, kStudyWindowBottom = 314;
inline constexpr int kStudyRailY = 330, kStudyFloorY = 470;
// The pines of the valley, a row on plane 1.
inline constexpr const char* kPine = "pine";
inline constexpr int kPinesY = 292, kPinesFrom = 40, kPinesTo = 1560, kPinesStep = 80;
inline constexpr float kPineScale = 60.0f / 128.0f;

// Where the placement tool starts the levels of a room's things: the drawing order of the room,
// farthest first, each a level higher; the things standing in front of the chest's foot are drawn
// over it (a level above the chest's), the others below it.
inline constexpr int kClutterLevel = 5;
inline constexpr int kChestFoot = 440;
inline constexpr const char* kClutterShadow = "round_shadow";

// The study behind the elder's dialog (a dialog level, below data/logic/levels): the first level's
// room and things, the teacup its filling asks for and the candlestick on their places.
inline constexpr const char* kStudyScene = "dialogs/study";
inline constexpr PlaceSpec kStudyPlaces[] = {{150, 331, "candlestick", 0.0f, 0.8f}, {396, 512, "teacup", 0.0f, 0.85f}};

// The further rooms: a shelf along the wall (the twin halls' lower) above a floor.
inline constexpr int kShelfY = 172;
inline constexpr int kTwinHallsShelfY = 336;

// The campaign's further levels, one for each way of playing and one showing the animated clock.
// By keys: the pantry's tableware and fruit, any of them counting.
inline constexpr KeyGroup kPantryGroups[] = {{"objects/tableware", "tableware", 4}, {"objects/fruit", "fruit", 2}};
// By image: the teacup, the candlestick and three things of a parlour, and one drawn at each start.
inline constexpr const char* kParlourPictures[] = {"teacup", "candlestick", "fan", "top_hat", "chess_knight"};
// In pairs: the two teacups standing ready, and three pairs of tableware drawn into the room.
inline constexpr const char* kDiningPairs[]
    = {"objects/teacup", "objects/goblet", "objects/wine_glass", "objects/fork"};
inline constexpr PlaceSpec kPairsPlaces[] = {{214, 177, "teacup", 0.0f, 0.85f}, {566, 507, "teacup", 0.4f, 0.9f}};
// By title in the clock room: six things of a clockmaker's and two drawn at each start; its clock
// stands on the floor in view, and rings when clicked.
inline constexpr const char* kClockTitles[] = {"objects/pocket_watch", "objects/hourglass", "objects/oil_can",
    "objects/compass", "objects/magnifier", "objects/scissors"};
inline constexpr PlaceSpec kClockPlaces[] = {{330, 480, "clock"}};

// The twin halls: two pictures of 400 by 600 side by side, the places within the first one. What
// stands in both pictures is scenery that is never made a difference; the differences come last,
// so that the level's start makes every one of them (it picks differences among the places in
// order, each with the chance of those still needed among those still to come).
inline constexpr PlaceSpec kDifferencesPlaces[] = {
    {200, 200, "wall_plate"},
    {60, 470, "vase"},
    {340, 480, "bottle_green"},
    {230, 500, "candle_stub"},
    {136, 336, "jar"},
    {262, 336, "spool"},
};
// A difference stands in one picture only: on its own, or just beside (one unit right of) the
// scenery it changes, whose look it covers in that picture; its place may turn or scale it.
inline constexpr const char* kTwinHalls = "twin_halls";
inline constexpr PlaceSpec kMovedCandle = kDifferencesPlaces[3];
inline constexpr float kMovedCandleShift = 34.0f; // where the candle stands in the other picture
inline constexpr PlaceSpec kDifferences[] = {
    {330, 190, "plate_turned", 0.9f},
    {61, 470, "vase_red"},
    {341, 480, "bottle_grown", 0.0f, 1.35f},
    {kMovedCandle.x + 1, kMovedCandle.y, "candle_moved"},
    {90, 336, "loose_book"},
    {300, 336, "loose_apple"},
};
inline constexpr int kNumDifferences = static_cast<int>(sizeof kDifferences / sizeof kDifferences[0]);
inline constexpr TaskList kDifferencesTasks = {nullptr, 0, nullptr, 0, 0, 0, 1};

// Each has a room of its own behind its objects: a backdrop object filling plane 0.
struct ModeLevel {
    const char* name;
    const char* play_mode;
    const PlaceSpec* places;
    int num_places;
    const char* backdrop;
    TaskList tasks;
};
template <int N>
constexpr ModeLevel Mode(
    const char* name, const char* play_mode, const PlaceSpec (&places)[N], const char* backdrop, TaskList tasks)
{
    return {name, play_mode, places, N, backdrop, tasks};
}
constexpr ModeLevel Mode(const char* name, const char* play_mode, const char* backdrop, TaskList tasks)
{
    return {name, play_mode, nullptr, 0, backdrop, tasks};
}
inline constexpr ModeLevel kModeLevels[] = {
    Mode("chapter1/level2", "by_keys", "pantry", Groups(kPantryGroups, 8)),
    Mode("chapter1/level3", "by_image", "parlour", Names(kParlourPictures, 1, 9, 2)),
    Mode("chapter1/level4", "search_pairs", kPairsPlaces, "dining_room", Names(kDiningPairs, 1, 10, 3)),
    Mode("chapter1/level5", "search_differences", kDifferencesPlaces, "twin_halls", kDifferencesTasks),
    Mode("chapter1/level6", "by_title", kClockPlaces, "clock_room", Names(kClockTitles, 2, 11, 5)),
};

} // namespace datagen::sample_level
