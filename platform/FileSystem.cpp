/*
 * Wraps POSIX file, directory and descriptor calls behind plain return values. When a system call
 * fails, its errno is kept in a per-thread code that callers read afterwards; success does not
 * reset that code, so it means something only right after a failure. Operations that create,
 * remove or rename an entry clear the path cache once they succeed, so that later lookups do not
 * rest on the old directory contents. Opening and writing also share a locked record of
 * descriptors whose writes are made to fail.
 */
#include "platform/FileSystem.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {
namespace {

thread_local int tLastError = 0;

// The tests' full disk: descriptors opened on files of the named kind, whose writes fail.
struct WriteFaults {
    // Guards both members below, since files may be opened and written on several threads.
    std::mutex lock;
    std::string name;
    std::set<int> descriptors;
};

// The local static is built on first use, and the language makes that safe across threads.
WriteFaults& Faults()
{
    static WriteFaults faults;
    return faults;
}

// Must run straight after the failed call, before another library call can change errno.
void RecordErrno() { tLastError = errno; }

void FillStatus(const struct stat& st, std::string_view name, FileStatus& status)
{
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isSymbolicLink = S_ISLNK(st.st_mode);
    // Looks at the owner's write bit alone: mode 0444 is read-only, 0644 is not.
    status.isReadOnly = (st.st_mode & S_IWUSR) == 0;
    status.isHidden = !name.empty() && name[0] == '.' && name != "." && name != "..";
    status.size = static_cast<uint64_t>(st.st_size);
    status.modifiedSeconds = static_cast<int64_t>(st.st_mtime);
    status.accessedSeconds = static_cast<int64_t>(st.st_atime);
    status.changedSeconds = static_cast<int64_t>(st.st_ctime);
}

// A path ending in a slash gives an empty name.
std::string_view BaseName(std::string_view path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Folding works on wide characters, so that letters of several UTF-8 bytes compare as one and "?"
// stands for a whole letter.
std::wstring Folded(std::string_view utf8)
{
    std::wstring wide = Utf8ToWide(utf8);
    for (wchar_t& c : wide)
        c = ToLowerWide(c);
    return wide;
}

// With "a*bc" against "abbc", the star first takes nothing, "b" matches, then "c" meets the second
// "b"; the star is widened to take one "b" and "bc" matches the rest. Only the latest star needs
// remembering, because an earlier one could gain nothing by taking more.
bool MatchFolded(const wchar_t* p, const wchar_t* pe, const wchar_t* n, const wchar_t* ne)
{
    // Iterative glob with one backtracking point for the last "*".
    const wchar_t* starP = nullptr;
    const wchar_t* starN = nullptr;
    while (n != ne) {
        if (p != pe && *p == L'*') {
            // A "*" of the pattern is always a wildcard, also over a "*" of the name (legal here).
            starP = ++p;
            starN = n;
        } else if (p != pe && (*p == L'?' || *p == *n)) {
            ++p;
            ++n;
        } else if (starP) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (p != pe && *p == L'*')
        ++p;
    return p == pe;
}

} // namespace

int OpenFileDescriptor(const std::string& path, unsigned access)
{
    int flags = O_CLOEXEC;
    bool read = (access & kFileRead) != 0;
    bool write = (access & kFileWrite) != 0;
    if (read && write) {
        flags |= O_RDWR;
    } else if (write) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    if (access & kFileCreate)
        flags |= O_CREAT;
    // Truncation without write access, and O_EXCL without O_CREAT, have no defined result in
    // POSIX, so neither flag is passed on alone.
    if ((access & kFileTruncate) && write)
        flags |= O_TRUNC;
    if ((access & kFileExclusive) && (access & kFileCreate))
        flags |= O_EXCL;
    // Has to be asked before the open, which would itself create the file; the answer decides
    // whether the path cache must be cleared.
    bool existed = true;
    if (access & kFileCreate) {
        struct stat st;
        existed = ::stat(path.c_str(), &st) == 0;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        RecordErrno();
        return -1;
    }
    struct stat st;
    // POSIX lets a directory be opened for reading, so it is refused here with EISDIR and the
    // descriptor is closed again.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        tLastError = EISDIR;
        return -1;
    }
    if (!existed)
        ClearPathCache();
    WriteFaults& faults = Faults();
    std::lock_guard<std::mutex> guard(faults.lock);
    // The system reuses descriptor numbers, and closing does not unmark them; a mark left by an
    // earlier file would make writes to this one fail.
    faults.descriptors.erase(fd);
    // The name is compared as a prefix: "save" also covers "save1.dat", but not "mysave".
    if (!faults.name.empty() && write && BaseName(path).substr(0, faults.name.size()) == faults.name)
        faults.descriptors.insert(fd);
    return fd;
}

// Affects files opened for writing after this call; those already marked are released. An empty
// name turns the failures off.
void FailWritesToFilesNamed(const std::string& name)
{
    WriteFaults& faults = Faults();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.name = name;
    faults.descriptors.clear();
}

bool CloseFileDescriptor(int fd)
{
    // On Linux an interrupted close has already released the descriptor, so it counts as done; a
    // retry could close a file another thread has just opened.
    if (::close(fd) != 0 && errno != EINTR) {
        RecordErrno();
        return false;
    }
    return true;
}

// Gives 0 at the end of the file and may give fewer bytes than asked; only -1 is a failure.
int64_t ReadFileDescriptor(int fd, void* buffer, size_t count)
{
    ssize_t n;
    do {
        n = ::read(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        RecordErrno();
    return n;
}

int64_t WriteFileDescriptor(int fd, const void* buffer, size_t count)
{
    {
        // This block ends before the write, so the lock is not held during disk work.
        WriteFaults& faults = Faults();
        std::lock_guard<std::mutex> guard(faults.lock);
        if (faults.descriptors.count(fd) != 0) {
            tLastError = ENOSPC;
            return -1;
        }
    }
    ssize_t n;
    do {
        n = ::write(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        RecordErrno();
    // May be less than count, in which case the caller has to write the rest.
    return n;
}

int64_t SeekFileDescriptor(int fd, int64_t offset, int whence)
{
    int how = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
    if (how < 0) {
        tLastError = EINVAL;
        return -1;
    }
    off_t result = ::lseek(fd, static_cast<off_t>(offset), how);
    if (result < 0)
        RecordErrno();
    return result;
}

int64_t FileDescriptorSize(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        RecordErrno();
        return -1;
    }
    return st.st_size;
}

bool SyncFileDescriptor(int fd)
{
    if (::fsync(fd) != 0) {
        RecordErrno();
        return false;
    }
    return true;
}

bool TruncateFileDescriptor(int fd, int64_t size)
{
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        RecordErrno();
        return false;
    }
    return true;
}

bool GetFileStatus(const std::string& path, FileStatus& status, bool followLinks)
{
    // Without followLinks the link itself is described, even when its target is gone.
    struct stat st;
    int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) {
        RecordErrno();
        return false;
    }
    FillStatus(st, BaseName(path), status);
    return true;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries)
{
    entries.clear();
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir) {
        RecordErrno();
        return false;
    }
    std::vector<DirectoryEntry> others;
    std::string folder = path.empty() ? std::string(".") : path;
    if (folder.back() != '/')
        folder += '/';
    while (struct dirent* e = ::readdir(dir)) {
        DirectoryEntry entry;
        entry.name = e->d_name;
        struct stat st;
        // lstat keeps dangling links in the listing and reports a link as a link, which tree
        // removal relies on.
        if (::lstat((folder + entry.name).c_str(), &st) != 0)
            continue; // vanished meanwhile
        FillStatus(st, entry.name, entry.status);
        // Kept apart so that "." and ".." come first; a plain sort would put a name such as "!a"
        // before them. Names are ordered by bytes, so "B" precedes "a".
        if (entry.name == "." || entry.name == "..") {
            entries.push_back(std::move(entry));
        } else {
            others.push_back(std::move(entry));
        }
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
        [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    std::sort(
        others.begin(), others.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    for (auto& e : others)
        entries.push_back(std::move(e));
    return true;
}

bool MatchWildcard(std::string_view utf8Pattern, std::string_view utf8Name)
{
    // As on Windows, "*.*" also takes names without a dot.
    if (utf8Pattern == "*.*" || utf8Pattern == "*")
        return true;
    std::wstring p = Folded(utf8Pattern);
    std::wstring n = Folded(utf8Name);
    if (MatchFolded(p.data(), p.data() + p.size(), n.data(), n.data() + n.size()))
        return true;
    // A final ".*" may stand for no extension at all: "save*.*" matches "save1" by trying "save*"
    // alone.
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, L".*") == 0 && n.find(L'.') == std::wstring::npos) {
        return MatchFolded(p.data(), p.data() + p.size() - 2, n.data(), n.data() + n.size());
    }
    return false;
}

bool MakeDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) != 0) {
        RecordErrno();
        return false;
    }
    ClearPathCache();
    return true;
}

