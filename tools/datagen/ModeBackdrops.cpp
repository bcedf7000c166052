// The rooms behind the further hidden-object levels and the dark level: one screen-sized backdrop
// each, a wall with its own pattern and a shelf above a floor, so that every pixel of the field is painted by the
// level.
#include "tools/datagen/Areas.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/SampleLevel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace datagen {

namespace {

enum class Wall { stone, stripes, panels, arches, rays, rafters };

// A room per further level, in the order of the levels, each with a shelf along its wall where
// the objects of the upper row stand (the twin halls' lower, between its pictures' differences).
struct Room {
    Wall wall;
    uint32_t wall_top, wall_bottom, floor_near, floor_far;
    float floor_y;
    float shelf_y; // the shelf's top
};

const Room kRooms[] = {
    {Wall::stone, 0x8A8272, 0x5C5446, 0x4E3A28, 0x6E5638, 440, sample_level::kShelfY},
    {Wall::stripes, 0x7A4E5E, 0x4E2E3C, 0x5A2A26, 0x7A3C32, 460, sample_level::kShelfY},
    {Wall::panels, 0x6E5234, 0x4A3420, 0x3A2616, 0x5E422A, 450, sample_level::kShelfY},
    {Wall::arches, 0x5A6A7E, 0x3A4656, 0x2E2E34, 0x52525C, 430, sample_level::kTwinHallsShelfY},
    {Wall::rays, 0x34405E, 0x1E2640, 0x3C2C22, 0x5A4432, 450, sample_level::kShelfY},
};
static_assert(std::size(kRooms) == std::size(sample_level::kModeLevels));
// The dark level's attic: bare boards under the roof.
const Room kAttic{Wall::rafters, 0x6A7270, 0x3E4442, 0x4A3A26, 0x5E4A30, 450, sample_level::kShelfY};

// How the wall's pattern shades a point: 1 plain, below 1 a joint, a stripe or a shadow.
float WallShade(Wall wall, float x, float y)
{
    switch (wall) {
    case Wall::stone: {
        const float row = std::floor(y / 40);
        const float bx = std::fmod(x + (std::fmod(row, 2.0f) == 0 ? 0 : 45), 90.0f);
        return std::fmod(y, 40.0f) < 3 || bx < 3 ? 0.7f : 1.0f;
    }
    case Wall::stripes:
        return std::fmod(x, 48.0f) < 16 ? 0.85f : 1.0f;
    case Wall::panels:
        return std::fmod(x, 200.0f) < 4 || std::fabs(y - 200) < 3 ? 0.7f : 1.0f;
    case Wall::arches: {
        // An arch every 200 pixels: darker inside its opening.
        const float cx = std::floor(x / 200) * 200 + 100;
        const float inside = y > 160 ? std::fabs(x - cx) < 60 : std::hypot(x - cx, y - 160) < 60;
        return inside && y > 100 ? 0.6f : 1.0f;
    }
    case Wall::rays:
        return 0.85f + 0.15f * std::cos(std::atan2(y - 180, x - 400) * 12);
    case Wall::rafters: {
        // Posts every 160 pixels under rafters slanting down from the roof's ridge.
        const float post = std::fmod(x + 40, 160.0f) < 16 ? 0.6f : 1.0f;
        const float rafter = std::fabs(std::fmod(std::fabs(x - 400) * 0.7f + y, 130.0f) - 65) < 7 ? 0.7f : 1.0f;
        return std::min(post, rafter);
    }
    }
    return 1.0f;
}

Canvas RoomBackdrop(const Room& room, int w, int h)
{
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float fx = float(x), fy = float(y);
        if (fy > room.floor_y) {
            const float t = (fy - room.floor_y) / (float(h) - room.floor_y);
            const float board = std::fmod(fx + std::floor(fy / 24) * 61.0f, 150.0f) < 2 ? 0.75f : 1.0f;
            px = Scale(Mix(Hex(room.floor_far), Hex(room.floor_near), t), board);
        } else {
            px = Scale(Mix(Hex(room.wall_top), Hex(room.wall_bottom), fy / room.floor_y), WallShade(room.wall, fx, fy));
        }
        if (std::fabs(fy - room.floor_y) < 4)
            px = Scale(Hex(room.wall_bottom), 0.6f);
        if (fy >= room.shelf_y && fy < room.shelf_y + 8)
            px = Scale(Hex(0x8A6A42), fy < room.shelf_y + 2 ? 1.2f : 0.9f);
        else if (fy >= room.shelf_y + 8 && fy < room.shelf_y + 16)
            px = Scale(px, 0.55f + 0.05f * (fy - room.shelf_y - 8));
        px.a = 1.0f;
    });
    return c;
}

} // namespace

Canvas ModeBackdrop(const std::string& backdrop)
{
    using namespace sample_level;
    for (size_t i = 0; i < std::size(kRooms); ++i)
        if (backdrop == kModeLevels[i].backdrop)
            return RoomBackdrop(kRooms[i], kScreenWidth, kScreenHeight);
    if (backdrop == dark_level::kRoom)
        return RoomBackdrop(kAttic, kScreenWidth, kScreenHeight);
    return {};
}

void GenerateModeBackdrops(Area& area)
{
    for (const sample_level::ModeLevel& mode : sample_level::kModeLevels)
        area.Picture(std::string("gui/objects/") + mode.backdrop, [&mode] { return ModeBackdrop(mode.backdrop); });
    area.Picture(std::string("gui/objects/") + dark_level::kRoom, [] { return ModeBackdrop(dark_level::kRoom); });
}

} // namespace datagen
