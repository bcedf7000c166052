#pragma once
// The ".log.ini" level file: sections name the level sets ("[*]" the default set, "[!]" the
// global one, "[Core.Profiles]" a named one), values set thresholds ("+*" everything, "-*"
// nothing, "3" levels up to 3, "-3" levels below 3), an error, warning or info keyword before a
// value limits it to that channel. ";" and "//" start comments, "#" directives are ignored.
#include <streambuf>

namespace tovak {

// Reads level settings from `source` into the level sets.
void read_log_config(std::streambuf& source);

// Loads the program's level file once, at the first record of any logger; other threads asking
// meanwhile wait until it is loaded.
void ensure_log_config_loaded();

// Loads the level file of that path now (tests and tools), from a fresh state of every set.
bool reload_log_config(const char* path);
// Every set back to "everything passes", and the program's level file pending again.
void reset_log_config();

} // namespace tovak
