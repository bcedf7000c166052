/*
 * Writes debug text to stderr as UTF-8 while a switch is on, and passes the original 1251 text to
 * the sink, if one is set, whatever the switch says. The environment is read once, at the switch's
 * first use.
 */
#include "platform/DebugOutput.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

bool EnabledByEnvironment()
{
    const std::string value = GetEnvironment("BRAKKEN_DEBUG_OUTPUT");
    return !value.empty() && value != "0";
}

std::atomic<bool>& Enabled()
{
    static std::atomic<bool> enabled{EnabledByEnvironment()};
    return enabled;
}

// Recursive because the sink runs with the lock held and may itself call DebugOutput or
// SetDebugSink.
std::recursive_mutex gSinkLock;
DebugSink gSink = nullptr;
void* gSinkContext = nullptr;

} // namespace

void DebugOutput(std::string_view text)
{
    if (Enabled().load()) {
        const std::string utf8 = Cp1251ToUtf8(text);
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fflush(stderr);
    }
    std::lock_guard<std::recursive_mutex> lock(gSinkLock);
    if (gSink)
        gSink(text, gSinkContext);
}

void EnableDebugOutput(bool on) { Enabled().store(on); }

bool IsDebugOutputEnabled() { return Enabled().load(); }

void SetDebugSink(DebugSink sink, void* context)
{
    std::lock_guard<std::recursive_mutex> lock(gSinkLock);
    gSink = sink;
    gSinkContext = context;
}

} // namespace platform
