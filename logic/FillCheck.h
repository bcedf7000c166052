#pragma once
// Whether a random filling always succeeds: counts, in the worst case, how many earlier draws can
// occupy the places an item needs (a maximum matching by augmenting paths); an item is safe when
// fewer than its candidate places can be taken from it.
#include "logic/ObjData.h"
#include "logic/Place.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

namespace tovak::brakken::logic {

class ObjsDataManager;

using ObjDataList = std::vector<boost::shared_ptr<ObjData>>;

// The numbers of the places that at least one of the alternatives fits, ascending.
std::vector<int32_t> candidate_places(
    const ObjsDataManager& objects, const ObjDataList& alternatives, const std::vector<Place>& places);

class FillCheck {
public:
    // `required`: each item's alternative objects; `spares`: objects drawn for the extra tasks,
    // `extra` of them; `places`: the free places.
    static bool run(const ObjsDataManager& objects, const std::vector<ObjDataList>& required, const ObjDataList& spares,
        uint32_t extra, const std::vector<Place>& places);
};

// How a group's remaining objects spread over its objects, the least used first.
struct SplitGroup {
    ObjDataList sure; // an object may repeat
    ObjDataList optional;
    int32_t need = 0; // how many of the optional objects are still to be placed
};
SplitGroup split_group(const ObjDataList& objects, const std::vector<int32_t>& counts, int32_t need);

} // namespace tovak::brakken::logic
