#pragma once
// The check that no task object of a level stands alone: each place a task object may be drawn on
// has other objects drawn over it or close beside it.
#include "logic/LevelMarking.h"
#include "tools/datagen/lint/DataLint.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace datalint {

// The places of `layout` (the placement file `dat`) that may hold a task object: the free places,
// and those whose object `is_task` names. Each is found when fewer than `rules.min_clutter` other
// drawn objects of its window and plane come within `rules.clutter_reach` of the box its corners
// span.
void CheckTaskSurroundings(const std::string& dat, const tovak::brakken::logic::LevelMarking& layout,
    const std::map<std::string, StandingPicture>& pictures, const std::function<bool(const StandingPicture&)>& is_task,
    const LevelRules& rules, std::vector<Finding>& findings);

} // namespace datalint
