#pragma once
// The game's start timed to the main menu: the game runs from a program folder of its own (the
// program, its data and a configuration that skips the logos) with user folders of its own, and
// its trace says when the menu's first frame was shown.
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

// False (with `error`) when the folder cannot be made.
bool PrepareGame(const std::string& brakken, GameFolder& folder, std::string& error);
// Milliseconds from the launch to the first shown screen past the logos and the loading (the
// main menu, or the first dialog over it); negative when none came within 60 s (a sanitized build
// takes long).
double TimeGameStart(const GameFolder& folder);

} // namespace firstframe
