#pragma once
// What a running level asks the player to click next, written to the trace for a driver of the
// real program: one line "ask take NAME X Y" for each object the player may take now (the items
// lying about, then the objects of the shown tasks), or "ask open NAME X Y" for the object of the
// level's closing action once the list is done, each at a whole screen point where that object is
// the top-most one, then "asked N" with their count. The lines are written anew only when they
// change.
#include <cstdint>
#include <string>

namespace tovak::brakken::logic {
class Game;
}

namespace tovak::brakken::gui {

class Interface;

class AskedTrace {
public:
    // Looks again when a quarter of a second went since the last look. Only called while tracing:
    // the search costs a frame some hit tests.
    void step(logic::Game& game, const Interface& panel);

private:
    std::string m_last;
    bool m_looked = false;
    uint64_t m_looked_at = 0;
};

} // namespace tovak::brakken::gui
