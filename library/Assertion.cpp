/*
 * Turns a failed assertion into a dialog and its answer into an action. The lock admits one
 * thread's dialog at a time, and the nesting count detects a failure raised by the dialog itself.
 */
#include "library/Assertion.h"

#include "library/Logger.h"
#include "library/ReportError.h"

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace tovak {
namespace {

// Recursive so that a nested failure on the same thread gets in and is logged instead of
// deadlocking; other threads wait.
std::recursive_mutex& assertion_lock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// The outermost call raises it to 0, a nested one to 1, which is the test for nesting.
int g_nesting = -1; // guarded by the assertion lock

Logger& assertion_error_log()
{
    static Logger* logger = new Logger("assertion", Logger::error);
    return *logger;
}

} // namespace

int show_assertion_message(const ThrowPoint& point, const char* message)
{
    std::lock_guard<std::recursive_mutex> guard(assertion_lock());
    if (++g_nesting > 0) {
        --g_nesting;
        assertion_error_log() << "Nested failed assertion: \n"
                              << indent << point << (message ? message : "") << std::endl;
        return 1;
    }
    int answer;
    try {
        std::ostringstream extra;
        if (point.file && *point.file)
            extra << "File:     " << point.file << "\n";
        if (point.line != 0)
            extra << "Line:     " << point.line << "\n";
        if (point.function)
            extra << "Function: " << point.function << "\n";
        extra << "\nPress 'Abort'  to stop program execution\nPress 'Retry'  to debug program\n"
                 "Press 'Ignore' to continue program execution\n";
        int response = report_error(message, "Assertion failed!", 7, nullptr, extra.str().c_str());
        // Response 4 becomes 1 (continue), 2 becomes 0 (retry), and anything else 2 (abort).
        answer = response == 4 ? 1 : response == 2 ? 0 : 2;
    } catch (...) {
        assertion_error_log() << "\n"
                              << indent << point << std::endl
                              << indent << "Unexpected exception within t::show_assertion_message()";
        answer = 2;
    }
    --g_nesting;
    return answer;
}

bool handle_assertion_result(int result)
{
    if (result == 0)
        return true;
    if (result == 1)
        return false;
    std::raise(SIGABRT);
    // Reached if a SIGABRT handler returns, so this path never gets back to the caller.
    std::abort();
}

} // namespace tovak
