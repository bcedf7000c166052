#pragma once
// A level's closing action: the line shown once every task is done, and the dynamic object the
// player must bring to its next state. Pending while both texts are set.
#include <string>

namespace tovak::brakken::logic {

class LevelDocument;

struct NecessaryAction {
    std::string title_key;
    std::string dyn_obj_id;

    bool pending() const { return !title_key.empty() && !dyn_obj_id.empty(); }
    void clear()
    {
        title_key.clear();
        dyn_obj_id.clear();
    }
    // path + "/@title_key" and path + "/@dyn_obj_id"; absent ones are empty.
    void load(const LevelDocument& document, const std::string& path);
};

} // namespace tovak::brakken::logic
