/*
 * Times named sections of code and reports them as text. Between Begin and End, AddEvent only
 * queues a name, a tick reading and a start or end mark; End then replays the queue into one
 * record per name and converts ticks to milliseconds, which GetResults prints. All of it lives in
 * one static state shared by the static methods. Each Begin should be paired with a single End,
 * because the longest times are converted in place.
 */
#include "engine/toolbox/Profiler.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Processor.h"
#include "platform/Threads.h"

#include <charconv>
#include <map>
#include <vector>

namespace Engine {
namespace {

struct Record {
    uint64_t startTick = 0;
    uint64_t totalTicks = 0;
    double totalMilliseconds = 0.0;
    double longest = 0.0; // ticks until End turns it into milliseconds
    // Starts not yet matched by an end; above 1 the section is nested in itself.
    int depth = 0;
    int calls = 0;
};

struct Event {
    std::string name;
    uint64_t tick = 0;
    bool isStart = false;
};

// Orders names without regard to case, so "Draw" and "draw" share one record under the spelling
// seen first. Comparing as unsigned puts bytes from 0x80 up after ASCII, whether or not char is
// signed.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            const auto ca = static_cast<unsigned char>(platform::ToLower1251(a[i]));
            const auto cb = static_cast<unsigned char>(platform::ToLower1251(b[i]));
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    }
};

// Main thread only, like the debug key that drives it.
struct State {
    std::map<std::string, Record, NoCaseLess> records;
    std::vector<Event> pending;
    bool running = false;
    // Ticks per second; 0 makes the next End measure it.
    int64_t tickRate = 0;
    uint64_t startTick = 0;
    uint64_t overhead = 0;
    double total = 0.0;
    Profiler::TickReader reader = nullptr;
};

State& GetState()
{
    static State state;
    return state;
}

uint64_t ReadTicks()
{
    const State& state = GetState();
    return state.reader != nullptr ? state.reader() : platform::ReadTimeStampCounter();
}

void ApplyEvent(State& state, const Event& event)
{
    if (event.isStart) {
        Record& record = state.records[event.name];
        ++record.calls;
        // Only the outermost pair is timed, so recursion isn't counted twice. Starts at ticks 100
        // and 120 with ends at 150 and 180 give 2 calls and 80 ticks.
        if (record.depth++ == 0)
            record.startTick = event.tick;
        return;
    }
    const auto it = state.records.find(event.name);
    // Begin clears the records, so the end of a section that was entered before it finds none and
    // is dropped.
    if (it == state.records.end())
        return;
    Record& record = it->second;
    if (--record.depth == 0) {
        const uint64_t duration = event.tick - record.startTick;
        record.totalTicks += duration;
        if (static_cast<double>(duration) > record.longest)
            record.longest = static_cast<double>(duration);
    }
}

void ApplyPending(State& state)
{
    const uint64_t before = ReadTicks();
    for (const Event& event : state.pending)
        ApplyEvent(state, event);
    state.pending.clear();
    state.overhead += ReadTicks() - before;
}

// Counter ticks in 10 ms of the performance counter, at raised priority; 0 when it cannot tell.
int64_t MeasureTickRate()
{
    const platform::ThreadPriorityBoost boost;
    platform::Clock& clock = platform::GetClock();
    const int64_t frequency = clock.PerformanceFrequency();
    if (frequency <= 0)
        return 0;
    const int64_t target = clock.PerformanceCounter() + frequency / 100;
    const uint64_t first = ReadTicks();
    // A counter that never moves (a stopped test clock) must not hang the program.
    int64_t last = clock.PerformanceCounter();
    long unchanged = 0;
    for (int64_t now = last; now < target; now = clock.PerformanceCounter()) {
        if (now == last && ++unchanged > 100000000L)
            return 0;
        if (now != last)
            unchanged = 0;
        last = now;
    }
    // The wait lasts a hundredth of a second, so 30,000,000 ticks become 3,000,000,000 per second.
    return static_cast<int64_t>((ReadTicks() - first) * 100);
}

void AppendFixed2(std::string& out, double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal separator is a dot everywhere.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    out.append(buffer, result.ptr);
}

} // namespace

void Profiler::Begin(bool doNotRun)
{
    State& state = GetState();
    state.records.clear();
    state.pending.clear();
    state.overhead = 0;
    // With doNotRun set, the running flag keeps its earlier value; the old data is cleared either
    // way.
    if (!doNotRun)
        state.running = true;
    state.startTick = ReadTicks();
}

void Profiler::End()
{
    State& state = GetState();
    // Read before the queue is replayed, so that the replay falls after the end of the measured
    // span.
    const uint64_t endTick = ReadTicks();
    ApplyPending(state);
    state.running = false;
    if (state.tickRate <= 0) {
        state.tickRate = MeasureTickRate();
        // A rate of 1 keeps the divisions below defined when no rate could be measured.
        if (state.tickRate <= 0)
            state.tickRate = 1;
    }
    const double rate = static_cast<double>(state.tickRate);
    const int64_t ticks = static_cast<int64_t>(endTick - state.startTick - state.overhead);
    state.total = static_cast<double>(ticks) * 1000.0 / rate;
    for (auto& [name, record] : state.records) {
        record.totalMilliseconds = static_cast<double>(record.totalTicks) * 1000.0 / rate;
        record.longest = record.longest * 1000.0 / rate;
    }
}

bool Profiler::IsRunning() { return GetState().running; }

// The figure from the last End; Begin doesn't reset it.
double Profiler::TotalMilliseconds() { return GetState().total; }

void Profiler::AddEvent(const char* name, bool isStart)
{
    State& state = GetState();
    if (!state.running || name == nullptr)
        return;
    // The name is copied, so the caller's text need not outlive the call. Members are initialised
    // in order, so the tick is read after that copy.
    state.pending.push_back(Event{name, ReadTicks(), isStart});
}

std::string Profiler::GetResults()
{
    const State& state = GetState();
    std::string out = "Total Time: ";
    AppendFixed2(out, state.total);
    out += "\n";
    for (const auto& [name, record] : state.records) {
        // Sections nested in each other both count the shared time, so the shares can add up to
        // more than 100. A total of 0 gives a share of 0 instead of a division by zero.
        const double share = state.total != 0.0 ? record.totalMilliseconds / state.total * 100.0 : 0.0;
        const double average = record.calls != 0 ? record.totalMilliseconds / record.calls : 0.0;
        out += name;
        out += " (";
        out += std::to_string(record.calls);
        out += " calls, %";
        AppendFixed2(out, share);
        out += " time): ";
        AppendFixed2(out, record.totalMilliseconds);
        out += " (";
        AppendFixed2(out, average);
        out += " avg, ";
        AppendFixed2(out, record.longest);
        out += " longest)\n";
    }
    return out;
}

void Profiler::SetTickSource(TickReader reader, int64_t ticksPerSecond)
{
    State& state = GetState();
    state.reader = reader;
    // Going back to the processor's counter clears the rate, since the one given for the replaced
    // reader doesn't apply to it.
    state.tickRate = reader != nullptr ? ticksPerSecond : 0;
}

} // namespace Engine
