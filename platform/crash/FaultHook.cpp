/*
 * Turns fatal signals into a report to a registered handler, then hands the signal back to its
 * earlier disposition. The first PushFaultHandler saves the old dispositions and installs OnFault;
 * removing the last handler puts them back. On a fault, the first thread to claim gOwner fills a
 * FaultInfo from the saved machine context, calls the top handler alone and raises the signal
 * again, while other faulting threads wait. An uncaught exception arrives the same way, through
 * OnTerminate and SIGABRT. A thread needs its own alternate stack for its stack overflow to be
 * reported.
 */
#include "platform/crash/FaultHook.h"

#include "platform/crash/FixedText.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform::crash {

namespace {

// gPrevious is indexed in step with this list.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxHandlers = 8;
constexpr size_t kAltStackSize = 256 * 1024;

struct Entry {
    FaultHandler handler;
    void* data;
};

std::atomic<int> gHandlerCount{0};
Entry gHandlers[kMaxHandlers];
struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;
std::atomic<bool> gUncaught{false};
// The id of the reporting thread, 0 while there is none. It is never reset, so a process makes at
// most one report.
std::atomic<long> gOwner{0};
std::atomic<int> gFirstSignal{0};
alignas(16) char gMainAltStack[kAltStackSize];

// A thread's own alternate stack, released when the thread ends.
struct ThreadAltStack {
    void* memory = nullptr;
    ~ThreadAltStack()
    {
        if (memory == nullptr)
            return;
        // The kernel has to let go of the stack before its memory is unmapped; otherwise a late
        // signal would be run on pages that are gone.
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        sigaltstack(&none, nullptr);
        munmap(memory, kAltStackSize);
    }
};
thread_local ThreadAltStack tAltStack;

void RestorePrevious()
{
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
}

uint32_t CodeFor(int signal, int code, uintptr_t address, uintptr_t sp)
{
    switch (signal) {
    case SIGSEGV: {
        // A fault just below (or at) the stack pointer is the stack's guard.
        const uintptr_t distance = address > sp ? address - sp : sp - address;
        // The distance counts on either side of the stack pointer: an address 8 bytes below it
        // gives 8 and so a stack overflow, while a null pointer lies far from the stack and gives
        // an access violation.
        return distance <= 64 * 1024 ? kStackOverflow : kAccessViolation;
    }
    case SIGBUS:
        return code == BUS_ADRALN ? kMisaligned : kInPageError;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return kIntegerDivideByZero;
        case FPE_INTOVF:
            return kIntegerOverflow;
        case FPE_FLTDIV:
            return kFloatDivideByZero;
        case FPE_FLTOVF:
            return kFloatOverflow;
        case FPE_FLTUND:
            return kFloatUnderflow;
        case FPE_FLTRES:
            return kFloatInexact;
        default:
            return kFloatInvalid;
        }
    case SIGILL:
        return code == ILL_PRVOPC ? kPrivilegedInstruction : kIllegalInstruction;
    default:
        return gUncaught ? kUncaughtException : kAbort;
    }
}

void ReadRegisters(const void* context, uintptr_t& pc, uintptr_t& sp, uintptr_t& fp)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
    fp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
    pc = uc->uc_mcontext.pc;
    sp = uc->uc_mcontext.sp;
    fp = uc->uc_mcontext.regs[29];
#else
    (void)uc;
    pc = sp = fp = 0;
#endif
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    const long self = CurrentThreadId();
    long expected = 0;
    // When the exchange fails, expected receives the owner's id, which tells another thread's
    // fault from a nested one in this thread.
    if (!gOwner.compare_exchange_strong(expected, self)) {
        if (expected != self) {
            // Another thread is reporting: wait for the process to end by its signal.
            for (;;)
                pause();
        }
        // A fault inside the handler itself: end by the first signal, without reporting again.
        const int first = gFirstSignal.load();
        RestorePrevious();
        signal = first != 0 ? first : signal;
        ::signal(signal, SIG_DFL);
        // A signal is blocked while its own handler runs; without unblocking it, raise would leave
        // it pending and the process would end by _exit instead.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(signal);
        _exit(128 + signal);
    }
    gFirstSignal = signal;

    FaultInfo fault;
    fault.signal = signal;
    fault.signalCode = info != nullptr ? info->si_code : 0;
    fault.machineContext = context;
    ReadRegisters(context, fault.instruction, fault.stackPointer, fault.framePointer);
    const bool memoryFault = signal == SIGSEGV || signal == SIGBUS;
    // Outside memory faults the instruction's address stands in; an abort, for one, carries no
    // fault address.
    fault.faultAddress
        = memoryFault && info != nullptr ? reinterpret_cast<uintptr_t>(info->si_addr) : fault.instruction;
    fault.exceptionCode = CodeFor(signal, fault.signalCode, fault.faultAddress, fault.stackPointer);
    fault.threadId = self;
    fault.processId = CurrentProcessId();

    const int count = gHandlerCount.load();
    if (count > 0) {
        // The entries below the top one are not called. A handler that returns lets the process go
        // on to the earlier disposition.
        const Entry entry = gHandlers[count - 1];
        entry.handler(fault, entry.data);
    }

    // The disposition from before the hook; the signal stays blocked until the handler returns,
    // so the raised one is taken then (a fault's instruction would also fault again).
    RestorePrevious();
    raise(signal);
}

[[noreturn]] void OnTerminate()
{
    // Set before the abort, since CodeFor reads the flag inside the handler that SIGABRT starts.
    gUncaught = true;
    std::abort();
}

void Install()
{
    // SA_ONSTACK has an effect only in threads that have an alternate stack. This call covers the
    // installing thread alone, so other threads must call EnsureAlternateStack themselves.
    EnsureAlternateStack();
    struct sigaction action { };
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // With nothing extra masked, a different fault signal inside the handler gets to OnFault again
    // and is ended by its nested branch.
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    gInstalled = true;
}

