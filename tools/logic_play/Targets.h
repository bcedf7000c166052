#pragma once
// Where a patient player clicks next in a running level, shared by the headless players.
#include <vector>

namespace tovak::brakken::logic {
class Game;
class MaterialObj;
} // namespace tovak::brakken::logic

namespace logicplay {

// The middle of what is drawn of the object; false while nothing is drawn.
bool click_point(const tovak::brakken::logic::MaterialObj& obj, float& x, float& y);
// Where a player clicks the object: the point of click_point when the object is the top-most one
// there, else the nearest point of it where it is (a thing in front may hide its middle); false
// while nothing is drawn.
bool reach_point(tovak::brakken::logic::Game& game, const tovak::brakken::logic::MaterialObj& obj, float& x, float& y);
// The objects to click next, in order: the items lying about (a key may open what holds a task
// object), the task objects a click reaches, then what holds a task object or an item out of
// reach, and last the object of the level's closing action.
std::vector<tovak::brakken::logic::MaterialObj*> next_targets(tovak::brakken::logic::Game& game);

} // namespace logicplay
