// The stored form of a player's progress, version 3; versions 0 to 2 lack the trailing fields.
#include "Core/ProgressCampaignPlayer.h"
#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"

namespace tovak::brakken::core {
namespace {

// Stores each nesting level as a count followed by its contents, the layout read_table expects.
// One chapter with one group of two levels becomes 1, 1, 2 and then the two elements.
template <class T, class WriteOne>
void write_table(io::OStream& stream, const CampaignPlayer::Table<T>& table, WriteOne write_one)
{
    stream.put32(static_cast<uint32_t>(table.size()));
    for (const auto& chapter : table) {
        stream.put32(static_cast<uint32_t>(chapter.size()));
        for (const auto& group : chapter) {
            stream.put32(static_cast<uint32_t>(group.size()));
            for (const T& level : group) {
                if (!stream.good())
                    return;
                write_one(level);
            }
        }
    }
}

// Reads the nested counts and the elements; stops at the first failure, keeping what was read.
template <class T, class ReadOne>
void read_table(io::IStream& stream, CampaignPlayer::Table<T>& table, ReadOne read_one)
{
    table.clear();
    int32_t chapters;
    if (!stream.read_count(chapters, 1))
        return;
    for (int32_t c = 0; c < chapters; ++c) {
        // Added before its own count is read, so a failure here leaves an empty last chapter in
        // the table.
        auto& chapter = table.emplace_back();
        int32_t groups;
        if (!stream.read_count(groups, 1))
            return;
        for (int32_t g = 0; g < groups; ++g) {
            auto& group = chapter.emplace_back();
            int32_t levels;
            if (!stream.read_count(levels, 1))
                return;
            for (int32_t l = 0; l < levels; ++l) {
                // Read into a local and appended only on success, so a half-read element does not
                // enter the table.
                T element{};
                if (!read_one(element))
                    return;
                group.push_back(std::move(element));
            }
        }
    }
}

void write_int32s(io::OStream& stream, const int32_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        stream.put32(values[i]);
}

// On failure the values before the failing one are already overwritten.
bool read_int32s(io::IStream& stream, int32_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!stream.get32(values[i]))
            return false;
    }
    return true;
}

} // namespace

void CampaignPlayer::PlayRecord::write(io::OStream& stream) const
{
    // The reader takes this byte into its version variable but compares it with nothing. It still
    // has to be written, or the later fields would shift by one byte.
    stream.put8(0);
    stream.put32(time);
    stream.put32(tips);
    stream.put32(fouls);
    stream.put32(static_cast<uint32_t>(items.size()));
    for (const HeldItem& item : items) {
        if (!stream.good())
            return;
        stream.put8(0);
        stream.write_string(item.name);
        stream.put32(item.count);
    }
    level.write(stream);
}

bool CampaignPlayer::PlayRecord::read(io::IStream& stream)
{
    uint8_t version;
    // Fields are read straight into the record, so a failure leaves new values beside old ones.
    // The items are cleared only after these four reads succeed.
    if (!stream.get8(version) || !stream.get32(time) || !stream.get32(tips) || !stream.get32(fouls))
        return false;
    items.clear();
    int32_t count;
    if (!stream.read_count(count, 1))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        HeldItem item;
        // Each item has a leading byte of its own, read into the same variable as the record's.
        if (!stream.get8(version) || !stream.read_string(item.name) || !stream.get32(item.count))
            return false;
        items.push_back(std::move(item));
    }
    return level.read(stream);
}

void CampaignPlayer::ModeRecord::write(io::OStream& stream) const
{
    stream.put8(0);
    // The second counter is stored before the first.
    stream.put32(counter1);
    stream.put32(counter0);
    stream.put32(counter2);
    stream.put8(flag0 ? 1 : 0);
    stream.put8(flag1 ? 1 : 0);
    io::write_value(stream, values);
}

bool CampaignPlayer::ModeRecord::read(io::IStream& stream)
{
    uint8_t byte;
    // Follows the stored order, second counter first. Changing the order on one side only would
    // swap the two counters.
    if (!stream.get8(byte) || !stream.get32(counter1) || !stream.get32(counter0) || !stream.get32(counter2))
        return false;
    if (!stream.get8(byte))
        return false;
    flag0 = byte != 0;
    if (!stream.get8(byte))
        return false;
    flag1 = byte != 0;
    return io::read_value(stream, values);
}

