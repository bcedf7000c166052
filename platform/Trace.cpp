/*
 * Keeps one trace state, built on first use from the environment, and writes lines and PNG frames
 * into its folder. An empty folder means tracing is off. TraceFrame reports its failures through
 * TraceLine, which takes the state's lock, so it must not hold that lock itself.
 */
#include "platform/Trace.h"

#include "platform/Folders.h"
#include "platform/PngWriter.h"

#include <chrono>
#include <fstream>
#include <mutex>

namespace platform {
namespace {

// Taken while statics are initialised, before any trace call from main.
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();

struct TraceState {
    std::mutex lock;
    std::string folder;
    bool frames = true;
    std::ofstream file;

    TraceState()
    {
        folder = GetEnvironment("BRAKKEN_TRACE");
        // Only the exact value "0" turns the pictures off.
        frames = GetEnvironment("BRAKKEN_TRACE_FRAMES") != "0";
        Open();
    }
    void Open()
    {
        // A fresh stream closes the previous file and drops any error state before another folder
        // is used.
        file = std::ofstream();
        if (folder.empty())
            return;
        CreateFolderTree(folder);
        // Appending keeps the lines of earlier runs.
        file.open(folder + "/trace.txt", std::ios::out | std::ios::app);
    }
};

TraceState& State()
{
    static TraceState state;
    return state;
}

} // namespace

bool TraceEnabled() { return !State().folder.empty(); }

bool TraceFramesEnabled() { return TraceEnabled() && State().frames; }

const std::string& TraceFolder() { return State().folder; }

uint64_t TraceMilliseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count());
}

void TraceLine(std::string_view text)
{
    TraceState& state = State();
    if (state.folder.empty())
        return;
    // The line is built before locking, and written whole under the lock so that threads do not
    // mix their text.
    const std::string line = std::to_string(TraceMilliseconds()) + " " + std::string(text) + "\n";
    std::lock_guard<std::mutex> guard(state.lock);
    state.file << line;
    state.file.flush();
}

bool TraceFrame(const FrameView& frame, const std::string& name)
{
    if (!TraceFramesEnabled())
        return false;
    std::string bytes;
    std::string error;
    if (!EncodePng(frame, bytes, &error)) {
        TraceLine("cannot encode " + name + ": " + error);
        return false;
    }
    std::ofstream out(State().folder + "/" + name + ".png", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        TraceLine("cannot write " + name + ".png");
        return false;
    }
    return true;
}

void SetTraceFolder(const std::string& folder, bool frames)
{
    TraceState& state = State();
    // Keeps TraceLine from writing while the file is being switched.
    std::lock_guard<std::mutex> guard(state.lock);
    state.folder = folder;
    state.frames = frames;
    state.Open();
}

} // namespace platform
