/*
 * Lets consecutive calls of one section share an open scope, found through the profiler state's
 * current run and innermost scope. Runs nest: the constructor saves the outer run and the
 * destructor restores it, so they must end in reverse order.
 */
#include "library/ProfileRun.h"

#include "library/ProfileSection.h"
#include "library/ProfilerState.h"

namespace tovak {

ProfileRun::ProfileRun()
{
    ProfilerState& state = profiler_state();
    m_parent = state.m_innermost;
    m_previous = state.m_run;
    state.m_run = this;
}

ProfileRun::~ProfileRun()
{
    end();
    profiler_state().m_run = m_previous;
}

void ProfileRun::end()
{
    m_scope.reset();
    m_name = nullptr;
}

bool ProfileRun::join(const char* name)
{
    if (m_in_call)
        return false;
    ProfilerState& state = profiler_state();
    if (m_scope && state.m_innermost == &*m_scope) {
        // Names are compared by address; equal text stored elsewhere closes this scope and opens
        // another.
        if (name == m_name) {
            ++m_scope->m_section->m_count;
            m_in_call = true;
            return true;
        }
        end();
    }
    if (state.m_innermost != m_parent)
        return false;
    m_name = name;
    m_scope.emplace(name);
    m_in_call = true;
    return true;
}

void ProfileRun::yield()
{
    if (m_scope && !m_in_call && profiler_state().m_innermost == &*m_scope)
        end();
}

} // namespace tovak
