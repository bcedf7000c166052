#pragma once
// Where a patient player clicks next in a running level, shared by the headless players.
#include "logic/ReachPoint.h"

#include <vector>

namespace tovak::brakken::logic {
class Game;
class MaterialObj;
} // namespace tovak::brakken::logic

namespace logicplay {

// Where a click reaches an object: the logic's own search, under the names the players use.
using tovak::brakken::logic::click_point;
using tovak::brakken::logic::reach_point;

// The objects to click next, in order: the items lying about (a key may open what holds a task
// object), the task objects a click reaches, then what holds a task object or an item out of
// reach, and last the object of the level's closing action.
std::vector<tovak::brakken::logic::MaterialObj*> next_targets(tovak::brakken::logic::Game& game);

} // namespace logicplay
