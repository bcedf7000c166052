#include "platform/Paths.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

struct ListingEntry {
    std::wstring folded; // the name in small letters, for comparing
    std::string name; // the name on disk
};

struct Listing {
    std::vector<ListingEntry> entries;
    timespec modified{}; // the folder's modification time when it was read
    bool settled = false; // that time was well in the past when the folder was read
};

// Directory listings by absolute folder path. A listing is trusted only while its folder's
// modification time is unchanged and was already settled when it was read (a change within the
// same timestamp tick would otherwise go unseen); otherwise a miss reads the folder again. A
// name found in the listing that is gone from the disk also reads it again.
// Never destroyed: the log is flushed to its file by an exit handler that may run after the
// static objects of this file are gone, and its path goes through this cache.
std::mutex& gCacheLock = *new std::mutex;
std::unordered_map<std::string, Listing>& gListings = *new std::unordered_map<std::string, Listing>;

std::wstring Fold(std::string_view utf8Name)
{
    std::wstring folded = Utf8ToWide(utf8Name);
    for (wchar_t& c : folded)
        c = ToLowerWide(c);
    return folded;
}

bool Exists(const std::string& path)
{
    struct stat info { };
    return lstat(path.c_str(), &info) == 0;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view path) { return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':'; }

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool FolderTime(const std::string& folder, timespec& modified)
{
    struct stat info { };
    if (stat(folder.c_str(), &info) != 0)
        return false;
    modified = info.st_mtim;
    return true;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

Listing ReadListing(const std::string& folder)
{
    Listing listing;
    if (FolderTime(folder, listing.modified)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        listing.settled = now.tv_sec - listing.modified.tv_sec >= 2;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return listing;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        listing.entries.push_back({Fold(name), name});
    }
    closedir(dir);
    // Several spellings of one name: the first in byte order wins, whatever order readdir gives.
    std::sort(listing.entries.begin(), listing.entries.end(),
        [](const ListingEntry& a, const ListingEntry& b) { return a.name < b.name; });
    return listing;
}

const ListingEntry* Find(const std::vector<ListingEntry>& entries, const std::wstring& folded)
{
    for (const ListingEntry& entry : entries) {
        if (entry.folded == folded)
            return &entry;
    }
    return nullptr;
}

// The name on disk in `folder` (absolute) that equals `name` without regard to case.
bool FindWithoutCase(const std::string& folder, const std::string& name, std::string& found)
{
    const std::wstring folded = Fold(name);
    std::lock_guard<std::mutex> lock(gCacheLock);
    auto it = gListings.find(folder);
    if (it != gListings.end()) {
        const ListingEntry* entry = Find(it->second.entries, folded);
        timespec modified{};
        const bool unchanged
            = it->second.settled && FolderTime(folder, modified) && SameTime(modified, it->second.modified);
        if (entry && (unchanged || Exists(Join(folder, entry->name)))) {
            found = entry->name;
            return true;
        }
        if (!entry && unchanged)
            return false;
    }
    Listing& listing = gListings[folder];
    listing = ReadListing(folder);
    if (const ListingEntry* entry = Find(listing.entries, folded)) {
        found = entry->name;
        return true;
    }
    return false;
}

// The entry of a trusted listing for `name`: the name as spelled when it is there, else the first
// other spelling in byte order; null for none.
const ListingEntry* FindSpelling(const std::vector<ListingEntry>& entries, const std::string& name)
{
    const auto exact
        = std::find_if(entries.begin(), entries.end(), [&](const ListingEntry& entry) { return entry.name == name; });
    return exact != entries.end() ? &*exact : Find(entries, Fold(name));
}

enum class Listed { Present, Absent, Unknown };

// `name` in the trusted listing of `folder` (absolute), without reading the folder: the name as
// spelled when it is there, else its spelling on disk. Unknown when no listing can be trusted.
Listed FindInTrustedListing(const std::string& folder, const std::string& name, std::string& found)
{
    std::lock_guard<std::mutex> lock(gCacheLock);
    auto it = gListings.find(folder);
    if (it == gListings.end() || !it->second.settled)
        return Listed::Unknown;
    timespec modified{};
    if (!FolderTime(folder, modified) || !SameTime(modified, it->second.modified))
        return Listed::Unknown;
    const ListingEntry* entry = FindSpelling(it->second.entries, name);
    if (entry == nullptr)
        return Listed::Absent;
    found = entry->name;
    return Listed::Present;
}

// `path` on disk from the cached listings alone, where each can be trusted: from the nearest
// folder above the name that has a listing, every name on the way looked up in its folder's
// listing, and the names below one that is missing kept as given. A picture is looked for under
// each of its extensions, in a language's own folder first (which most data lacks) and often
// through folders spelled otherwise than on disk: this answers those with one look at the time
// of each folder on the way instead of several looks at the disk. False when a listing on the way
// is missing or cannot be trusted. `missing` tells whether a name on the way is not there.
bool MapByTrustedListings(const std::string& path, std::string& mapped, bool* missing = nullptr)
{
    const size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos || lastSlash == 0 || lastSlash + 1 == path.size())
        return false;
    // Only plain names: a "." or ".." would make the folders above mean something else.
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component(path.data() + start, end - start);
        if (component == "." || component == "..")
            return false;
        start = end + 1;
    }
    const bool absolute = path[0] == '/';
    const std::string current = absolute ? std::string() : CurrentFolder();
    if (!absolute && current.empty())
        return false;
    auto keyOf = [&](const std::string& folder) {
        return absolute ? folder : (folder.empty() ? current : Join(current, folder));
    };
    std::lock_guard<std::mutex> lock(gCacheLock);
    // From the name's own folder up to the nearest that has a listing: `folder` (as spelled, "" for
    // the current folder) and `at`, where the name in it that the path goes on with starts.
    std::string folder;
    size_t at = 0;
    for (size_t childEnd = lastSlash;;) {
        const size_t slash = path.rfind('/', childEnd - 1);
        folder = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
        at = slash == std::string::npos ? 0 : slash + 1;
        if (gListings.count(keyOf(folder)) != 0)
            break;
        if (slash == std::string::npos || slash == 0)
            return false;
        childEnd = slash;
    }
    // Down from there, each folder's listing trusted only while its folder's time is unchanged.
    std::string resolved = folder;
    for (;;) {
        const std::string key = keyOf(resolved);
        const auto it = gListings.find(key);
        timespec modified{};
        if (it == gListings.end() || !it->second.settled || !FolderTime(key, modified)
            || !SameTime(modified, it->second.modified))
            return false;
        const size_t end = path.find('/', at);
        const std::string name = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const ListingEntry* entry = FindSpelling(it->second.entries, name);
        if (entry == nullptr) {
            mapped = Join(resolved, path.substr(at)); // nothing below a missing name can exist
            if (missing != nullptr)
                *missing = true;
            return true;
        }
        resolved = Join(resolved, entry->name);
        if (end == std::string::npos) {
            mapped = resolved;
            return true;
        }
        at = end + 1;
    }
}

