#pragma once
// The best-results store: for each key the best rows (at most `limit`), saved to its file after
// every change. The file is replaced only by a complete new one; a damaged file is kept beside it
// with ".bad" appended and the rows read before the damage stay.
#include "Core/ResultsEntry.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tovak::brakken::core {

class ResultsManager {
public:
    using Rows = std::multiset<ResultEntry, ResultRowOrder>;

    // Creates the missing folders of the file's path, then loads it.
    ResultsManager(const std::string& file_name, int32_t limit);
    virtual ~ResultsManager() = default;
    ResultsManager(const ResultsManager&) = delete;
    ResultsManager& operator=(const ResultsManager&) = delete;

    // Adds the row, saves, and answers the 1-based place of the first row that ties with the
    // entry, or 0 when none stayed in the table.
    int add(const std::string& key, const ResultEntry& entry);
    // The first min(count, rows) rows of the key, best first.
    std::vector<ResultEntry> rows(const std::string& key, size_t count) const;
    // Drops every row of the key and saves; false when the file could not be written.
    bool clear(const std::string& key);
    // False (logged, the old file left as it was) when the file could not be written whole.
    bool save();
    // True when the whole file was read; false when it is missing (table unchanged) or damaged.
    bool load();

    const std::string& file_name() const { return m_file_name; }
    const std::map<std::string, Rows>& table() const { return m_table; }

private:
    std::string m_file_name;
    int32_t m_limit;
    std::map<std::string, Rows> m_table;
};

} // namespace tovak::brakken::core
