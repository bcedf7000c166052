#include "Core/Stats.h"

#include "library/IStream.h"
#include "library/OStream.h"

#include <bit>

namespace tovak::brakken::core {

void Stats::add_play_time(float seconds)
{
    m_active = 1;
    Entry& time = m_entries[kPlayTimeEntry];
    time.number = std::bit_cast<uint32_t>(std::bit_cast<float>(time.number) + (seconds - m_time_mark));
    m_time_mark = seconds;
}

float Stats::play_time() const { return std::bit_cast<float>(m_entries[kPlayTimeEntry].number); }

void Stats::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put8(static_cast<uint8_t>(m_active));
    for (const Entry& entry : m_entries) {
        stream.put8(0);
        stream.put32(entry.number);
        for (int32_t value : entry.triple)
            stream.put32(value);
        stream.write_string(entry.label);
    }
    stream.put32(m_value_a);
    stream.put32(m_start_value);
    stream.put32(m_time_mark);
}

void Stats::read(io::IStream& stream)
{
    uint8_t byte;
    stream.get8(byte);
    if (stream.get8(byte))
        m_active = byte;
    for (Entry& entry : m_entries) {
        stream.get8(byte);
        stream.get32(entry.number);
        for (int32_t& value : entry.triple)
            stream.get32(value);
        stream.read_string(entry.label);
        if (!stream.good())
            return;
    }
    stream.get32(m_value_a);
    stream.get32(m_start_value);
    stream.get32(m_time_mark);
}

void write_named_stats(io::OStream& stream, const NamedStats& stats)
{
    stream.put32(static_cast<uint32_t>(stats.size()));
    for (const auto& [name, record] : stats) {
        if (!stream.good())
            break;
        stream.write_string(name);
        record.write(stream);
    }
}

void read_named_stats(io::IStream& stream, NamedStats& stats)
{
    stats.clear();
    // The count only bounds the loop: the records are read one by one until it ends or the
    // stream fails, so a damaged count keeps every record read whole before the damage, and a
    // huge one costs no memory beyond what the file holds.
    int32_t count = 0;
    if (!stream.get32(count))
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!stream.read_string(name))
            return;
        Stats record;
        record.read(stream);
        if (!stream.good())
            return;
        stats[name] = record;
    }
}

} // namespace tovak::brakken::core
