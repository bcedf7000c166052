/*
 * Supplies the open-state bookkeeping and text-mode arithmetic around the virtual open() and
 * close(). A nonzero m_mode is what marks a file as open.
 */
#include "library/AbstractFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>

namespace tovak {
namespace {

// Zero means not yet recorded. Threads may race to fill it, but relaxed order is enough because
// the number stands alone.
std::atomic<size_t> g_page_size{0};

} // namespace

AbstractFile::AbstractFile()
{
    if (g_page_size.load(std::memory_order_relaxed) == 0) {
        size_t size = platform::MemoryPageSize();
        g_page_size.store(size ? size : 4096, std::memory_order_relaxed);
    }
}

size_t AbstractFile::page_size()
{
    size_t size = g_page_size.load(std::memory_order_relaxed);
    if (size == 0) {
        size = platform::MemoryPageSize();
        if (size == 0)
            size = 4096;
        g_page_size.store(size, std::memory_order_relaxed);
    }
    return size;
}

bool AbstractFile::open_mode(const char* path, int mode)
{
    if (!open(path, mode))
        return false;
    m_mode = mode;
    return true;
}

bool AbstractFile::close_file()
{
    if (!is_open())
        return false;
    if (!close())
        return false;
    // Reached only after a successful close; after a failed one the file still counts as open and
    // can be closed again.
    m_mode = 0;
    return true;
}

size_t AbstractFile::disk_length(const char* first, const char* last) const
{
    size_t length = static_cast<size_t>(last - first);
    if (m_mode & mode_binary)
        return length;
    // In text mode "a\nb\n" is 4 characters but 6 bytes on disk. The mode must still be set, since
    // a closed file's 0 counts as text.
    return length + static_cast<size_t>(std::count(first, last, '\n'));
}

} // namespace tovak
