#pragma once
// The file layer every data file is read through: the pak archives added at start-up ("main.pak")
// first, then the disk. Archive entries are read from a read-only mapping of the archive and
// unscrambled byte by byte. One process-wide instance is published; the file shims (PakShims.h)
// reach it, and fall back to the C library when none is published.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class MappedFile;
}

struct PakFileTime {
    uint32_t mLowDateTime = 0;
    uint32_t mHighDateTime = 0;
};

// What a file search reports of one match (the fields of the system's find data).
struct PakFindData {
    uint32_t mFileAttributes = 0; // 0x10 folder; archive entries always 0
    PakFileTime mCreationTime;
    PakFileTime mLastAccessTime;
    PakFileTime mLastWriteTime;
    uint32_t mFileSizeHigh = 0;
    uint32_t mFileSizeLow = 0;
    char mFileName[260] = {}; // no folder
};

struct PakArchive {
    std::string mFileName;
    std::unique_ptr<platform::MappedFile> mMapping;
};

struct PakEntry {
    PakArchive* mArchive = nullptr;
    std::string mName; // as stored
    PakFileTime mFileTime;
    int32_t mStartPos = 0; // of the data, from the start of the archive file
    int32_t mSize = 0;
};

struct PakFileHandle {
    const PakEntry* mRecord = nullptr; // null for a file on disk
    int32_t mPos = 0;
    std::FILE* mFile = nullptr; // disk files only
};

struct PakFindState;

class PakInterfaceBase {
public:
    virtual ~PakInterfaceBase() = default;
    virtual PakFileHandle* Open(const char* name, const char* mode) = 0;
    virtual int Close(PakFileHandle* file) = 0;
    virtual int Seek(PakFileHandle* file, long offset, int origin) = 0;
    virtual long Tell(PakFileHandle* file) = 0;
    virtual size_t Read(void* buffer, size_t elementSize, size_t count, PakFileHandle* file) = 0;
    virtual int GetChar(PakFileHandle* file) = 0;
    virtual int GetCharWide(PakFileHandle* file) = 0;
    virtual int UngetChar(int c, PakFileHandle* file) = 0;
    virtual char* GetLine(char* buffer, int length, PakFileHandle* file) = 0;
    virtual int AtEnd(PakFileHandle* file) = 0;
    // A search state, or null when nothing matches.
    virtual PakFindState* FindFirst(const char* pattern, PakFindData* findData) = 0;
    virtual bool FindNext(PakFindState* state, PakFindData* findData) = 0;
    virtual bool FindEnd(PakFindState* state) = 0;
};

class PakInterface : public PakInterfaceBase {
public:
    // Publishes itself when no instance is published yet.
    PakInterface();
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Maps the archive and enters its directory; an entry name already known is replaced. False
    // (and logged) when the file cannot be mapped, is not an archive, or its directory places data
    // outside the file; then none of its entries is entered.
    bool AddArchive(const std::string& fileName);
    // Whether an archive holds a name within `folder` (at any depth).
    bool HoldsWithin(const std::string& folder) const;

    PakFileHandle* Open(const char* name, const char* mode) override;
    int Close(PakFileHandle* file) override;
    int Seek(PakFileHandle* file, long offset, int origin) override;
    long Tell(PakFileHandle* file) override;
    size_t Read(void* buffer, size_t elementSize, size_t count, PakFileHandle* file) override;
    int GetChar(PakFileHandle* file) override;
    int GetCharWide(PakFileHandle* file) override;
    int UngetChar(int c, PakFileHandle* file) override;
    char* GetLine(char* buffer, int length, PakFileHandle* file) override;
    int AtEnd(PakFileHandle* file) override;
    PakFindState* FindFirst(const char* pattern, PakFindData* findData) override;
    bool FindNext(PakFindState* state, PakFindData* findData) override;
    bool FindEnd(PakFindState* state) override;

private:
    bool FindInArchives(PakFindState* state, PakFindData* findData);
    bool FindOnDisk(PakFindState* state, PakFindData* findData);

    std::vector<std::unique_ptr<PakArchive>> mPakCollectionList;
    std::map<std::string, PakEntry> mPakRecordMap; // by upper-cased name
};

// The name as the archive's keys hold it: separators as one "\", ".." after a separator removing
// the folder before it, ASCII letters upper-cased, a leading current folder removed. False when
// the result would exceed 255 characters (no entry has such a name).
bool PakNormalizeName(const char* name, std::string& normalized);

// The published instance, or null.
PakInterface* GetPakInterface();

// The file shims: through the published instance, or the C library when there is none.
PakFileHandle* PakOpen(const char* name, const char* mode);
int PakClose(PakFileHandle* file);
int PakSeek(PakFileHandle* file, long offset, int origin);
long PakTell(PakFileHandle* file);
size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFileHandle* file);
int PakGetChar(PakFileHandle* file);
int PakUngetChar(int c, PakFileHandle* file);
