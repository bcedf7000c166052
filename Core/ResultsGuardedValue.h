#pragma once
// A result value kept in a guarded 15-byte form against the editing of scores in memory: three
// blocks, each a selector byte and the value mixed with a key that the selector picks. Every read
// decodes the three blocks; when they disagree the value was changed behind the guard's back and
// the process-wide mark is raised (the results store then saves itself empty). Bytes read from a
// file are checked the same way but only report the damage, so a damaged file never raises it.
#include "library/Object.h" // the stream classes

#include <array>
#include <cstdint>

namespace tovak::brakken::core {

class GuardedValue {
public:
    static constexpr int kBlocks = 3;
    static constexpr int kBlockSize = 5;
    static constexpr int kSize = kBlocks * kBlockSize;

    explicit GuardedValue(int32_t value = 0) { set(value); }

    // The held value; a tampered form raises the mark and answers the first block's value.
    int32_t get() const;
    void set(int32_t value);
    // Whether the three blocks agree.
    bool intact() const;

    void write(io::OStream& stream) const;
    // Takes the 15 bytes as stored; false when they could not be read (the form is then unchanged).
    bool read(io::IStream& stream);

    const std::array<uint8_t, kSize>& bytes() const { return m_bytes; }
    // For tests of the guard: the stored form itself, changed as a memory editor would.
    std::array<uint8_t, kSize>& bytes_for_test() { return m_bytes; }

    static bool tamper_mark();
    static void raise_tamper_mark();
    static void clear_tamper_mark();

private:
    int32_t decode(int block) const;

    std::array<uint8_t, kSize> m_bytes{};
};

} // namespace tovak::brakken::core
