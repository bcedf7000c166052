#pragma once
// File stream buffers over the library's files: BasicFileBuf reads and writes through any
// AbstractFile it is attached to (not owned); FileBuf owns its File. They behave as the standard
// file buffer for narrow characters: a buffer of at least 4096 bytes (a multiple of the page
// size) used either for input or for output, the mode being left on every seek.
#include "library/File.h"
#include "library/StreamBufEx.h"

#include <memory>
#include <string>

namespace tovak::io {

class BasicFileBuf : public StreamBufEx {
public:
    BasicFileBuf() = default;
    ~BasicFileBuf() override;
    BasicFileBuf(const BasicFileBuf&) = delete;
    BasicFileBuf& operator=(const BasicFileBuf&) = delete;

    // Sets the file (not owned) and the name (none counts as "").
    void attach(AbstractFile* file, const char* name);
    AbstractFile* file() const { return m_file; }
    bool is_open() const { return m_file && m_file->is_open(); }
    void set_name(const char* name) { m_name = name ? name : ""; }
    // Writes out pending output, leaves input, closes the file; null on failure.
    BasicFileBuf* close();

    const ErrorInfo* error_info() const override { return m_file ? m_file->last_error() : nullptr; }
    const char* name() const override { return m_name.c_str(); }
    std::streamsize remaining() override;

protected:
    std::streambuf* setbuf(char* buffer, std::streamsize size) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    int sync() override;
    std::streamsize showmanyc() override;
    int_type underflow() override;
    int_type pbackfail(int_type c) override;
    int_type overflow(int_type c) override;

private:
    bool ensure_buffer();
    bool write_pending();
    // Leaves input and output mode; the file position is made to match the logical position.
    bool leave_modes();

    AbstractFile* m_file = nullptr;
    std::string m_name;
    bool m_input = false;
    bool m_output = false;
    char* m_buffer = nullptr;
    size_t m_size = 0;
    bool m_owns_buffer = false;
    char m_one = 0; // the one-character buffer of an unbuffered stream
};

class FileBuf : public BasicFileBuf {
public:
    FileBuf();
    // Adopts an open descriptor without owning it.
    FileBuf(int handle, int mode);
    // Opens at once; the buffer is named by the path.
    FileBuf(const char* path, int mode);
    ~FileBuf() override;

    // Opens the member file; null when it did not open.
    FileBuf* open(const char* path, int mode);
    FileBuf* close();
    bool is_open() const { return m_own.is_open(); }

private:
    File m_own;
};

} // namespace tovak::io
