/*
 * Opens a regular file, maps its bytes read-only and holds the mapping until it is closed,
 * replaced or destroyed. The members change only after the steps that can fail have succeeded, so
 * a failed open leaves the object closed and empty.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string& utf8Path)
{
    Close();
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // mmap rejects a length of zero, so an empty file counts as open with null data.
    if (size > 0) {
        void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED) {
            close(fd);
            return false;
        }
        m_data = static_cast<const unsigned char*>(view);
    }
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    m_size = size;
    m_open = true;
    return true;
}

void MappedFile::Close()
{
    if (m_data)
        munmap(const_cast<unsigned char*>(m_data), m_size);
    // With the pointer cleared, a second close unmaps nothing.
    m_data = nullptr;
    m_size = 0;
    m_open = false;
}

} // namespace platform
