/*
 * Maps a pak archive and enters its contents into the record map that file lookups use. AddArchive
 * keeps the mapping in the collection list, records the archive under its own name, then walks the
 * scrambled directory with DirectoryReader. Entries gather in a local list and reach the map after
 * all of them have passed the bounds checks. No file data is copied: a record holds a pointer to
 * its archive, an offset and a size.
 */
#include "engine/resources/PakFormat.h"
#include "engine/resources/PakInterface.h"
#include "platform/DebugOutput.h"
#include "platform/MappedFile.h"
#include "platform/Paths.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Changes just a to z, whatever the locale; other bytes in a name pass through unchanged.
std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The unscrambled directory of one archive, checked against the archive's length.
class DirectoryReader {
public:
    DirectoryReader(const unsigned char* data, size_t size) : mData(data), mSize(size) { }

    // The readers below do no checking, so each read must be covered by a call to this first.
    // Comparing with the remaining length, rather than adding to mPos, avoids overflow.
    bool Has(size_t count) const { return mPos <= mSize && count <= mSize - mPos; }
    uint8_t U8() { return static_cast<uint8_t>(mData[mPos++] ^ Engine::kPakScrambleByte); }
    // Lowest byte first: the stored bytes 37 BD 37 4D unscramble to C0 4A C0 BA and give
    // 0xBAC04AC0.
    uint32_t U32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(U8()) << (8 * i);
        return value;
    }
    std::string Text(size_t n)
    {
        std::string text(n, '\0');
        for (size_t i = 0; i < n; ++i)
            text[i] = static_cast<char>(U8());
        return text;
    }
    size_t Pos() const { return mPos; }

private:
    const unsigned char* mData;
    size_t mSize;
    size_t mPos = 0;
};

void Refuse(const std::string& archive, const std::string& why)
{
    platform::DebugOutput("Pak archive \"" + archive + "\" refused: " + why + "\n");
}

} // namespace

bool PakInterface::AddArchive(const std::string& fileName)
{
    auto archive = std::make_unique<PakArchive>();
    archive->mFileName = fileName;
    archive->mMapping = std::make_unique<platform::MappedFile>();
    if (!archive->mMapping->Open(platform::MapPath(fileName)))
        return false;
    const size_t fileSize = archive->mMapping->Size();
    // Offsets and sizes are kept as int32_t, so this limit is what makes the casts further down
    // lossless for accepted entries.
    if (fileSize > 0x7FFFFFFFu) {
        Refuse(fileName, "larger than 2 GB");
        return false;
    }
    // Taken before the move empties `archive`. The object itself stays where it is, and the
    // records point to it, so it must live as long as they do.
    PakArchive* owner = archive.get();
    mPakCollectionList.push_back(std::move(archive));

    // The archive file itself reads like an entry, under the name it was added by.
    PakEntry self;
    self.mArchive = owner;
    self.mName = fileName;
    self.mSize = static_cast<int32_t>(fileSize);
    std::string selfKey;
    if (PakNormalizeName(fileName.c_str(), selfKey))
        mPakRecordMap[selfKey] = self;

    DirectoryReader reader(owner->mMapping->Data(), fileSize);
    if (!reader.Has(8) || reader.U32() != Engine::kPakSignature || reader.U32() != Engine::kPakVersion)
        return false;

    // Every record is checked before any is entered: a damaged directory adds nothing.
    std::vector<PakEntry> entries;
    // 64 bits wide so that adding a 32-bit size cannot wrap before the comparison with the file
    // size.
    uint64_t dataTotal = 0;
    for (;;) {
        const std::string where = "entry " + std::to_string(entries.size());
        if (!reader.Has(1)) {
            Refuse(fileName, "the directory is cut short before " + where);
            return false;
        }
        if (reader.U8() & Engine::kPakEndOfDirectory)
            break;
        if (!reader.Has(1)) {
            Refuse(fileName, "the directory is cut short in " + where);
            return false;
        }
        const size_t nameLength = reader.U8();
        // The flags and the name length have been read, so 14 - 2 = 12 bytes remain besides the
        // name: a 10-byte name needs 22.
        if (!reader.Has(nameLength + Engine::kPakRecordFixedBytes - 2)) {
            Refuse(fileName, "the directory is cut short in " + where);
            return false;
        }
        PakEntry entry;
        entry.mArchive = owner;
        entry.mName = reader.Text(nameLength);
        const uint32_t size = reader.U32();
        entry.mFileTime.mLowDateTime = reader.U32();
        entry.mFileTime.mHighDateTime = reader.U32();
        entry.mStartPos = static_cast<int32_t>(dataTotal); // the directory's length is added below
        entry.mSize = static_cast<int32_t>(size & 0x7FFFFFFFu);
        dataTotal += size;
        if (size > 0x7FFFFFFFu || dataTotal > fileSize) {
            Refuse(fileName, where + " \"" + entry.mName + "\" lies outside the file");
            return false;
        }
        entries.push_back(std::move(entry));
    }
    const size_t directoryLength = reader.Pos();
    for (const PakEntry& entry : entries) {
        // The running total left out the directory, whose length is known only now. With a 60-byte
        // directory, an entry at 100 of size 50 needs a file of at least 210 bytes.
        if (directoryLength + static_cast<uint64_t>(entry.mStartPos) + static_cast<uint64_t>(entry.mSize) > fileSize) {
            Refuse(fileName, "entry \"" + entry.mName + "\" lies outside the file");
            return false;
        }
    }
    for (PakEntry& entry : entries) {
        entry.mStartPos += static_cast<int32_t>(directoryLength);
        // The key is built before the assignment moves the name away. A name already in the map,
        // from this archive or an earlier one, is replaced by the later record.
        mPakRecordMap[UpperAscii(entry.mName)] = std::move(entry);
    }
    return true;
}
