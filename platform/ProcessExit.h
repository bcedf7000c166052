#pragma once
// Ending the process from the engine: start-up failures and the second-instance exit end the
// program at once with a status code. Tests replace the ending with a handler of their own.
#include <functional>

namespace platform {

// Ends the process with `status` (standard streams flushed). When a handler is installed it is
// called instead and must not return normally (it throws or ends the process itself).
[[noreturn]] void ExitProcess(int status);

// Installs a handler for ExitProcess (nullptr: end the process).
void SetExitHandler(std::function<void(int)> handler);

} // namespace platform
