#pragma once
// The leak tracker: a table of live allocations (address, size, source file and line) and its
// report "mem_leaks.txt". Nothing in the engine records allocations into it, and the report at
// exit is off unless switched on.
#include "engine/toolbox/CriticalSection.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace Engine {

class LeakTracker {
public:
    struct Record {
        size_t size = 0;
        char file[264] = {};
        int line = 0;
    };

    LeakTracker() = default;
    ~LeakTracker();
    LeakTracker(const LeakTracker&) = delete;
    LeakTracker& operator=(const LeakTracker&) = delete;

    void Add(const void* address, size_t size, const char* file, int line);
    void Remove(const void* address);
    // Writes "mem_leaks.txt" in the current folder (skipped silently when it cannot be opened),
    // echoing each line to the debugger output.
    void WriteReport();
    void SetReportAtExit(bool on) { mReportAtExit = on; }

private:
    std::map<uintptr_t, Record> mRecords;
    CriticalSection mLock;
    bool mActive = true;
    bool mReportAtExit = false;
};

LeakTracker& GetLeakTracker();
// The report of the process-wide tracker.
void WriteLeakReport();

} // namespace Engine
