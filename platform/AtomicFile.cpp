/*
 * Replaces files by renaming a temporary one from the same folder, since a rename works only
 * within one file system. Both ways of making a temporary go through OpenTemporaryBeside, which
 * clears the leftovers of dead processes, creates the new name exclusively and copies the old
 * file's permissions. On the writing side an errno value travels in `code` until Fail turns it
 * into text.
 */
#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string Describe(int error) { return std::generic_category().message(error); }

void Fail(std::string* error, const std::string& path, const std::string& what, int code)
{
    if (error)
        *error = "Cannot write \"" + path + "\": " + what + " (" + Describe(code) + ")";
}

// "a.txt" gives ".", "/a.txt" gives "/", and "d/a.txt" gives "d".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

constexpr std::string_view kTemporaryMark = ".tmp";

// The process id in a temporary name "<name>.tmp<pid>-<counter>-<random>"; 0 when `entry` is not
// a temporary file of `name`.
pid_t WriterOf(std::string_view entry, std::string_view name)
{
    // The entry must be longer than name and mark together, so `rest` below is never empty.
    if (entry.size() <= name.size() + kTemporaryMark.size() || entry.substr(0, name.size()) != name
        || entry.substr(name.size(), kTemporaryMark.size()) != kTemporaryMark) {
        return 0;
    }
    std::string_view rest = entry.substr(name.size() + kTemporaryMark.size());
    long long pid = 0;
    int numbers = 0;
    bool digits = false;
    // Accepts digits, dash, digits, dash, digits: "412-3-77" gives 412. `digits` asks for a digit
    // before each dash and at the end, so "412--7" and "412-3-" give 0.
    for (char c : rest) {
        if (c >= '0' && c <= '9') {
            // Only the first number is summed up. The limit is tested after every digit, so the
            // sum cannot overflow however long the name is.
            if (numbers == 0 && (pid = pid * 10 + (c - '0')) > 0x7FFFFFFF)
                return 0;
            digits = true;
        } else if (c == '-' && digits && numbers < 2) {
            ++numbers;
            digits = false;
        } else {
            return 0;
        }
    }
    return numbers == 2 && digits ? static_cast<pid_t>(pid) : 0;
}

bool WriterRunning(pid_t pid)
{
    if (pid == getpid())
        return true;
    // Signal 0 delivers nothing and only tests for the process. A refusal such as EPERM still
    // means that it exists, so only ESRCH counts as gone. A reused process id makes a leftover
    // look alive, and it stays.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

// A fresh temporary file beside `path`, created exclusively; -1 when none could be made.
int CreateTemporary(const std::string& path, std::string& tempPath, int& code)
{
    RemoveStaleTemporaries(path);
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes, the counter separates threads and calls within one.
        // Only a name clash leads to another attempt; other errors end the loop at once.
        tempPath = path + std::string(kTemporaryMark) + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-"
            + std::to_string(seed() % 1000000);
        // O_EXCL makes the open fail on an existing name instead of writing into another writer's
        // file.
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        code = errno;
        if (code != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& code)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from `done`; an interrupted
        // call is simply repeated.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is not an error
// of the write.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Gives a new file the permissions of the file it replaces.
void KeepPermissions(int fd, const std::string& path)
{
    struct stat old { };
    // The mask drops the file type bits. When there is no old regular file, the new one keeps the
    // mode it was created with; a failing fchmod does not stop the write.
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);
}

// An open temporary file beside `path`, with the permissions of the file it will replace; -1 with
// the reason in `error` when `path` names no file or none could be made.
int OpenTemporaryBeside(const std::string& path, std::string& tempPath, std::string* error)
{
    if (path.empty() || path.back() == '/') {
        Fail(error, path, "not a file name", EINVAL);
        return -1;
    }
    int code = 0;
    const int fd = CreateTemporary(path, tempPath, code);
    if (fd < 0) {
        Fail(error, path, "cannot create a temporary file", code);
        return -1;
    }
    KeepPermissions(fd, path);
    return fd;
}

} // namespace

int RemoveStaleTemporaries(const std::string& utf8Path)
{
    const size_t slash = utf8Path.rfind('/');
    const std::string name = slash == std::string::npos ? utf8Path : utf8Path.substr(slash + 1);
    if (name.empty())
        return 0;
    const std::string folder = FolderOf(utf8Path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    // Names are gathered first and removed after the scan, so the folder does not change while it
    // is being read.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name, name);
        // The 0 of a name that does not match must not reach kill, where it would mean the
        // caller's own process group.
        if (writer > 0 && !WriterRunning(writer))
            stale.emplace_back(entry->d_name);
    }
    closedir(dir);
    int removed = 0;
    const std::string prefix = slash == std::string::npos ? std::string() : utf8Path.substr(0, slash + 1);
    for (const std::string& entry : stale) {
        if (unlink((prefix + entry).c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool CreateTemporaryBeside(const std::string& utf8Path, std::string& tempPath, std::string* error)
{
    const int fd = OpenTemporaryBeside(utf8Path, tempPath, error);
    if (fd < 0)
        return false;
    // The empty file stays on disk and is the caller's to rename or remove; the cleanup leaves it
    // alone while this process runs.
    close(fd);
    if (error)
        error->clear();
    return true;
}

bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes, std::string* error)
{
    std::string tempPath;
    const int fd = OpenTemporaryBeside(utf8Path, tempPath, error);
    if (fd < 0)
        return false;
    int code = 0;

    // Names the first step that failed; the later ones are then skipped, except close, which must
    // run to release the descriptor. The sync comes before the rename, or a crash could leave the
    // new name on data not yet on disk.
    const char* step = nullptr;
    if (!WriteAll(fd, bytes, code)) {
        step = "write failed";
    } else if (fsync(fd) != 0) {
        code = errno;
        step = "sync failed";
    }
    if (close(fd) != 0 && !step) {
        code = errno;
        step = "close failed";
    }
    if (!step && rename(tempPath.c_str(), utf8Path.c_str()) != 0) {
        code = errno;
        step = "cannot replace the file";
    }
    if (step) {
        unlink(tempPath.c_str());
        Fail(error, utf8Path, step, code);
        return false;
    }
    SyncFolder(FolderOf(utf8Path));
    if (error)
        error->clear();
    return true;
}

bool ReadWholeFile(const std::string& utf8Path, std::string& bytes, std::string* error)
{
    bytes.clear();
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "Cannot open \"" + utf8Path + "\": " + Describe(errno);
        return false;
    }
    struct stat info { };
    // A folder can be opened read-only, so it is turned away here.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        if (error)
            *error = "Cannot read \"" + utf8Path + "\": " + Describe(EISDIR);
        return false;
    }
    // The size is only a hint for the allocation: the loop reads until read returns 0, so a file
    // that grows or reports size 0 is still read to its end.
    if (info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved before close, which may change errno.
            const int code = errno;
            close(fd);
            bytes.clear();
            if (error)
                *error = "Cannot read \"" + utf8Path + "\": " + Describe(code);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (error)
        error->clear();
    return true;
}

} // namespace platform
