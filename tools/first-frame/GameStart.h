#pragma once
// The game's start timed to the main menu: the game runs from a program folder of its own (the
// program, its data and a configuration that skips the logos) with user folders of its own, and
// its trace says when the menu's first frame was shown.
#include "tools/first-frame/Spawn.h"

#include <string>
#include <vector>

namespace firstframe {

struct GameFolder {
    std::string root; // removed by the caller
    std::string program;
    std::string users;
    // The game's runtime folder: a copy of the game started elsewhere on the machine with the
    // common one would take over from the timed one.
    std::string runtime;
    std::string trace;
};

// One line of the game's trace: the milliseconds since its start and what happened.
struct TraceEntry {
    double ms = 0;
    std::string text;
};
std::vector<TraceEntry> ReadTrace(const std::string& file);
// The screen a "shown" line names, or "" for another line.
std::string ShownScreen(const TraceEntry& entry);

// Folders of the run's own under the temporary folder: `root` with the users' data and
// configuration (`users`) and the runtime folder (`runtime`, private), so that a copy of the game
// running elsewhere for the same user neither takes over the timed one nor shares its players.
// False (with `error`) when they cannot be made.
bool MakeOwnFolders(GameFolder& folder, std::string& error);
// The variables that point the game at those folders.
std::vector<std::string> OwnFolderVariables(const GameFolder& folder);

// False (with `error`) when the folder cannot be made.
bool PrepareGame(const std::string& brakken, GameFolder& folder, std::string& error);

// A start of the game timed: to its first frame (the pipe's note), and to the main menu.
struct GameStartTimes {
    StartTimes first_frame;
    // From the launch to the first shown screen past the logos and the loading (the main menu,
    // or the first dialog over it), and the processor time used by then; negative when none came.
    double menu_ms = -1;
    double menu_processor_ms = -1;
};
// Negative menu time when no menu came within 60 s (a sanitized build takes long).
GameStartTimes TimeGameStart(const GameFolder& folder);

} // namespace firstframe
