/*
 * Keeps the best rows of each key sorted in memory and mirrors the whole table to one file. The
 * constructor loads that file; add() and clear() change the table and then call save(), which
 * rewrites everything. Before writing, save() checks the guarded values, and a raised mark empties
 * the table. load() rebuilds the table key by key, so damage costs the key being read and those
 * after it.
 */
#include "Core/ResultsManager.h"

#include "Core/SavedFileCopy.h"
#include "library/Failure.h"
#include "library/FileStreams.h"
#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/RefsIo.h"

#include <exception>

namespace tovak::brakken::core {
namespace {

Logger& results_log()
{
    static Logger log("Core.ResultsManager", Logger::warning);
    return log;
}

// The first row that is neither better nor worse than `entry`: its 1-based place, else 0.
int place_of_tie(const ResultsManager::Rows& rows, const ResultEntry& entry)
{
    ResultRowOrder before;
    int place = 1;
    for (const ResultEntry& row : rows) {
        // Rows tie when neither goes before the other. With times 50, 60, 60 and an entry of 60
        // the answer is 2, even if the entry itself was inserted third.
        if (!before(row, entry) && !before(entry, row))
            return place;
        ++place;
    }
    return 0;
}

} // namespace

void ResultEntry::write(io::OStream& stream) const
{
    stream.put32(0u);
    stream.write_string(name);
    io::write_shared(stream, result);
}

bool ResultEntry::read(io::IStream& stream)
{
    int32_t version;
    if (!stream.get32(version) || !stream.read_string(name))
        return false;
    io::read_shared(stream, result);
    return stream.good();
}

ResultsManager::ResultsManager(const std::string& file_name, int32_t limit) : m_file_name(file_name), m_limit(limit)
{
    create_directories(m_file_name.c_str());
    load();
}

int ResultsManager::add(const std::string& key, const ResultEntry& entry)
{
    // ResultRowOrder and save() dereference the result without a test, so a null one must not get
    // into the table.
    if (!entry.result)
        return 0;
    Rows& rows = m_table[key];
    rows.insert(entry);
    // The last row is the worst and, among ties, the newest, since a multiset inserts behind its
    // equals. With limit 3 and times 50, 60, 70, another 70 lands fourth and is dropped, yet the
    // place answered is 3. A negative limit means no cap.
    while (m_limit >= 0 && rows.size() > static_cast<size_t>(m_limit))
        rows.erase(std::prev(rows.end()));
    save();
    return place_of_tie(rows, entry);
}

std::vector<ResultEntry> ResultsManager::rows(const std::string& key, size_t count) const
{
    std::vector<ResultEntry> out;
    auto it = m_table.find(key);
    if (it == m_table.end())
        return out;
    for (const ResultEntry& row : it->second) {
        if (out.size() >= count)
            break;
        out.push_back(row);
    }
    return out;
}

bool ResultsManager::clear(const std::string& key)
{
    m_table.erase(key);
    return save();
}

bool ResultsManager::save()
{
    // A value changed in memory behind the guard raises its mark: such a table is not kept.
    for (const auto& [key, rows] : m_table) {
        for (const ResultEntry& row : rows) {
            if (!row.result->intact())
                GuardedValue::raise_tamper_mark();
        }
    }
    // The mark may also come from an earlier get(), and nothing here lowers it, so later saves
    // empty the table too.
    if (GuardedValue::tamper_mark() && !m_table.empty()) {
        results_log() << "Best results were changed in memory; the table is emptied." << std::endl;
        m_table.clear();
    }
    try {
        io::OFStream out;
        out.open_with_folders(m_file_name.c_str(), tovak::mode_out | tovak::mode_trunc,
            io::state_bad | io::state_fail | io::state_object_lost);
        out.put32(0u);
        out.put32(static_cast<uint32_t>(m_table.size()));
        for (const auto& [key, rows] : m_table) {
            if (!out.good())
                break;
            out.write_string(key);
            out.put32(static_cast<uint32_t>(rows.size()));
            for (const ResultEntry& row : rows) {
                if (!out.good())
                    break;
                row.write(out);
            }
        }
        out.close();
        return true;
    } catch (const std::exception& failure) {
        tovak::error_log << "Cannot save the best results to " << m_file_name << ": " << failure.what() << std::endl;
        return false;
    }
}

bool ResultsManager::load()
{
    if (!path_exists(m_file_name.c_str()))
        return false;
    bool whole = false;
    size_t keys_read = 0;
    try {
        io::IFStream in;
        in.open(m_file_name.c_str(), tovak::mode_in, io::state_bad);
        in.exceptions(io::state_bad | io::state_fail);
        int32_t version;
        in.get32(version);
        // Cleared only after the file has opened, so a failed open leaves the earlier table in
        // place.
        m_table.clear();
        int32_t keys = 0;
        if (in.read_count(keys, 1)) {
            for (int32_t k = 0; k < keys; ++k) {
                std::string key;
                int32_t count;
                if (!in.read_string(key) || !in.read_count(count, 1))
                    break;
                Rows rows;
                int32_t i = 0;
                for (; i < count; ++i) {
                    ResultEntry row;
                    if (!row.read(in))
                        break;
                    if (!row.result || !row.result->intact()) {
                        results_log() << "A damaged row of " << row.name << " in " << m_file_name << " is dropped."
                                      << std::endl;
                        // The row counter still advances, so a dropped row alone does not make the
                        // file count as damaged.
                        continue;
                    }
                    rows.insert(row);
                }
                // If the third of 5 rows fails, i is 2 and the key is left out together with its
                // two good rows.
                if (i < count)
                    break;
                m_table[key] = std::move(rows);
                ++keys_read;
            }
        }
        // Fewer keys than announced or bytes left over both mean damage; a negative count is
        // compared as 0.
        whole = in.good() && keys_read == static_cast<size_t>(keys < 0 ? 0 : keys) && in.bytes_left() == 0;
    } catch (const std::exception& failure) {
        tovak::error_log << "Cannot read the best results from " << m_file_name << ": " << failure.what() << std::endl;
    }
    if (!whole) {
        results_log() << m_file_name << " is damaged: " << keys_read << " keys read; it is kept as " << m_file_name
                      << kDamagedSuffix << std::endl;
        keep_file_copy(m_file_name, kDamagedSuffix);
    }
    return whole;
}

} // namespace tovak::brakken::core
