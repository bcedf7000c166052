#pragma once
// The filling of the modes that ask for single objects by a name several objects may share (a
// title, a presentation): one object for each listed name, a pre-filled place first, then random
// extra names up to the wanted number, then the level's percentage; and the editor's check of it.
#include "logic/NecessaryObjects.h"

#include <functional>
#include <list>

namespace tovak::brakken::logic {

enum class ObjectName { title, presentation };

// Whether each name has an object that is no item; logs the first that has none.
bool validate_named(const ObjsDataManager& objects, ObjectName kind, const std::list<std::string>& names);

// Whether every draw of fill_named gives each listed name an object and finds the extras.
bool can_fill_named(const ObjsDataManager& objects, ObjectName kind, const std::list<std::string>& names, uint32_t num,
    const std::vector<Place>& places);

// Fills the places; `add_task` is called with the name and the place of every task, listed names
// first, and `num` tasks are aimed at. Returns the placements.
std::vector<ObjPlacement> fill_named(const ObjsDataManager& objects, ObjectName kind,
    const std::list<std::string>& names, uint32_t num, std::vector<Place> places, float percentage,
    const std::function<void(const std::string& name, const Place& place)>& add_task);

} // namespace tovak::brakken::logic
