/*
 * Records and reports exceptions together with the place they are thrown from. trace_throw()
 * remembers the point, shows a message if breaking on throws is switched on, writes a log entry
 * and passes the outcome to handle_assertion_result(). The throwing helpers build an exception and
 * hand it to throw_traced(). The last point is one for the whole program, so a later throw on
 * another thread replaces it.
 */
#include "library/ThrowPoint.h"

#include "library/Assertion.h"
#include "library/Exception.h"
#include "library/Logger.h"
#include "library/TypeName.h"
#include "platform/Debugger.h"

#include <atomic>
#include <mutex>

namespace tovak {
namespace {

std::atomic<bool> g_break_on_throw{false};

struct LastThrow {
    std::mutex lock;
    ThrowPoint point;
};

LastThrow& last_throw()
{
    // Never deleted, so a throw from a static destructor at exit still finds a live mutex.
    static LastThrow* last = new LastThrow;
    return *last;
}

Logger& exception_log()
{
    static Logger* logger = new Logger("exception", Logger::error);
    return *logger;
}

// Creates the logger during static initialization instead of at the first throw.
[[maybe_unused]] const bool g_registered = (exception_log(), true);

} // namespace

std::ostream& operator<<(std::ostream& stream, const ThrowPoint& point)
{
    if (point.file && *point.file)
        stream << point.file << "(" << point.line << ") : ";
    if (point.function && *point.function)
        stream << point.function << " : ";
    return stream;
}

std::ostream& indent(std::ostream& stream) { return stream << "    "; }

bool trace_throw(const ThrowPoint& point, const std::exception& exception)
{
    {
        LastThrow& last = last_throw();
        // The inner block releases the lock before the message and the log, so neither holds up
        // other threads that record a throw.
        std::lock_guard<std::mutex> guard(last.lock);
        last.point = point;
    }
    int result = 1;
    if (g_break_on_throw.load())
        result = show_assertion_message(point, exception.what());
    exception_log() << type_name(typeid(exception)) << "\n"
                    << indent << point << "\n"
                    << indent << exception.what() << std::endl;
    // The result is acted on last, when the log entry has been written and flushed.
    return handle_assertion_result(result);
}

bool trace_throw(const char* file, int line, const char* function, const std::exception& exception)
{
    return trace_throw(ThrowPoint{file, line, function}, exception);
}

void break_into_debugger() { platform::BreakIntoDebugger(); }

void throw_runtime_error(const char* file, int line, const char* function, const std::string& message)
{
    throw_traced(ThrowPoint{file, line, function}, std::runtime_error(message));
}

void throw_exception(const ThrowPoint& point, const char* text) { throw_traced(point, Exception(text)); }

ThrowPoint last_throw_point()
{
    LastThrow& last = last_throw();
    std::lock_guard<std::mutex> guard(last.lock);
    return last.point;
}

void set_break_on_throw(bool on) { g_break_on_throw.store(on); }
bool break_on_throw() { return g_break_on_throw.load(); }

} // namespace tovak
