/*
 * Gathers the files below a folder into memory and lays them out as one scrambled archive string.
 * CollectFolder fills the entries with converted names, contents and file times, and MakePak
 * writes a header, a directory and then the contents. The two share only the entry list, whose
 * order fixes both the directory and the data. The whole archive is held in memory.
 */
#include "tools/pak/PakBuilder.h"

#include "engine/resources/PakFormat.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileSearch.h"

#include <algorithm>
#include <filesystem>

namespace tools {
namespace {

void PutU8(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }

// Writes the lowest byte first whatever the machine's own byte order: 0x0102 in 4 bytes becomes 02
// 01 00 00.
void PutLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        PutU8(out, static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

std::string MakePak(const std::vector<PakSource>& entries)
{
    std::string out;
    PutLE(out, Engine::kPakSignature, 4);
    PutLE(out, Engine::kPakVersion, 4);
    for (const PakSource& entry : entries) {
        PutU8(out, 0);
        PutU8(out, static_cast<uint8_t>(entry.name.size()));
        out += entry.name.substr(0, 255);
        PutLE(out, entry.bytes.size(), 4);
        PutLE(out, entry.fileTime, 8);
    }
    PutU8(out, Engine::kPakEndOfDirectory);
    // The directory stores sizes but no offsets, so the contents must follow in exactly the
    // directory's order.
    for (const PakSource& entry : entries)
        out += entry.bytes;
    // Scrambling comes last because it covers header, directory and contents alike; the same XOR
    // applied again restores them.
    for (char& c : out)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ Engine::kPakScrambleByte);
    return out;
}

bool CollectFolder(const std::string& folder, std::vector<PakSource>& entries, std::string& error)
{
    namespace fs = std::filesystem;
    entries.clear();
    std::error_code code;
    fs::recursive_directory_iterator it(folder, code), end;
    if (code) {
        error = "Cannot read folder \"" + folder + "\": " + code.message();
        return false;
    }
    for (; it != end; it.increment(code)) {
        if (code) {
            error = "Cannot read folder \"" + folder + "\": " + code.message();
            return false;
        }
        if (!it->is_regular_file())
            continue;
        const std::string path = it->path().string();
        std::string name = platform::Utf8ToCp1251(fs::relative(it->path(), folder).generic_string());
        std::replace(name.begin(), name.end(), '/', '\\');
        // The limit counts bytes after the conversion to 1251, since the directory keeps the
        // length in one byte.
        if (name.size() > 255) {
            error = "Name longer than 255 bytes: \"" + path + "\"";
            return false;
        }
        PakSource source;
        source.name = name;
        if (!platform::ReadWholeFile(path, source.bytes, &error))
            return false;
        platform::GetLastWriteFileTime(path, source.fileTime);
        entries.push_back(std::move(source));
    }
    // Folder iteration has no specified order, so sorting makes the directory order repeatable.
    std::sort(entries.begin(), entries.end(), [](const PakSource& a, const PakSource& b) { return a.name < b.name; });
    return true;
}

} // namespace tools
