/*
 * Keeps one record per live address and lists those left over in a report. Add, Remove and
 * WriteReport share the map under one lock. The process-wide tracker is created on first use, and
 * its destructor writes the report if that was switched on.
 */
#include "engine/app/LeakReport.h"

#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/StdioFile.h"

#include <cstdio>
#include <string>

namespace Engine {

LeakTracker::~LeakTracker()
{
    if (mReportAtExit)
        WriteReport();
    mActive = false;
}

void LeakTracker::Add(const void* address, size_t size, const char* file, int line)
{
    CriticalSectionLock lock(mLock);
    // Adding an address that is already present overwrites its record, so it counts once.
    Record& record = mRecords[reinterpret_cast<uintptr_t>(address)];
    record.size = size;
    // Names longer than 263 characters are cut to fit, and a null name becomes empty.
    std::snprintf(record.file, sizeof(record.file), "%s", file != nullptr ? file : "");
    record.line = line;
}

void LeakTracker::Remove(const void* address)
{
    CriticalSectionLock lock(mLock);
    mRecords.erase(reinterpret_cast<uintptr_t>(address));
}

void LeakTracker::WriteReport()
{
    if (!mActive)
        return;
    // Held until the report is finished, so the map cannot change while it is walked.
    CriticalSectionLock lock(mLock);
    std::FILE* file = platform::OpenStdioFile(platform::RunFilePath("mem_leaks.txt"), "wt");
    if (file == nullptr)
        return;
    platform::DebugOutput("\n");
    auto put = [file](const std::string& line) {
        std::fputs(line.c_str(), file);
        platform::DebugOutput(line);
    };
    put("Memory Leak Report for " + platform::FormatFixedTime(platform::GetLocalTime()));
    size_t total = 0;
    // A leak line needs at most 302 characters: 263 for the name, 11 for each number and 17 of
    // fixed text.
    char line[400];
    for (const auto& [address, record] : mRecords) {
        std::snprintf(line, sizeof(line), "%s(%d) : Leak %d byte%s\n", record.file, record.line,
            static_cast<int>(record.size), record.size > 1 ? "s" : "");
        put(line);
        total += record.size;
    }
    put("-----------------------------------------------------------\n");
    // Kilobytes are rounded down: 1536 bytes show as 1KB.
    std::snprintf(line, sizeof(line), "Total Unfreed: %d bytes (%dKB)\n\n", static_cast<int>(total),
        static_cast<int>(total / 1024));
    put(line);
    std::fclose(file);
}

LeakTracker& GetLeakTracker()
{
    static LeakTracker tracker;
    return tracker;
}

void WriteLeakReport() { GetLeakTracker().WriteReport(); }

} // namespace Engine