bool RemoveFile(const std::string& path)
{
    struct stat st;
    // lstat makes a link to a directory count as a link, so unlink removes it and leaves the
    // target. If lstat fails, unlink fails too and supplies the error code.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        tLastError = EISDIR;
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        RecordErrno();
        return false;
    }
    ClearPathCache();
    return true;
}

bool RemoveEmptyDirectory(const std::string& path)
{
    if (::rmdir(path.c_str()) != 0) {
        RecordErrno();
        return false;
    }
    ClearPathCache();
    return true;
}

namespace {

// Goes on after a failure, so that as much as possible is removed, and reports false at the end.
bool RemoveTreeContents(const std::string& folder)
{
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return false;
    bool ok = true;
    for (const DirectoryEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..")
            continue;
        const std::string path = folder + "/" + entry.name;
        if (entry.status.isDirectory && !entry.status.isSymbolicLink) {
            if (!RemoveTreeContents(path) || !RemoveEmptyDirectory(path))
                ok = false;
            continue;
        }
        // SetWritable follows links, so calling it on one would change the mode of a target
        // outside the tree.
        if (entry.status.isReadOnly && !entry.status.isSymbolicLink)
            SetWritable(path);
        if (!RemoveFile(path))
            ok = false;
    }
    return ok;
}

} // namespace

