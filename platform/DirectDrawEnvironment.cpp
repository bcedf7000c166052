/*
 * Keeps the pretend machine in one process-wide state, which the functions here reach through
 * Env() and change under its mutex. An operation enters through EnterCall, which counts it, logs
 * it when logging is on, and returns a planted failure or DD_OK. Resetting replaces the
 * configuration and restarts the bookkeeping, but the primary, the listener and the logging switch
 * stay as they were.
 */
#include "platform/DirectDrawEnvironment.h"

#include "platform/DirectDraw.h"
#include "platform/DirectDrawCallCounts.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>

namespace platform::dd {
namespace {

struct Fault {
    int remaining; // calls to let pass before failing
    Result code;
};

struct Environment {
    std::mutex mutex;
    DisplayConfig config;
    // Several faults may wait under one name. The transparent comparator lets EnterCall search
    // with a string_view, without building a string.
    std::multimap<std::string, Fault, std::less<>> faults;
    // Whether `faults` holds any: without, a call is counted and logged and nothing else.
    std::atomic<bool> faulted{false};
    std::atomic<bool> logging{false};
    std::vector<std::string> log;
    // Not owned: AcquirePrimary adds a reference for its caller, registration adds none.
    Surface* primary = nullptr;
    uint32_t videoUsed = 0;
    size_t scanIndex = 0;
    std::function<void()> listener;
};

Environment& Env()
{
    static Environment env;
    return env;
}

// Bumped by every change of the configuration, for readers that keep a copy.
std::atomic<uint64_t> gConfigGeneration{1};

} // namespace

void ResetDisplayEnvironment(const DisplayConfig& config)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    env.config = config;
    // Raised after the new configuration is stored and with the lock held, so a reader that sees
    // the new number and then calls GetDisplayConfig gets this configuration or a later one.
    ++gConfigGeneration;
    ResetCallCounts();
    env.faults.clear();
    env.faulted = false;
    env.log.clear();
    env.videoUsed = 0;
    env.scanIndex = 0;
}

DisplayConfig GetDisplayConfig()
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    return env.config;
}

uint64_t DisplayConfigGeneration() { return gConfigGeneration.load(std::memory_order_acquire); }

Device3DConfig GetDevice3DConfig()
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    return env.config.device3D;
}

bool CallLogEnabled() { return Env().logging; }

DesktopMetrics GetDesktopMetrics()
{
    DisplayConfig config = GetDisplayConfig();
    return {config.desktopWidth, config.desktopHeight,
        static_cast<int>(MakePixelFormat(config.desktopLayout).dwRGBBitCount)};
}

void InjectFault(const std::string& name, int nth, Result code)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    // With nth 3, remaining starts at 2: two calls pass and the third fails. Zero or a negative
    // nth acts like 1.
    env.faults.emplace(name, Fault{nth > 0 ? nth - 1 : 0, code});
    env.faulted = true;
}

void ClearFaults()
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    env.faults.clear();
    env.faulted = false;
}

Result EnterCall(const char* name, const std::string& detail)
{
    Environment& env = Env();
    CountCall(name);
    // Without faults or logging, a call finishes here and never takes the mutex.
    if (!env.faulted.load(std::memory_order_acquire) && !env.logging.load(std::memory_order_acquire))
        return DD_OK;
    std::lock_guard<std::mutex> lock(env.mutex);
    const std::string_view key(name);
    if (env.logging)
        env.log.push_back(detail.empty() ? std::string(name) : std::string(name) + " " + detail);
    Result result = DD_OK;
    if (env.faults.empty())
        return result;
    auto range = env.faults.equal_range(key);
    // Each waiting fault counts this call, even when another one fires. With faults at 1 and 3,
    // the first call fails and lowers the other from 2 to 1, the second passes, the third fails.
    // If two are due together, the later one stays at 0 and fires on the next call.
    for (auto it = range.first; it != range.second;) {
        if (it->second.remaining == 0) {
            if (result == DD_OK) {
                result = it->second.code;
                it = env.faults.erase(it);
                continue;
            }
        } else {
            --it->second.remaining;
        }
        ++it;
    }
    // Once the last fault is spent, calls can take the short way out again.
    env.faulted = !env.faults.empty();
    return result;
}

void EnableCallLog(bool on)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    env.logging = on;
}

std::vector<std::string> TakeCallLog()
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    std::vector<std::string> out;
    out.swap(env.log);
    return out;
}

int CallCount(const std::string& name) { return CountedCalls(name); }

Surface* AcquirePrimary()
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    // The reference is added under the lock, so UnregisterPrimary cannot clear the pointer between
    // the test and AddRef. The caller must Release it.
    if (env.primary)
        env.primary->AddRef();
    return env.primary;
}

bool CapturePrimary(Frame& frame)
{
    Surface* primary = AcquirePrimary();
    if (!primary)
        return false;
    frame.width = primary->Width();
    frame.height = primary->Height();
    bool ok = primary->ReadPixels(frame.argb);
    primary->Release();
    return ok;
}

void SetPresentListener(std::function<void()> listener)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    env.listener = std::move(listener);
}

void RegisterPrimary(Surface* primary)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    env.primary = primary;
}

void UnregisterPrimary(Surface* primary)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    // A surface that goes after a newer one was registered must not clear the newer one.
    if (env.primary == primary)
        env.primary = nullptr;
}

void NotifyPresentListener()
{
    // The listener runs from a copy, after the lock is dropped: the mutex is not recursive, so a
    // listener calling AcquirePrimary would otherwise deadlock.
    std::function<void()> listener;
    {
        Environment& env = Env();
        std::lock_guard<std::mutex> lock(env.mutex);
        listener = env.listener;
    }
    if (listener)
        listener();
}

bool TakeVideoMemory(uint32_t bytes)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    // Subtracting avoids the overflow that adding bytes to videoUsed could cause, and cannot wrap
    // because videoUsed never exceeds the total. With 4 bytes free, a request for 4 succeeds and
    // one for 5 changes nothing.
    if (env.config.videoMemoryTotal - env.videoUsed < bytes)
        return false;
    env.videoUsed += bytes;
    return true;
}

void GiveBackVideoMemory(uint32_t bytes)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    // Stops at zero, since memory taken before a reset may be given back after it.
    env.videoUsed = bytes > env.videoUsed ? 0 : env.videoUsed - bytes;
}

uint32_t FreeVideoMemory()
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    return env.config.videoMemoryTotal - env.videoUsed;
}

bool NextScanLine(ScanLineReading& reading)
{
    Environment& env = Env();
    std::lock_guard<std::mutex> lock(env.mutex);
    if (env.scanIndex >= env.config.scanLines.size())
        return false;
    reading = env.config.scanLines[env.scanIndex++];
    return true;
}

} // namespace platform::dd
