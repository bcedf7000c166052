#include "platform/PixelMemory.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define BRAKKEN_POISON_SLACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAKKEN_POISON_SLACK 1
#endif
#endif
#ifdef BRAKKEN_POISON_SLACK
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

namespace {

constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kSmallPage = 4096;
// From this size on a block is worth a mapping of its own (a 16-bit screen of 800 x 600 is 0.9 MiB).
constexpr size_t kSystemBlock = size_t{512} << 10;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

} // namespace

bool UsesLargePages(size_t bytes)
{
    // At most a quarter more than asked for is left unused at the end of the last page.
    return bytes > 0 && bytes <= static_cast<size_t>(-1) - 2 * kLargePage
        && RoundUp(bytes, kLargePage) - bytes <= bytes / 4;
}

bool FromSystem(size_t bytes)
{
    return UsesLargePages(bytes) || (bytes >= kSystemBlock && bytes <= static_cast<size_t>(-1) - kSmallPage);
}

void* AllocatePixelMemory(size_t bytes, Pages pages)
{
    if (!FromSystem(bytes))
        return ::operator new(bytes);
    if (pages == Pages::SmallOnly || !UsesLargePages(bytes)) {
        const size_t rounded = RoundUp(bytes, kSmallPage);
        void* block = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
#ifdef BRAKKEN_POISON_SLACK
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + bytes, rounded - bytes);
#endif
        return block;
    }
    const size_t rounded = RoundUp(bytes, kLargePage);
    // One large page more than needed, so an aligned run fits; the ends are given back.
    void* raw = mmap(nullptr, rounded + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = RoundUp(start, kLargePage);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + rounded + kLargePage;
    if (end > aligned + rounded)
        munmap(reinterpret_cast<void*>(aligned + rounded), end - (aligned + rounded));
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: without large pages the block works page by page as any other.
    madvise(block, rounded, MADV_HUGEPAGE);
#ifdef BRAKKEN_POISON_SLACK
    // A write past the asked-for size still stops a sanitized build, as it would on the heap.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + bytes, rounded - bytes);
#endif
    return block;
}

void* AllocateHeapPixelMemory(size_t bytes)
{
    if (!UsesLargePages(bytes))
        return std::malloc(bytes);
    const size_t rounded = RoundUp(bytes, kLargePage);
    void* block = nullptr;
    if (posix_memalign(&block, kLargePage, rounded) != 0)
        return nullptr;
    madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreePixelMemory(void* block, size_t bytes, Pages pages)
{
    if (block == nullptr)
        return;
    if (!FromSystem(bytes)) {
        ::operator delete(block);
        return;
    }
    const bool large = pages == Pages::LargeWhereTheyFit && UsesLargePages(bytes);
    const size_t rounded = RoundUp(bytes, large ? kLargePage : kSmallPage);
#ifdef BRAKKEN_POISON_SLACK
    ASAN_UNPOISON_MEMORY_REGION(block, rounded);
#endif
    munmap(block, rounded);
}

} // namespace platform
