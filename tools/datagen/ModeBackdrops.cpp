// The rooms behind the further hidden-object levels and the dark level: one screen-sized backdrop
// each, so that every pixel of the field is painted by the level: a wall with its own pattern, the
// room's boards, its table or dresser, its window or clock face, and the floor.
#include "tools/datagen/Areas.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/RoomFurniture.h"
#include "tools/datagen/SampleLevel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace datagen {

namespace {

enum class Wall { stone, stripes, panels, arches, rays, rafters };

// A room per further level, in the order of the levels: its wall's pattern and colours, its
// floor's, and its furniture's wood (tools/datagen/RoomFurniture.h says where the furniture stands).
struct Room {
    Wall wall;
    uint32_t wall_top, wall_bottom, floor_near, floor_far;
    uint32_t wood, cloth;
    bool night = false; // its windows show the night sky
};

const Room kRooms[] = {
    {Wall::stone, 0x8A8272, 0x5C5446, 0x4E3A28, 0x6E5638, 0x8A6A42, 0},
    {Wall::stripes, 0x7A4E5E, 0x4E2E3C, 0x5A2A26, 0x7A3C32, 0x6A3E26, 0},
    {Wall::panels, 0x6E5234, 0x4A3420, 0x3A2616, 0x5E422A, 0x7A5232, 0xE6DCC8},
    {Wall::arches, 0x5A6A7E, 0x3A4656, 0x2E2E34, 0x52525C, 0x7E6A52, 0},
    {Wall::rays, 0x34405E, 0x1E2640, 0x3C2C22, 0x5A4432, 0x7A5A3A, 0},
};
static_assert(std::size(kRooms) == std::size(sample_level::kModeLevels));
// The dark level's attic: bare boards under the roof.
const Room kAttic{Wall::rafters, 0x6A7270, 0x3E4442, 0x4A3A26, 0x5E4A30, 0x7A6446, 0, true};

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

using room_furniture::Base;
using room_furniture::Feature;
using room_furniture::Shelf;

// Wood with a grain running along x.
Rgba Wood(uint32_t wood, float x, float y, float light)
{
    const float grain = 0.9f + 0.2f * ValueNoise(x * 0.02f, y * 0.6f, 77);
    return Scale(Hex(wood), light * grain);
}

// A board along the wall and the brackets below it; the wall darkens in its shadow.
void PaintShelf(const Shelf& shelf, uint32_t wood, float x, float y, Rgba& px)
{
    if (!shelf.Exists() || x < shelf.x0 - 4 || x >= shelf.x1 + 4)
        return;
    const float dy = y - shelf.y;
    if (dy >= 0 && dy < 8) {
        px = Wood(wood, x, y, dy < 2 ? 1.25f : (dy < 6 ? 1.0f : 0.75f));
        return;
    }
    // A bracket every 150 pixels, a wooden triangle under the board.
    const float bx = shelf.x0 + 30 + std::round((x - shelf.x0 - 30) / 150) * 150;
    if (dy >= 8 && dy < 30 && bx < shelf.x1 && std::fabs(x - bx) < 3 + (30 - dy) * 0.35f) {
        px = Wood(wood, x, y, 0.7f);
        return;
    }
    if (dy >= 8 && dy < 18)
        px = Scale(px, 0.55f + 0.045f * (dy - 8));
}

// The window, the round window or the clock face on the wall.
void PaintFeature(const room_furniture::Room& f, const Room& look, float x, float y, Rgba& px)
{
    const uint32_t wood = look.wood;
    const float x0 = f.feature_x0, y0 = f.feature_y0, x1 = f.feature_x1, y1 = f.feature_y1;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    auto sky = [&](float t) {
        if (look.night)
            return ValueNoise(x * 0.7f, y * 0.7f, 91) > 0.93f ? Hex(0xC8D0E0)
                                                              : Mix(Hex(0x0E1428), Hex(0x28304A), Clamp01(t));
        return Mix(Hex(0x6E94C0), Hex(0xD8E2E6), Clamp01(t));
    };
    switch (f.feature) {
    case Feature::None:
        return;
    case Feature::Window: {
        // The sill juts out below the frame.
        if (y >= y1 && y < y1 + 10 && x >= x0 - 12 && x < x1 + 12) {
            px = Wood(wood, x, y, y < y1 + 3 ? 1.2f : 0.85f);
            return;
        }
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
            return;
        const float frame = 10;
        const bool bar = std::fabs(x - cx) < 3 || std::fabs(y - (y0 + (y1 - y0) * 0.45f)) < 3;
        if (x < x0 + frame || x >= x1 - frame || y < y0 + frame || y >= y1 - frame || bar) {
            px = Wood(wood, x, y, x < x0 + 3 || y < y0 + 3 ? 1.2f : 0.9f);
            return;
        }
        // The sky, and far hills below it.
        const float hills = y1 - frame - 18 - 10 * std::sin(x * 0.045f) - 6 * std::sin(x * 0.11f + 1);
        px = y > hills ? Scale(Hex(0x5E7A58), 0.8f + 0.2f * (y1 - y) / (y1 - y0)) : sky((y - y0) / (y1 - y0));
        return;
    }
    case Feature::RoundWindow: {
        const float r = std::min(x1 - x0, y1 - y0) / 2, d = std::hypot(x - cx, y - cy);
        if (d >= r)
            return;
        if (d > r - 10 || std::fabs(x - cx) < 3 || std::fabs(y - cy) < 3) {
            px = Wood(wood, x, y, d > r - 3 ? 1.2f : 0.85f);
            return;
        }
        px = sky((y - y0) / (y1 - y0));
        return;
    }
    case Feature::ClockFace: {
        const float r = std::min(x1 - x0, y1 - y0) / 2, d = std::hypot(x - cx, y - cy);
        if (d >= r)
            return;
        if (d > r - 10) {
            px = Scale(Hex(0xB08A3A), d > r - 4 ? 1.25f : 0.9f);
            return;
        }
        px = Scale(Hex(0xE8DCC0), 1.0f - 0.25f * d / r);
        const float angle = std::atan2(y - cy, x - cx);
        // Twelve marks round the rim, two hands and the hub.
        const float to_mark = std::fabs(std::remainder(angle, 3.14159265f / 6));
        if (d > r - 24 && d < r - 12 && to_mark * d < 2.5f)
            px = Hex(0x2A2420);
        auto hand = [&](float a, float length, float half) {
            const float ux = std::cos(a), uy = std::sin(a);
            const float along = (x - cx) * ux + (y - cy) * uy, across = -(x - cx) * uy + (y - cy) * ux;
            return along > -8 && along < length && std::fabs(across) < half;
        };
        if (hand(-1.1f, r * 0.5f, 3.0f) || hand(0.45f, r * 0.75f, 2.0f) || d < 6)
            px = Hex(0x2A2420);
        return;
    }
    }
}

// The table or dresser: its top, and below it legs, a cloth or a cupboard's doors.
void PaintTable(const room_furniture::Room& f, const Room& look, float x, float y, Rgba& px)
{
    const Shelf& top = f.table;
    if (!top.Exists() || x < top.x0 - 6 || x >= top.x1 + 6 || y < top.y || y >= f.floor_y + 10)
        return;
    const float dy = y - top.y;
    // A cloth covers the top and hangs halfway down, its hem scalloped.
    const float hem = top.y + 40 + 4 * std::sin((x - top.x0) * 0.31f);
    if (f.base == Base::Cloth && x >= top.x0 - 6 && x < top.x1 + 6 && y < hem) {
        const float fold = 0.88f + 0.12f * std::cos((x - top.x0) * 0.12f);
        px = Scale(Hex(look.cloth), dy < 3 ? 1.0f : fold * (y > hem - 4 ? 0.8f : 0.92f));
        return;
    }
    if (dy < 10) {
        px = Wood(look.wood, x, y, dy < 3 ? 1.25f : 0.95f);
        return;
    }
    const float x0 = top.x0, x1 = top.x1;
    if (x < x0 || x >= x1)
        return;
    switch (f.base) {
    case Base::None:
        return;
    case Base::Cloth:
    case Base::Legs: {
        if (f.base == Base::Legs && dy < 26) {
            px = Wood(look.wood, x, y, 0.75f);
            return;
        }
        // Legs at the ends and, on a long table, in the middle.
        const float mid = (x0 + x1) / 2;
        const bool leg = x < x0 + 22 || x >= x1 - 22 || (x1 - x0 > 300 && std::fabs(x - mid) < 7);
        const bool inset = x < x0 + 8 || x >= x1 - 8;
        if (leg && !inset)
            px = Wood(look.wood, x, y, 0.65f);
        return;
    }
    case Base::Doors: {
        // Doors of about 86 pixels, each with a darker inset panel and a knob by the seam.
        const int doors = std::max(1, static_cast<int>(std::round((x1 - x0) / 86)));
        const float door_w = (x1 - x0) / static_cast<float>(doors);
        const float in_door = std::fmod(x - x0, door_w);
        const bool seam = in_door < 2 || in_door >= door_w - 2;
        const bool panel = in_door > 10 && in_door < door_w - 10 && dy > 22 && y < f.floor_y - 8;
        const bool knob = std::hypot(std::min(in_door, door_w - in_door) - 8, dy - 40) < 3.5f;
        px = Wood(look.wood, x, y, seam ? 0.5f : (knob ? 1.4f : (panel ? 0.8f : 0.95f)));
        if (y >= f.floor_y + 4)
            px = Scale(px, 0.6f);
        return;
    }
    }
}

Canvas RoomBackdrop(const Room& look, const room_furniture::Room& f, int w, int h)
{
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        // The twin halls repeat their picture across the screen.
        const float fx = std::fmod(float(x), f.width), fy = float(y);
        if (fy > f.floor_y) {
            const float t = (fy - f.floor_y) / (float(h) - f.floor_y);
            const float board = std::fmod(fx + std::floor(fy / 24) * 61.0f, 150.0f) < 2 ? 0.75f : 1.0f;
            px = Scale(Mix(Hex(look.floor_far), Hex(look.floor_near), t), board);
            // The shadow under the table.
            if (f.table.Exists() && fx > f.table.x0 && fx < f.table.x1 && fy < f.floor_y + 16)
                px = Scale(px, 0.7f);
        } else {
            px = Scale(Mix(Hex(look.wall_top), Hex(look.wall_bottom), fy / f.floor_y), WallShade(look.wall, fx, fy));
        }
        if (std::fabs(fy - f.floor_y) < 4)
            px = Scale(Hex(look.wall_bottom), 0.6f);
        PaintFeature(f, look, fx, fy, px);
        for (const Shelf& shelf : f.shelves)
            PaintShelf(shelf, look.wood, fx, fy, px);
        PaintTable(f, look, fx, fy, px);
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
            return RoomBackdrop(kRooms[i], *room_furniture::Find(backdrop), kScreenWidth, kScreenHeight);
    if (backdrop == dark_level::kRoom)
        return RoomBackdrop(kAttic, *room_furniture::Find(backdrop), kScreenWidth, kScreenHeight);
    return {};
}

void GenerateModeBackdrops(Area& area)
{
    for (const sample_level::ModeLevel& mode : sample_level::kModeLevels)
        area.Picture(std::string("gui/objects/") + mode.backdrop, [&mode] { return ModeBackdrop(mode.backdrop); });
    area.Picture(std::string("gui/objects/") + dark_level::kRoom, [] { return ModeBackdrop(dark_level::kRoom); });
}

} // namespace datagen
