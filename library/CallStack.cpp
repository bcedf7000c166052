/*
 * Renders a call stack as text, frame by frame, through an emit callback. The constructor records
 * a starting instruction and frame, and set_context can replace them with those of a fault. walk
 * then follows the frame chain from there; the descriptor, stream and log record outputs all go
 * through it and differ only in their callback. Function names come from one symbol table shared
 * by all stacks, which open_program_symbols opens.
 */
#include "library/CallStack.h"

#include "library/Logger.h"
#include "platform/crash/ElfSymbols.h"
#include "platform/crash/FixedText.h"
#include "platform/crash/SafeIo.h"

#include <string>

namespace tovak {

namespace {

platform::crash::ElfSymbols g_symbols;

} // namespace

void open_program_symbols()
{
    if (!g_symbols.IsOpen())
        g_symbols.OpenRunningProgram();
}

// The constructor needs a frame of its own. If it were inlined, both builtins would describe the
// function it was inlined into, and the step to the caller's frame below would skip one frame too
// many.
__attribute__((noinline)) CallStack::CallStack()
{
    m_frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    m_instruction = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    // The constructor's own frame is skipped: the walk starts at its caller.
    uintptr_t caller_frame = 0;
    // The word at the frame address is the caller's saved frame pointer. It is read through a
    // probe, and when that fails m_frame stays at the constructor's own frame.
    if (platform::crash::ProbeWord(m_frame, caller_frame))
        m_frame = caller_frame;
}

void CallStack::set_context(const platform::crash::FaultInfo* fault)
{
    // A null fault keeps the starting point recorded by the constructor.
    if (fault == nullptr)
        return;
    m_instruction = fault->instruction;
    m_frame = fault->framePointer;
}

void CallStack::set_time_limit(int milliseconds, uint64_t (*clock)())
{
    m_time_limit = milliseconds;
    m_clock = clock;
}

void CallStack::walk(void (*emit)(const char*, size_t, void*), void* data) const
{
    struct State {
        void (*emit)(const char*, size_t, void*);
        void* data;
        uint64_t (*clock)();
        uint64_t deadline;
        int limit;
        bool timed_out;
    } state{emit, data, m_clock != nullptr ? m_clock : platform::crash::MonotonicMilliseconds, 0, m_time_limit, false};
    // The limit becomes an absolute time once, before the first frame. With a limit of 5000 and a
    // clock at 12000, a frame reached at 17000 is still printed, while one reached at 17001 ends
    // the walk.
    state.deadline = state.clock() + static_cast<uint64_t>(m_time_limit);
    emit("\nCallStack:\n\n", 13, data);
    // The callback captures nothing so that it converts to a plain function pointer; whatever it
    // needs travels through the State pointer.
    platform::crash::WalkFramePointers(
        m_instruction, m_frame, kMaxFrames,
        [](uintptr_t instruction, uintptr_t, void* raw) {
            State& state = *static_cast<State*>(raw);
            if (state.clock() > state.deadline) {
                state.timed_out = true;
                return false;
            }
            platform::crash::FixedTextBuffer<1024> line;
            const char* name = g_symbols.FunctionAt(instruction);
            if (name != nullptr)
                line.Append(name);
            else
                line.Append("0x").AppendHex(instruction, 8);
            line.Append("();\n");
            state.emit(line.Data(), line.Size(), state.data);
            return true;
        },
        &state);
    if (state.timed_out) {
        platform::crash::FixedTextBuffer<96> line;
        line.Append("\nCallStack - log timeout error ( ").AppendDecimal(state.limit).Append(" ms )\n");
        emit(line.Data(), line.Size(), data);
    }
    emit("\n", 1, data);
}

void CallStack::write(int handle) const
{
    walk([](const char* text, size_t length,
             void* data) { platform::crash::WriteAll(*static_cast<int*>(data), text, length); },
        &handle);
}

std::ostream& operator<<(std::ostream& out, const CallStack& stack)
{
    stack.walk([](const char* text, size_t length,
                   void* data) { static_cast<std::ostream*>(data)->write(text, static_cast<std::streamsize>(length)); },
        &out);
    out.flush();
    return out;
}

LogRecord& operator<<(LogRecord& record, const CallStack& stack)
{
    // The text is gathered whole so that the record receives it as one piece. Unlike write, this
    // path builds a std::string and so allocates.
    std::string text;
    stack.walk(
        [](const char* part, size_t length, void* data) { static_cast<std::string*>(data)->append(part, length); },
        &text);
    record << text;
    return record;
}

} // namespace tovak
