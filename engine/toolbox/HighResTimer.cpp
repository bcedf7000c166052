/*
 * Measures elapsed time as the difference of two performance counter readings. Start takes the
 * first reading; Stop and GetDuration take the second through UpdateDuration, and a stopped timer
 * keeps its last result.
 */
#include "engine/toolbox/HighResTimer.h"

#include "platform/Clock.h"

namespace Engine {

void HighResTimer::Start()
{
    mRunning = true;
    mStart = platform::GetClock().PerformanceCounter();
}

void HighResTimer::Stop()
{
    if (!mRunning)
        return;
    UpdateDuration();
    mRunning = false;
}

double HighResTimer::GetDuration()
{
    if (mRunning)
        UpdateDuration();
    return mDuration;
}

void HighResTimer::UpdateDuration()
{
    platform::Clock& clock = platform::GetClock();
    const int64_t frequency = clock.PerformanceFrequency();
    if (frequency <= 0)
        return;
    // 25,000 counts at 10,000,000 per second give 2.5 ms.
    mDuration = static_cast<double>(clock.PerformanceCounter() - mStart) * 1000.0 / static_cast<double>(frequency);
}

HighResTimer& GlobalHighResTimer()
{
    static HighResTimer timer;
    return timer;
}

} // namespace Engine
