/*
 * Reads the kernel's list of this process's mappings and uses it to walk, search and patch the
 * program file's bytes in memory. Walking and patching each take a fresh list, so no addresses are
 * held between calls. The search is built on the walk: each joined run is scanned for the marker,
 * and the caller's callback decides whether later runs are visited. Patching looks up the
 * protection of the target's mapping itself, so that it can be put back after the copy.
 */
#include "platform/ProgramImage.h"

#include "platform/Folders.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    int protection = 0;
    std::string path;
};

std::vector<Mapping> ReadMappings()
{
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        Mapping mapping;
        char permissions[8] = {};
        unsigned long long start = 0;
        unsigned long long end = 0;
        int consumed = 0;
        // Offset, device and inode are skipped, and %n, which does not count as a conversion,
        // notes where the path begins. An anonymous mapping has nothing there, so its path stays
        // empty.
        if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s %n", &start, &end, permissions, &consumed) < 3)
            continue;
        mapping.start = static_cast<uintptr_t>(start);
        mapping.end = static_cast<uintptr_t>(end);
        mapping.protection = (permissions[0] == 'r' ? PROT_READ : 0) | (permissions[1] == 'w' ? PROT_WRITE : 0)
            | (permissions[2] == 'x' ? PROT_EXEC : 0);
        if (consumed > 0 && static_cast<size_t>(consumed) <= line.size())
            mapping.path = line.substr(static_cast<size_t>(consumed));
        mappings.push_back(mapping);
    }
    return mappings;
}

} // namespace

void ForEachProgramImageRun(const std::function<bool(const char* start, size_t size)>& visit)
{
    const std::string program = ProgramPath();
    const std::vector<Mapping> mappings = ReadMappings();
    size_t i = 0;
    while (i < mappings.size()) {
        if (mappings[i].path != program || (mappings[i].protection & PROT_READ) == 0) {
            ++i;
            continue;
        }
        const uintptr_t start = mappings[i].start;
        uintptr_t end = mappings[i].end;
        ++i;
        // Joining matters to the search: 0x1000-0x3000 followed by 0x3000-0x4000 becomes one run
        // of 0x3000 bytes, so a marker lying across 0x3000 is still found. A gap or an unreadable
        // mapping ends the run.
        while (i < mappings.size() && mappings[i].path == program && (mappings[i].protection & PROT_READ) != 0
            && mappings[i].start == end)
            end = mappings[i++].end;
        if (!visit(reinterpret_cast<const char*>(start), end - start))
            return;
    }
}

namespace {

// Raw reads across the whole image: the address checker would take the gaps between objects
// for overflows.
__attribute__((no_sanitize("address"))) bool MatchesAt(const char* at, const std::string& marker)
{
    for (size_t i = 0; i < marker.size(); ++i) {
        if (at[i] != marker[i])
            return false;
    }
    return true;
}

__attribute__((no_sanitize("address"))) std::string TextAt(const char* at, const char* end)
{
    std::string text;
    while (at < end && *at != '\0' && text.size() < 1024)
        text += *at++;
    return text;
}

} // namespace

void FindInProgramImage(
    const std::string& marker, const std::function<bool(const char* at, const std::string& following)>& found)
{
    if (marker.empty())
        return;
    ForEachProgramImageRun([&](const char* start, size_t size) {
        bool taken = false;
        const char* end = start + size;
        // The bound keeps MatchesAt, which checks none itself, inside the run: 4 marker bytes in a
        // run of 10 are tried at offsets 0 to 6. The rest of the run is scanned even after an
        // occurrence was taken.
        for (const char* p = start; p + marker.size() <= end; ++p) {
            if (MatchesAt(p, marker) && found(p, TextAt(p + marker.size(), end)))
                taken = true;
        }
        return !taken;
    });
}

bool WriteProgramImage(void* address, const void* data, size_t length)
{
    const uintptr_t target = reinterpret_cast<uintptr_t>(address);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mprotect needs a page-aligned start. With 4096-byte pages, 4 bytes at 0x1FFE give the range
    // 0x1000 to 0x3000, which covers both pages touched.
    const uintptr_t first = target & ~(page - 1);
    const uintptr_t last = (target + length + page - 1) & ~(page - 1);
    // -1 stands for "no mapping holds the address"; 0 would not do, as it is the protection of an
    // inaccessible mapping.
    int protection = -1;
    for (const Mapping& mapping : ReadMappings()) {
        if (target >= mapping.start && target < mapping.end)
            protection = mapping.protection;
    }
    if (protection < 0)
        return false;
    if ((protection & PROT_WRITE) == 0
        && mprotect(reinterpret_cast<void*>(first), last - first, protection | PROT_WRITE) != 0)
        return false;
    std::memcpy(address, data, length);
    if ((protection & PROT_WRITE) == 0)
        mprotect(reinterpret_cast<void*>(first), last - first, protection);
    return true;
}

} // namespace platform
