#pragma once
// An object that the level file places itself: a dynamic object with its states, or a plain
// object with one state. The running game makes a dynamic object of each.
#include "logic/Presentation.h"

#include <string>
#include <vector>

namespace tovak::brakken::logic {

struct DynObjState {
    std::string m_presentation_name;
    Presentation m_presentation;
    bool m_separate_window = false;
};

struct DynObjPlacement {
    std::string m_name; // catalogue name
    std::string m_id; // empty for a plain object
    std::vector<DynObjState> m_states;
    bool m_locked = false;
    std::string m_key_name;
    std::string m_mini_game_type;
    std::string m_mini_game_id;
};

} // namespace tovak::brakken::logic
