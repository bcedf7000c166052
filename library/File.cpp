#include "library/File.h"

#include "library/IoLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cstring>
#include <vector>

namespace tovak {
namespace {

// The access the open mode asks for, ate and binary aside; false for a refused mode.
bool access_for_mode(int mode, unsigned& access)
{
    if (mode & mode_noreplace) {
        if (!(mode & mode_out) || !access_for_mode(mode & ~mode_noreplace, access))
            return false;
        access |= platform::kFileExclusive;
        return true;
    }
    switch (mode & ~(mode_ate | mode_binary)) {
    case mode_in:
        access = platform::kFileRead;
        return true;
    case mode_out:
    case mode_out | mode_app:
        access = platform::kFileWrite | platform::kFileCreate;
        return true;
    case mode_out | mode_trunc:
        access = platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate;
        return true;
    case mode_in | mode_out:
        access = platform::kFileRead | platform::kFileWrite | platform::kFileCreate;
        return true;
    case mode_in | mode_out | mode_trunc:
        access = platform::kFileRead | platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate;
        return true;
    default:
        return false;
    }
}

// Set while this thread reports a failed file operation. The report goes to the log, which is a
// file too: when that file is the one failing (a full disk), reporting again from inside the report
// would recurse until the stack runs out, so a failure met while reporting is left to the caller.
thread_local bool t_reporting_failure = false;

template <class Write>
void report_failure(Write&& write)
{
    if (t_reporting_failure)
        return;
    t_reporting_failure = true;
    write();
    t_reporting_failure = false;
}

void report_failure(const char* what, const ErrorInfo& error)
{
    report_failure([&] { io::io_error_log() << what << error << std::endl; });
}

} // namespace

File::~File() { close_file(); }

void File::capture_error() { m_error.set_code(platform::LastSystemError()); }

bool File::open(const char* path, int mode)
{
    if (m_handle >= 0 || is_open())
        return false;
    unsigned access = 0;
    if (!path || !access_for_mode(mode, access))
        return false;
    int fd = platform::OpenFileDescriptor(platform::MapPath(path), access);
    if (fd >= 0 && (mode & mode_ate) && platform::SeekFileDescriptor(fd, 0, 2) < 0) {
        int code = platform::LastSystemError();
        platform::CloseFileDescriptor(fd);
        platform::SetLastSystemError(code);
        fd = -1;
    }
    if (fd < 0) {
        capture_error();
        report_failure([&] {
            if (mode & mode_in) {
                io::io_warning_log().record(1) << "'" << path << "' open failed: " << m_error << std::endl;
            } else {
                io::io_error_log() << "'" << path << "' open failed: " << m_error << std::endl;
            }
        });
        return false;
    }
    m_handle = fd;
    m_owns_handle = true;
    m_mode = mode;
    io::io_info_log().record(5) << "'" << path << "' file opened." << std::endl;
    return true;
}

bool File::attach(int handle, int mode)
{
    if (is_open() || m_handle >= 0 || handle < 0)
        return false;
    m_handle = handle;
    m_owns_handle = false;
    m_mode = mode;
    return true;
}

bool File::close()
{
    if (m_handle < 0)
        return false;
    bool ok = true;
    if (m_owns_handle && !platform::CloseFileDescriptor(m_handle)) {
        capture_error();
        ok = false;
    }
    m_handle = -1;
    m_owns_handle = false;
    return ok;
}

uint32_t File::size()
{
    if (m_handle < 0)
        return 0;
    int64_t size = platform::FileDescriptorSize(m_handle);
    if (size < 0) {
        capture_error();
        return 0;
    }
    return static_cast<uint32_t>(size);
}

bool File::flush()
{
    if (m_handle < 0)
        return false;
    if (!platform::SyncFileDescriptor(m_handle)) {
        capture_error();
        report_failure("flush failed: ", m_error);
        return false;
    }
    return true;
}

size_t File::read(void* buffer, size_t count)
{
    if (m_handle < 0 || !buffer || count == 0)
        return 0;
    int64_t got = platform::ReadFileDescriptor(m_handle, buffer, count);
    if (got < 0) {
        capture_error();
        report_failure("reading failed: ", m_error);
        return 0;
    }
    size_t n = static_cast<size_t>(got);
    if (m_mode & mode_binary)
        return n;

    // Text mode: a Ctrl-Z ends the data (the position is left on it, so it keeps ending the data),
    // CR LF becomes LF, a lone CR stays.
    char* data = static_cast<char*>(buffer);
    if (void* ctrlz = std::memchr(data, 26, n)) {
        size_t keep = static_cast<size_t>(static_cast<char*>(ctrlz) - data);
        platform::SeekFileDescriptor(m_handle, -static_cast<int64_t>(n - keep), 1);
        n = keep;
    }
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = data[i];
        if (c == '\r') {
            if (i + 1 < n) {
                if (data[i + 1] == '\n')
                    continue; // the LF follows and is kept
            } else {
                // The block ends in CR: look at the next byte of the file.
                char next = 0;
                int64_t more = platform::ReadFileDescriptor(m_handle, &next, 1);
                if (more == 1) {
                    if (next == '\n') {
                        c = '\n'; // the pair is taken whole
                    } else {
                        platform::SeekFileDescriptor(m_handle, -1, 1);
                    }
                }
            }
        }
        data[out++] = c;
    }
    return out;
}

size_t File::write(const void* buffer, size_t count)
{
    if (m_handle < 0 || !buffer)
        return 0;
    const char* data = static_cast<const char*>(buffer);
    size_t written = 0;
    while (written < count) {
        if ((m_mode & mode_app) && platform::SeekFileDescriptor(m_handle, 0, 2) < 0) {
            capture_error();
            report_failure("writing failed: ", m_error);
            break;
        }
        int64_t n = platform::WriteFileDescriptor(m_handle, data + written, count - written);
        if (n <= 0) {
            if (n == 0)
                platform::SetLastSystemError(28); // nothing written: no space left
            capture_error();
            report_failure("writing failed: ", m_error);
            break;
        }
        written += static_cast<size_t>(n);
    }
    return written;
}

int32_t File::seek(int32_t distance, int direction)
{
    if (m_handle < 0)
        return -1;
    int whence;
    switch (direction) {
    case seek_begin:
        if (distance < 0)
            return -1;
        whence = 0;
        break;
    case seek_current:
        whence = 1;
        break;
    case seek_end: {
        int64_t size = platform::FileDescriptorSize(m_handle);
        if (size < 0 || size + distance < 0)
            return -1;
        whence = 2;
        break;
    }
    default:
        return -1;
    }
    int64_t position = platform::SeekFileDescriptor(m_handle, distance, whence);
    if (position < 0) {
        capture_error();
        return -1;
    }
    return static_cast<int32_t>(position);
}

} // namespace tovak
