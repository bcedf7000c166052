#pragma once
// The search for one pair of the pairs mode: two places, each given an object of one title. Pairs
// the level already holds on pre-filled places come first; otherwise a title whose objects fit at
// least two places (free ones, or the one pre-filled place standing for it) is drawn.
#include "logic/ObjData.h"
#include "logic/ObjPlacement.h"
#include "logic/Place.h"
#include "logic/Selection.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class ObjsDataManager;
class TasksListPairs;

// Catalogue objects by the title of their presentation, titles in byte order.
using TitleGroups = std::map<std::string, std::vector<boost::shared_ptr<ObjData>>>;

// The pool's objects under their titles, each group in name order; objects whose presentation is
// not catalogued have no title and stay out.
TitleGroups group_by_title(const ObjsDataManager& objects, const SparePool& pool);

struct PairFound {
    bool found = false;
    std::string title;
};
// On success appends the two placements (window 0), adds the pair to the tasks list and takes both
// places out of the list.
PairFound search_pair(const ObjsDataManager& objects, const TitleGroups& groups, std::vector<Place>& places,
    std::vector<ObjPlacement>& placements, TasksListPairs& tasks);

} // namespace tovak::brakken::logic
