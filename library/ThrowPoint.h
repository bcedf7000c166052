#pragma once
// Where a throw happens, and the tracing every throw site of the library does before it throws:
// the place is remembered as the process's last throw point and logged with the exception to the
// error logger "exception".
#include <ostream>
#include <stdexcept>
#include <string>

namespace tovak {

struct ThrowPoint {
    const char* file = nullptr;
    int line = 0;
    const char* function = nullptr;
};

// file "(" line ") : " when there is a file, then function " : " when there is a function.
std::ostream& operator<<(std::ostream& stream, const ThrowPoint& point);

// Writes four spaces.
std::ostream& indent(std::ostream& stream);

// Records and logs the throw; true when the caller should break into the debugger (only when
// the break-on-throw switch is on and the assertion dialog asked for it).
bool trace_throw(const ThrowPoint& point, const std::exception& exception);
bool trace_throw(const char* file, int line, const char* function, const std::exception& exception);

// Stops in an attached debugger; nothing without one.
void break_into_debugger();

// Traces, then throws the exception (a copy of `exception`).
template <class E>
[[noreturn]] void throw_traced(const ThrowPoint& point, const E& exception)
{
    if (trace_throw(point, exception))
        break_into_debugger();
    throw E(exception);
}

// Traces the throw point and throws std::runtime_error carrying `message`.
[[noreturn]] void throw_runtime_error(const char* file, int line, const char* function, const std::string& message);
// Traces the throw point and throws tovak::Exception carrying `text`.
[[noreturn]] void throw_exception(const ThrowPoint& point, const char* text);

// The last throw point of the process (all empty before the first traced throw).
ThrowPoint last_throw_point();

// The break-on-throw switch (off at start): when on, traced throws show the assertion dialog.
void set_break_on_throw(bool on);
bool break_on_throw();

} // namespace tovak
