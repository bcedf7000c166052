/*
 * Decides whether a record is written and, if so, opens it. A request first has the level
 * configuration loaded, then must pass the global set and the set of its name or the default one;
 * a refusal yields an empty LogRecord that swallows what is written to it. An accepted record
 * obtains the sink, locks its buffer and carries that lock until its last copy goes.
 */
#include "library/Logger.h"

#include "library/LogConfig.h"
#include "library/LogLevels.h"

namespace tovak {
namespace {

// When flags are combined the more severe kind wins: 3 (error and warning) gives error, and 0
// gives info.
constexpr int kind_of(int flags)
{
    return (flags & Logger::error) ? log_kind_error : (flags & Logger::warning) ? log_kind_warning : log_kind_info;
}

} // namespace

std::recursive_mutex& log_lock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// These hold the getter and not a stream, so constructing them does not create the global stream.
Logger error_log(log_stream, Logger::error, 0);
Logger warning_log(log_stream, Logger::warning, 0);
Logger info_log(log_stream, Logger::info, 0);

Logger::Logger(const char* name, int kind_flags, int default_level)
    : Logger(name, kind_flags, default_level, log_stream)
{
}

// m_levels is initialised from m_name, so m_name must stay declared before it in the class.
Logger::Logger(const char* name, int kind_flags, int default_level, SinkGetter getter)
    : m_sink_getter(getter), m_name(name ? name : ""), m_levels(&LogLevelsRegistry::levels(m_name)),
      m_kind(kind_of(kind_flags)), m_default_level(default_level)
{
}

Logger::Logger(SinkGetter getter, int kind_flags, int default_level)
    : m_sink_getter(getter), m_kind(kind_of(kind_flags)), m_default_level(default_level)
{
}

Logger::Logger(LogStream& sink, int kind_flags, int default_level)
    : m_sink(&sink), m_kind(kind_of(kind_flags)), m_default_level(default_level)
{
}

bool Logger::enabled(int kind, int level) const
{
    // passes() uses kind as an index into three thresholds, so other values are refused first.
    if (kind < 0 || kind > 2)
        return false;
    if (!LogLevelsRegistry::global_levels().passes(kind, level))
        return false;
    const LogLevels& own = m_levels ? *m_levels : LogLevelsRegistry::default_levels();
    return own.passes(kind, level);
}

LogRecord Logger::record(int level)
{
    ensure_log_config_loaded();
    if (!enabled(m_kind, level))
        return LogRecord();
    return open_record(m_name.c_str(), level);
}

LogRecord Logger::record_as(const char* name, int level)
{
    ensure_log_config_loaded();
    std::string key = name ? name : "";
    if (!LogLevelsRegistry::global_levels().passes(m_kind, level))
        return LogRecord();
    // Looked up at each call, whereas record() uses the pointer kept since construction.
    const LogLevels* levels = LogLevelsRegistry::find(key);
    if (!levels)
        levels = &LogLevelsRegistry::default_levels();
    if (!levels->passes(m_kind, level))
        return LogRecord();
    return open_record(key.c_str(), level);
}

LogRecord Logger::open_record(const char* name, int level)
{
    LogStream* sink;
    {
        // The global lock is not held while the buffer's lock is taken: a thread inside a record
        // may open another record without the two locks ever being taken in opposite orders.
        std::lock_guard<std::recursive_mutex> guard(log_lock());
        // The getter's answer is cached; a null answer is not, so the next record asks again.
        if (!m_sink && m_sink_getter)
            m_sink = m_sink_getter();
        sink = m_sink;
    }
    if (!sink)
        return LogRecord();
    // The lock must be held before the next lines change the shared stream and buffer. It then
    // moves into the record and keeps other threads' text out until the record ends.
    Refs<LogStream::Sentry> sentry(new LogStream::Sentry(*sink));
    sink->clear(); // a failed flush of an earlier record must not silence the ones after it
    sink->buffer().begin_record(name, m_kind, level);
    return LogRecord(sink, std::move(sentry));
}

const char* LogRecord::file_name(const Logger& logger)
{
    std::lock_guard<std::recursive_mutex> guard(log_lock());
    LogStream* sink = logger.sink();
    return sink ? sink->buffer().file_name().c_str() : nullptr;
}

} // namespace tovak
