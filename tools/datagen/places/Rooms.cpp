// Each room's bands follow its backdrop: in the further rooms things hang above the shelf and
// below it, stand on it in two rows, lean against the wall, stand on the floor along it and lie
// heaped in front; in the study they hang beside the window, stand on its sill and on the rail
// below it. The wanted objects' free places are drawn from the small things of the shelf and the
// heaps, at their size.
#include "tools/datagen/places/Rooms.h"

#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/Random.h"

#include <iterator>
#include <string_view>

namespace datagen::rooms {

namespace {

using arrange::Band;
using arrange::Clear;
using arrange::Zone;

struct Geometry {
    const char* backdrop;
    float width; // of the searched picture
    float shelf_y, floor_y;
};
// As the rooms' backdrops paint them (tools/datagen/ModeBackdrops.cpp).
constexpr Geometry kRooms[] = {
    {"pantry", 800, sample_level::kShelfY, 440},
    {"parlour", 800, sample_level::kShelfY, 460},
    {"dining_room", 800, sample_level::kShelfY, 450},
    {"twin_halls", 400, sample_level::kTwinHallsShelfY, 430},
    {"clock_room", 800, sample_level::kShelfY, 450},
    {"attic", 800, sample_level::kShelfY, 450},
};

// The floor in front ends where the panel hides what stands lower.
constexpr float kFront = 532.0f;

void AddFloor(std::vector<Band>& bands, float x0, float x1, float floor_y)
{
    const bool narrow = x1 - x0 < 500.0f;
    bands.push_back({Zone::Lean, x0, x1, floor_y + 6, floor_y + 10, 0.85f, 1.0f, narrow ? 2.0f : 4.0f});
    bands.push_back({Zone::Floor, x0, x1, floor_y + 12, floor_y + 26, 0.7f, 0.95f, 0.75f});
    if (narrow)
        bands.push_back({Zone::Floor, x0, x1, floor_y + 30, floor_y + 40, 0.55f, 0.7f, 0.9f});
    bands.push_back({Zone::Heap, x0, x1, floor_y + 32, floor_y + 48, 0.85f, 1.05f, 0.55f});
    bands.push_back({Zone::Heap, x0, x1, floor_y + 52, kFront, 0.9f, 1.1f, 0.6f});
}

std::vector<Band> RoomBands(const Geometry& room)
{
    const float w = room.width, s = room.shelf_y;
    std::vector<Band> bands;
    if (s < 250.0f) {
        bands.push_back({Zone::Wall, 0, w, 118, 158, 0.85f, 1.1f, 0.9f});
        bands.push_back({Zone::Wall, 0, w, 262, 300, 0.9f, 1.2f, 0.8f});
        bands.push_back({Zone::Wall, 0, w, 330, 370, 0.9f, 1.2f, 1.0f});
    } else {
        bands.push_back({Zone::Wall, 0, w, 90, 130, 0.85f, 1.1f, 0.9f});
        bands.push_back({Zone::Wall, 0, w, 170, 210, 0.85f, 1.15f, 0.9f});
        bands.push_back({Zone::Wall, 0, w, 250, 300, 0.85f, 1.1f, 0.9f});
    }
    bands.push_back({Zone::Shelf, 0, w, s - 1, s, 0.8f, 0.95f, 0.6f});
    bands.push_back({Zone::Shelf, 0, w, s + 5, s + 6, 0.9f, 1.05f, 0.7f});
    AddFloor(bands, 0, w, room.floor_y);
    return bands;
}

// The study: the wall beside the window, its sill, the rail below it, the floor.
std::vector<Band> StudyBands()
{
    using namespace sample_level;
    std::vector<Band> bands;
    for (const auto& [x0, x1] :
        {std::pair{8.0f, kStudyWindowLeft - 6.0f}, std::pair{kStudyWindowRight + 6.0f, 792.0f}}) {
        bands.push_back({Zone::Wall, x0, x1, 110, 160, 0.9f, 1.15f, 0.8f});
        bands.push_back({Zone::Wall, x0, x1, 200, 240, 0.85f, 1.1f, 1.0f});
        bands.push_back({Zone::Wall, x0, x1, 260, 300, 0.85f, 1.15f, 0.9f});
    }
    bands.push_back({Zone::Shelf, kStudyWindowLeft + 14.0f, kStudyWindowRight - 14.0f, kStudyWindowBottom - 8.0f,
        kStudyWindowBottom - 7.0f, 0.65f, 0.8f, 1.6f});
    bands.push_back({Zone::Shelf, 0, 800, kStudyRailY - 1.0f, kStudyRailY, 0.8f, 0.95f, 0.55f});
    bands.push_back({Zone::Shelf, 0, 800, kStudyRailY + 5.0f, kStudyRailY + 6.0f, 0.9f, 1.05f, 0.6f});
    bands.push_back({Zone::Wall, 0, 800, 400, 440, 0.85f, 1.05f, 1.2f});
    AddFloor(bands, 0, 800, kStudyFloorY);
    return bands;
}

// A thing that must stay in view: nothing else stands over its picture's box there.
Clear Around(float x, float y, float half_width, float height, bool whole = false)
{
    return {x - half_width, y - height, x + half_width, y + 4.0f, whole};
}

} // namespace

arrange::Plan PlanFor(const Level& level)
{
    using namespace sample_level;
    arrange::Plan plan;
    plan.seed = HashName(level.name);
    plan.rooms = clutter::RoomOf(level.backdrop);
    const std::string_view backdrop = level.backdrop;
    if (backdrop == kStudy) {
        plan.bands = StudyBands();
    } else {
        for (const Geometry& room : kRooms)
            if (backdrop == room.backdrop)
                plan.bands = RoomBands(room);
    }
    for (const PlaceSpec& spec : level.fixed) {
        arrange::Fixed fixed{
            spec.object, static_cast<float>(spec.x), static_cast<float>(spec.y), spec.angle, spec.scale};
        fixed.hung = std::string_view(spec.object) == dark_level::kCandle;
        plan.fixed.push_back(fixed);
        // The clock a click rings and the candles the player lights stay in view.
        if (std::string_view(spec.object) == "clock" || fixed.hung)
            plan.clear.push_back(Around(fixed.x, fixed.y, 36, 96, std::string_view(spec.object) == "clock"));
    }
    // The chest is clicked to close the level: nothing hides it.
    if (level.with_chest)
        plan.clear.push_back(
            {kChestStates[0].x - 84.0f, kChestStates[0].y - 96.0f, kChestStates[0].x + 84.0f, kChestStates[0].y, true});
    if (backdrop == kTwinHalls) {
        // A picture of differences holds scenery only, and each difference stays in view, with
        // the scenery it changes; the halls show the things of a parlour and a study too.
        plan.scenery_only = true;
        plan.rooms |= clutter::kParlour | clutter::kStudy | clutter::kAttic;
        for (const PlaceSpec& spec : kDifferences)
            plan.clear.push_back(Around(static_cast<float>(spec.x), static_cast<float>(spec.y), 22, 44));
    }
    // A search by keys counts every thing carrying them: they are all drawn into the free places,
    // none stands ready where it could be hidden; the pantry shows a dining room's things too.
    for (int g = 0; g < level.tasks.num_groups; ++g)
        for (const clutter::Kind& kind : clutter::kKinds)
            if (kind.takeable && std::string_view(kind.key) == level.tasks.groups[g].key)
                plan.left_out.emplace_back(kind.name);
    if (level.tasks.num_groups > 0)
        plan.rooms |= clutter::kDiningRoom;
    // What the list names is drawn at each start, not standing ready among the things.
    for (int i = 0; i < level.tasks.num_names; ++i) {
        std::string_view name = level.tasks.names[i];
        if (name.substr(0, 8) == "objects/")
            name.remove_prefix(8);
        plan.left_out.emplace_back(name);
    }
    plan.free_places = level.tasks.free_places;
    plan.free_scale = 0.95f;
    plan.wanted_on_top = level.on_top;
    if (level.on_top) {
        // A pair may be made of any two things a click takes: the only ones are those asked for.
        // The dining room shows a parlour's things too.
        plan.scenery_only = true;
        plan.rooms |= clutter::kParlour;
    }
    return plan;
}

} // namespace datagen::rooms
