/*
 * Finds a tracer through the process's Linux status entry, and raises SIGTRAP only under one,
 * since an unhandled SIGTRAP ends the process.
 */
#include "platform/Debugger.h"

#include <csignal>
#include <fstream>
#include <string>

namespace platform {

bool IsDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

void BreakIntoDebugger()
{
    if (IsDebuggerAttached())
        std::raise(SIGTRAP);
}

} // namespace platform
