#pragma once
// File descriptors, file status, directory listings and folder operations on the disk, for the
// library's file layer. Paths here are UTF-8 paths on disk (the result of MapPath). Every failing
// call records the system error code for the calling thread (LastSystemError), the way the
// Windows API keeps its last error, so callers can describe the failure afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Access bits of OpenFileDescriptor.
enum FileAccess : unsigned {
    kFileRead = 1,
    kFileWrite = 2,
    kFileCreate = 4, // create when missing
    kFileTruncate = 8, // empty the file when it is opened
    kFileExclusive = 16, // with kFileCreate: fail where the file exists
};

// Opens a regular file; a descriptor, or -1. A folder is refused (EISDIR).
int OpenFileDescriptor(const std::string& path, unsigned access);
bool CloseFileDescriptor(int fd);
// Up to `count` bytes; -1 on failure. Interrupted calls are retried.
int64_t ReadFileDescriptor(int fd, void* buffer, size_t count);
int64_t WriteFileDescriptor(int fd, const void* buffer, size_t count);
// `whence`: 0 from the beginning, 1 from the current position, 2 from the end.
// The new position, or -1.
int64_t SeekFileDescriptor(int fd, int64_t offset, int whence);
int64_t FileDescriptorSize(int fd); // -1 on failure
bool SyncFileDescriptor(int fd);
bool TruncateFileDescriptor(int fd, int64_t size);

// Tests: every write to a file opened from now on whose file name begins with `name` fails as on
// a full disk (ENOSPC); an empty name ends the failures.
void FailWritesToFilesNamed(const std::string& name);

struct FileStatus {
    bool isDirectory = false;
    bool isSymbolicLink = false;
    bool isReadOnly = false; // the owner may not write
    bool isHidden = false; // the name starts with "."
    uint64_t size = 0;
    int64_t modifiedSeconds = 0; // since 1970
    int64_t accessedSeconds = 0;
    int64_t changedSeconds = 0;
};

// The status of a path; false when it does not exist. Symbolic links are followed unless
// `followLinks` is false (then a link reports itself, never its target).
bool GetFileStatus(const std::string& path, FileStatus& status, bool followLinks = true);

struct DirectoryEntry {
    std::string name; // UTF-8, no folder
    FileStatus status; // of the entry itself: a symbolic link is reported as a link
};

// Every entry of a folder, "." and ".." first, the others sorted by name. False when the folder
// cannot be read.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

// Wildcard matching of one name as Windows matches it: "*" any run, "?" one character, letters
// without regard to case (Latin and Cyrillic), "*.*" matches every name, and a pattern ending in
// ".*" also matches the name without any extension ("x.*" matches "x").
bool MatchWildcard(std::string_view utf8Pattern, std::string_view utf8Name);

bool MakeDirectory(const std::string& path);
// Removes a file or a symbolic link (never what a link points to); folders are refused.
bool RemoveFile(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);
// Removes a folder with everything in it. Links inside are removed as links, never followed, and
// read-only entries are made writable first. The folder itself must be a real folder (not a link).
// False when anything is left.
bool RemoveDirectoryTree(const std::string& path);
// Moves a file or folder; an existing target file is replaced.
bool RenameFile(const std::string& from, const std::string& to);
// Gives the owner write permission (the read-only attribute cleared).
bool SetWritable(const std::string& path);

// The memory page size of the system (4096 when it cannot be read).
size_t MemoryPageSize();

// The system error code of the last failing call of this thread (errno values; 0 for none).
int LastSystemError();
void SetLastSystemError(int code);
// The system's text for an error code, without a trailing line break; empty when it has none.
std::string SystemErrorText(int code);

} // namespace platform
