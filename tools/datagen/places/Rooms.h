#pragma once
// The plan of each room of the campaign: where its backdrop paints the wall, the shelves, the
// table and the floor, and so where its bands of things stand; what the level stands at its own spots
// and keeps in view; how many free places its task list needs.
#include "tools/datagen/SampleLevel.h"
#include "tools/datagen/places/Arrangement.h"

#include <string>
#include <vector>

namespace datagen::rooms {

// A level's room: its backdrop, the level's name (which seeds the arrangement), the things at
// their own spots, and its task list.
struct Level {
    std::string name;
    const char* backdrop;
    std::vector<sample_level::PlaceSpec> fixed;
    sample_level::TaskList tasks;
    bool with_chest;
    bool on_top = false; // the wanted things drawn over the others (pairs)
};

arrange::Plan PlanFor(const Level& level);

} // namespace datagen::rooms
