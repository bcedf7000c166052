// Only the functions marked for AVX2 or AVX-512 are built with their instructions: the rest of the
// file, and the choice made in WideCopyDifferingBytes, run on any processor.
#include "platform/DirectDrawRows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_ROWS 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#define BRAKKEN_AVX512 __attribute__((target("avx2,avx512f,avx512bw,bmi2")))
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

// The differences of the 32 bytes at `a` and `b`.
BRAKKEN_AVX2 inline __m256i DifferencesOf32(const uint8_t* a, const uint8_t* b)
{
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

// Whether any of the 128 bytes at `a` and `b` differ.
BRAKKEN_AVX2 inline bool AnyDiffersOf128(const uint8_t* a, const uint8_t* b)
{
    const __m256i any = _mm256_or_si256(_mm256_or_si256(DifferencesOf32(a, b), DifferencesOf32(a + 32, b + 32)),
        _mm256_or_si256(DifferencesOf32(a + 64, b + 64), DifferencesOf32(a + 96, b + 96)));
    return !_mm256_testz_si256(any, any);
}

// The same as comparing, finding the ends and copying, with the first differing byte found as
// the rows are compared (not compared again), and the last from the end. Rows that agree are
// passed over 128 bytes a step, told apart by one test of their differences together; the step
// that differs is looked at 64 bytes at a time, the exact byte read off the mask of those that
// differ. The span between is copied as a whole: stores of a plain copy cost less than storing
// as the rows are compared.
BRAKKEN_AVX2 bool CopyDifferingBytesAvx2(uint8_t* to, const uint8_t* from, size_t size, size_t& first, size_t& last)
{
    size_t lo = 0;
    while (lo + 128 <= size && !AnyDiffersOf128(to + lo, from + lo))
        lo += 128;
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
    while (hi - lo > 128 && !AnyDiffersOf128(to + hi - 128, from + hi - 128))
        hi -= 128;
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

// Whether any of the 256 bytes at `a` and `b` differ: their differences gathered and tested once.
BRAKKEN_AVX512 inline bool AnyDiffersOf256(const uint8_t* a, const uint8_t* b)
{
    // (x ^ y) | z, the three in one instruction.
    constexpr int kXorOr = 0xBE;
    __m512i any = _mm512_xor_si512(_mm512_loadu_si512(a), _mm512_loadu_si512(b));
    for (int at = 64; at < 256; at += 64)
        any = _mm512_ternarylogic_epi64(_mm512_loadu_si512(a + at), _mm512_loadu_si512(b + at), any, kXorOr);
    return _mm512_test_epi64_mask(any, any) != 0;
}

// Which of the `n` bytes (at most 64) at `a` and `b` differ, a bit each; bytes past them are not read.
BRAKKEN_AVX512 inline uint64_t DifferingOfFew(const uint8_t* a, const uint8_t* b, size_t n)
{
    const __mmask64 bytes = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(n));
    return _mm512_mask_cmpneq_epi8_mask(bytes, _mm512_maskz_loadu_epi8(bytes, a), _mm512_maskz_loadu_epi8(bytes, b));
}

// The bytes of a step from `at` on up to the next 64-byte line of `to` (none where it starts one).
inline size_t ToLine(const uint8_t* to, size_t at) { return (64 - (reinterpret_cast<uintptr_t>(to + at) & 63)) & 63; }

// With AVX-512: 256 bytes a step where rows agree, on whole lines of `to` (a load across two
// lines costs two), the bytes before them in one masked step. (The pictures copied mostly have
// their rows on the same places in their lines as the primary's, so that `from` is read in
// whole lines too.) From the first line that differs to the row's end, each line is compared
// once and stored only where it differs, the last such line giving the last byte: no second
// look from the end, no copy of lines between that agree, and the row's last bytes in one
// masked step.
BRAKKEN_AVX512 bool CopyDifferingBytesAvx512(uint8_t* to, const uint8_t* from, size_t size, size_t& first, size_t& last)
{
    // The step that differs first: `at`, `n` bytes and their mask.
    size_t at = 0, n = std::min(ToLine(to, 0), size);
    uint64_t differ = n != 0 ? DifferingOfFew(to, from, n) : 0;
    if (differ == 0) {
        at = n;
        while (at + 256 <= size && !AnyDiffersOf256(to + at, from + at))
            at += 256;
        for (n = 64; at + 64 <= size; at += 64)
            if ((differ = DifferingOfFew(to + at, from + at, 64)) != 0)
                break;
        if (differ == 0 && at < size) {
            n = size - at;
            differ = DifferingOfFew(to + at, from + at, n);
        }
        if (differ == 0)
            return false;
    }
    first = at + static_cast<size_t>(std::countr_zero(differ));
    size_t end = at + 64 - static_cast<size_t>(std::countl_zero(differ));
    if (n == 64) {
        _mm512_storeu_si512(to + at, _mm512_loadu_si512(from + at));
    } else {
        const __mmask64 bytes = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(n));
        _mm512_mask_storeu_epi8(to + at, bytes, _mm512_maskz_loadu_epi8(bytes, from + at));
    }
    at += n;
    // Four lines a step, one branch for all four where none differs (a frame's changed rows have
    // runs of lines that agree between those that differ, in no order the processor could
    // learn line by line).
    for (; at + 256 <= size; at += 256) {
        __m512i lines[4];
        uint64_t d[4];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            lines[k] = _mm512_loadu_si512(from + at + 64 * k);
            d[k] = _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(to + at + 64 * k), lines[k]);
        }
        if ((d[0] | d[1] | d[2] | d[3]) == 0)
            continue;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            if (d[k] != 0) {
                _mm512_storeu_si512(to + at + 64 * k, lines[k]);
                end = at + 64 * k + 64 - static_cast<size_t>(std::countl_zero(d[k]));
            }
    }
    for (; at + 64 <= size; at += 64) {
        const __m512i line = _mm512_loadu_si512(from + at);
        if (const uint64_t d = _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(to + at), line)) {
            _mm512_storeu_si512(to + at, line);
            end = at + 64 - static_cast<size_t>(std::countl_zero(d));
        }
    }
    if (at < size) {
        const __mmask64 bytes = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(size - at));
        const __m512i line = _mm512_maskz_loadu_epi8(bytes, from + at);
        if (const uint64_t d = _mm512_mask_cmpneq_epi8_mask(bytes, _mm512_maskz_loadu_epi8(bytes, to + at), line)) {
            _mm512_mask_storeu_epi8(to + at, bytes, line);
            end = at + 64 - static_cast<size_t>(std::countl_zero(d));
        }
    }
    last = end;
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

std::vector<CopyDifferingBytesFunction> WideCopiesDifferingBytes()
{
    std::vector<CopyDifferingBytesFunction> forms;
#if defined(BRAKKEN_WIDE_ROWS)
    if (__builtin_cpu_supports("avx2")) {
        forms.push_back(&CopyDifferingBytesAvx2);
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2"))
            forms.push_back(&CopyDifferingBytesAvx512);
    }
#endif
    return forms;
}

CopyDifferingBytesFunction WideCopyDifferingBytes()
{
    static const CopyDifferingBytesFunction chosen = [] {
        const std::vector<CopyDifferingBytesFunction> forms = WideCopiesDifferingBytes();
        return forms.empty() ? nullptr : forms.back();
    }();
    return chosen;
}

CopyDifferingBytesFunction ChosenCopyDifferingBytes()
{
    static const CopyDifferingBytesFunction chosen
        = WideCopyDifferingBytes() ? WideCopyDifferingBytes() : &CopyDifferingBytes;
    return chosen;
}

} // namespace platform::dd
