/*
 * Serves file calls from archive entries held in memory mappings and passes the rest to the disk
 * functions. Open chooses the source once: an archive handle points at its entry in mPakRecordMap,
 * a disk handle has a null mRecord, and later calls on the handle branch on that. Archive reads
 * move mPos through the entry and XOR each mapped byte on its way out, leaving the mapping
 * unchanged. A search runs FindFirst, FindNext, FindEnd over one PakFindState, which walks the
 * archive keys before the disk matches.
 */
#include "engine/resources/PakInterface.h"

#include "engine/resources/PakDiskFile.h"
#include "engine/resources/PakFormat.h"
#include "engine/resources/PakTextLine.h"
#include "platform/FileSearch.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Accepts r, rb and rt in either case; null or another mode, such as "r+" or "w", makes Open skip
// the archives and go to the disk.
bool IsReadMode(const char* mode)
{
    if (mode == nullptr)
        return false;
    std::string m(mode);
    for (char& c : m)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return m == "r" || m == "rb" || m == "rt";
}

// Does no range check: the caller must have tested pos against mSize, or the read leaves the
// entry.
unsigned char ByteAt(const PakFileHandle* file, int32_t pos)
{
    const PakEntry* entry = file->mRecord;
    return entry->mArchive->mMapping->Data()[entry->mStartPos + pos] ^ Engine::kPakScrambleByte;
}

PakFileTime SplitFileTime(uint64_t time)
{
    PakFileTime result;
    result.mLowDateTime = static_cast<uint32_t>(time);
    result.mHighDateTime = static_cast<uint32_t>(time >> 32);
    return result;
}

void CopyName(PakFindData* findData, const std::string& name)
{
    const size_t n = std::min(name.size(), sizeof findData->mFileName - 1);
    std::memcpy(findData->mFileName, name.data(), n);
    findData->mFileName[n] = 0;
}

} // namespace

// Belongs to the caller from a successful FindFirst until FindEnd deletes it. mStarted tells a
// fresh search from one that resumes, and mInArchives turns false for good when the keys run out.
struct PakFindState {
    bool mInArchives = true;
    std::string mLastKey; // resume after this key; empty before the first match
    bool mStarted = false;
    std::string mPattern; // normalised
    std::vector<platform::FoundFile> mDiskMatches;
    size_t mDiskIndex = 0;
};

bool PakInterface::HoldsWithin(const std::string& folder) const
{
    std::string key;
    if (!PakNormalizeName(folder.c_str(), key))
        return false; // no entry has so long a name
    // The added separator keeps the test to whole folder names: "data" becomes "DATA\", which
    // "DATABASE.TXT" does not begin with. An empty folder stays empty and matches as soon as there
    // is an entry at all.
    if (!key.empty() && key.back() != '\\')
        key.push_back('\\');
    // Keys are sorted, so if some key begins with this prefix, the first one not less than the
    // prefix does.
    const auto it = mPakRecordMap.lower_bound(key);
    return it != mPakRecordMap.end() && it->first.compare(0, key.size(), key) == 0;
}

PakFileHandle* PakInterface::Open(const char* name, const char* mode)
{
    if (IsReadMode(mode)) {
        std::string key;
        if (PakNormalizeName(name, key)) {
            auto found = mPakRecordMap.find(key);
            if (found != mPakRecordMap.end()) {
                auto* file = new PakFileHandle;
                // The pointer stays good while archives are added, since std::map does not move
                // its nodes.
                file->mRecord = &found->second;
                return file;
            }
        }
    }
    return Engine::PakDisk::Open(name, mode);
}

int PakInterface::Close(PakFileHandle* file)
{
    if (file != nullptr && file->mRecord == nullptr)
        return Engine::PakDisk::Close(file);
    delete file;
    return 0;
}

int PakInterface::Seek(PakFileHandle* file, long offset, int origin)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::Seek(file, offset, origin);
    const int64_t size = file->mRecord->mSize;
    int64_t pos = file->mPos;
    if (origin == SEEK_SET)
        pos = offset;
    else if (origin == SEEK_CUR)
        pos += offset;
    else if (origin == SEEK_END)
        pos = size + offset;
    // Positions outside the entry are pulled to its ends instead of failing: with 100 bytes,
    // SEEK_END plus 10 gives 100, and SEEK_CUR minus 20 from 5 gives 0. Read relies on mPos
    // staying in this range when it works out what is left.
    file->mPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, size));
    return 0;
}

long PakInterface::Tell(PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::Tell(file);
    return file->mPos;
}

size_t PakInterface::Read(void* buffer, size_t elementSize, size_t count, PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::Read(buffer, elementSize, count, file);
    if (elementSize == 0 || count == 0)
        return 0;
    const size_t left = static_cast<size_t>(file->mRecord->mSize - file->mPos);
    // A large count is settled by division first, so that the product cannot overflow. With 10
    // bytes left, elements of 4 and a count of 5, 5 exceeds 10 / 4 + 1 = 3, so all 10 bytes are
    // copied and 2 whole elements are reported; mPos still moves by 10.
    const size_t wanted = count > left / elementSize + 1 ? left : std::min(elementSize * count, left);
    const PakEntry* entry = file->mRecord;
    const unsigned char* source = entry->mArchive->mMapping->Data() + entry->mStartPos + file->mPos;
    auto* target = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < wanted; ++i)
        target[i] = source[i] ^ Engine::kPakScrambleByte;
    file->mPos += static_cast<int32_t>(wanted);
    return wanted / elementSize;
}

