#pragma once
// The pictures that stand on a level's places: their size and their junction point (where the
// object stands), as the objects catalogue gives them. The placement tool writes every place in
// the form the level editor keeps (the picture's size, the junction as the anchor, the corners
// for the size drawn), and the data check holds the catalogue and the placement files to it.
#include "tools/datagen/Clutter.h"

#include <optional>
#include <string_view>

namespace datagen::standing {

struct Picture {
    const char* object; // the catalogue's name
    int width, height;
    float junction_x, junction_y;
};

inline constexpr Picture kPictures[] = {
    {"brass_key", 128, 128, 64, 96},
    {"candlestick", 128, 128, 64, 123},
    {"teacup", 128, 128, 64, 121},
    {"book", 128, 128, 64, 118},
    {"apple", 128, 128, 64, 116},
    {"inkwell", 128, 128, 64, 118},
    {"pine", 128, 128, 64, 124},
    {"wall_candle", 128, 128, 64, 124},
    {"clock", 128, 128, 64, 124},
    {"study", 800, 600, 400, 300},
    {"valley", 1600, 600, 800, 300},
    {"pantry", 800, 600, 400, 300},
    {"parlour", 800, 600, 400, 300},
    {"dining_room", 800, 600, 400, 300},
    {"twin_halls", 800, 600, 400, 300},
    {"clock_room", 800, 600, 400, 300},
    {"attic", 800, 600, 400, 300},
};

// A picture of the table, or of the clutter (tools/datagen/Clutter.h); none for another name.
constexpr std::optional<Picture> Find(std::string_view object)
{
    for (const Picture& picture : kPictures)
        if (object == picture.object)
            return picture;
    if (const clutter::Kind* kind = clutter::Find(object))
        return Picture{
            kind->name, kind->Width(), kind->Height(), kind->JunctionX(), static_cast<float>(kind->junction_y)};
    return std::nullopt;
}

} // namespace datagen::standing
