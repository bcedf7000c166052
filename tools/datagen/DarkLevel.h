#pragma once
// The campaign's dark level, as both of its files give it: an attic at night, where only the
// candles on the wall that the player lights and the torch the player carries open the darkness.
// Find the teacup, the candlestick and one more object by their titles. The generator writes its
// level file, its room, its darkness and its candles' pictures from this, the placement tool its
// placement file.
#include "tools/datagen/SampleLevel.h"

namespace datagen::dark_level {

// Below data/logic/levels, without extension.
inline constexpr const char* kName = "chapter1/level7";
// The campaign's button of the level and its title.
inline constexpr const char* kButton = "level11";
inline constexpr const char* kTitle = "The attic at night";
// Its room, with a shelf along the wall like the further levels' rooms.
inline constexpr const char* kRoom = "attic";
// The teacup and the candlestick standing ready, four things of an attic drawn into it at each
// start and two drawn from the spare things.
inline constexpr const char* kTitles[] = {"objects/teacup", "objects/candlestick", "objects/doll",
    "objects/spinning_top", "objects/padlock", "objects/old_key"};
inline constexpr sample_level::TaskList kTasks = sample_level::Names(kTitles, 2, 9, 5);
// The level's darkness, below data/gui/images: what the light map starts from when the lights
// are added to it rather than cut out of the software darkness.
inline constexpr const char* kDarkness = "night_darkness";

// The candle on the wall: a light source that a click lights, its flame the candlestick's, its
// light a warm glow below data/gui.
inline constexpr const char* kCandle = "wall_candle";
inline constexpr const char* kCandleLight = "lights/candle_glow";
inline constexpr int kCandleLightSize = 300;
inline constexpr const char* kCandleFirePoint = "64; 52";

struct LitPlace {
    sample_level::PlaceSpec place;
    bool lit;
};
// Plane 0 of the attic, among its things (a place is where its object's junction point stands):
// the two task objects on the shelf and the floor, and three candles on the wall, one of them
// burning when the level starts.
inline constexpr LitPlace kPlaces[] = {
    {{150, sample_level::kShelfY + 5, "candlestick", 0.0f, 0.8f}, false},
    {{330, 505, "teacup", 0.3f, 0.85f}, false},
    {{110, 250, kCandle}, false},
    {{400, 250, kCandle}, true},
    {{690, 250, kCandle}, false},
};

} // namespace datagen::dark_level
