#pragma once
// The boxes of one kind by their widget id, and the one listener the engine widgets of that kind
// report to: the listener finds the box an engine call is about through `find`. Ids start at 1
// and are never reused.
#include <map>

namespace tovak::ui {

template <class Box, class Listener>
struct WidgetRegistry {
    int last_id = 0;
    std::map<int, Box*> boxes;
    Listener listener;

    // Registers the box and runs its set-up; a set-up that throws leaves the registry as it was.
    template <class SetUp>
    void enrol(int id, Box* box, SetUp&& set_up)
    {
        boxes[id] = box;
        try {
            set_up();
        } catch (...) {
            boxes.erase(id);
            throw;
        }
    }

    Box* find(int id) const
    {
        auto it = boxes.find(id);
        return it == boxes.end() ? nullptr : it->second;
    }
};

} // namespace tovak::ui
