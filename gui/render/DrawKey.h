#pragma once
// What a renderer's next drawing depends on, written out as words: two frames in which a renderer
// writes the same words draw the same pixels, so the field may keep the pixels of the unchanged
// bottom of its drawing instead of drawing them again.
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

    void clear() { m_size = 0; }
    size_t size() const { return m_size; }
    const uint64_t* data() const { return m_words.data(); }
    // Cuts the key back to its first `size` words (no more than it has).
    void resize(size_t size) { m_size = size < m_size ? size : m_size; }

    // A number no renderer was given before: a renderer takes a new one whenever what it shows
    // changes, so that a renderer made where a dropped one lived never repeats its words.
    static uint64_t next_revision()
    {
        static uint64_t last = 0;
        return ++last;
    }

private:
    // The words live in the vector's first m_size places; the vector only grows, so that a key
    // refilled every frame allocates nothing once it is as long as the level needs.
    void grow() { m_words.resize(m_words.size() < 64 ? 64 : m_words.size() * 2); }

    std::vector<uint64_t> m_words;
    size_t m_size = 0;
};

} // namespace tovak::brakken::gui
