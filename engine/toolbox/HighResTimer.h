#pragma once
// A stopwatch on the performance counter, in milliseconds.
#include <cstdint>

namespace Engine {

class HighResTimer {
public:
    void Start();
    // Keeps the duration measured up to now and stops.
    void Stop();
    // Milliseconds between Start and Stop, or up to now while running.
    double GetDuration();
    bool IsRunning() const { return mRunning; }

private:
    void UpdateDuration();

    int64_t mStart = 0;
    double mDuration = 0.0;
    bool mRunning = false;
};

// The application object's timer.
HighResTimer& GlobalHighResTimer();

} // namespace Engine
