#pragma once
// A value that takes a revision no write took before whenever it is written: through assignment,
// through edit(), or by being made as a copy. It is read as it is; it is written only through
// those, so that a reader who noted the revision knows, while the revision stays the same, that
// the value stayed the same too, without comparing it. The game field's renderers use it to pass
// over still objects without reading all they show.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace tovak::brakken::logic {

namespace watched {
// Revisions are taken on any thread (the level-loading thread builds objects too).
inline std::atomic<uint64_t>& last_taken()
{
    static std::atomic<uint64_t> last{0};
    return last;
}
inline uint64_t next_revision() { return last_taken().fetch_add(1, std::memory_order_relaxed) + 1; }
// The last revision taken by any value: while it stays the same, no watched value anywhere was
// written, and no object that holds such values was made, attached, detached or dropped.
inline uint64_t last_revision() { return last_taken().load(std::memory_order_relaxed); }
} // namespace watched

template <class T>
class Watched {
public:
    Watched() = default;
    Watched(const T& value) : m_revision(watched::next_revision()), m_value(value) { }
    Watched(const Watched& other) : m_revision(watched::next_revision()), m_value(other.m_value) { }
    Watched& operator=(const Watched& other)
    {
        m_value = other.m_value;
        m_revision = watched::next_revision();
        return *this;
    }
    Watched& operator=(const T& value)
    {
        m_value = value;
        m_revision = watched::next_revision();
        return *this;
    }

    const T& get() const { return m_value; }
    const T& operator*() const { return m_value; }
    const T* operator->() const { return &m_value; }
    operator const T&() const { return m_value; }

    // The value to change in place, now: its revision is taken before the change, so the
    // reference is for the caller's next statements, not to be kept.
    T& edit()
    {
        m_revision = watched::next_revision();
        return m_value;
    }

    // Compared as the values are.
    friend bool operator==(const Watched& a, const Watched& b) { return a.m_value == b.m_value; }
    template <class U>
    requires(!std::is_same_v<U, Watched>) && requires(const T& t, const U& u) { t == u; }
    friend bool operator==(const Watched& a, const U& b) { return a.m_value == b; }

    // Written to a stream (a log, a test's message) as the value is.
    template <class Stream>
    friend auto operator<<(Stream& stream, const Watched& a) -> decltype(stream << std::declval<const T&>())
    {
        return stream << a.m_value;
    }

    // 0 for a value made by default and never written.
    uint64_t revision() const { return m_revision; }

private:
    uint64_t m_revision = 0;
    T m_value{};
};

} // namespace tovak::brakken::logic
