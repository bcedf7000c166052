#pragma once
// One process-wide hook for faults: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and std::terminate
// (which marks the fault as an uncaught exception, then aborts). Handlers form a chain: the one
// pushed last is in force; removing it puts the one before back. After the handler in force
// returns, the disposition that was in force before the first push runs (by default the process
// ends by the signal). A second fault while a handler runs, in any thread, does not enter it
// again: that thread waits and the process ends by the first signal. Handlers run on an
// alternate signal stack and must neither allocate nor lock.
#include <cstdint>

namespace platform::crash {

// The fault codes of the report, in the desktop's numbering.
enum : uint32_t {
    kAccessViolation = 0xC0000005,
    kInPageError = 0xC0000006,
    kMisaligned = 0x80000002,
    kIllegalInstruction = 0xC000001D,
    kPrivilegedInstruction = 0xC0000096,
    kIntegerDivideByZero = 0xC0000094,
    kIntegerOverflow = 0xC0000095,
    kFloatDivideByZero = 0xC000008E,
    kFloatOverflow = 0xC0000091,
    kFloatUnderflow = 0xC0000093,
    kFloatInexact = 0xC000008F,
    kFloatInvalid = 0xC0000090,
    kStackOverflow = 0xC00000FD,
    kUncaughtException = 0xE06D7363,
    kAbort = 0x40000015,
};

struct FaultInfo {
    int signal = 0;
    int signalCode = 0;
    uint32_t exceptionCode = 0;
    uintptr_t faultAddress = 0; // the address that faulted (the instruction for a non-memory fault)
    uintptr_t instruction = 0;
    uintptr_t stackPointer = 0;
    uintptr_t framePointer = 0;
    long threadId = 0;
    int processId = 0;
    const void* machineContext = nullptr; // the signal's context
};

using FaultHandler = void (*)(const FaultInfo& fault, void* data);

// Where a handler joins the chain: on top (in force until it is removed or another joins on
// top), or at the bottom, beneath every handler there (the one installed first).
enum class ChainPlace { Top, Bottom };

// Adds a handler (and installs the hook on the first one); false when the chain is full.
bool PushFaultHandler(FaultHandler handler, void* data, ChainPlace place = ChainPlace::Top);
// Removes that handler wherever it stands in the chain.
void RemoveFaultHandler(FaultHandler handler, void* data);

// Gives the calling thread an alternate signal stack when it has none, so that a stack overflow
// can still be reported. The main thread gets one when the hook is installed.
void EnsureAlternateStack();

// The calling thread's id as the kernel numbers it.
long CurrentThreadId();
int CurrentProcessId();

// Each register of the fault's context with this machine's name for it.
void ForEachRegister(const FaultInfo& fault, void (*visit)(const char* name, uint64_t value, void* data), void* data);

// Register lines of a fault, in the report's layout, with this machine's register names.
class FixedText;
void AppendRegisterLines(FixedText& text, const FaultInfo& fault);

} // namespace platform::crash
