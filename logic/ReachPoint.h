#pragma once
// Where a click reaches an object of a running level, for the players that drive the game from
// outside: the headless players and a driver of the real program reading the trace.
#include <functional>

namespace tovak::brakken::logic {

class Game;
class MaterialObj;

// The middle of what is drawn of the object; false while nothing is drawn.
bool click_point(const MaterialObj& obj, float& x, float& y);
// Where a player clicks the object: a whole point, the one of click_point when the object is the
// top-most one there, else the nearest point of it where it is (a thing in front may hide its
// middle) and `clickable` allows a click (a panel over the field takes clicks of its own). When no
// point is found the point of click_point is left and `top_most` (when given) is set false; false
// while nothing is drawn.
bool reach_point(const Game& game, const MaterialObj& obj, float& x, float& y, bool* top_most = nullptr,
    const std::function<bool(float, float)>& clickable = {});

} // namespace tovak::brakken::logic
