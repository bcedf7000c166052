#pragma once
// The check that each room of the campaign is a search of the genre: full of things over its whole
// picture, its own arrangement and things (each carrying the key named after the room's backdrop,
// which its free places ask for), a task list of the genre's length, and the wanted objects drawn
// at the size of the things around them.
#include "logic/LevelMarking.h"
#include "tools/datagen/lint/DataLint.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace datalint {

struct RoomRules {
    float min_coverage = 0.5f; // of the field above the panel, covered by the objects surely drawn
    float max_shared = 0.2f; // of a room's places that stand what another room stands there
    float same_spot = 4.0f; // how near (across and down) two places count as one spot
    size_t min_drawn_kinds = 25; // kinds of the objects surely drawn
    int min_by_title = 8; // tasks of a search by titles
    int min_by_image = 6; // by pictures
    int min_by_keys = 6; // objects of a search by keys
    int min_pairs = 4;
    float max_size_ratio = 1.5f; // a wanted object's size against the median of the clutter
};

// A picture as the room rules read it: which pixels it draws and the box they span.
struct PictureMask {
    int width = 0, height = 0;
    std::vector<unsigned char> drawn; // width x height, 1 where the pixel is mostly opaque
    int left = 0, top = 0, right = 0, bottom = 0; // the drawn pixels' box, right and bottom past it
    // The side of a square of the drawn box's area: how large the object looks.
    float Size() const;
};
// The masks of the catalogue's pictures, by object name; a picture that does not load has none.
std::map<std::string, PictureMask> ReadPictureMasks(
    const std::filesystem::path& data, const std::map<std::string, StandingPicture>& pictures);

// How the field draws a picture of a place: the field point of a picture pixel is
// origin + x * across + y * down.
struct DrawnMap {
    float origin_x, origin_y, across_x, across_y, down_x, down_y;
    // How many field units a picture unit becomes.
    float Scale() const;
};
DrawnMap MapOf(const tovak::brakken::logic::Presentation& at, const StandingPicture& picture);
// Where the field's renderer draws the picture upright at a size of its own: shrunk first when the
// corners are well below its size, then unchanged when the corners are that size's upright
// rectangle (the picture's junction point, scaled, at the place's point). None when it is warped.
struct UprightBox {
    float left, top, width, height;
};
std::optional<UprightBox> UprightDrawn(const tovak::brakken::logic::Presentation& at, const StandingPicture& picture);

// Marks in `covered` (field_width x field_height, rows from the field's top) every field pixel
// where the mask draws through the map.
void Cover(const PictureMask& mask, const DrawnMap& map, int field_width, int field_height,
    std::vector<unsigned char>& covered);

// The campaign's levels (below logic/levels, without extension) against the rules.
std::vector<Finding> CheckRoomRules(
    const std::filesystem::path& data, const std::vector<std::string>& levels, const RoomRules& rules = {});

} // namespace datalint
