#pragma once
// The body of a saved running game, in the order the autosave keeps it: the clock and counters,
// the mission, the objects, the layout's windows and planes, the held items and lives, the tasks
// list, the pairs selection, the bad-click error, the cursor, the object open in its separate
// window and the tip readiness. The spatial index is not kept: it is rebuilt.
#include "logic/HeldItems.h"
#include "logic/Planes.h"
#include "logic/Windows.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <limits>
#include <vector>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::logic {

class DynamicObj;
class MaterialObj;
class Mission;
class Obj;
class ObjsDataManager;
class TasksList;

struct GameBody {
    void write(io::OStream& stream) const;
    // Whatever the version bytes; stops at the first failure of the stream.
    void read(io::IStream& stream);
    // What in a body read from a stream would make the game read out of range or show objects
    // nowhere, checked against the catalogue; null when nothing is.
    const char* fault(const ObjsDataManager& objects) const;

    bool active = false;
    float time = 0.0f;
    float reserved = std::numeric_limits<float>::infinity();
    bool lose_life_screen = false;
    int32_t shown_lives = 0;
    int32_t points = 0;
    boost::shared_ptr<Mission> mission;
    std::vector<boost::shared_ptr<Obj>> objs;
    Windows windows;
    Planes planes;
    int32_t marking_mode = 0;
    HeldItems held_items;
    int32_t lives = 0;
    boost::shared_ptr<TasksList> tasks_list;
    boost::weak_ptr<MaterialObj> selected; // the pairs selection
    float bad_click_error = 0.0f;
    int32_t cursor = 0;
    boost::weak_ptr<DynamicObj> separate_window;
    float tip_readiness = 1.0f;
};

} // namespace tovak::brakken::logic
