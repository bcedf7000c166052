#pragma once
// What the tasks lists ask about a level object: the catalogue's data of the look it shows now,
// whether it is a dynamic object, and which shown title task it answers.
#include "logic/PresentationData.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class MaterialObj;
class TasksList;

// Null while the object is detached or its current presentation is not catalogued.
boost::shared_ptr<PresentationData> current_presentation_data(const MaterialObj& obj);
// Whether the object's catalogue record is a dynamic one.
bool is_dynamic_obj(const MaterialObj& obj);
// The lowest shown task whose title is the title of the object's current presentation, or -1. The
// shown tasks are asked (and so refilled) only for a catalogued presentation.
int32_t first_shown_title(TasksList& tasks, const std::vector<std::string>& titles, const MaterialObj* obj);

} // namespace tovak::brakken::logic
