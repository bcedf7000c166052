#include "library/ProfileTimeMeasure.h"

#include "library/ProfileRun.h"
#include "library/ProfileSection.h"
#include "library/ProfilerState.h"

namespace tovak {
namespace {

const char* const estimate_scope_name = "one_profile_time_measure";
constexpr int estimate_scope_count = 100;

} // namespace

ProfileTimeMeasure::ProfileTimeMeasure(const char* name, bool top_level, bool always_show) : m_name(name)
{
    open(top_level, always_show);
}

ProfileTimeMeasure::ProfileTimeMeasure(const char* name, JoinRun) : m_name(name)
{
    ProfileRun* run = profiler_state().m_run;
    if (run != nullptr && run->join(name))
        m_joined = run;
    else
        open(false, false);
}

ProfileTimeMeasure::~ProfileTimeMeasure()
{
    if (m_joined != nullptr)
        m_joined->leave();
    else
        close();
}

void ProfileTimeMeasure::open(bool top_level, bool always_show)
{
    if (m_active)
        return;
    ProfilerState& state = profiler_state();
    if (state.m_run != nullptr)
        state.m_run->yield();

    m_enclosing = state.m_innermost;
    state.m_innermost = this;
    ProfileSection& parent = (m_enclosing != nullptr && !top_level) ? *m_enclosing->m_section : state.m_root;
    m_section = &parent.child(m_name);
    m_section->m_active = this;

    if (!state.m_estimate_measured) {
        // What a scope costs, its opening and closing together: measured once on dummy scopes,
        // which stay in the tree under the first section ever opened.
        state.m_estimate_measured = true;
        state.m_overhead_estimate = 0;
        const Stopwatch estimate;
        for (int i = 0; i < estimate_scope_count; ++i)
            ProfileTimeMeasure dummy(estimate_scope_name);
        const ProfileSection& dummies = m_section->child(estimate_scope_name);
        state.m_overhead_estimate
            = (static_cast<int64_t>(estimate.elapsed_ticks()) - dummies.m_overhead) / estimate_scope_count;
    }

    if (always_show && !m_section->m_always_show) {
        m_section->m_always_show = true;
        for (ProfileTimeMeasure* outer = m_enclosing; outer != nullptr; outer = outer->m_enclosing) {
            if (outer->m_section->m_show_path)
                break;
            outer->m_section->m_show_path = true;
        }
    }

    ++m_section->m_count;
    m_active = true;
    // A scope reads the counter only where its measure starts and ends: the work around those
    // two readings is the same in every scope, so the estimate books it. A scope opened for every
    // object of a level in every frame so costs no more readings than it must.
    m_section->m_overhead += state.m_overhead_estimate;
    m_stopwatch.start_at(Stopwatch::now());
}

void ProfileTimeMeasure::close()
{
    if (!m_active)
        return;
    m_section->m_time += static_cast<int64_t>(m_stopwatch.elapsed_ticks_at(Stopwatch::now()));
    m_section->m_active = nullptr;
    profiler_state().m_innermost = m_enclosing;
    m_active = false;
}

} // namespace tovak
