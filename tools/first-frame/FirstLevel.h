#pragma once
// The sample's first level timed as a player starts it: from the click on its medallion on the
// campaign's map to the first frame of the running field with no loading screen on top. The game
// runs from the start-up timing's program folder with user folders of its own; the pointer and
// the keys are the display's (through xdotool), and the game's trace gives both moments.
#include "tools/first-frame/GameStart.h"

#include <string>

namespace firstframe {

// Makes the player "Ann" once (the new-player dialog answered) and keeps her user folders, so
// that every timed start begins from the same state. False (with `error`) when that fails.
bool PrepareFirstLevel(const GameFolder& folder, std::string& error);
// Milliseconds from the medallion's click to the running field; negative when the game did not
// get there in time.
double TimeFirstLevel(const GameFolder& folder);

} // namespace firstframe
