/*
 * Ends the process through the installed handler or, when there is none or it returns, by flushing
 * and exiting.
 */
#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {

namespace {
std::mutex gExitLock;
std::function<void(int)> gExitHandler;
} // namespace

void ExitProcess(int status)
{
    std::function<void(int)> handler;
    {
        // Held only for the copy, so a handler may call SetExitHandler without deadlock.
        std::lock_guard<std::mutex> lock(gExitLock);
        handler = gExitHandler;
    }
    if (handler)
        handler(status);
    std::fflush(nullptr);
    std::exit(status);
}

void SetExitHandler(std::function<void(int)> handler)
{
    std::lock_guard<std::mutex> lock(gExitLock);
    gExitHandler = std::move(handler);
}

} // namespace platform
