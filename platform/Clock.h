#pragma once
// The clocks of the program: millisecond ticks, multimedia time, the performance counter and
// sleep. Tests install a ManualClock so that timing code runs deterministically.
#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
    virtual uint32_t Ticks() = 0;
    // Multimedia timer in milliseconds (timeGetTime); same scale as Ticks.
    virtual uint32_t MultimediaTime() = 0;
    // High-resolution counter and its frequency in counts per second.
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
    // Sleep the calling thread; a manual clock advances instead.
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The real clock: steady clock, nanosecond counter.
class SystemClock final : public Clock {
public:
    uint32_t Ticks() override;
    uint32_t MultimediaTime() override;
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override;
    void Sleep(uint32_t milliseconds) override;
};

// A clock that moves only when told to (or when slept on). Counter frequency 1,000,000.
class ManualClock final : public Clock {
public:
    explicit ManualClock(uint64_t startMicroseconds = 0) : mMicros(startMicroseconds) { }
    uint32_t Ticks() override;
    uint32_t MultimediaTime() override;
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override;
    void Sleep(uint32_t milliseconds) override;

    void AdvanceMilliseconds(uint64_t ms) { mMicros += ms * 1000; }
    void AdvanceMicroseconds(uint64_t us) { mMicros += us; }
    uint64_t Microseconds() const { return mMicros; }

private:
    std::atomic<uint64_t> mMicros;
};

// The clock in use; the system clock unless a test installed another.
Clock& GetClock();
// Install `clock` (not owned; nullptr restores the system clock).
void SetClock(Clock* clock);

} // namespace platform
