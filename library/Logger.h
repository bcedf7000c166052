#pragma once
// Named loggers. A logger has a kind (error, warning or info, from the flags 1, 2 and 4), a
// default level and a name with dots ("Core.Profiles"). Whether a record is written is decided
// by the level sets of its name and the global set, which the program's ".log.ini" file sets at
// the first record of any logger. Records are opened with `record` or by writing to the logger
// and end with the standard end of line:  tovak::error_log << "EXPECT: " << text << std::endl;
#include "library/LogStream.h"
#include "library/Refs.h"

#include <mutex>
#include <ostream>
#include <string>

namespace tovak {

class LogLevels;
class Logger;

// One record being written. Copies share the record; it ends (and its stream buffer's lock is
// let go) when the last copy goes. Writing to an empty record does nothing.
class LogRecord {
public:
    LogRecord() = default;
    LogRecord(LogStream* stream, Refs<LogStream::Sentry> sentry) : m_stream(stream), m_sentry(std::move(sentry)) { }

    std::ostream* stream() const { return m_stream; }
    explicit operator bool() const { return m_stream != nullptr; }

    template <class T>
    LogRecord& operator<<(const T& value)
    {
        if (m_stream)
            *m_stream << value;
        return *this;
    }
    LogRecord& operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        if (m_stream)
            manipulator(*m_stream);
        return *this;
    }
    LogRecord& operator<<(std::ios_base& (*manipulator)(std::ios_base&))
    {
        if (m_stream)
            manipulator(*m_stream);
        return *this;
    }

    // Ends the record now.
    void release()
    {
        m_stream = nullptr;
        m_sentry.release();
    }

    // The file name of the buffer behind the logger's sink, or none while the logger has not
    // obtained its sink.
    static const char* file_name(const Logger& logger);

private:
    LogStream* m_stream = nullptr;
    Refs<LogStream::Sentry> m_sentry;
};

class Logger {
public:
    using SinkGetter = LogStream* (*)();
    enum KindFlags : int { error = 1, warning = 2, info = 4 };

    // A named logger writing to the global log stream.
    Logger(const char* name, int kind_flags, int default_level = 0);
    // A named logger with its own sink getter.
    Logger(const char* name, int kind_flags, int default_level, SinkGetter getter);
    // Unnamed loggers (they use the default level set).
    Logger(SinkGetter getter, int kind_flags, int default_level = 0);
    Logger(LogStream& sink, int kind_flags, int default_level = 0);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    LogRecord record() { return record(m_default_level); }
    LogRecord record(int level);
    // As record(level), tested against the level set of `name` (the default set when there is
    // none; no set is made) and headed with that name.
    LogRecord record_as(const char* name, int level);
    bool enabled(int kind, int level) const;

    template <class T>
    LogRecord operator<<(const T& value)
    {
        LogRecord r = record();
        r << value;
        return r;
    }

    const std::string& name() const { return m_name; }
    int kind() const { return m_kind; }
    int default_level() const { return m_default_level; }
    LogStream* sink() const { return m_sink; }

private:
    LogRecord open_record(const char* name, int level);

    LogStream* m_sink = nullptr;
    SinkGetter m_sink_getter = nullptr;
    std::string m_name;
    LogLevels* m_levels = nullptr;
    int m_kind = 2;
    int m_default_level = 0;
};

// The global log lock: guards the making of the global stream and the caching of sinks.
std::recursive_mutex& log_lock();

// The three unnamed loggers of the library, writing to the global log stream.
extern Logger error_log;
extern Logger warning_log;
extern Logger info_log;

} // namespace tovak
