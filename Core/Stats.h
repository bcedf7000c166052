#pragma once
// A statistics record of fixed shape. The game changes only the activity flag, the play time (the
// number of the last entry) and the values set when a level starts; the other fields keep what
// was stored, so records written by any version stay readable both ways.
#include "library/Object.h" // the stream classes

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace tovak::brakken::core {

class Stats {
public:
    static constexpr int kEntries = 12;
    static constexpr int kPlayTimeEntry = 11;

    struct Entry {
        // An int32 in entries 0 to 10; the bits of a float (the play time) in entry 11.
        uint32_t number = 0;
        std::array<int32_t, 3> triple{};
        std::string label;
    };

    Stats() = default;

    void clear() { *this = Stats(); }
    void set_start_value(int32_t value) { m_start_value = value; }
    void set_time_mark(float seconds) { m_time_mark = seconds; }
    // Marks the record active and counts the time since the mark into the play time.
    void add_play_time(float seconds);

    bool active() const { return m_active != 0; }
    float play_time() const;
    int32_t start_value() const { return m_start_value; }
    float time_mark() const { return m_time_mark; }
    const std::array<Entry, kEntries>& entries() const { return m_entries; }
    int32_t value_a() const { return m_value_a; }

    void write(io::OStream& stream) const;
    // Fields read before a failure keep their new values; the stream's failure passes on.
    void read(io::IStream& stream);

private:
    uint32_t m_active = 0;
    std::array<Entry, kEntries> m_entries{};
    int32_t m_value_a = 0;
    int32_t m_start_value = 0;
    float m_time_mark = 0.0f;
};

using NamedStats = std::map<std::string, Stats>;

// int32 count, then each name and record in name order.
void write_named_stats(io::OStream& stream, const NamedStats& stats);
// Empties the map, then reads the pairs; a name read twice keeps the later record. Stops at the
// first failure.
void read_named_stats(io::IStream& stream, NamedStats& stats);

} // namespace tovak::brakken::core