int PakInterface::GetChar(PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::GetChar(file);
    while (file->mPos < file->mRecord->mSize) {
        const unsigned char c = ByteAt(file, file->mPos++);
        if (c != '\r')
            return c;
    }
    return -1;
}

int PakInterface::GetCharWide(PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::GetCharWide(file);
    while (file->mPos + 2 <= file->mRecord->mSize) {
        // Low byte first: 0x41 then 0x04 gives 0x0441. A single byte left at the end makes no unit
        // and yields 0xFFFF.
        const int unit = ByteAt(file, file->mPos) | (ByteAt(file, file->mPos + 1) << 8);
        file->mPos += 2;
        if (unit != 0x000D)
            return unit;
    }
    return 0xFFFF;
}

int PakInterface::UngetChar(int c, PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::UngetChar(c, file);
    // Only the position moves: c is not stored, so the next read gives the archive's own byte
    // again.
    if (file->mPos > 0)
        --file->mPos;
    return c;
}

char* PakInterface::GetLine(char* buffer, int length, PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::GetLine(buffer, length, file);
    // Carriage returns are passed on here, unlike in GetChar, because ReadTextLine drops them
    // itself and still counts them as bytes read.
    return Engine::PakDisk::ReadTextLine(buffer, length, [file]() -> int {
        if (file->mPos >= file->mRecord->mSize)
            return -1;
        return ByteAt(file, file->mPos++);
    });
}

int PakInterface::AtEnd(PakFileHandle* file)
{
    if (file->mRecord == nullptr)
        return Engine::PakDisk::AtEnd(file);
    return file->mPos >= file->mRecord->mSize ? 1 : 0;
}

// --- File search: archive entries in key order first, then the disk ---

namespace {

// A pattern matches only through its first "*": the text before it begins the key, the text after
// it ends the key (or is empty, or ".*").
bool MatchesKey(const std::string& pattern, const std::string& key)
{
    const size_t star = pattern.find('*');
    // Without a star nothing matches in the archives, so FindFirst goes on to the disk.
    if (star == std::string::npos)
        return false;
    if (key.compare(0, star, pattern, 0, star) != 0 || key.size() < star)
        return false;
    const std::string tail = pattern.substr(star + 1);
    if (tail.empty() || tail == ".*")
        return true;
    return key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool PakInterface::FindInArchives(PakFindState* state, PakFindData* findData)
{
    auto it = state->mStarted ? mPakRecordMap.upper_bound(state->mLastKey) : mPakRecordMap.begin();
    for (; it != mPakRecordMap.end(); ++it) {
        if (!MatchesKey(state->mPattern, it->first))
            continue;
        const PakEntry& entry = it->second;
        *findData = PakFindData();
        findData->mCreationTime = findData->mLastAccessTime = findData->mLastWriteTime = entry.mFileTime;
        findData->mFileSizeLow = static_cast<uint32_t>(entry.mSize);
        const size_t slash = entry.mName.rfind('\\');
        CopyName(findData, slash == std::string::npos ? entry.mName : entry.mName.substr(slash + 1));
        state->mLastKey = it->first;
        state->mStarted = true;
        return true;
    }
    state->mInArchives = false;
    return false;
}

bool PakInterface::FindOnDisk(PakFindState* state, PakFindData* findData)
{
    if (state->mDiskIndex == 0 && state->mDiskMatches.empty())
        platform::FindFiles(state->mPattern, state->mDiskMatches);
    if (state->mDiskIndex >= state->mDiskMatches.size())
        return false;
    const platform::FoundFile& found = state->mDiskMatches[state->mDiskIndex++];
    *findData = PakFindData();
    findData->mFileAttributes = found.isDirectory ? 0x10 : 0x80;
    findData->mCreationTime = SplitFileTime(found.creationTime);
    findData->mLastAccessTime = SplitFileTime(found.accessTime);
    findData->mLastWriteTime = SplitFileTime(found.writeTime);
    findData->mFileSizeLow = static_cast<uint32_t>(found.size);
    findData->mFileSizeHigh = static_cast<uint32_t>(found.size >> 32);
    CopyName(findData, found.name);
    return true;
}

PakFindState* PakInterface::FindFirst(const char* pattern, PakFindData* findData)
{
    auto* state = new PakFindState;
    if (!PakNormalizeName(pattern, state->mPattern)) {
        delete state;
        return nullptr;
    }
    if (FindInArchives(state, findData) || FindOnDisk(state, findData))
        return state;
    delete state;
    return nullptr;
}

bool PakInterface::FindNext(PakFindState* state, PakFindData* findData)
{
    if (state == nullptr)
        return false;
    if (state->mInArchives && FindInArchives(state, findData))
        return true;
    // The call that exhausts the archives goes straight on to the disk, so false means that
    // neither has more. The state still needs FindEnd.
    return FindOnDisk(state, findData);
}

bool PakInterface::FindEnd(PakFindState* state)
{
    delete state;
    return true;
}
