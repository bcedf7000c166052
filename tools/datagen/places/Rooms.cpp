// Each room's bands follow the furniture its backdrop paints (tools/datagen/RoomFurniture.h): in
// the further rooms things hang on the wall around the window or the clock face, stand in two rows
// on each board and on the table or dresser, lean against the wall, stand on the floor along it and
// lie heaped in front; in the study they hang beside the window, stand on its sill and on the rail
// below it. The wanted objects' free places are drawn from the small things of the boards, the
// tables and the heaps, at their size.
#include "tools/datagen/places/Rooms.h"

#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/Random.h"
#include "tools/datagen/RoomFurniture.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace datagen::rooms {

namespace {

using arrange::Band;
using arrange::Clear;
using arrange::Zone;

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

// Two rows of small things standing on a board's top, the nearer a little lower.
void AddTop(std::vector<Band>& bands, const room_furniture::Shelf& top)
{
    if (!top.Exists())
        return;
    const float x1 = top.x1 - 24.0f;
    bands.push_back({Zone::Shelf, top.x0, x1, top.y - 1, top.y, 0.8f, 0.95f, 0.6f});
    bands.push_back({Zone::Shelf, top.x0, x1, top.y + 5, top.y + 6, 0.9f, 1.05f, 0.7f});
}

// A row of things hung on the wall (their feet between y0 and y1), across the stretches of
// [x0, x1) that keep clear of `gaps`: hung things reach about 90 up from their feet.
void AddWall(std::vector<Band>& bands, float x0, float x1, float y0, float y1, float scale1, float step,
    std::vector<std::pair<float, float>> gaps)
{
    std::sort(gaps.begin(), gaps.end());
    float from = x0;
    for (const auto& [g0, g1] : gaps) {
        if (g0 - 30.0f > from + 40.0f)
            bands.push_back({Zone::Wall, from, g0 - 30.0f, y0, y1, 0.85f, scale1, step});
        from = std::max(from, g1 + 6.0f);
    }
    if (x1 > from + 40.0f)
        bands.push_back({Zone::Wall, from, x1, y0, y1, 0.85f, scale1, step});
}

// The bands of a room follow its furniture: things hang on the wall above the upper board and
// between the boards, beside the window or the clock face, and below the lower board where no
// table stands; they stand on each board and on the table; they lean, stand and lie on the floor.
std::vector<Band> RoomBands(const room_furniture::Room& room)
{
    using room_furniture::Feature;
    const float w = room.width;
    const auto& [upper, lower] = room.shelves;
    std::vector<Band> bands;
    // The window or the clock face, where it comes within reach of a row of hung things.
    auto gaps_at = [&room](float y0, float y1) {
        std::vector<std::pair<float, float>> gaps;
        if (room.feature != Feature::None && room.feature_y0 < y1 && y0 - 90.0f < room.feature_y1)
            gaps.emplace_back(room.feature_x0, room.feature_x1);
        return gaps;
    };
    if (upper.y > 150.0f)
        AddWall(bands, 0, w, 96, 130, 1.1f, 0.9f, gaps_at(96, 130));
    const float below_upper = upper.y + 80.0f, above_lower = (lower.Exists() ? lower.y : room.table.y) - 6.0f;
    // A row of hung things every 80 down, the lowest just above the lower board.
    for (float y1 = above_lower; y1 - below_upper > 30.0f; y1 -= 80.0f) {
        const float y0 = std::max(below_upper + 16.0f, y1 - 40.0f);
        AddWall(bands, 0, w, y0, y1, 1.15f, 0.9f, gaps_at(y0, y1));
    }
    // Below the lower board, where no table stands.
    const float low = std::max(lower.y, room.table.y) + 50.0f;
    if (room.floor_y - low > 30.0f) {
        std::vector<std::pair<float, float>> gaps = gaps_at(low, room.floor_y - 20.0f);
        if (room.table.Exists())
            gaps.emplace_back(room.table.x0 - 20.0f, room.table.x1 + 20.0f);
        AddWall(bands, 0, w, low + 10.0f, room.floor_y - 20.0f, 1.05f, 1.2f, gaps);
    }
    AddTop(bands, upper);
    AddTop(bands, lower);
    AddTop(bands, room.table);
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
    } else if (const room_furniture::Room* room = room_furniture::Find(backdrop)) {
        plan.bands = RoomBands(*room);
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
        // the scenery it changes.
        plan.scenery_only = true;
        for (const PlaceSpec& spec : kDifferences)
            plan.clear.push_back(Around(static_cast<float>(spec.x), static_cast<float>(spec.y), 22, 44));
    }
    // A search by keys counts every thing carrying them: they are all drawn into the free places,
    // none stands ready where it could be hidden.
    for (int g = 0; g < level.tasks.num_groups; ++g)
        for (const clutter::Kind& kind : clutter::kKinds)
            if (kind.takeable && std::string_view(kind.key) == level.tasks.groups[g].key)
                plan.left_out.emplace_back(kind.name);
    // What the list names is drawn at each start, not standing ready among the things.
    for (int i = 0; i < level.tasks.num_names; ++i) {
        std::string_view name = level.tasks.names[i];
        if (name.substr(0, 8) == "objects/")
            name.remove_prefix(8);
        plan.left_out.emplace_back(name);
    }
    // The further tasks and the spare things are drawn from what suits the room and stands nowhere
    // ready: a few of its things a click takes stay out of the arrangement, one more than the free
    // places the named tasks leave, so that two starts differ.
    if (!plan.scenery_only && level.tasks.num_groups == 0) {
        int drawn_names = 0;
        for (int i = 0; i < level.tasks.num_names; ++i)
            drawn_names += std::none_of(level.fixed.begin(), level.fixed.end(),
                [&](const PlaceSpec& spec) { return "objects/" + std::string(spec.object) == level.tasks.names[i]; });
        std::vector<const char*> spare;
        for (const clutter::Kind& kind : clutter::kKinds)
            if (kind.randomable && (kind.rooms & plan.rooms)
                && std::find(plan.left_out.begin(), plan.left_out.end(), kind.name) == plan.left_out.end())
                spare.push_back(kind.name);
        Rng rng(level.name + "/spare");
        for (size_t i = spare.size(); i > 1; --i)
            std::swap(spare[i - 1], spare[static_cast<size_t>(rng.Next() % i)]);
        const size_t out = static_cast<size_t>(std::max(0, level.tasks.free_places - drawn_names + 1));
        spare.resize(std::min(spare.size(), out));
        plan.left_out.insert(plan.left_out.end(), spare.begin(), spare.end());
    }
    plan.free_places = level.tasks.free_places;
    plan.free_scale = 0.95f;
    // A flat thing drawn lower would lie half under the panel, out of reach of a click.
    plan.free_below = kFront - 16.0f;
    plan.wanted_on_top = level.on_top;
    if (level.on_top) {
        // A pair may be made of any two things a click takes: the only ones are those asked for.
        plan.scenery_only = true;
    }
    return plan;
}

} // namespace datagen::rooms
