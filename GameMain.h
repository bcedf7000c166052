#pragma once
// The program's run, from the making of the application to its end: the program's folder becomes
// the current one, the application is made, started up and given its window's icon and title, and
// runs until it is finished. An exception from any of that is reported to the player.
#include <functional>
#include <memory>

namespace tovak::brakken {

class GameApp;

// The exit status: 0 after a normal run (the profiler's report "profile.log" is written), 255
// after a reported exception.
int run_game(const std::function<std::unique_ptr<GameApp>()>& make_application);

} // namespace tovak::brakken
