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
// Besides the teacup and the candlestick, the level asks for this many drawn at each start.
inline constexpr int kFurtherTasks = 1;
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
// Plane 0 of the attic, among its clutter (a place is where its object's junction point
// stands): the two task objects on the shelf and the floor, two free places for the further task
// and a spare object, and three candles on the wall, one of them burning when the level starts.
inline constexpr LitPlace kPlaces[] = {
    {{150, sample_level::kShelfY, 103, "candlestick"}, false},
    {{330, 480, 104, "teacup"}, false},
    {{560, sample_level::kShelfY, 105, ""}, false},
    {{620, 480, 106, ""}, false},
    {{110, 250, 110, kCandle}, false},
    {{400, 250, 111, kCandle}, true},
    {{690, 250, 112, kCandle}, false},
};

} // namespace datagen::dark_level
