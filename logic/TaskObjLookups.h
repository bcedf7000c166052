#pragma once
// What the tasks lists ask about a level object: whether it is a dynamic object, and which shown
// title task it answers.
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class MaterialObj;
class TasksList;

// Whether the object's catalogue record is a dynamic one.
bool is_dynamic_obj(const MaterialObj& obj);
// The lowest shown task whose title is the title of the object's current presentation, or -1. The
// shown tasks are asked (and so refilled) only for a catalogued presentation.
int32_t first_shown_title(TasksList& tasks, const std::vector<std::string>& titles, const MaterialObj* obj);

} // namespace tovak::brakken::logic
