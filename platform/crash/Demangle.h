#pragma once
// Readable names of the program's symbols.
#include <string>

namespace platform::crash {

// The demangled form of a symbol name, or the name as given when it is not a mangled one.
std::string Demangle(const std::string& name);

} // namespace platform::crash
