/*
 * Collects log text in a page-sized area and, on a flush or when the area is full, lays it out
 * with head and indent and hands it to the debug output and the file. A record goes through
 * LogStream::Sentry, which holds the buffer's recursive lock, then begin_record(), then ordinary
 * stream output that ends in flush_text(). The process-wide stream and its file names are made on
 * first use and never destroyed, so that logging still works while static objects are being torn
 * down.
 */
#include "library/LogStream.h"

#include "library/CrashDump.h"
#include "library/FileSystem.h"
#include "library/LogLevels.h"
#include "library/Logger.h"
#include "library/OpenWithFallbacks.h"
#include "library/PathText.h"
#include "platform/CodePage.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstring>

namespace tovak {

LogFileBuf::LogFileBuf() = default;

LogFileBuf::~LogFileBuf()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (m_area)
            flush_text(traits_type::eof());
        delete[] m_area;
        m_area = nullptr;
        setp(nullptr, nullptr);
    }
    m_file.close_file();
}

void LogFileBuf::set_file_name(const char* name, int mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!name || !*name) {
        m_file_name.clear();
        m_open_mode = 0;
    } else {
        m_file_name = name;
        m_open_mode = mode;
    }
}

void LogFileBuf::begin_record(const char* name, int kind, int level)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool waiting = pptr() && pptr() > pbase();
    bool same_name = (name ? std::string_view(name) : std::string_view())
        == (m_has_record_name ? std::string_view(m_record_name) : std::string_view());
    // Must come before the fields below change, because flush_text() uses the old head and kind.
    // Pending text of the same name and kind stays in the area and shares one head with the new
    // record.
    if (waiting && (kind != m_kind || !same_name))
        flush_text(traits_type::eof());
    m_has_record_name = name != nullptr;
    m_record_name = name ? name : "";
    m_kind = kind;
    m_level = level;
    m_head.clear();
    // The name "Core" with kind error gives "[Core] error: ", 14 characters, so further lines of
    // the record are indented by 14 spaces.
    if (m_has_record_name)
        m_head = "[" + m_record_name + "] ";
    if (kind == log_kind_error)
        m_head += "error: ";
    if (kind == log_kind_warning)
        m_head += "warning: ";
    m_at_line_start = false;
    m_at_record_start = true;
}

LogFileBuf::int_type LogFileBuf::overflow(int_type c)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!(m_open_mode & mode_out))
        return traits_type::eof();
    // The area is made at the first character. With a page of 4096 bytes it holds 4094 characters
    // before overflow() is called again, and flush_text() then stores the extra one at index 4094.
    if (!m_area) {
        m_area_size = AbstractFile::page_size();
        if (m_area_size < 16)
            m_area_size = 4096;
        m_area = new char[m_area_size];
        // The last two bytes stay free for the overflow character and a terminating zero.
        setp(m_area, m_area + m_area_size - 2);
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    return flush_text(c) ? traits_type::not_eof(c) : traits_type::eof();
}

int LogFileBuf::sync()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return flush_text(traits_type::eof()) ? 0 : -1;
}

// Passing eof as c means that there is no extra character to add. The result is true when there
// was nothing to write or when the debug output or the file took the text. Info text without an
// open file is taken by neither, so sync() reports failure and the stream goes bad until
// Logger::open_record() clears it.
bool LogFileBuf::flush_text(int_type c)
{
    if (!m_area)
        return true;
    char* end = pptr();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        *end++ = traits_type::to_char_type(c);
    if (end == pbase())
        return true;
    std::string_view text(pbase(), static_cast<size_t>(end - pbase()));

    if (!m_file.is_open() && !m_file_name.empty()) {
        LogLevels& global = LogLevelsRegistry::global_levels();
        // While the global set is suspended, a record tested in any thread is refused. Without
        // this, a record logged by the opening code could re-enter this function, since the lock
        // is recursive.
        global.suspend();
        bool opened = open_with_fallbacks(m_file, m_file_name.c_str(), m_open_mode);
        global.resume();
        // A failed open is not tried again: with the name gone, later flushes skip this block
        // until set_file_name() gives a new one.
        if (!opened)
            m_file_name.clear();
        else
            note_crash_log_handle(m_file.handle()); // where a crash writes its call stack
    }

    std::string out;
    out.reserve(text.size() + m_head.size() * 2);
    std::string indent(m_head.size(), ' ');
    if (m_at_record_start) {
        out += m_head;
        m_at_record_start = false;
    } else if (m_at_line_start) {
        out += indent;
        m_at_line_start = false;
    }
    size_t start = 0;
    // Copies line by line and puts the indent in front of each line after the first. With the head
    // "[Core] error: ", the text of lines "a" and "b" becomes "[Core] error: a" and then 14 spaces
    // and "b".
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t stop = newline == std::string_view::npos ? text.size() : newline + 1;
        out.append(text.substr(start, stop - start));
        start = stop;
        if (start < text.size())
            out += indent;
    }
    // The indent due after a final newline is left to the next flush of the same record, so a
    // record that ends here leaves no trailing spaces. text.back() is valid because empty text
    // returned earlier.
    if (text.back() == '\n')
        m_at_line_start = true;
    // The program's paths are Windows-shaped; in the log every folder separator reads as "/".
    std::replace(out.begin(), out.end(), '\\', '/');

    bool taken = false;
    if (m_debugger && (m_kind == log_kind_error || m_kind == log_kind_warning)) {
        platform::DebugOutput(out);
        taken = true;
    }
    if (m_file.is_open()) {
        // The program's narrow text is Windows-1251; the file is read on systems that expect UTF-8.
        const std::string utf8 = platform::Cp1251ToUtf8(out);
        if (m_file.write(utf8.data(), utf8.size()) > 0)
            taken = true;
    }
    // The area is emptied even when nothing took the text: it is dropped, not retried, and the
    // next character finds room.
    setp(m_area, m_area + m_area_size - 2);
    return taken;
}

