#pragma once
// A wildcard search in one folder ("logs\*.log"): the entries whose names match, folders and/or
// files as the kind mask asks (1 folders, 2 files). Wildcards follow the Windows rules: "*.*"
// matches every name, letters match without regard to case.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tovak {

class DirectorySearch {
public:
    enum Kind { folders = 1, files = 2 };

    // Windows attribute bits of the find data.
    enum FindAttribute : uint32_t {
        find_read_only = 0x01,
        find_hidden = 0x02,
        find_system = 0x04,
        find_directory = 0x10,
        find_archive = 0x20,
    };

    struct FindData {
        uint32_t attributes = 0;
        int64_t creation_time = 0; // seconds since 1970
        int64_t access_time = 0;
        int64_t write_time = 0;
        uint64_t size = 0;
        std::string name; // Windows-1251
    };

    struct Entry {
        // Re-coded attributes: archive 1, hidden 2, read-only 4, folder 8, system 16.
        enum Attribute : uint32_t { archive = 1, hidden = 2, read_only = 4, folder = 8, system = 16 };
        uint32_t attributes = 0;
        std::string folder_text;
        std::string name;
        uint64_t size = 0;
        int64_t write_time = 0;
        std::string path() const;
        bool is_folder() const { return (attributes & folder) != 0; }
    };

    using Handle = std::shared_ptr<const std::vector<FindData>>;

    class iterator {
    public:
        iterator() = default;
        iterator(Handle handle, std::string folder, int mask);
        const Entry& operator*() const { return m_entry; }
        const Entry* operator->() const { return &m_entry; }
        iterator& operator++();
        // Iterators compare by their valid flags: every iterator past the end equals end().
        bool operator==(const iterator& other) const { return m_valid == other.m_valid; }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        bool wanted(const FindData& data) const;
        void settle(); // moves to the first wanted entry from the current index

        Handle m_handle;
        std::string m_folder;
        int m_mask = 0;
        size_t m_index = 0;
        bool m_valid = false;
        Entry m_entry;
    };

    DirectorySearch(const char* pattern, int kind_mask);
    iterator begin() const;
    iterator end() const { return iterator(); }

private:
    std::string m_pattern;
    int m_mask;
    Handle m_handle; // none when nothing matched
};

} // namespace tovak
