/*
 * Holds a non-blocking exclusive flock on a file in the runtime folder; the open descriptor
 * carries the lock, and the file stays behind after release.
 */
#include "platform/InstanceLock.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& name)
{
    Release();
    std::string safe;
    for (char c : Cp1251ToUtf8(name)) {
        // Unsigned, so the bytes of non-ASCII UTF-8 characters are not taken for control
        // characters.
        const unsigned char u = static_cast<unsigned char>(c);
        safe += (u < 32 || c == '/' || c == '\\') ? '_' : c;
    }
    std::string folder = RuntimeFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    mPath = folder + safe + ".lock";
    const int fd = ::open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close can change errno. Other failures return true with Held() still false.
        const bool taken = (errno == EWOULDBLOCK);
        ::close(fd);
        return !taken;
    }
    mFd = fd;
    return true;
}

void InstanceLock::Release()
{
    if (mFd >= 0) {
        ::flock(mFd, LOCK_UN);
        ::close(mFd);
        mFd = -1;
    }
}

} // namespace platform
