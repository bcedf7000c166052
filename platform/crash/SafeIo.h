#pragma once
// Operations a fault handler may use: none allocates or takes a lock.
#include <cstddef>
#include <cstdint>

namespace platform::crash {

// Copies `length` bytes from `address` into `out`; false (instead of a fault) when any of them
// cannot be read.
bool ProbeRead(const void* address, void* out, size_t length);
// Whether `length` bytes at `address` can be read.
bool IsReadable(const void* address, size_t length);
// A pointer-sized word at `address`; false when it cannot be read.
bool ProbeWord(uintptr_t address, uintptr_t& value);

// Where an address lies: the mapped file holding it, the 1-based number of the file's loadable
// segment and the offset in that segment. `segment` is 0 when the file is known but the segment
// is not.
struct ModuleAddress {
    char path[512];
    unsigned segment;
    uint64_t offset;
};
// `mapText` is the memory map as ReadMemoryMap gives it (read once for many look-ups).
bool FindModuleAddress(uintptr_t address, ModuleAddress& out, const char* mapText, size_t mapSize);
// The file name part of a path (after the last "/" or "\").
const char* FileNamePart(const char* path);

// Walks the frame-pointer chain from an instruction and frame address: `visit` gets each
// instruction and frame (and answers whether to go on). The walk ends at a frame that is not
// pointer-aligned, not above the one before, or not readable, or after `maxFrames` frames.
void WalkFramePointers(uintptr_t instruction, uintptr_t frame, int maxFrames,
    bool (*visit)(uintptr_t instruction, uintptr_t frame, void* data), void* data);

// Reads the whole memory map text (as /proc/self/maps gives it) into `out`, cut to `capacity`;
// the number of bytes.
size_t ReadMemoryMap(char* out, size_t capacity);

// Plain descriptor operations for handlers (each a single system call, or a loop of them).
int OpenForWriting(const char* path); // created or emptied; -1 on failure
int OpenForAppending(const char* path); // created when missing; -1 on failure
bool WriteAll(int handle, const void* data, size_t length);
bool CloseFile(int handle);
bool FileExists(const char* path);
bool RenameFile(const char* from, const char* to);

// A file written under a temporary name beside the target and renamed over it when complete,
// so that a fault while writing never leaves half a file under the target's name. It is not
// synced: the process that writes it is about to end, and its writes outlive it.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter() { Abandon(); }
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool Open(const char* path);
    bool Write(const void* data, size_t length);
    // Closes the file and renames it over the target; false when anything failed.
    bool Commit();
    // Closes and removes the temporary file.
    void Abandon();

private:
    int mHandle = -1;
    bool mFailed = false;
    char mPath[1024] = {};
    char mTemporary[1040] = {};
};

// Runs `program` with `argv` (null-terminated) and this process's environment and waits for it;
// its exit status, or -1 when it could not be started.
int RunProgramAndWait(const char* program, char* const argv[]);

// The system's name, release, version and machine ("Linux 6.1.0 #1 SMP … x86_64").
void SystemVersionText(char* out, size_t capacity);

// Milliseconds of a monotonic clock.
uint64_t MonotonicMilliseconds();

} // namespace platform::crash
