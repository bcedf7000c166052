#pragma once
// What a renderer's next drawing depends on, written out as words: two frames in which a renderer
// writes the same words draw the same pixels, so the field may keep the pixels of the unchanged
// bottom of its drawing instead of drawing them again.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tovak::brakken::gui {

class DrawKey {
public:
    void add(uint64_t word)
    {
        if (m_size == m_words.size())
            grow();
        m_words[m_size++] = word;
    }
    void add(const void* pointer) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
    void add(bool flag) { add(static_cast<uint64_t>(flag ? 1 : 0)); }
    void add(int32_t value) { add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    // Two floats in one word, bit for bit: -0 and 0 differ, as they may in a drawing.
    void add(float a, float b)
    {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        add((static_cast<uint64_t>(x) << 32) | y);
    }

    // A count that changes whenever what the words name changes in place (a picture's pixels),
    // noted as it is now: while the words are kept for later frames without being written again,
    // the counts noted tell whether they still hold.
    void watch(const int* count)
    {
        if (m_watched == m_watches.size())
            m_watches.resize(m_watches.size() < 64 ? 64 : m_watches.size() * 2);
        m_watches[m_watched++] = {count, *count};
    }
    // Whether the first `count` counts noted are as they were.
    bool watches_hold(size_t count) const
    {
        for (size_t i = 0; i < count && i < m_watched; ++i)
            if (*m_watches[i].count != m_watches[i].value)
                return false;
        return true;
    }
    size_t watched() const { return m_watched; }
    // Cuts the noted counts back to the first `count`.
    void resize_watched(size_t count) { m_watched = count < m_watched ? count : m_watched; }

    void clear()
    {
        m_size = 0;
        m_watched = 0;
    }
    size_t size() const { return m_size; }
    const uint64_t* data() const { return m_words.data(); }
    // Cuts the key back to its first `size` words (no more than it has).
    void resize(size_t size) { m_size = size < m_size ? size : m_size; }

    // A number no renderer was given before: a renderer takes a new one whenever what it shows
    // changes, so that a renderer made where a dropped one lived never repeats its words. Any
    // change to what the field's renderers draw takes one too (a renderer made, dropped, added to
    // or taken from the field, a picture built, a renderer woken to move by itself), so that the
    // field, seeing the last one taken unchanged, knows none of that happened. Taken on the
    // level-loading thread as well.
    static uint64_t next_revision() { return last_taken().fetch_add(1, std::memory_order_relaxed) + 1; }
    static uint64_t last_revision() { return last_taken().load(std::memory_order_relaxed); }

private:
    static std::atomic<uint64_t>& last_taken()
    {
        static std::atomic<uint64_t> last{0};
        return last;
    }

    // The words live in the vector's first m_size places; the vector only grows, so that a key
    // refilled every frame allocates nothing once it is as long as the level needs.
    void grow() { m_words.resize(m_words.size() < 64 ? 64 : m_words.size() * 2); }

    std::vector<uint64_t> m_words;
    size_t m_size = 0;
    struct Watch {
        const int* count;
        int value;
    };
    std::vector<Watch> m_watches;
    size_t m_watched = 0;
};

} // namespace tovak::brakken::gui
