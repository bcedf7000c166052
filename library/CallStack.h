#pragma once
// The call stack of a thread, walked along its frame pointers: one line per frame with the
// function's name from the program file's symbol table (its address "0x%08X" when none holds
// it), "(", the parameters (none: no debug information is read), ");". The walk stops after 512
// frames, and after its time limit (5000 ms) with the line
// "CallStack - log timeout error ( 5000 ms )". Written to a descriptor it neither allocates nor
// locks, so a fault handler may use it.
#include "platform/crash/FaultHook.h"

#include <cstdint>
#include <ostream>

namespace tovak {

class LogRecord;

class CallStack {
public:
    // The calling thread's stack from the caller of the constructor.
    CallStack();
    ~CallStack() = default;

    // The stack of a fault instead.
    void set_context(const platform::crash::FaultInfo* fault);
    // Tests shorten the limit or give a clock of their own (milliseconds).
    void set_time_limit(int milliseconds, uint64_t (*clock)() = nullptr);

    // "\nCallStack:\n\n", then the frames, then an end of line.
    void write(int handle) const;

    friend std::ostream& operator<<(std::ostream& out, const CallStack& stack);
    friend LogRecord& operator<<(LogRecord& record, const CallStack& stack);

    static constexpr int kMaxFrames = 512;

private:
    void walk(void (*emit)(const char* text, size_t length, void* data), void* data) const;

    uintptr_t m_instruction = 0;
    uintptr_t m_frame = 0;
    int m_time_limit = 5000;
    uint64_t (*m_clock)() = nullptr;
};

// Opens the running program's symbol table for the names of the frames (done once at start-up).
void open_program_symbols();

} // namespace tovak
