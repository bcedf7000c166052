#pragma once
// Answers about the operating system that older code paths ask. This program always runs on a
// modern system: never the 9x family, always the folder layout of Vista and later.

namespace Engine {

bool IsWindows9x();
bool IsWindowsVistaOrLater();

// A process-wide nesting counter for the draw and deferred-delete passes: `leave` false enters
// (depth + 1), true leaves (depth - 1 while positive). Returns the new depth.
int AdjustNestingDepth(bool leave);

} // namespace Engine
