#include "platform/Clock.h"

#include <chrono>
#include <sys/prctl.h>
#include <thread>

namespace platform {
namespace {

std::atomic<Clock*> gClock{nullptr};

int64_t SteadyNanoseconds()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration_cast<nanoseconds>(steady_clock::now() - start).count();
}

// A sleep ends up to the thread's timer slack (50 us by default) late; short sleeps in a row (a
// millisecond per step of a worker) add that up. The thread asks for the least slack once.
void KeepSleepsExact()
{
    thread_local bool done = false;
    if (!done) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
}

} // namespace

uint32_t SystemClock::Ticks() { return static_cast<uint32_t>(SteadyNanoseconds() / 1000000); }
uint32_t SystemClock::MultimediaTime() { return Ticks(); }
int64_t SystemClock::PerformanceCounter() { return SteadyNanoseconds(); }
int64_t SystemClock::PerformanceFrequency() { return 1000000000; }
void SystemClock::Sleep(uint32_t milliseconds)
{
    KeepSleepsExact();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t ManualClock::Ticks() { return static_cast<uint32_t>(mMicros.load() / 1000); }
uint32_t ManualClock::MultimediaTime() { return Ticks(); }
int64_t ManualClock::PerformanceCounter() { return static_cast<int64_t>(mMicros.load()); }
int64_t ManualClock::PerformanceFrequency() { return 1000000; }
void ManualClock::Sleep(uint32_t milliseconds) { AdvanceMilliseconds(milliseconds); }

Clock& GetClock()
{
    static SystemClock systemClock;
    Clock* clock = gClock.load();
    return clock ? *clock : systemClock;
}

void SetClock(Clock* clock) { gClock.store(clock); }

} // namespace platform
