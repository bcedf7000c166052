/*
 * Measures time as differences of unsigned tick counts, read for Stopwatch from one counter chosen
 * for the whole program. The first reading or frequency query decides the source and stores it in
 * an atomic, so later calls skip the decision. Pausing stores the span reached so far, and seconds
 * come from dividing ticks by the frequency. FrameStopwatch asks the clock each time and shares
 * none of that state. A change of source belongs before a measurement begins, since ticks of two
 * counters can't be subtracted.
 */
#include "library/Stopwatch.h"

#include "library/ProcessorInfo.h"
#include "platform/Clock.h"
#include "platform/Processor.h"

#include <atomic>

namespace tovak {
namespace {

using TickSource = Stopwatch::TickSource;

std::atomic<TickSource> g_forced_source{TickSource::automatic};
// The decided source and its frequency; 0 until decided.
std::atomic<int> g_source{-1};
std::atomic<uint64_t> g_frequency{0};

bool has_performance_counter() { return platform::GetClock().PerformanceFrequency() > 0; }

TickSource decide_source()
{
    // A forced source is taken as it is, without asking what the hardware offers.
    const TickSource forced = g_forced_source.load();
    if (forced != TickSource::automatic)
        return forced;
    if (ProcessorInfo::identified().has_feature(ProcessorInfo::feature_time_stamp_counter))
        return TickSource::time_stamp_counter;
    return has_performance_counter() ? TickSource::performance_counter : TickSource::milliseconds;
}

TickSource current_source()
{
    int source = g_source.load();
    if (source < 0) {
        source = static_cast<int>(decide_source());
        g_source.store(source);
    }
    return static_cast<TickSource>(source);
}

} // namespace

uint64_t Stopwatch::frequency()
{
    uint64_t frequency = g_frequency.load();
    if (frequency != 0)
        return frequency;
    switch (current_source()) {
    case TickSource::time_stamp_counter:
        frequency = ProcessorInfo::shared().time_stamp_rate();
        break;
    case TickSource::performance_counter:
        frequency = static_cast<uint64_t>(platform::GetClock().PerformanceFrequency());
        break;
    default:
        break;
    }
    // Milliseconds count 1000 per second. Zero must not be stored: it marks the frequency as
    // undecided, and elapsed_seconds() divides by it.
    if (frequency == 0)
        frequency = 1000;
    g_frequency.store(frequency);
    return frequency;
}

uint64_t Stopwatch::now()
{
    switch (current_source()) {
    case TickSource::time_stamp_counter:
        return platform::ReadTimeStampCounter();
    case TickSource::performance_counter:
        return static_cast<uint64_t>(platform::GetClock().PerformanceCounter());
    default:
        return platform::GetClock().Ticks();
    }
}

void Stopwatch::use_tick_source(TickSource source)
{
    g_forced_source.store(source);
    g_source.store(-1);
    g_frequency.store(0);
}

void Stopwatch::start(uint64_t offset)
{
    m_start = now() + offset;
    m_paused = false;
}

void Stopwatch::restart(uint64_t elapsed)
{
    // With now() at 5000 and `elapsed` 300 the start becomes 4700, so a running stopwatch reads
    // 300 at once. A paused one stays paused and shows the 300 from m_frozen.
    m_start = now() - elapsed;
    m_frozen = elapsed;
}

void Stopwatch::pause()
{
    // A second pause would replace the frozen span with one that includes the time spent paused.
    if (m_paused)
        return;
    m_frozen = now() - m_start;
    m_paused = true;
}

void Stopwatch::resume()
{
    if (!m_paused)
        return;
    // Moves the start forward by the time spent paused: started at 100, paused at 150 and resumed
    // at 400, it becomes 350, and counting goes on from 50.
    m_start = now() - m_frozen;
    m_paused = false;
}

uint64_t Stopwatch::elapsed_ticks() const { return m_paused ? m_frozen : now() - m_start; }

double Stopwatch::elapsed_seconds() const
{
    return static_cast<double>(elapsed_ticks()) / static_cast<double>(frequency());
}

uint64_t FrameStopwatch::frequency()
{
    const int64_t frequency = platform::GetClock().PerformanceFrequency();
    return frequency > 0 ? static_cast<uint64_t>(frequency) : 1000;
}

uint64_t FrameStopwatch::now()
{
    platform::Clock& clock = platform::GetClock();
    return clock.PerformanceFrequency() > 0 ? static_cast<uint64_t>(clock.PerformanceCounter()) : clock.Ticks();
}

} // namespace tovak
