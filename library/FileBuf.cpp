/*
 * Buffers a stream's characters on their way to and from an AbstractFile. One buffer serves input
 * or output at a time, with m_input and m_output telling which; underflow and overflow enter a
 * mode, and leave_modes ends it, bringing the file position to where the stream logically stands.
 * Switching direction or moving the position goes through leave_modes first, while telling leaves
 * the buffer as it is. FileBuf adds a File of its own, which it must close before its base is
 * destroyed.
 */
#include "library/FileBuf.h"

#include <algorithm>

namespace tovak::io {
namespace {

int direction_of(std::ios_base::seekdir direction)
{
    if (direction == std::ios_base::beg)
        return seek_begin;
    if (direction == std::ios_base::cur)
        return seek_current;
    return seek_end;
}

} // namespace

BasicFileBuf::~BasicFileBuf()
{
    if (m_output)
        write_pending();
    if (m_owns_buffer)
        delete[] m_buffer;
}

void BasicFileBuf::attach(AbstractFile* file, const char* name)
{
    m_file = file;
    set_name(name);
}

bool BasicFileBuf::ensure_buffer()
{
    if (m_buffer)
        return true;
    // Adds whole pages until there are at least 4096 bytes: pages of 1024 give four, a page of
    // 16384 gives one.
    size_t page = AbstractFile::page_size();
    size_t size = page;
    while (size < 4096)
        size += page;
    m_buffer = new char[size];
    m_size = size;
    m_owns_buffer = true;
    return true;
}

std::streambuf* BasicFileBuf::setbuf(char* buffer, std::streamsize size)
{
    // Refused once a mode is entered, since the stream pointers would still point into the old
    // buffer.
    if (m_input || m_output)
        return nullptr;
    if (m_owns_buffer)
        delete[] m_buffer;
    m_owns_buffer = false;
    if (!buffer || size <= 1) {
        // Unbuffered: one character at a time.
        m_buffer = &m_one;
        m_size = 1;
    } else {
        m_buffer = buffer;
        m_size = static_cast<size_t>(size);
    }
    return this;
}

bool BasicFileBuf::write_pending()
{
    bool ok = true;
    if (pbase() && pptr() > pbase()) {
        size_t count = static_cast<size_t>(pptr() - pbase());
        ok = m_file && m_file->write(pbase(), count) == count;
    }
    // An unbuffered stream gets no put area, so each character reaches overflow.
    if (m_output && m_size > 1)
        setp(m_buffer, m_buffer + m_size);
    return ok;
}

bool BasicFileBuf::leave_modes()
{
    bool ok = true;
    if (m_output) {
        ok = write_pending();
        setp(nullptr, nullptr);
        m_output = false;
    }
    if (m_input) {
        // Unread characters were already taken from the file, so it must step back over them.
        // Their length is asked of the file because in text mode one LF may stand for CR LF.
        size_t unread = m_file->disk_length(gptr(), egptr());
        if (unread > 0 && m_file->seek(-static_cast<int32_t>(unread), seek_current) < 0)
            ok = false;
        setg(nullptr, nullptr, nullptr);
        m_input = false;
    }
    return ok;
}

BasicFileBuf::int_type BasicFileBuf::underflow()
{
    if (m_input && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!is_open() || !(m_file->mode() & mode_in))
        return traits_type::eof();
    if (m_output && !leave_modes())
        return traits_type::eof();
    ensure_buffer();
    m_input = true;
    size_t n = m_file->read(m_buffer, m_size);
    setg(m_buffer, m_buffer, m_buffer + n);
    if (n == 0)
        return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}

BasicFileBuf::int_type BasicFileBuf::pbackfail(int_type c)
{
    // Steps back only within what the buffer still holds; a given character is stored in the
    // buffer, not in the file.
    if (!m_input || gptr() <= eback())
        return traits_type::eof();
    gbump(-1);
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        *gptr() = traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

BasicFileBuf::int_type BasicFileBuf::overflow(int_type c)
{
    if (!is_open() || !(m_file->mode() & mode_out))
        return traits_type::eof();
    if (m_input && !leave_modes())
        return traits_type::eof();
    ensure_buffer();
    if (!m_output) {
        m_output = true;
        if (m_size > 1)
            setp(m_buffer, m_buffer + m_size);
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return write_pending() ? traits_type::not_eof(c) : traits_type::eof();
    }
    char ch = traits_type::to_char_type(c);
    if (m_size <= 1)
        return m_file->write(&ch, 1) == 1 ? c : traits_type::eof();
    // With 4096 bytes, the 4097th character finds the area full; write_pending empties it and the
    // character becomes its first.
    if (pptr() == epptr() && !write_pending())
        return traits_type::eof();
    *pptr() = ch;
    pbump(1);
    return c;
}

int BasicFileBuf::sync()
{
    if (m_output)
        return write_pending() ? 0 : -1;
    return 0;
}

std::streamsize BasicFileBuf::showmanyc()
{
    if (!is_open() || m_output)
        return -1;
    // In a binary file of 10000 bytes with 4096 read and 96 of those consumed, 4000 buffered and
    // 5904 further bytes give 9904.
    std::streamsize buffered = m_input ? egptr() - gptr() : 0;
    int32_t position = m_file->seek(0, seek_current);
    uint32_t size = m_file->size();
    if (position >= 0 && static_cast<uint32_t>(position) < size) {
        buffered += static_cast<std::streamsize>(size - static_cast<uint32_t>(position));
    }
    return buffered;
}

// Counts as showmanyc does, but answers 0 for a closed file and -1 when the position cannot be
// told.
std::streamsize BasicFileBuf::remaining()
{
    if (!is_open())
        return 0;
    if (m_output)
        return -1;
    std::streamsize buffered = m_input ? egptr() - gptr() : 0;
    int32_t position = m_file->seek(0, seek_current);
    if (position < 0)
        return -1;
    uint32_t size = m_file->size();
    if (static_cast<uint32_t>(position) < size) {
        buffered += static_cast<std::streamsize>(size - static_cast<uint32_t>(position));
    }
    return buffered;
}

BasicFileBuf::pos_type BasicFileBuf::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode)
{
    if (!is_open())
        return pos_type(off_type(-1));
    if (offset == 0 && direction == std::ios_base::cur) {
        // Telling keeps the buffer.
        int32_t position = m_file->seek(0, seek_current);
        if (position < 0)
            return pos_type(off_type(-1));
        // The file stands before the pending output but behind the buffered input: with 4096
        // binary bytes read and 100 consumed, the answer is 4096 - 3996 = 100.
        if (m_output)
            return pos_type(off_type(position) + (pptr() - pbase()));
        if (m_input)
            return pos_type(off_type(position) - off_type(m_file->disk_length(gptr(), egptr())));
        return pos_type(off_type(position));
    }
    if (!leave_modes())
        return pos_type(off_type(-1));
    if (offset < INT32_MIN || offset > INT32_MAX)
        return pos_type(off_type(-1));
    // An offset from the current position works because leave_modes has already moved the file to
    // the logical position.
    int32_t result = m_file->seek(static_cast<int32_t>(offset), direction_of(direction));
    return pos_type(off_type(result < 0 ? -1 : result));
}

BasicFileBuf::pos_type BasicFileBuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

BasicFileBuf* BasicFileBuf::close()
{
    // A failed write does not keep the file from being closed, but the answer is then null.
    bool ok = true;
    if (m_output)
        ok = write_pending();
    setp(nullptr, nullptr);
    setg(nullptr, nullptr, nullptr);
    m_output = false;
    m_input = false;
    if (!m_file || !m_file->is_open() || !m_file->close_file())
        ok = false;
    return ok ? this : nullptr;
}

FileBuf::FileBuf() { attach(&m_own, ""); }

FileBuf::FileBuf(int handle, int mode)
{
    attach(&m_own, "");
    // The File does not own this descriptor, so closing the buffer leaves it open.
    m_own.attach(handle, mode);
}

FileBuf::FileBuf(const char* path, int mode)
{
    attach(&m_own, path);
    m_own.open_mode(path, mode);
}

FileBuf::~FileBuf()
{
    // Must happen here: m_own is gone when the base destructor runs, and close clears m_output so
    // that the base does not write through it.
    if (m_own.is_open())
        BasicFileBuf::close();
}

FileBuf* FileBuf::open(const char* path, int mode)
{
    if (m_own.is_open())
        return nullptr;
    return m_own.open_mode(path, mode) ? this : nullptr;
}

FileBuf* FileBuf::close() { return BasicFileBuf::close() ? this : nullptr; }

} // namespace tovak::io
