#pragma once
// The furniture each further room's backdrop paints, as both the painter and the placement tool
// read it: the shelves and the table or dresser whose tops things stand on, the window or the
// clock face on the wall that hung things keep off, and the floor. What stands in a room stands
// on what its picture paints.
#include "tools/datagen/SampleLevel.h"

#include <string_view>

namespace datagen::room_furniture {

// A board along the wall: things stand on its top at `y`, across [x0, x1).
struct Shelf {
    float x0 = 0, x1 = 0, y = 0;
    bool Exists() const { return x1 > x0; }
};

// What stands on the floor below a top things stand on.
enum class Base {
    None,
    Legs, // a table on legs, the wall showing between them
    Cloth, // a table under a cloth reaching halfway down
    Doors, // a dresser: a cupboard with doors down to the floor
};

// What the wall shows between the furniture.
enum class Feature {
    None,
    Window, // panes of sky in a wooden frame
    RoundWindow, // a round window under the roof
    ClockFace, // a large clock's dial set into the wall
};

struct Room {
    const char* backdrop;
    float width; // of the searched picture
    float floor_y; // where the wall meets the floor
    Shelf shelves[2]; // the upper board and, on part of the wall, a lower one
    Shelf table; // the top of a table or a dresser
    Base base;
    Feature feature;
    float feature_x0, feature_y0, feature_x1, feature_y1;
};

using sample_level::kShelfY;
using sample_level::kTwinHallsShelfY;

// The upper board of every room but the twin halls stands at kShelfY, where the levels stand
// their own things on it (the dining room's teacup, the attic's candlestick).
inline constexpr Room kRooms[] = {
    {"pantry", 800, 440, {{0, 800, kShelfY}, {430, 790, 292}}, {40, 400, 372}, Base::Legs, Feature::Window, 90, 206,
        260, 330},
    {"parlour", 800, 460, {{0, 500, kShelfY}, {20, 480, 292}}, {520, 780, 380}, Base::Doors, Feature::Window, 548, 60,
        752, 330},
    {"dining_room", 800, 450, {{0, 800, kShelfY}, {450, 780, 292}}, {40, 400, 384}, Base::Cloth, Feature::Window, 130,
        208, 300, 336},
    {"twin_halls", 400, 430, {{20, 380, 84}, {0, 400, kTwinHallsShelfY}}, {}, Base::None, Feature::None, 0, 0, 0, 0},
    {"clock_room", 800, 450, {{0, 800, kShelfY}, {330, 790, 292}}, {30, 300, 384}, Base::Legs, Feature::ClockFace, 90,
        200, 250, 352},
    {"attic", 800, 450, {{0, 800, kShelfY}, {0, 340, 300}}, {480, 780, 384}, Base::Legs, Feature::RoundWindow, 480, 196,
        620, 320},
};

constexpr const Room* Find(std::string_view backdrop)
{
    for (const Room& room : kRooms)
        if (backdrop == room.backdrop)
            return &room;
    return nullptr;
}

} // namespace datagen::room_furniture
