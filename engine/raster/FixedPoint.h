#pragma once

#include <cstdint>

// 16.16 helpers of the triangle fillers. 32-bit sums wrap; the 64-bit forms keep
// the set-up exact, and every signed overflow is done in unsigned arithmetic so it
// wraps instead of being undefined.
namespace Engine::Fixed {

inline int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// 2^48 / d, truncated toward zero; d must not be 0.
inline int64_t Reciprocal(int64_t d) { return (int64_t(1) << 48) / d; }

// n / d in 16.16 given the reciprocal of d: bits 32..63 of n x r taken modulo 2^64.
inline int32_t StepOver(int32_t n, int64_t r)
{
    uint64_t product = static_cast<uint64_t>(static_cast<int64_t>(n)) * static_cast<uint64_t>(r);
    return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

// a x b in 16.16: the 64-bit product shifted right by 16 (arithmetic), low 32 bits.
inline int32_t Scaled(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>((static_cast<int64_t>(a) * b) >> 16)));
}

// The same product kept whole.
inline int64_t Scaled64(int32_t a, int32_t b) { return (static_cast<int64_t>(a) * b) >> 16; }

// The row (or column) of a 16.16 value: its ceiling.
inline int32_t Ceil(int32_t value) { return Add(value, 0xFFFF) >> 16; }

} // namespace Engine::Fixed
