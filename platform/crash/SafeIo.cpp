/*
 * Reads memory, the process's own memory map and files through direct system calls and fixed
 * buffers, so that damaged memory gives a false answer instead of another fault. ProbeRead is the
 * base: the frame walk and the module look-up read doubtful addresses through it alone.
 * FindModuleAddress works on map text that the caller has read beforehand with ReadMemoryMap.
 * SafeFileWriter goes from Open through Write to Commit, and whatever is not committed is removed.
 */
#include "platform/crash/SafeIo.h"

#include "platform/HexDigits.h"
#include "platform/crash/FixedText.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform::crash {

namespace {

bool SameText(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Leaves p at the first character that is no hexadecimal digit, so the caller can check the
// separator there; no digits at all give 0.
uint64_t ParseHex(const char*& p, const char* end)
{
    uint64_t value = 0;
    for (; p < end; ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

void SkipBlanks(const char*& p, const char* end)
{
    while (p < end && *p == ' ')
        ++p;
}

// Blanks, then the field after them.
void SkipField(const char*& p, const char* end)
{
    SkipBlanks(p, end);
    while (p < end && *p != ' ')
        ++p;
}

// One line of the memory map.
struct MapLine {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t fileOffset = 0;
    const char* path = nullptr; // within the line; empty for anonymous memory
    size_t pathLength = 0;
};

// For "00400000-00452000 r-xp 00001000 08:02 173 /usr/bin/x" this gives start 0x400000, end
// 0x452000, fileOffset 0x1000 and the path "/usr/bin/x". The path runs to the end of the line, so
// blanks inside it are kept.
bool ParseMapLine(const char* line, const char* end, MapLine& out)
{
    const char* p = line;
    out.start = ParseHex(p, end);
    if (p >= end || *p != '-')
        return false;
    ++p;
    out.end = ParseHex(p, end);
    SkipField(p, end); // permissions
    SkipBlanks(p, end);
    out.fileOffset = ParseHex(p, end);
    SkipField(p, end); // device
    SkipField(p, end); // inode
    SkipBlanks(p, end);
    out.path = p;
    out.pathLength = static_cast<size_t>(end - p);
    return true;
}

// Calls `visit` for each line of a memory map text until it answers false.
template <typename Visit>
void ForEachMapLine(const char* text, size_t size, Visit visit)
{
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        // Only lines closed by a line feed are visited; a last line cut off by the buffer's
        // capacity is left out instead of being read with a shortened path.
        if (text[i] != '\n')
            continue;
        MapLine line;
        if (ParseMapLine(text + start, text + i, line) && !visit(line))
            return;
        start = i + 1;
    }
}

} // namespace

bool ProbeRead(const void* address, void* out, size_t length)
{
    if (length == 0)
        return true;
    if (address == nullptr)
        return false;
    iovec local{out, length};
    iovec remote{const_cast<void*>(address), length};
    // The kernel does the copying, so a bad address comes back as -1 or a short count and raises
    // no signal. Anything but the full length counts as unreadable, though part of `out` may be
    // filled by then.
    const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return copied == static_cast<ssize_t>(length);
}

bool IsReadable(const void* address, size_t length)
{
    char scratch[64];
    const char* p = static_cast<const char*>(address);
    while (length > 0) {
        const size_t part = length < sizeof(scratch) ? length : sizeof(scratch);
        if (!ProbeRead(p, scratch, part))
            return false;
        p += part;
        length -= part;
    }
    return true;
}

bool ProbeWord(uintptr_t address, uintptr_t& value)
{
    return ProbeRead(reinterpret_cast<const void*>(address), &value, sizeof(value));
}

void WalkFramePointers(uintptr_t instruction, uintptr_t frame, int maxFrames,
    bool (*visit)(uintptr_t instruction, uintptr_t frame, void* data), void* data)
{
    // The first pair is visited before anything is probed, so the starting instruction is reported
    // even when the frame pointer is ruined.
    for (int count = 0; count < maxFrames; ++count) {
        if (!visit(instruction, frame, data))
            return;
        uintptr_t words[2];
        if (!ProbeRead(reinterpret_cast<const void*>(frame), words, sizeof(words)))
            return;
        // A frame holds the caller's frame address in its first word and the return address in its
        // second.
        const uintptr_t next = words[0];
        uintptr_t check[2];
        // Each frame must lie above the last, which rules out going round in a loop on a damaged
        // chain. The next frame is probed before it is visited.
        if (next % sizeof(uintptr_t) != 0 || next <= frame
            || !ProbeRead(reinterpret_cast<const void*>(next), check, sizeof(check)))
            return;
        instruction = words[1];
        frame = next;
    }
}

// "/usr/lib/libx.so" gives "libx.so"; a path without a separator is returned whole, and one that
// ends in a separator gives an empty text. The result points into `path`.
const char* FileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return name;
}

size_t ReadMemoryMap(char* out, size_t capacity)
{
    const int handle = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return 0;
    size_t size = 0;
    while (size < capacity) {
        // The kernel may hand the map out in pieces, so reading goes on until it ends or the
        // buffer is full.
        const ssize_t got = read(handle, out + size, capacity - size);
        if (got <= 0)
            break;
        size += static_cast<size_t>(got);
    }
    close(handle);
    return size;
}

bool FindModuleAddress(uintptr_t address, ModuleAddress& out, const char* mapText, size_t mapSize)
{
    out.path[0] = '\0';
    out.segment = 0;
    out.offset = 0;
    // The file's base is the start of its mapping at file offset 0, which comes first.
    char currentPath[512] = {};
    uint64_t currentBase = 0;
    bool found = false;
    uint64_t base = 0;
    ForEachMapLine(mapText, mapSize, [&](const MapLine& line) {
        // Passes over anonymous memory and entries such as "[stack]", which have no file behind
        // them.
        if (line.pathLength == 0 || line.path[0] != '/')
            return true;
        char path[512];
        const size_t length = line.pathLength < sizeof(path) - 1 ? line.pathLength : sizeof(path) - 1;
        for (size_t i = 0; i < length; ++i)
            path[i] = line.path[i];
        path[length] = '\0';
        // Later mappings of the same file keep the base found first, since their start less their
        // file offset need not give the same address.
        if (!SameText(path, currentPath) || line.fileOffset == 0) {
            CopyText(currentPath, sizeof(currentPath), path);
            currentBase = line.start - line.fileOffset;
        }
        if (address >= line.start && address < line.end) {
            CopyText(out.path, sizeof(out.path), path);
            base = currentBase;
            found = true;
            return false;
        }
        return true;
    });
    if (!found)
        return false;

    // The loadable segments from the program headers mapped at the base.
    ElfW(Ehdr) header;
    // The file is already known here, so a header that cannot be read or is not ELF still answers
    // true, with segment 0.
    if (!ProbeRead(reinterpret_cast<const void*>(base), &header, sizeof(header)) || header.e_ident[0] != ELFMAG0
        || header.e_ident[1] != ELFMAG1 || header.e_ident[2] != ELFMAG2 || header.e_ident[3] != ELFMAG3)
        return true;
    uint64_t lowest = ~uint64_t{0};
    // The first pass finds the lowest page of the loadable segments, the second looks for the one
    // holding the address. With base 0x7f0000000000, lowest 0 and address 0x7f0000001010, the
    // virtual address is 0x1010; a segment starting at 0x1000 then gives offset 0x10.
    for (int pass = 0; pass < 2; ++pass) {
        unsigned segment = 0;
        // The limit of 64 bounds the work when the header's count is damaged.
        for (unsigned i = 0; i < header.e_phnum && i < 64; ++i) {
            ElfW(Phdr) program;
            if (!ProbeRead(reinterpret_cast<const void*>(base + header.e_phoff + i * header.e_phentsize), &program,
                    sizeof(program)))
                return true;
            if (program.p_type != PT_LOAD)
                continue;
            ++segment;
            if (pass == 0) {
                const uint64_t page = program.p_vaddr & ~uint64_t{0xFFF};
                lowest = page < lowest ? page : lowest;
                continue;
            }
            const uint64_t virtualAddress = address - (base - lowest);
            if (virtualAddress >= program.p_vaddr && virtualAddress < program.p_vaddr + program.p_memsz) {
                out.segment = segment;
                out.offset = virtualAddress - program.p_vaddr;
                return true;
            }
        }
    }
    return true;
}

int OpenForWriting(const char* path) { return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }

int OpenForAppending(const char* path) { return open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644); }

