// Only the function marked for AVX2 is built with its instructions: the rest of the file, and the
// choice made in WideCopyDifferingBytes, run on any processor.
#include "platform/DirectDrawRows.h"

#include <bit>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_ROWS 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#endif

namespace platform::dd {

namespace {

// The bytes [first, last) outside which rows `a` and `b` of `size` bytes (known to differ) agree.
// Large blocks that agree are passed over a call each from either end; within the block that
// differs, eight bytes are compared at a time and the differing byte read off their difference.
void DifferingBytes(const uint8_t* a, const uint8_t* b, size_t size, size_t& first, size_t& last)
{
    constexpr size_t kBlock = 512;
    constexpr bool kLittle = std::endian::native == std::endian::little;
    auto word = [](const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    first = 0;
    while (size - first >= kBlock && std::memcmp(a + first, b + first, kBlock) == 0)
        first += kBlock;
    for (; kLittle && size - first >= 8; first += 8)
        if (const uint64_t d = word(a + first) ^ word(b + first)) {
            first += static_cast<size_t>(std::countr_zero(d) / 8);
            break;
        }
    while (a[first] == b[first])
        ++first;
    last = size;
    while (last - first >= kBlock && std::memcmp(a + last - kBlock, b + last - kBlock, kBlock) == 0)
        last -= kBlock;
    for (; kLittle && last - first >= 8; last -= 8)
        if (const uint64_t d = word(a + last - 8) ^ word(b + last - 8)) {
            last -= static_cast<size_t>(std::countl_zero(d) / 8);
            break;
        }
    while (a[last - 1] == b[last - 1])
        --last;
}

#if defined(BRAKKEN_WIDE_ROWS)
// Which of 64 bytes at `a` and `b` differ, a bit each.
BRAKKEN_AVX2 inline uint64_t DifferingOf64(const uint8_t* a, const uint8_t* b)
{
    const __m256i low = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
    const __m256i high = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32)),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32)));
    return ~(uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))}
        | uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32);
}

// The same as comparing, finding the ends and copying, with the first differing byte found as
// the rows are compared (not compared again), and the last from the end; 64 bytes a step, the
// exact byte read off the mask of those that differ. The span between is copied as a whole:
// stores of a plain copy cost less than storing as the rows are compared.
BRAKKEN_AVX2 bool CopyDifferingBytesAvx2(uint8_t* to, const uint8_t* from, size_t size, size_t& first, size_t& last)
{
    size_t lo = 0;
    for (; lo + 64 <= size; lo += 64)
        if (const uint64_t differ = DifferingOf64(to + lo, from + lo)) {
            lo += static_cast<size_t>(std::countr_zero(differ));
            break;
        }
    while (lo < size && to[lo] == from[lo])
        ++lo;
    if (lo == size)
        return false;
    // From the end down to the byte after the first: one of them differs or the first is the last.
    size_t hi = size;
    for (; hi - lo > 64; hi -= 64)
        if (const uint64_t differ = DifferingOf64(to + hi - 64, from + hi - 64)) {
            hi -= static_cast<size_t>(std::countl_zero(differ));
            break;
        }
    while (hi - lo > 1 && to[hi - 1] == from[hi - 1])
        --hi;
    std::memcpy(to + lo, from + lo, hi - lo);
    first = lo;
    last = hi;
    return true;
}
#endif

} // namespace

bool CopyDifferingBytes(uint8_t* to, const uint8_t* from, size_t size, size_t& first, size_t& last)
{
    if (std::memcmp(to, from, size) == 0)
        return false;
    DifferingBytes(to, from, size, first, last);
    std::memcpy(to + first, from + first, last - first);
    return true;
}

CopyDifferingBytesFunction WideCopyDifferingBytes()
{
#if defined(BRAKKEN_WIDE_ROWS)
    static const CopyDifferingBytesFunction chosen = __builtin_cpu_supports("avx2") ? &CopyDifferingBytesAvx2 : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

CopyDifferingBytesFunction ChosenCopyDifferingBytes()
{
    static const CopyDifferingBytesFunction chosen
        = WideCopyDifferingBytes() ? WideCopyDifferingBytes() : &CopyDifferingBytes;
    return chosen;
}

} // namespace platform::dd
