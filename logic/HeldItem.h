#pragma once
// An item the player carries, by its catalogue name, and how many of it.
#include <cstdint>
#include <string>

namespace tovak::brakken::logic {

struct HeldItem {
    std::string name;
    int32_t count = 0;
    friend bool operator==(const HeldItem&, const HeldItem&) = default;
};

} // namespace tovak::brakken::logic
