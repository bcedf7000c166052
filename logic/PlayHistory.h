#pragma once
// What a new game takes from the player's campaign progress: the lives the player starts with and
// the items carried over from earlier levels.
#include "logic/HeldItem.h"

#include <cstdint>
#include <vector>

namespace tovak::brakken::logic {

struct PlayHistory {
    int32_t m_progress_value = 0; // kept by the campaign progress; the game does not use it
    int32_t m_lives = 0;
    std::vector<HeldItem> m_items;
};

} // namespace tovak::brakken::logic
