// Demo files: reading and writing ".dmo" files, and the numbered demos of the command line.
#include "engine/app/AppBase.h"
#include "engine/app/DemoFileFormat.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/DirectoryTree.h"
#include "engine/toolbox/MersenneTwister.h"
#include "engine/toolbox/PathHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Engine {

namespace {

// Little-endian fields of the file, read with a check of what is left.
class FileReader {
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit FileReader(const std::string& bytes) : mBytes(bytes) { }
    // Cannot wrap below zero, because Read and Skip never move past the end.
    size_t Left() const { return mBytes.size() - mPos; }
    size_t Position() const { return mPos; }
    bool Read(void* out, size_t count)
    {
        // All or nothing: a read that does not fit changes neither the output nor the position.
        if (count > Left())
            return false;
        std::copy_n(mBytes.data() + mPos, count, static_cast<char*>(out));
        mPos += count;
        return true;
    }
    bool ReadUInt32(uint32_t& value)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        // The bytes 78 56 34 12 give 0x12345678. The top byte is widened to unsigned first, since
        // shifting it by 24 as an int could reach the sign bit.
        value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool ReadUInt16(uint16_t& value)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        value = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    void Skip(size_t count) { mPos += std::min(count, Left()); }

private:
    const std::string& mBytes;
    size_t mPos = 0;
};

// Writes the lowest byte first whatever the machine's own byte order, to match ReadUInt32.
void PutUInt32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The number in `name` when it is `prefix`, digits and ".dmo" (the prefix and the extension
// without regard to case, as the desktop's file names are matched).
bool ParseDemoNumber(const std::string& name, const std::string& prefix, int& number)
{
    auto equalNoCase = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            // tolower is undefined for negative values, which a plain char above 127 may be.
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    // The 4 is the length of ".dmo", and a name no longer than prefix and extension has no digits.
    // With the prefix "demo", "Demo12.DMO" passes and leaves "12".
    if (name.size() <= prefix.size() + 4 || !equalNoCase(name.substr(0, prefix.size()), prefix)
        || !equalNoCase(name.substr(name.size() - 4), ".dmo"))
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits at most, so stoi cannot overflow an int.
    if (digits.empty() || digits.size() > 9
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    number = std::stoi(digits);
    return true;
}

} // namespace

// Reads the fields in the order WriteDemoFile puts them. On failure it returns false with a text
// in errorText, but members set by then, such as the seed, keep their new values.
bool AppBase::ReadDemoFile(std::string& errorText)
{
    std::string bytes;
    if (!platform::ReadWholeFile(platform::MapPath(mDemoFileName), bytes)) {
        // The name is built from a folder of the system's and the program's own separators.
        std::string shown = mDemoFileName;
        std::replace(shown.begin(), shown.end(), '\\', '/');
        errorText = "Demo file not found: " + shown;
        return false;
    }
    const std::string invalid = "Invalid demo file.";
    FileReader reader(bytes);
    uint32_t signature = 0;
    if (!reader.ReadUInt32(signature) || signature != kDemoSignature) {
        errorText = invalid;
        return false;
    }
    uint32_t version = 0;
    uint32_t seed = 0;
    uint16_t versionLength = 0;
    if (!reader.ReadUInt32(version) || !reader.ReadUInt32(seed) || !reader.ReadUInt16(versionLength)) {
        errorText = invalid;
        return false;
    }
    mRandomSeed = static_cast<int32_t>(seed);
    // The generator must start from the recorded seed for the replay to draw the same random
    // numbers.
    SeedRandom(seed);
    // At most 255 characters are kept. For a length of 300 the remaining 45 are skipped below, so
    // the next field is still read from its proper place.
    std::string productVersion(std::min<size_t>(versionLength, 255), '\0');
    if (!reader.Read(productVersion.data(), productVersion.size())) {
        errorText = invalid;
        return false;
    }
    reader.Skip(versionLength - productVersion.size());
    if (productVersion != mProductVersion) {
        errorText = "This demo file appears to be for '" + productVersion + "'";
        return false;
    }
    // Files of version 1 have no marker block and go straight on to the update count.
    if (version > 1) {
        uint32_t blockLength = 0;
        // The block must leave at least one byte after it, since more fields follow.
        if (!reader.ReadUInt32(blockLength) || blockLength >= reader.Left()) {
            errorText = invalid;
            return false;
        }
        Buffer block;
        block.SetData(
            reinterpret_cast<const uint8_t*>(bytes.data() + reader.Position()), static_cast<int>(blockLength));
        reader.Skip(blockLength);
        auto fits = [&block](int bits) { return block.BitCount() - block.ReadBitPos() >= bits; };
        if (!fits(32)) {
            errorText = invalid;
            return false;
        }
        const int32_t count = block.ReadInt32();
        std::list<std::pair<std::string, int32_t>> markers;
        // A count of zero or less gives no markers. One that is too large fails at the first
        // marker that does not fit.
        for (int32_t i = 0; i < count; ++i) {
            if (!fits(16)) {
                errorText = invalid;
                return false;
            }
            const uint8_t low = block.ReadByte();
            const uint8_t high = block.ReadByte();
            // The length is stored low byte first: 5 and 1 mean 261.
            const int nameLength = low | (high << 8);
            // Covers the name and the 32-bit number after it, so neither read below can run past
            // the block.
            if (!fits(nameLength * 8 + 32)) {
                errorText = invalid;
                return false;
            }
            std::string name(static_cast<size_t>(nameLength), '\0');
            block.ReadBytes(reinterpret_cast<uint8_t*>(name.data()), nameLength);
            // The name is emptied only after its bytes have been read, so the marker's number
            // still comes from the right place.
            if ((high & 0x80) != 0)
                name.clear();
            markers.emplace_back(name, block.ReadInt32());
        }
        // Markers are added only once the whole block has been read; a damaged block adds none.
        mDemoMarkers.splice(mDemoMarkers.end(), markers);
    }
    uint32_t totalUpdates = 0;
    if (!reader.ReadUInt32(totalUpdates) || reader.Left() < 1) {
        errorText = invalid;
        return false;
    }
    mDemoTotalUpdates = static_cast<int32_t>(totalUpdates);
    mDemoBuffer.Clear();
    // Everything left in the file is the message stream; it has no length field of its own.
    mDemoBuffer.SetData(
        reinterpret_cast<const uint8_t*>(bytes.data() + reader.Position()), static_cast<int>(reader.Left()));
    mDemoBuffer.Rewind();
    return true;
}

void AppBase::WriteDemoFile()
{
    if (!mRecording)
        return;
    std::string out;
    PutUInt32(out, kDemoSignature);
    // The marker block below is written unconditionally, while ReadDemoFile expects it only above
    // version 1, so this constant must stay above 1.
    PutUInt32(out, kDemoVersion);
    PutUInt32(out, static_cast<uint32_t>(mRandomSeed));
    out += static_cast<char>(mProductVersion.size() & 0xFF);
    out += static_cast<char>((mProductVersion.size() >> 8) & 0xFF);
    out += mProductVersion;
    Buffer markers;
    markers.WriteInt32(static_cast<int32_t>(mDemoMarkers.size()));
    for (const auto& marker : mDemoMarkers) {
        // ReadDemoFile takes this string apart by hand as a two-byte length and the characters, so
        // the two must change together.
        markers.WriteString(marker.first);
        markers.WriteInt32(marker.second);
    }
    // The block is built separately because its size has to come before it.
    PutUInt32(out, static_cast<uint32_t>(markers.ByteCount()));
    out.append(reinterpret_cast<const char*>(markers.Data()), static_cast<size_t>(markers.ByteCount()));
    // Becomes mDemoTotalUpdates, which tells playback when to stop if the close record is missing.
    PutUInt32(out, static_cast<uint32_t>(mUpdateCount));
    if (mDemoBuffer.ByteCount() > 0)
        out.append(reinterpret_cast<const char*>(mDemoBuffer.Data()), static_cast<size_t>(mDemoBuffer.ByteCount()));
    const std::string folder = GetDirectoryPart(mDemoFileName);
    if (!folder.empty())
        CreateDirectories(folder + "\\");
    platform::WriteFileAtomically(platform::MapPath(mDemoFileName), out);
}

// Returns the highest number in use, or 0 when there is none. "Oldest" means the lowest number,
// not the file's date: with 3, 4 and 5 present, a `keep` of 3 removes 3 and returns 5, while a
// `keep` of 4 removes nothing.
int AppBase::GetMaxDemoFileNumber(const std::string& prefix, int keep, bool deleteOldest)
{
    // Numbered demos live in the prefix's own folder, or else in the writable-data folder, where
    // they are recorded: the folder the program happens to start in plays no part.
    std::string folder = GetDirectoryPart(prefix, true);
    const std::string namePrefix = GetFileNamePart(prefix);
    // A relative folder in the prefix is kept, but placed below the writable-data folder.
    if (folder.empty() || IsRelativeDemoPath(prefix))
        folder = GetAppDataFolder() + folder;
    std::vector<platform::DirectoryEntry> entries;
    std::vector<int> numbers;
    if (platform::ListDirectory(platform::MapPath(folder.empty() ? std::string(".") : folder), entries)) {
        for (const platform::DirectoryEntry& entry : entries) {
            int number = 0;
            // Entry names arrive as UTF-8 and are converted to code page 1251 before being
            // compared with the prefix.
            if (!entry.status.isDirectory && ParseDemoNumber(platform::Utf8ToCp1251(entry.name), namePrefix, number))
                numbers.push_back(number);
        }
    }
    if (numbers.empty())
        return 0;
    std::sort(numbers.begin(), numbers.end());
    // At most one file is removed per call, so a folder far over the limit is not cut down to it
    // at once.
    if (static_cast<int>(numbers.size()) >= keep && deleteOldest)
        platform::RemoveFile(platform::MapPath(folder + namePrefix + std::to_string(numbers.front()) + ".dmo"));
    return numbers.back();
}

} // namespace Engine
