#pragma once
// The processor's identification instruction and time-stamp counter. On x86-64 these are the
// real instructions; elsewhere identification is absent and the counter reads nanoseconds of the
// monotonic clock.
#include <cstdint>

namespace platform {

struct CpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// True when the identification instruction can be executed (always on x86-64).
bool HasCpuid();
// One identification leaf (sub-leaf 0); all zeros when there is no such instruction.
CpuidRegisters Cpuid(uint32_t leaf);

// True when the time-stamp counter exists and reading it will not fault (the kernel can make
// the instruction trap per process).
bool TimeStampCounterReadable();
// The processor's time-stamp counter; the monotonic clock in nanoseconds where there is none.
uint64_t ReadTimeStampCounter();

} // namespace platform