// The absolute folder used to key the listing of `resolved` (relative paths are taken from the
// current folder, which may change between calls).
std::string ListingFolder(const std::string& resolved)
{
    if (!resolved.empty() && resolved[0] == '/')
        return resolved;
    const std::string current = CurrentFolder();
    if (current.empty())
        return resolved.empty() ? std::string(".") : resolved;
    return resolved.empty() ? current : Join(current, resolved);
}

} // namespace

std::string NormalizeSeparators(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

bool IsAbsolutePath(std::string_view path)
{
    if (path.empty())
        return false;
    return path[0] == '/' || path[0] == '\\' || HasDrive(path);
}

std::string MapPath(std::string_view narrowPath) { return MapUtf8Path(Cp1251ToUtf8(narrowPath)); }

namespace {

// Separators normalised and a drive dropped: the path as it is looked for on disk.
std::string WithoutDrive(std::string_view utf8Path)
{
    std::string path = NormalizeSeparators(utf8Path);
    if (HasDrive(path)) {
        // The drive goes and the path starts at the root: the colon becomes the root's slash
        // where none follows it.
        if (path.size() > 2 && path[2] == '/') {
            path.erase(0, 2);
        } else {
            path[1] = '/';
            path.erase(0, 1);
        }
    }
    return path;
}

} // namespace

bool KnownMissing(std::string_view narrowPath)
{
    const std::string path = WithoutDrive(Cp1251ToUtf8(narrowPath));
    if (path.empty())
        return false;
    std::string mapped;
    bool missing = false;
    if (MapByTrustedListings(path, mapped, &missing))
        return missing;
    // The name in its own folder's listing alone, for what the walk above leaves out.
    const size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos || lastSlash + 1 == path.size())
        return false;
    const std::string name = path.substr(lastSlash + 1);
    if (name == "." || name == "..")
        return false;
    const std::string parent = path.substr(0, lastSlash == 0 ? 1 : lastSlash);
    return FindInTrustedListing(ListingFolder(parent), name, mapped) == Listed::Absent;
}

std::string MapUtf8Path(std::string_view utf8Path)
{
    std::string path = WithoutDrive(utf8Path);
    if (path.empty())
        return path;
    // A name is settled by the listings of the folders on its way where they can be trusted:
    // pictures are looked for under each of their extensions, and most of those names are missing.
    if (std::string onDisk; MapByTrustedListings(path, onDisk))
        return onDisk;
    // The same from the name's own folder alone, for what the walk above leaves out (a "." on the
    // way, a name at the root).
    const size_t lastSlash = path.rfind('/');
    if (lastSlash != std::string::npos && lastSlash + 1 < path.size()) {
        const std::string parent = path.substr(0, lastSlash == 0 ? 1 : lastSlash);
        const std::string name = path.substr(lastSlash + 1);
        std::string onDisk;
        if (name != "." && name != "..") {
            switch (FindInTrustedListing(ListingFolder(parent), name, onDisk)) {
            case Listed::Present:
                return Join(parent, onDisk);
            case Listed::Absent:
                return path;
            case Listed::Unknown:
                break;
            }
        }
    }

    if (Exists(path))
        return path;

    // Most misses are a name looked for in a folder that exists as spelled (a picture tried under
    // each of its extensions): that folder's listing alone settles the name, without a look at
    // every folder above it.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash + 1 < path.size()) {
        const std::string parent = path.substr(0, slash == 0 ? 1 : slash);
        const std::string name = path.substr(slash + 1);
        if (name != "." && name != ".." && Exists(parent)) {
            std::string onDisk;
            return FindWithoutCase(ListingFolder(parent), name, onDisk) ? Join(parent, onDisk) : path;
        }
    }

    const bool absolute = path[0] == '/';
    const bool trailingSlash = path.size() > 1 && path.back() == '/';
    std::string resolved = absolute ? "/" : "";
    bool parentExists = true;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate = Join(resolved, component);
        if (parentExists && component != "." && component != ".." && !Exists(candidate)) {
            std::string onDisk;
            if (FindWithoutCase(ListingFolder(resolved), component, onDisk)) {
                candidate = Join(resolved, onDisk);
            } else {
                parentExists = false; // nothing below a missing name can exist: keep the rest as given
            }
        }
        resolved = candidate;
    }
    if (trailingSlash && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

void ClearPathCache()
{
    std::lock_guard<std::mutex> lock(gCacheLock);
    gListings.clear();
}

} // namespace platform
