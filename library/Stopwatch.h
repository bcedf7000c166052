#pragma once
// Stopwatches counting ticks of the fastest counter the machine offers: the processor's
// time-stamp counter when it is usable, else the performance counter, else milliseconds.
#include <cstdint>

namespace tovak {

class Stopwatch {
public:
    // Where ticks come from. `automatic` asks the processor identification once.
    enum class TickSource { automatic, time_stamp_counter, performance_counter, milliseconds };

    Stopwatch() { start(); }
    // A stopwatch that reads no counter until it is started.
    struct Unstarted { };
    explicit Stopwatch(Unstarted) { }

    // Ticks per second of the counter in use; computed once and kept.
    static uint64_t frequency();
    // The current tick count.
    static uint64_t now();
    // Chooses the tick source (tests use the performance counter of an injected clock) and
    // forgets the kept frequency.
    static void use_tick_source(TickSource source);

    // Starts measuring from now; `offset` moves the start point (start = now + offset).
    void start(uint64_t offset = 0);
    // Continues as if `elapsed` ticks had already passed; restart(0) restarts from now.
    void restart(uint64_t elapsed = 0);
    // Freezes the elapsed value until resume().
    void pause();
    void resume();
    bool paused() const { return m_paused; }

    uint64_t elapsed_ticks() const;
    double elapsed_seconds() const;

    // The same with a tick count read already, so that one reading can end one measure and
    // start the next: a profiling scope reads the counter as seldom as it can.
    void start_at(uint64_t now)
    {
        m_start = now;
        m_paused = false;
    }
    uint64_t elapsed_ticks_at(uint64_t now) const { return m_paused ? m_frozen : now - m_start; }

private:
    uint64_t m_start = 0;
    uint64_t m_frozen = 0;
    bool m_paused = false;
};

// The frame timer's stopwatch: the performance counter only (milliseconds when there is none),
// never the time-stamp counter, so it needs no processor identification.
class FrameStopwatch {
public:
    FrameStopwatch() { start(); }

    static uint64_t frequency();
    static uint64_t now();

    void start(uint64_t offset = 0)
    {
        m_start = now() + offset;
        m_paused = false;
    }
    void restart(uint64_t elapsed = 0)
    {
        m_start = now() - elapsed;
        m_frozen = elapsed;
    }
    uint64_t elapsed_ticks() const { return m_paused ? m_frozen : now() - m_start; }

private:
    uint64_t m_start = 0;
    uint64_t m_frozen = 0;
    bool m_paused = false;
};

} // namespace tovak
