#pragma once
// What the player's play record takes from the running game when a level is completed or
// autosaved: the items held and the fouls left. The game logic implements it.
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::core {

struct HeldItem {
    std::string name;
    int32_t count = 0;
    friend bool operator==(const HeldItem&, const HeldItem&) = default;
};

class RunningGame {
public:
    virtual ~RunningGame() = default;
    virtual int32_t fouls_left() const = 0;
    virtual std::vector<HeldItem> held_items() const = 0;
};

} // namespace tovak::brakken::core
