/*
 * Gives access to CPUID and the time stamp counter on x86; other processors report neither and
 * count with the steady clock.
 */
#include "platform/Processor.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define BRAKKEN_X86 1
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace platform {

#if BRAKKEN_X86

bool HasCpuid()
{
#if defined(__x86_64__)
    return true;
#else
    return __get_cpuid_max(0, nullptr) != 0;
#endif
}

CpuidRegisters Cpuid(uint32_t leaf)
{
    CpuidRegisters r;
    if (!HasCpuid())
        return r;
    __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

bool TimeStampCounterReadable()
{
#if defined(__linux__) && defined(PR_GET_TSC)
    // Linux can make reading the counter fault for a process; if prctl itself fails, the CPUID
    // flag alone decides.
    int mode = 0;
    if (prctl(PR_GET_TSC, &mode, 0, 0, 0) == 0 && mode != PR_TSC_ENABLE)
        return false;
#endif
    // Bit 4 of EDX in leaf 1 is the TSC flag.
    return (Cpuid(1).edx & (1u << 4)) != 0;
}

uint64_t ReadTimeStampCounter() { return __rdtsc(); }

#else

bool HasCpuid() { return false; }
CpuidRegisters Cpuid(uint32_t) { return {}; }
bool TimeStampCounterReadable() { return false; }

uint64_t ReadTimeStampCounter()
{
    using namespace std::chrono;
    // Nanoseconds here, not processor ticks.
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

#endif

} // namespace platform
