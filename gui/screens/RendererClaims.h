#pragma once
// Who builds which renderer's pictures while a level loads: the level-loading worker walks the
// renderers in order, and threads going ahead of it take renderers it has not reached. Each
// renderer is taken by one thread only; the worker waits for one another thread has taken
// instead of building it again, so that it still counts a renderer only once it is built.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tovak::brakken::gui {

class RendererClaims {
public:
    explicit RendererClaims(size_t count) : m_states(count, free) { }

    size_t size() const { return m_states.size(); }
    // Takes the renderer at `index` for the calling thread; false when another thread has it.
    bool claim(size_t index);
    // The renderer the calling thread took is built.
    void built(size_t index);
    // Waits until the renderer, which another thread took, is built.
    void wait_built(size_t index);
    // The next renderer for a thread going ahead to try, in order from the second (the worker
    // starts on the first at once); size() when none is left.
    size_t next_ahead();

private:
    enum State : uint8_t { free, taken, done };

    std::mutex m_lock;
    std::condition_variable m_built;
    std::vector<uint8_t> m_states; // under m_lock
    size_t m_next = 1; // under m_lock
};

} // namespace tovak::brakken::gui
