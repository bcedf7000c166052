/*
 * Shares out renderer indices between threads under one mutex: a slot goes from free to taken to
 * done, and wait_built sleeps until done.
 */
#include "gui/screens/RendererClaims.h"

namespace tovak::brakken::gui {

bool RendererClaims::claim(size_t index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_states[index] != free)
        return false;
    m_states[index] = taken;
    return true;
}

void RendererClaims::built(size_t index)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The lock ends before the notify, so a woken waiter need not block on it.
        m_states[index] = done;
    }
    m_built.notify_all();
}

void RendererClaims::wait_built(size_t index)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_built.wait(guard, [&] { return m_states[index] == done; });
}

size_t RendererClaims::next_ahead()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_next < m_states.size() ? m_next++ : m_states.size();
}

} // namespace tovak::brakken::gui