void CampaignPlayer::write(io::OStream& stream) const
{
    // The order of the calls below is the file format, and read must follow it step by step. A new
    // field belongs at the end with a higher version and its own version test in read, because
    // older data stops before it.
    stream.put8(kVersion);
    write_table(stream, m_results, [&](const boost::shared_ptr<LevelResultI>& r) { io::write_shared(stream, r); });
    stream.put8(m_start_flag ? 1 : 0);
    stream.write_string(m_identifier);
    for (const Stats& stats : m_mode_statistics)
        stats.write(stream);
    stream.put8(m_level_finished ? 1 : 0);
    // A filler byte that read steps over before the handover pair.
    stream.put8(0);
    stream.put32(m_level_handover.first);
    stream.put32(m_level_handover.second);
    m_statistics.write(stream);
    write_named_stats(stream, m_statistics_by_name);
    stream.put32(m_mode);
    stream.put8(m_single_mode_open ? 1 : 0);
    // The reserved blocks are read and written back unchanged. Their declared sizes are part of
    // the format: this one is 24 rows of 3 values, 72 int32 or 288 bytes.
    for (const auto& row : m_reserved_a)
        write_int32s(stream, row.data(), row.size());
    for (const ModeRecord& record : m_mode_records)
        record.write(stream);
    write_int32s(stream, m_reserved_b.data(), m_reserved_b.size());
    stream.write(m_reserved_c.data(), m_reserved_c.size());
    write_int32s(stream, m_reserved_d.data(), m_reserved_d.size());
    write_table(stream, m_levels, [&](const LevelState& state) {
        stream.put8(0);
        stream.put8(state.passed ? 1 : 0);
        stream.put32(state.time);
    });
    m_current.write(stream);
    m_group_start.write(stream);
    m_resume_group.write(stream);
    io::write_value(stream, m_resume_points);
    io::write_value(stream, m_lessons_shown);
    io::write_string_list(stream, m_names);
}

// Reads the results table only; the level states lie further on in the stream, after the reserved
// blocks, and are read there by the caller.
void CampaignPlayer::read_tables(io::IStream& stream)
{
    read_table(stream, m_results, [&](boost::shared_ptr<LevelResultI>& result) {
        io::read_shared(stream, result);
        if (result && !result->intact()) {
            tovak::warning_log << "A damaged level result in " << stream.failure_context() << " is dropped."
                               << std::endl;
            // The stream still knows the object: it lives as long as the stream.
            stream.keep_alive_set().insert(result);
            // The emptied pointer still takes its place in the table, so the levels after it keep
            // their indices.
            result.reset();
        }
        // The stream's state decides, not the pointer: an empty pointer is a normal element for a
        // level without a result.
        return stream.good();
    });
}

void CampaignPlayer::read(io::IStream& stream)
{
    uint8_t version;
    uint8_t byte;
    if (!stream.get8(version))
        return;
    read_tables(stream);
    // The table reader returns nothing, so a table that stopped early is noticed only through the
    // stream's state. The checks after the statistics below work the same way.
    if (!stream.good() || !stream.get8(byte))
        return;
    m_start_flag = byte != 0;
    std::string identifier;
    if (!stream.read_string(identifier))
        return;
    if (!identifier.empty() && !is_valid_identifier(identifier)) {
        tovak::warning_log << "The player identifier \"" << identifier << "\" in " << stream.failure_context()
                           << " is not valid; a new one will be made." << std::endl;
        // Left empty, it is replaced when save_name is next called, so the rest of the progress
        // can still be read.
        identifier.clear();
    }
    m_identifier = identifier;
    for (Stats& stats : m_mode_statistics)
        stats.read(stream);
    if (!stream.good() || !stream.get8(byte))
        return;
    m_level_finished = byte != 0;
    if (!stream.get8(byte) || !stream.get32(m_level_handover.first) || !stream.get32(m_level_handover.second))
        return;
    m_statistics.read(stream);
    read_named_stats(stream, m_statistics_by_name);
    if (!stream.good() || !stream.get32(m_mode) || !stream.get8(byte))
        return;
    m_single_mode_open = byte != 0;
    for (auto& row : m_reserved_a) {
        if (!read_int32s(stream, row.data(), row.size()))
            return;
    }
    for (ModeRecord& record : m_mode_records) {
        if (!record.read(stream))
            return;
    }
    if (!read_int32s(stream, m_reserved_b.data(), m_reserved_b.size())
        || !stream.read(m_reserved_c.data(), m_reserved_c.size())
        || !read_int32s(stream, m_reserved_d.data(), m_reserved_d.size()))
        return;
    read_table(stream, m_levels, [&](LevelState& state) {
        uint8_t passed;
        // The first byte is the filler written for each level and is not used.
        if (!stream.get8(byte) || !stream.get8(passed) || !stream.get32(state.time))
            return false;
        state.passed = passed != 0;
        return true;
    });
    if (!stream.good() || !m_current.read(stream) || !m_group_start.read(stream))
        return;
    // Cleared before the version tests, so data from an older version leaves these fields at their
    // defaults instead of keeping what the object held before.
    m_resume_group = LevelID();
    m_resume_points.clear();
    m_lessons_shown.clear();
    m_names.clear();
    if (version < 1)
        return;
    // The version is tested after the reads because version 1 already has these two fields and
    // ends after them. Version 2 goes on to the lessons, and version 3 to the names.
    if (!m_resume_group.read(stream) || !io::read_value(stream, m_resume_points) || version < 2)
        return;
    if (!io::read_value(stream, m_lessons_shown) || version < 3)
        return;
    io::read_string_list(stream, m_names);
}

} // namespace tovak::brakken::core
