#pragma once
// The log destination: a stream buffer that puts a head ("[name] " and "error: " or
// "warning: ") in front of each record, indents the record's further lines under its first
// character of text, writes the result to its file in UTF-8 (the program's narrow text is
// Windows-1251) with "/" for every "\", and sends error and warning text to the debug output
// as well. The file is opened at the first flush, through open_with_fallbacks, so
// an earlier log of the same name is kept as name ".prev" extension.
#include "library/File.h"
#include "library/Refs.h"

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace tovak {

class LogFileBuf : public std::streambuf {
public:
    LogFileBuf();
    // Pending text is written out before the file is closed.
    ~LogFileBuf() override;

    // An empty or missing name clears the name and the mode: the buffer then refuses every
    // character.
    void set_file_name(const char* name, int mode);
    const std::string& file_name() const { return m_file_name; }
    // The open file's descriptor, or -1 before the first flush.
    int file_handle() const { return m_file.is_open() ? m_file.handle() : -1; }
    int open_mode() const { return m_open_mode; }

    // Starts a record: pending text of another logger name or kind is written out first.
    void begin_record(const char* name, int kind, int level);

    // Held by a record from its opening to its end; re-entrant for its thread.
    std::recursive_mutex& lock() { return m_lock; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flush_text(int_type c);

    std::recursive_mutex m_lock;
    bool m_debugger = true; // the platform's debug channel decides where the text goes
    File m_file;
    int m_open_mode = 0;
    std::string m_file_name;
    char* m_area = nullptr;
    size_t m_area_size = 0;
    bool m_has_record_name = false;
    std::string m_record_name;
    int m_kind = 2;
    int m_level = 0;
    std::string m_head;
    bool m_at_record_start = true;
    bool m_at_line_start = false;
};

class LogStream : public std::ostream {
public:
    // The name and the mode (with the write bit added) go to the buffer.
    LogStream(LogFileBuf& buffer, const char* file_name, int mode);
    explicit LogStream(LogFileBuf& buffer);

    LogFileBuf& buffer() const { return *m_buffer; }

    // Holds the buffer's lock while a record is written.
    class Sentry {
    public:
        explicit Sentry(LogStream& stream);
        ~Sentry();
        Sentry(const Sentry&) = delete;
        Sentry& operator=(const Sentry&) = delete;
        bool ok() const { return m_ok; }

    private:
        LogStream& m_stream;
        bool m_ok;
    };

private:
    LogFileBuf* m_buffer;
};

// The file names of the program's log and its level file: the program file's name without folder
// and extension ("_tovak" when unknown) with ".log" or ".log.ini".
const char* log_file_name();
const char* log_config_file_name();

// The global log stream over log_file_name(), opened for writing and truncation; made at the
// first call and kept to the end of the process.
LogStream* log_stream();
// Writes out the global stream's pending text (done at exit as well).
void flush_log_stream();

} // namespace tovak
