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
inline constexpr ChestState kChestStates[] = {{"chest_closed", 600, 440, 10}, {"chest_open", 600, 440, 10}};

// The editor's places on plane 0, far enough apart that no two objects overlap; an empty object
// name is a free place the filling draws for.
struct PlaceSpec {
    int x, y;
    int level;
    const char* object;
};
inline constexpr PlaceSpec kPlaces[] = {
    {110, 170, 100, ""},
    {310, 170, 101, ""},
    {510, 170, 102, ""},
    {110, 430, 103, ""},
    {330, 430, 104, ""},
    {700, 170, 105, "brass_key"},
};

} // namespace datagen::sample_level