void Uninstall()
{
    RestorePrevious();
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
}

} // namespace

long CurrentThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

int CurrentProcessId() { return static_cast<int>(getpid()); }

void EnsureAlternateStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
        return;
    stack_t stack{};
    // On Linux the main thread's id equals the process id; its stack is static and needs no
    // allocation.
    if (CurrentThreadId() == CurrentProcessId()) {
        stack.ss_sp = gMainAltStack;
    } else {
        void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // The thread then goes without an alternate stack, and OnFault would run on its ordinary
        // one.
        if (memory == MAP_FAILED)
            return;
        tAltStack.memory = memory;
        stack.ss_sp = memory;
    }
    stack.ss_size = kAltStackSize;
    sigaltstack(&stack, nullptr);
}

// Fails once kMaxHandlers entries are held. The chain has no lock, so callers must keep pushes and
// removals from overlapping.
bool PushFaultHandler(FaultHandler handler, void* data, ChainPlace place)
{
    const int count = gHandlerCount.load();
    if (count >= kMaxHandlers)
        return false;
    // Installing twice would save OnFault itself as the previous disposition, and RestorePrevious
    // would then bring the hook back instead of removing it.
    if (!gInstalled)
        Install();
    if (place == ChainPlace::Bottom) {
        // Entries move from the top down so that none is overwritten: A, B with C pushed at the
        // bottom becomes C, A, B, and B still takes the faults.
        for (int i = count; i > 0; --i)
            gHandlers[i] = gHandlers[i - 1];
        gHandlers[0] = Entry{handler, data};
    } else {
        gHandlers[count] = Entry{handler, data};
    }
    // Raised last, so that the count does not cover an entry before it is filled.
    gHandlerCount = count + 1;
    return true;
}

void RemoveFaultHandler(FaultHandler handler, void* data)
{
    int count = gHandlerCount.load();
    // The search starts at the top, so of several equal pairs the one nearest the top goes, and
    // one call removes one entry. An unknown pair leaves the chain as it was.
    for (int i = count - 1; i >= 0; --i) {
        if (gHandlers[i].handler == handler && gHandlers[i].data == data) {
            for (int j = i; j + 1 < count; ++j)
                gHandlers[j] = gHandlers[j + 1];
            --count;
            break;
        }
    }
    gHandlerCount = count;
    if (count == 0 && gInstalled)
        Uninstall();
}

void ForEachRegister(const FaultInfo& fault, void (*visit)(const char* name, uint64_t value, void* data), void* data)
{
    const auto* uc = static_cast<const ucontext_t*>(fault.machineContext);
    if (uc == nullptr)
        return;
#if defined(__x86_64__)
    static const struct {
        const char* name;
        int index;
    } kRegisters[] = {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
        {"RDI", REG_RDI}, {"RBP", REG_RBP}, {"RSP", REG_RSP}, {"R8", REG_R8}, {"R9", REG_R9}, {"R10", REG_R10},
        {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}, {"RIP", REG_RIP},
        {"EFLAGS", REG_EFL}, {"CSGSFS", REG_CSGSFS}};
    for (const auto& entry : kRegisters)
        visit(entry.name, static_cast<uint64_t>(uc->uc_mcontext.gregs[entry.index]), data);
#else
    // Here the values come from the FaultInfo, as ReadRegisters filled it, and not from the
    // context.
    visit("PC", fault.instruction, data);
    visit("SP", fault.stackPointer, data);
    visit("FP", fault.framePointer, data);
#endif
}

void AppendRegisterLines(FixedText& text, const FaultInfo& fault)
{
    const auto* uc = static_cast<const ucontext_t*>(fault.machineContext);
#if defined(__x86_64__)
    auto reg = [uc](int index) { return static_cast<uint64_t>(uc->uc_mcontext.gregs[index]); };
    auto put = [&text](const char* name, uint64_t value, int digits) { text.Append(name).AppendHex(value, digits); };
    if (uc == nullptr)
        return;
    put("RAX:", reg(REG_RAX), 8);
    put(" RBX:", reg(REG_RBX), 8);
    put(" RCX:", reg(REG_RCX), 8);
    put(" RDX:", reg(REG_RDX), 8);
    put(" RSI:", reg(REG_RSI), 8);
    put(" RDI:", reg(REG_RDI), 8);
    text.Append("\r\n");
    put("RIP:", reg(REG_RIP), 8);
    put(" RSP:", reg(REG_RSP), 8);
    put("  RBP:", reg(REG_RBP), 8);
    text.Append("\r\n");
    // CS, GS and FS share one word; SS stands in its top quarter where the kernel saves it.
    const uint64_t segments = reg(REG_CSGSFS);
    // For example, 0x002B000000000033 gives CS 0033 and SS 002B, with FS and GS 0.
    put("CS:", segments & 0xFFFF, 4);
    put(" SS:", (segments >> 48) & 0xFFFF, 4);
    // DS and ES have no place in the saved word, so they are written as zeros.
    put(" DS:", 0, 4);
    put(" ES:", 0, 4);
    put(" FS:", (segments >> 32) & 0xFFFF, 4);
    put(" GS:", (segments >> 16) & 0xFFFF, 4);
    text.Append("\r\n");
    put("Flags:", reg(REG_EFL), 8);
    text.Append("\r\n");
#else
    (void)uc;
    text.Append("PC:").AppendHex(fault.instruction, 8).Append(" SP:").AppendHex(fault.stackPointer, 8);
    text.Append("  FP:").AppendHex(fault.framePointer, 8).Append("\r\n");
#endif
}

} // namespace platform::crash
