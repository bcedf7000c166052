#pragma once
// The run's trace, for looking at a start-up and for timing it: when BRAKKEN_TRACE names a
// folder, the program writes "trace.txt" there, one line per milestone headed by the
// milliseconds since the process started, and pictures of chosen frames as PNG files beside it
// (unless BRAKKEN_TRACE_FRAMES is 0). Without the switch every call returns at once.
#include "platform/FrameBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

bool TraceEnabled();
// Whether frames are written as pictures while tracing.
bool TraceFramesEnabled();
const std::string& TraceFolder();
// Milliseconds since the process started (since the platform layer was loaded).
uint64_t TraceMilliseconds();
// Appends "<ms> <text>" as one line and flushes it, so a reader sees it at once.
void TraceLine(std::string_view text);
// Writes the frame as `name` + ".png" in the trace folder; false on failure (logged in the trace).
bool TraceFrame(const FrameView& frame, const std::string& name);

// Tests point the trace at a folder (empty: off) in place of the environment.
void SetTraceFolder(const std::string& folder, bool frames = true);

} // namespace platform
