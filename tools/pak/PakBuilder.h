#pragma once
// Building pak archives (see engine/resources/PakFormat.h) from a folder or from given entries.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PakSource {
    std::string name; // narrow (1251) name, "\" between folders
    std::string bytes;
    uint64_t fileTime = 0; // FILETIME units
};

// The scrambled archive of the entries, in the order given.
std::string MakePak(const std::vector<PakSource>& entries);

// Every file below `folder` (a path on disk), named relative to it, in name order; false with
// `error` set when the folder cannot be read or a name is longer than 255 bytes.
bool CollectFolder(const std::string& folder, std::vector<PakSource>& entries, std::string& error);

} // namespace tools
