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

// Zero-filled only when the block comes from the system; callers fill what they need.
void* AllocatePixelMemory(size_t bytes);
void FreePixelMemory(void* block, size_t bytes);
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
template <typename T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept { FreePixelMemory(block, count * sizeof(T)); }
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
    bool operator==(const PixelAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using PixelVector = std::vector<T, PixelAllocator<T>>;

// Makes `pixels` `count` zero elements in a block of its own. A block that comes from the system
// is zero already and is not written, so its pages are first touched where the picture is drawn
// (a window shows only its part of a desktop-sized primary surface).
template <typename T>
void AssignZeroPixels(PixelVector<T>& pixels, size_t count)
{
    PixelVector<T> fresh;
    fresh.reserve(count);
    fresh.resize(count);
    if (count > 0 && !FromSystem(fresh.capacity() * sizeof(T)))
        std::memset(static_cast<void*>(fresh.data()), 0, count * sizeof(T));
    pixels.swap(fresh);
}

} // namespace platform
