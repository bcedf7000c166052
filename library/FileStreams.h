#pragma once
// Object streams over files: the output stream writes the 21-byte header ("tovak::io::Stream"
// and the int32 format flags) when it opens, the input stream reads it (a file without it is a
// legacy stream). Opening failures raise Failure under the exception mask, naming the file.
#include "library/FileBuf.h"
#include "library/IStream.h"
#include "library/OStream.h"

#include <memory>
#include <string>

namespace tovak::io {

class FStreamMixin {
public:
    FileBuf& file_buf() { return m_file_buf; }
    const FileBuf& file_buf() const { return m_file_buf; }

protected:
    FileBuf m_file_buf;
};

class IFStream : public IStream, public FStreamMixin {
public:
    IFStream();
    IFStream(const char* path, int mode = mode_in, int exception_mask = state_bad | state_fail | state_object_lost);
    ~IFStream() override;

    // (Re)opens; the mode gains in and binary. Reads the header unless flag_no_header is set.
    void open(const char* path, int mode = mode_in, int exception_mask = state_bad | state_fail | state_object_lost);
    void close();
    bool is_open() const { return m_file_buf.is_open(); }
};

class OFStream : public OStream, public FStreamMixin {
public:
    OFStream();
    OFStream(const char* path, int mode = mode_out | mode_trunc,
        int exception_mask = state_bad | state_fail | state_object_lost);
    ~OFStream() override;

    // (Re)opens; the mode gains out and binary. Writes the header unless flag_no_header is set.
    void open(const char* path, int mode = mode_out | mode_trunc,
        int exception_mask = state_bad | state_fail | state_object_lost);
    // Creates the missing folders first; when that fails the stream stays unopened, no error.
    void open_with_folders(const char* path, int mode = mode_out | mode_trunc,
        int exception_mask = state_bad | state_fail | state_object_lost);
    // Writes pending bytes and closes the file. A file opened with truncation is written beside
    // the old one (its name plus ".tmp", the process id and numbers unique to this save) and
    // replaces it here, only when the stream is still good; otherwise the old file stays, the
    // stand-in is removed and the stream is failed. The state survives closing.
    void close();
    bool is_open() const { return m_file_buf.is_open(); }

    static constexpr const char* kTemporarySuffix = ".tmp";

private:
    // Closes the file; with `keep`, a stand-in file takes the target's place, else it is deleted.
    // False when something failed.
    bool finish(bool keep);

    std::string m_target; // the file a stand-in replaces; empty when written in place
    std::string m_temporary; // the stand-in
    int m_uncaught_at_open = 0;
};

// Opens input buffers for paths; with no archive formats registered, the plain file.
class ArcFormatsManager {
public:
    static ArcFormatsManager& instance();
    // A buffer opened on the path (in, binary), named by it; none when it cannot be opened.
    std::unique_ptr<BasicFileBuf> open(const char* path);
    // The last failure of an open, for error messages.
    const ErrorInfo* last_error() const { return &m_last_error; }

private:
    SystemErrorInfo m_last_error{-1};
};

class ArcStreamMixin {
protected:
    std::unique_ptr<BasicFileBuf> m_arc_buf;
};

class IArcStream : public IStream, public ArcStreamMixin {
public:
    IArcStream();
    ~IArcStream() override;
    void open(const char* path, int ignored = 0, int exception_mask = state_bad | state_fail | state_object_lost);
    bool is_open() const { return m_arc_buf && m_arc_buf->is_open(); }
};

} // namespace tovak::io
