#pragma once
// The engine's event profiler on the processor's time-stamp counter. Start and stop events are
// queued while a profile runs and applied in one go, so that the bookkeeping stays out of the
// measured code; its cost is kept apart and taken off the total.
#include <cstdint>
#include <string>

namespace Engine {

class Profiler {
public:
    // Clears the records and starts a profile (unless `doNotRun`).
    static void Begin(bool doNotRun = false);
    // Applies the queued events, stops, and turns the ticks into milliseconds.
    static void End();
    static bool IsRunning();
    // "Total Time: ..." and one line per measured name, in name order (case ignored).
    static std::string GetResults();

    // Queues a start or stop event of `name` at the current tick while a profile runs.
    static void AddEvent(const char* name, bool isStart);

    // The length of the last profile in milliseconds, less the profiler's own cost.
    static double TotalMilliseconds();

    // Tests read ticks from `reader` at a known rate; nullptr goes back to the time-stamp
    // counter, whose rate is measured again on the next End.
    using TickReader = uint64_t (*)();
    static void SetTickSource(TickReader reader, int64_t ticksPerSecond);
};

// Queues a start event when made and the matching stop event when destroyed.
class ProfilerScope {
public:
    explicit ProfilerScope(const char* name) : mName(name) { Profiler::AddEvent(mName, true); }
    ~ProfilerScope() { Profiler::AddEvent(mName, false); }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    const char* mName;
};

} // namespace Engine
