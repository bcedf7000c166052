#pragma once
// A path text of fixed capacity (260 characters, the platform's path limit, plus the terminating
// zero) stored inline. Operations that would make the text longer than its capacity fail and
// leave the text as it was, so a path that does not fit is never cut silently or overrun.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tovak {

template <size_t Capacity>
class BasicPathBuffer {
public:
    static constexpr size_t kCapacity = Capacity;

    BasicPathBuffer() { m_text[0] = 0; }
    explicit BasicPathBuffer(std::string_view text)
    {
        m_text[0] = 0;
        assign(text);
    }

    bool assign(std::string_view text)
    {
        if (text.size() > Capacity)
            return false;
        std::memmove(m_text, text.data(), text.size());
        m_size = text.size();
        m_text[m_size] = 0;
        return true;
    }
    bool assign(const char* first, const char* last)
    {
        return assign(std::string_view(first, static_cast<size_t>(last - first)));
    }
    bool append(std::string_view text)
    {
        if (text.size() > Capacity - m_size)
            return false;
        std::memmove(m_text + m_size, text.data(), text.size());
        m_size += text.size();
        m_text[m_size] = 0;
        return true;
    }
    bool append(const char* first, const char* last)
    {
        return append(std::string_view(first, static_cast<size_t>(last - first)));
    }
    template <size_t N>
    bool append(const BasicPathBuffer<N>& other)
    {
        return append(other.view());
    }
    bool append(size_t count, char c)
    {
        if (count > Capacity - m_size)
            return false;
        std::memset(m_text + m_size, c, count);
        m_size += count;
        m_text[m_size] = 0;
        return true;
    }
    // Erases `count` characters at `position` (both clamped to the end).
    void erase(size_t position, size_t count)
    {
        if (position >= m_size)
            return;
        if (count > m_size - position)
            count = m_size - position;
        std::memmove(m_text + position, m_text + position + count, m_size - position - count + 1);
        m_size -= count;
    }
    // Cuts the text back to `length` characters (nothing when it is shorter).
    void truncate(size_t length)
    {
        if (length < m_size) {
            m_size = length;
            m_text[m_size] = 0;
        }
    }
    // The index of the last character of `set` before `before`, or -1.
    int find_last_of(const char* set, size_t before = std::string_view::npos) const
    {
        size_t end = before < m_size ? before : m_size;
        while (end > 0) {
            --end;
            if (std::strchr(set, m_text[end]) && m_text[end] != 0)
                return static_cast<int>(end);
        }
        return -1;
    }
    void clear()
    {
        m_size = 0;
        m_text[0] = 0;
    }

    const char* c_str() const { return m_text; }
    const char* begin() const { return m_text; }
    const char* end() const { return m_text + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view view() const { return {m_text, m_size}; }
    std::string str() const { return std::string(m_text, m_size); }
    char operator[](size_t i) const { return m_text[i]; }

private:
    char m_text[Capacity + 1];
    size_t m_size = 0;
};

using PathBuffer = BasicPathBuffer<260>;

} // namespace tovak
