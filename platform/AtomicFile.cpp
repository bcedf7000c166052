#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

std::string Describe(int error) { return std::generic_category().message(error); }

void Fail(std::string* error, const std::string& path, const std::string& what, int code) {
  if (error) *error = "Cannot write \"" + path + "\": " + what + " (" + Describe(code) + ")";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A fresh temporary file beside `path`, created exclusively; -1 when none could be made.
int CreateTemporary(const std::string& path, std::string& tempPath, int& code) {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
               std::to_string(seed() % 1000000);
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    code = errno;
    if (code != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& code) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is not an error
// of the write.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes, std::string* error) {
  if (utf8Path.empty() || utf8Path.back() == '/') {
    Fail(error, utf8Path, "not a file name", EINVAL);
    return false;
  }
  std::string tempPath;
  int code = 0;
  const int fd = CreateTemporary(utf8Path, tempPath, code);
  if (fd < 0) {
    Fail(error, utf8Path, "cannot create a temporary file", code);
    return false;
  }
  // A replaced file keeps its permissions.
  struct stat old{};
  if (stat(utf8Path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);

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
  if (error) error->clear();
  return true;
}

bool ReadWholeFile(const std::string& utf8Path, std::string& bytes, std::string* error) {
  bytes.clear();
  const int fd = open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "Cannot open \"" + utf8Path + "\": " + Describe(errno);
    return false;
  }
  struct stat info{};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    if (error) *error = "Cannot read \"" + utf8Path + "\": " + Describe(EISDIR);
    return false;
  }
  if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      close(fd);
      bytes.clear();
      if (error) *error = "Cannot read \"" + utf8Path + "\": " + Describe(code);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (error) error->clear();
  return true;
}

}  // namespace platform
