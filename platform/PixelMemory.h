#pragma once
// Memory for whole pictures (display surfaces, presented frames). A picture of a few megabytes
// is touched page by page on its first fill; where the system charges much for each small page
// that first fill of the screen-sized surfaces dominated the start-up. Blocks that fill at least
// four fifths of whole large pages come straight from the system, aligned to and advised as large
// pages; other blocks of half a megabyte or more come from the system in small pages (zero already,
// so a picture's pages nobody draws on are never touched: a desktop of 1024 x 768 fits large pages
// badly); smaller ones come from the ordinary heap.
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Which pages a block that comes from the system may take. A large page fresh from the system
// is a gamble on a virtual machine that hands free memory back to its host: most often it is
// cheaper to fill than 512 small ones, but now and then it takes longer than the whole of the
// game's start-up up to its first frame (the host backs its memory anew). Memory that must be
// ready at once, the frames on their way to the window, takes small pages only.
enum class Pages { LargeWhereTheyFit, SmallOnly };

// Zero-filled only when the block comes from the system; callers fill what they need. A block is
// freed with the same `pages` it was taken with.
void* AllocatePixelMemory(size_t bytes, Pages pages = Pages::LargeWhereTheyFit);
void FreePixelMemory(void* block, size_t bytes, Pages pages = Pages::LargeWhereTheyFit);
// True when a block of `bytes` is taken whole from the system in large pages.
bool UsesLargePages(size_t bytes);
// True when a block of `bytes` comes from the system (in large pages or small ones): zero until
// written.
bool FromSystem(size_t bytes);

// A block of the C library's heap (std::free and std::realloc take it), aligned to and advised as
// large pages when `bytes` would use them: for memory handed to code that frees it itself. Not
// zero-filled; null when there is no memory.
void* AllocateHeapPixelMemory(size_t bytes);

// Elements made without a value (`resize(n)`, a vector of a count alone) are left as the memory
// holds them rather than zeroed: use AssignZeroPixels for a zeroed picture.
template <typename T, Pages kPages = Pages::LargeWhereTheyFit>
struct PixelAllocator {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = PixelAllocator<U, kPages>;
    };

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U, kPages>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(count * sizeof(T), kPages));
    }
    void deallocate(T* block, size_t count) noexcept { FreePixelMemory(block, count * sizeof(T), kPages); }
    template <typename U>
    void construct(U* element) noexcept
    {
        ::new (static_cast<void*>(element)) U;
    }
    template <typename U, typename... Args>
    void construct(U* element, Args&&... args)
    {
        ::new (static_cast<void*>(element)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const PixelAllocator<U, kPages>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using PixelVector = std::vector<T, PixelAllocator<T>>;
// Pixels that never take large pages (see Pages).
template <typename T>
using SmallPagePixelVector = std::vector<T, PixelAllocator<T, Pages::SmallOnly>>;

// Makes `pixels` `count` zero elements in a block of its own. A block that comes from the system
// is zero already and is not written, so its pages are first touched where the picture is drawn
// (a window shows only its part of a desktop-sized primary surface).
template <typename T, Pages kPages>
void AssignZeroPixels(std::vector<T, PixelAllocator<T, kPages>>& pixels, size_t count)
{
    std::vector<T, PixelAllocator<T, kPages>> fresh;
    fresh.reserve(count);
    fresh.resize(count);
    if (count > 0 && !FromSystem(fresh.capacity() * sizeof(T)))
        std::memset(static_cast<void*>(fresh.data()), 0, count * sizeof(T));
    pixels.swap(fresh);
}

} // namespace platform
