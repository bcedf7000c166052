#pragma once
// Whether the by-keys filling always places every group's objects: each group's remaining objects
// are spread over its spare objects as the filling spreads them (the least used first), and every
// object so placed must find a free place whatever the earlier draws took.
#include "logic/FillCheck.h"

namespace tovak::brakken::logic {

class GroupsFillCheck {
public:
    struct Group {
        ObjDataList objects; // the group's spare objects
        std::vector<int32_t> counts; // per object: how often it stands on a pre-filled place already
        int32_t need = 0; // how many objects the group still needs
    };

    // `places`: the free places.
    static bool run(const ObjsDataManager& objects, const std::vector<Group>& groups, const std::vector<Place>& places);
};

} // namespace tovak::brakken::logic