bool RemoveDirectoryTree(const std::string& path)
{
    FileStatus status;
    // Links are not followed here, so a link to a directory is refused and its target stays whole.
    if (!GetFileStatus(path, status, false) || !status.isDirectory || status.isSymbolicLink)
        return false;
    const bool emptied = RemoveTreeContents(path);
    // The removal stands first so that it is tried even when some contents could not be deleted.
    return RemoveEmptyDirectory(path) && emptied;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    // An existing file at the new path is replaced, as POSIX rename does.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        RecordErrno();
        return false;
    }
    ClearPathCache();
    return true;
}

bool SetWritable(const std::string& path)
{
    struct stat st;
    // Adds the owner's write bit and keeps the other permission bits: 0444 becomes 0644.
    if (::stat(path.c_str(), &st) != 0 || ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) {
        RecordErrno();
        return false;
    }
    return true;
}

size_t MemoryPageSize()
{
    long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : 4096;
}

int LastSystemError() { return tLastError; }
void SetLastSystemError(int code) { tLastError = code; }

std::string SystemErrorText(int code)
{
    char buffer[256];
    buffer[0] = 0;
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    std::string result = text ? text : "";
    // Codes the library does not know give an empty text instead of its placeholder.
    if (result.rfind("Unknown error", 0) == 0)
        return {};
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

} // namespace platform
