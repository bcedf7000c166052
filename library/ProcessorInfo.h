#pragma once
// What the processor is and whether its time-stamp counter can serve as the tick source of the
// stopwatches, with the counter's measured rate.
#include <cstdint>
#include <string>
#include <vector>

namespace tovak {

class ProcessorInfo {
public:
    // Mode bits of the constructor.
    static constexpr unsigned mode_identify = 1;
    static constexpr unsigned mode_measure_rate = 2;

    // Feature flag bits.
    static constexpr uint8_t feature_fpu = 1 << 0;
    static constexpr uint8_t feature_time_stamp_counter = 1 << 1;
    static constexpr uint8_t feature_fast_system_call = 1 << 2;
    static constexpr uint8_t feature_extended_state_save = 1 << 3;
    static constexpr uint8_t feature_streaming_simd = 1 << 4;

    // The quirk word's bit for the division test of the Cyrix family.
    static constexpr uint32_t quirk_cyrix_division = 2;

    // The rate assumed when the counter is not usable or cannot be measured.
    static constexpr uint64_t default_time_stamp_rate = 100000000;

    // One identification leaf: the registers in the order EAX, EBX, EDX, ECX.
    struct Leaf {
        uint32_t eax = 0;
        uint32_t ebx = 0;
        uint32_t edx = 0;
        uint32_t ecx = 0;
        bool operator==(const Leaf&) const = default;
    };

    // A negative index identifies on the calling thread; otherwise on a thread bound to processor
    // (index modulo 32). When that thread cannot be bound, the record stays cleared.
    ProcessorInfo(int processor_index, unsigned mode);

    // The process-wide record (processor 0, identify and measure), made at first use.
    static const ProcessorInfo& shared();
    // The process-wide identification alone (processor 0), made at first use: what choosing a
    // tick source needs, without the rate's measurement, which busy-waits on the clock for a
    // good part of a millisecond and is put off until a rate is asked for.
    static const ProcessorInfo& identified();

    uint32_t processor_class() const { return m_class; }
    uint32_t quirks() const { return m_quirks; }
    uint64_t time_stamp_rate() const { return m_time_stamp_rate; }
    uint8_t features() const { return m_features; }
    bool has_feature(uint8_t bit) const { return (m_features & bit) != 0; }
    bool has_identification() const { return m_has_identification; }

    // Standard leaves from 0, then extended leaves from 0x80000000 (empty without identification).
    const std::vector<Leaf>& standard_leaves() const { return m_standard; }
    const std::vector<Leaf>& extended_leaves() const { return m_extended; }

    // The 12-character vendor text of leaf 0 (empty without identification) and its code.
    std::string vendor_text() const;
    int vendor() const { return vendor_code(vendor_text()); }
    static int vendor_code(const std::string& vendor_text);

private:
    void clear();
    void identify(unsigned mode);
    void read_table();
    void measure_time_stamp_rate();

    uint32_t m_class = 0;
    uint32_t m_quirks = 0;
    uint64_t m_time_stamp_rate = 0;
    std::vector<Leaf> m_standard;
    std::vector<Leaf> m_extended;
    bool m_has_identification = false;
    uint8_t m_features = 0;
};

} // namespace tovak