LogStream::LogStream(LogFileBuf& buffer, const char* file_name, int mode) : std::ostream(&buffer), m_buffer(&buffer)
{
    buffer.set_file_name(file_name, mode | mode_out);
}

LogStream::LogStream(LogFileBuf& buffer) : std::ostream(&buffer), m_buffer(&buffer) { }

// The lock taken here is released by the destructor, so a sentry must end on the thread that made
// it.
LogStream::Sentry::Sentry(LogStream& stream) : m_stream(stream), m_ok(stream.good())
{
    m_stream.buffer().lock().lock();
}

LogStream::Sentry::~Sentry()
{
    // Flushing comes before the unlock, so no other thread's record can get in between.
    if (m_stream.flags() & std::ios_base::unitbuf)
        m_stream.flush();
    m_stream.buffer().lock().unlock();
}

namespace {

std::string program_stem()
{
    PathBuffer path;
    if (module_file_name(path) == 0)
        return "_tovak";
    PathParts parts = split_path(path.view());
    if (parts.name.empty())
        return "_tovak";
    return std::string(parts.name);
}

// For the stem "app", the log is RunFilePath("app.log"), while the level file is plain
// "app.log.ini" with no folder added here.
struct LogNames {
    PathBuffer log;
    PathBuffer config;
    LogNames()
    {
        std::string stem = program_stem();
        // An installed program's folder may not be writable: its log then goes to its run files' folder.
        if (!log.assign(platform::RunFilePath(stem + ".log")))
            log.assign("_tovak.log");
        if (!config.assign(stem + ".log.ini"))
            config.assign("_tovak.log.ini");
    }
};

const LogNames& log_names()
{
    // Never destroyed, so the pointers given out by log_file_name() and log_config_file_name()
    // stay valid to the end of the process.
    static const LogNames* names = new LogNames;
    return *names;
}

LogStream* g_log_stream = nullptr;

// Writes out the global log's pending text when the program ends.
struct FlushLogAtExit {
    ~FlushLogAtExit() { flush_log_stream(); }
} g_flush_at_exit;

} // namespace

const char* log_file_name() { return log_names().log.c_str(); }
const char* log_config_file_name() { return log_names().config.c_str(); }

LogStream* log_stream()
{
    // Logger::open_record() already holds this lock when it calls here as a sink getter, which
    // works because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> guard(log_lock());
    if (!g_log_stream) {
        // Kept to the end of the process: records may still be written while statics go away.
        LogFileBuf* buffer = new LogFileBuf;
        // A new file each run: another instance starting at the same moment gets a name of its
        // own rather than writing over this one's records in the same file.
        g_log_stream = new LogStream(*buffer, log_file_name(), mode_out | mode_trunc | mode_noreplace);
    }
    return g_log_stream;
}

void flush_log_stream()
{
    LogStream* stream;
    {
        // The log lock is let go before the buffer's lock is taken. A thread inside a record holds
        // the buffer's lock and may ask for the log lock, so holding them here in the opposite
        // order could deadlock.
        std::lock_guard<std::recursive_mutex> guard(log_lock());
        stream = g_log_stream;
    }
    if (stream) {
        std::lock_guard<std::recursive_mutex> guard(stream->buffer().lock());
        stream->flush();
    }
}

} // namespace tovak
