#pragma once
// The library's handler for faults nothing else handles: it writes the faulting thread's call
// stack into the log file and a dump named after the program file ("Game.dmp"; an earlier one
// kept as "Game.prev.dmp"; "minidump.dmp" without a program name) in the program's folder, or
// else in the temporary folder. While the engine's crash reporter is installed, its handler is
// in force instead. Nothing here allocates or waits for a lock once a fault has happened.
#include "library/PathBuffer.h"
#include "platform/crash/FaultHook.h"

namespace tovak {

// Puts crash_filter at the bottom of the process's handler chain (done by a static initialiser).
void install_crash_filter();
void crash_filter(const platform::crash::FaultInfo& fault, void* data);
// Builds the dump's name from the program file and writes the dump.
void write_minidump_for_module(const platform::crash::FaultInfo& fault);
// Writes the call stack to the log and the dump `file_name` in the dump folder; false when the
// dump could not be written.
bool write_minidump(const char* file_name, const platform::crash::FaultInfo& fault);

// The dump's name for a program file path: its name without folder and extension, ".dmp".
void dump_file_name(const char* module_path, PathBuffer& out);

// The log layer hands over the descriptor of the log file when it opens it.
void note_crash_log_handle(int handle);
// Where dumps go and the program file they are named after (set at installation; tests change
// them).
void set_dump_location(const char* folder, const char* module_path);

} // namespace tovak
