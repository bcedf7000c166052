#pragma once
// The attached debugger, if any.

namespace platform {

// True when a debugger (a tracer) is attached to the process.
bool IsDebuggerAttached();
// Stops in the attached debugger; does nothing without one.
void BreakIntoDebugger();

} // namespace platform
