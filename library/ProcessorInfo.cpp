#include "library/ProcessorInfo.h"

#include "platform/Clock.h"
#include "platform/Processor.h"
#include "platform/Threads.h"

#include <cstring>

namespace tovak {
namespace {

ProcessorInfo::Leaf read_leaf(uint32_t leaf)
{
    const platform::CpuidRegisters r = platform::Cpuid(leaf);
    return ProcessorInfo::Leaf{r.eax, r.ebx, r.edx, r.ecx};
}

// Standard leaves above this are treated as a broken answer rather than read one by one.
constexpr uint32_t max_leaf_count = 256;

} // namespace

ProcessorInfo::ProcessorInfo(int processor_index, unsigned mode)
{
    clear();
    if (processor_index < 0) {
        identify(mode);
        return;
    }
    // Raising the priority keeps the measurement from being interrupted; it is best effort.
    platform::ThreadPriorityBoost boost;
    const unsigned processor = static_cast<unsigned>(processor_index) % 32;
    platform::RunOnProcessor(processor, [this, mode] { identify(mode); });
}

const ProcessorInfo& ProcessorInfo::shared()
{
    static const ProcessorInfo info(0, mode_identify | mode_measure_rate);
    return info;
}

const ProcessorInfo& ProcessorInfo::identified()
{
    static const ProcessorInfo info(0, mode_identify);
    return info;
}

void ProcessorInfo::clear()
{
    m_class = 0;
    m_quirks = 0;
    m_time_stamp_rate = 0;
    m_standard.clear();
    m_extended.clear();
    m_has_identification = false;
    m_features &= 0xE0;
}

void ProcessorInfo::identify(unsigned mode)
{
    // The flags-register probes of 32-bit processors have one answer on 64-bit ones: the
    // alignment-check and identification bits can always be toggled.
    m_class = 3;
    m_has_identification = platform::HasCpuid();
    if (m_has_identification)
        m_class = 4;
    // The division quirk belongs to 32-bit processors of the Cyrix family only; none of them
    // runs this program, so the quirk word stays 0.

    if (m_has_identification && (mode & (mode_identify | mode_measure_rate)) != 0)
        read_table();

    if (!m_standard.empty() && m_standard.size() > 1) {
        const Leaf& leaf1 = m_standard[1];
        if (leaf1.edx & (1u << 0))
            m_features |= feature_fpu;
        if ((leaf1.edx & (1u << 4)) && platform::TimeStampCounterReadable())
            m_features |= feature_time_stamp_counter;
        if (leaf1.edx & (1u << 11)) {
            const uint32_t family = (leaf1.eax >> 8) & 0xF;
            const uint32_t model = (leaf1.eax >> 4) & 0xF;
            const uint32_t stepping = leaf1.eax & 0xF;
            const bool early_intel = vendor() == 0 && family == 6 && model < 3 && stepping < 3;
            if (!early_intel)
                m_features |= feature_fast_system_call;
        }
        if (leaf1.edx & (1u << 25)) {
            if (leaf1.edx & (1u << 24))
                m_features |= feature_extended_state_save;
                // Streaming SIMD instructions are part of the 64-bit instruction set and never fault.
#if defined(__x86_64__) || defined(__SSE__)
            m_features |= feature_streaming_simd;
#endif
        }
    } else {
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
        // Without the table the floating-point unit is probed; these processors always have one.
        m_features |= feature_fpu;
#endif
    }

    if (mode & mode_measure_rate) {
        if (has_feature(feature_time_stamp_counter) && platform::GetClock().PerformanceFrequency() > 0)
            measure_time_stamp_rate();
        else
            m_time_stamp_rate = default_time_stamp_rate;
    }
}

void ProcessorInfo::read_table()
{
    const Leaf leaf0 = read_leaf(0);
    const uint32_t highest = leaf0.eax < max_leaf_count ? leaf0.eax : max_leaf_count - 1;
    m_standard.push_back(leaf0);
    for (uint32_t leaf = 1; leaf <= highest; ++leaf)
        m_standard.push_back(read_leaf(leaf));

    const Leaf extended0 = read_leaf(0x80000000u);
    // Some processors answer an unknown leaf with the highest standard leaf's registers.
    if (extended0.eax >= 0x80000000u && !(extended0 == m_standard.back())) {
        const uint32_t count = extended0.eax - 0x80000000u + 1;
        const uint32_t limited = count < max_leaf_count ? count : max_leaf_count;
        m_extended.push_back(extended0);
        for (uint32_t i = 1; i < limited; ++i)
            m_extended.push_back(read_leaf(0x80000000u + i));
    }
}

void ProcessorInfo::measure_time_stamp_rate()
{
    platform::Clock& clock = platform::GetClock();
    const uint64_t frequency = static_cast<uint64_t>(clock.PerformanceFrequency());
    constexpr int rounds = 20;
    uint64_t sum = 0;
    int measured = 0;
    for (int round = 0; round < rounds; ++round) {
        const int64_t q0 = clock.PerformanceCounter();
        const uint64_t t0 = platform::ReadTimeStampCounter();
        int64_t q1 = q0;
        for (int i = 0; i < 1000; ++i)
            q1 = clock.PerformanceCounter();
        const uint64_t t1 = platform::ReadTimeStampCounter();
        // A counter that did not move (a stopped clock) gives no rate for this round.
        if (q1 <= q0)
            continue;
        // The product is formed in 128 bits: a round stretched by a long preemption must not wrap.
        const unsigned __int128 product = static_cast<unsigned __int128>(t1 - t0) * frequency;
        sum += static_cast<uint64_t>(product / static_cast<uint64_t>(q1 - q0));
        ++measured;
    }
    m_time_stamp_rate = measured > 0 ? sum / static_cast<uint64_t>(measured) : 0;
    if (m_time_stamp_rate == 0)
        m_time_stamp_rate = default_time_stamp_rate;
}

std::string ProcessorInfo::vendor_text() const
{
    if (m_standard.empty())
        return {};
    char text[12];
    std::memcpy(text, &m_standard[0].ebx, 4);
    std::memcpy(text + 4, &m_standard[0].edx, 4);
    std::memcpy(text + 8, &m_standard[0].ecx, 4);
    return std::string(text, 12);
}

int ProcessorInfo::vendor_code(const std::string& vendor_text)
{
    static const struct {
        const char* text;
        int code;
    } vendors[] = {
        {"GenuineIntel", 0},
        {"AuthenticAMD", 1},
        {"AMD ISBETTER", 1},
        {"CyrixInstead", 2},
        {"CentaurHauls", 3},
        {"UMC UMC UMC ", 4},
        {"NexGenDriven", 5},
        {"RiseRiseRise", 6},
        {"GenuineTMx86", 7},
    };
    for (const auto& vendor : vendors)
        if (vendor_text == vendor.text)
            return vendor.code;
    return -1;
}

} // namespace tovak
