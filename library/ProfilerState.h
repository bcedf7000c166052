#pragma once
// The profiler's process-wide state, shared by the scopes and the report.
#include "library/ProfileSection.h"

#include <cstdint>

namespace tovak {

class ProfileRun;

struct ProfilerState {
    ProfileSection m_root;
    ProfileTimeMeasure* m_innermost = nullptr;
    ProfileRun* m_run = nullptr; // the innermost run of calls, if any
    int64_t m_overhead_estimate = 0; // ticks per scope that the scopes cannot see themselves
    bool m_estimate_measured = false;
};

ProfilerState& profiler_state();

} // namespace tovak
