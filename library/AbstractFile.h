#pragma once
// The file interface of the library: open modes and seek directions with the values of the
// standard stream library, and the text-mode rules every implementation keeps.
#include "library/ErrorInfo.h"

#include <cstddef>
#include <cstdint>

namespace tovak {

enum OpenMode : int {
    mode_app = 1, // every write first seeks to the end
    mode_ate = 2, // after opening, seek to the end once
    mode_binary = 4, // no text conversion
    mode_in = 8,
    mode_out = 16,
    mode_trunc = 32,
    mode_noreplace = 64, // a file made for writing must be new: opening fails where one exists
};

enum SeekDirection : int {
    seek_begin = 1,
    seek_current = 2,
    seek_end = 4,
};

class AbstractFile {
public:
    AbstractFile();
    virtual ~AbstractFile() = default;
    AbstractFile(const AbstractFile&) = delete;
    AbstractFile& operator=(const AbstractFile&) = delete;

    virtual bool open(const char* path, int mode) = 0;
    virtual bool close() = 0;
    // The size of the file; 0 when it cannot be read.
    virtual uint32_t size() = 0;
    virtual bool flush() = 0;
    // Bytes delivered (after text conversion); 0 on failure.
    virtual size_t read(void* buffer, size_t count) = 0;
    // Bytes written.
    virtual size_t write(const void* buffer, size_t count) = 0;
    // The new position, or -1.
    virtual int32_t seek(int32_t distance, int direction) = 0;
    // What went wrong last, or none.
    virtual const ErrorInfo* last_error() const = 0;

    // Opens and, on success, keeps `mode`.
    bool open_mode(const char* path, int mode);
    // Closes an open file; the mode is cleared only when the close succeeded.
    bool close_file();
    bool is_open() const { return m_mode != 0; }
    int mode() const { return m_mode; }

    // Bytes that characters read from this file occupied on disk: in text mode every LF stood for
    // a CR LF pair.
    size_t disk_length(const char* first, const char* last) const;

    // The system's memory page size, recorded at the first construction of any file.
    static size_t page_size();

protected:
    int32_t m_mode = 0;
};

} // namespace tovak
