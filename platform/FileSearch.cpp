/*
 * Turns a narrow program path with a wildcard in its last component into a list of matching
 * directory entries. The path is split at its last slash, the folder half is mapped to a disk
 * folder and listed, and the other half is matched in UTF-8 against each name. Every match is then
 * queried with stat, whose times pass through the same FILETIME conversion that the single-file
 * query uses.
 */
#include "platform/FileSearch.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <sys/stat.h>

namespace platform {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600;

} // namespace

uint64_t ToFileTime(int64_t seconds, int64_t nanoseconds)
{
    // Second 0 gives 116444736000000000; 199 nanoseconds add just 1, as the division cuts the
    // remainder.
    return static_cast<uint64_t>(seconds + kEpochDifference) * 10000000u + static_cast<uint64_t>(nanoseconds / 100);
}

bool FindFiles(std::string_view narrowPattern, std::vector<FoundFile>& found)
{
    found.clear();
    const std::string pattern = NormalizeSeparators(narrowPattern);
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash + 1);
    const std::string last = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    const std::string diskFolder = MapPath(folder);
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(diskFolder, entries))
        return false;
    const std::string utf8Pattern = Cp1251ToUtf8(last);
    for (const DirectoryEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..")
            continue;
        if (!MatchWildcard(utf8Pattern, entry.name))
            continue;
        const std::string full
            = diskFolder.empty() || diskFolder.back() == '/' ? diskFolder + entry.name : diskFolder + "/" + entry.name;
        struct stat info { };
        // Unlike the listing's lstat, this follows links: a link to a folder counts as a
        // directory, and a dangling link is left out.
        if (stat(full.c_str(), &info) != 0)
            continue;
        FoundFile file;
        file.name = Utf8ToCp1251(entry.name);
        file.isDirectory = S_ISDIR(info.st_mode);
        file.size = static_cast<uint64_t>(info.st_size);
        file.writeTime = ToFileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        file.accessTime = ToFileTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
        // No creation time is kept here; the last status change is the nearest.
        file.creationTime = ToFileTime(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
        found.push_back(std::move(file));
    }
    return !found.empty();
}

bool GetLastWriteFileTime(const std::string& utf8Path, uint64_t& fileTime)
{
    struct stat info { };
    if (stat(utf8Path.c_str(), &info) != 0)
        return false;
    fileTime = ToFileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    return true;
}

} // namespace platform
