#pragma once
// Windows-style file search (FindFirstFile): a narrow program path whose last component is a
// wildcard pattern ("Sounds\*.ogg"), matched without regard to case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A time stamp in Windows FILETIME units: 100-nanosecond steps since 1601-01-01.
uint64_t ToFileTime(int64_t seconds, int64_t nanoseconds);

struct FoundFile {
    std::string name; // narrow (1251) name without folder
    bool isDirectory = false;
    uint64_t size = 0;
    uint64_t creationTime = 0; // FILETIME units
    uint64_t accessTime = 0;
    uint64_t writeTime = 0;
};

// The entries of the pattern's folder whose names match its last component (see MatchWildcard),
// in name order, without "." and "..". False when nothing matches or the folder cannot be read.
bool FindFiles(std::string_view narrowPattern, std::vector<FoundFile>& found);

// The last-write time of a file in FILETIME units; false when it does not exist.
bool GetLastWriteFileTime(const std::string& utf8Path, uint64_t& fileTime);

} // namespace platform