bool WriteAll(int handle, const void* data, size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(handle, p, length);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, or the loop might never end.
        if (written <= 0)
            return false;
        p += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool CloseFile(int handle) { return close(handle) == 0; }

bool FileExists(const char* path) { return access(path, F_OK) == 0; }

bool RenameFile(const char* from, const char* to) { return rename(from, to) == 0; }

bool SafeFileWriter::Open(const char* path)
{
    // Drops a file still open from an earlier use, so its descriptor and temporary file are not
    // left behind.
    Abandon();
    FixedText target(mPath, sizeof(mPath));
    target.Append(path);
    FixedText temporary(mTemporary, sizeof(mTemporary));
    // For "a.txt" in process 42 the name is "a.txt.tmp42", so two processes writing the same
    // target do not share a temporary file. It lies in the target's directory, as rename cannot
    // cross file systems.
    temporary.Append(path).Append(".tmp").AppendDecimal(getpid());
    mFailed = false;
    mHandle = open(mTemporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return mHandle >= 0;
}

bool SafeFileWriter::Write(const void* data, size_t length)
{
    // A failure sticks: later writes are refused, and Commit then removes the temporary file.
    if (mHandle < 0 || mFailed || !WriteAll(mHandle, data, length))
        mFailed = true;
    return !mFailed;
}

bool SafeFileWriter::Commit()
{
    if (mHandle < 0)
        return false;
    // No sync: what was written stays in the system's cache when the process dies, and the
    // handler must be quick.
    const bool closed = close(mHandle) == 0;
    // Cleared before the rename, so that the destructor's Abandon finds nothing to close or
    // remove.
    mHandle = -1;
    if (mFailed || !closed || rename(mTemporary, mPath) != 0) {
        unlink(mTemporary);
        return false;
    }
    return true;
}

void SafeFileWriter::Abandon()
{
    if (mHandle < 0)
        return;
    close(mHandle);
    unlink(mTemporary);
    mHandle = -1;
}

int RunProgramAndWait(const char* program, char* const argv[])
{
    // A plain fork system call: the library's fork runs handlers that may take locks a faulting
    // thread holds. The child only replaces itself.
    const long child = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (child < 0)
        return -1;
    if (child == 0) {
        execve(program, argv, environ);
        // Reached only when execve fails; the caller then gets 127. _exit skips the exit handlers
        // and stream flushing that belong to the parent.
        _exit(127);
    }
    int status = 0;
    while (waitpid(static_cast<pid_t>(child), &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SystemVersionText(char* out, size_t capacity)
{
    FixedText text(out, capacity);
    utsname names{};
    // The FixedText constructor has already made `out` an empty text, which is what remains on
    // failure.
    if (uname(&names) != 0)
        return;
    text.Append(names.sysname).Append(' ').Append(names.release).Append(' ').Append(names.version);
    text.Append(" Build ").Append(names.machine);
}

uint64_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 5000000 ns give 2005.
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

} // namespace platform::crash
