#pragma once
// Room for a letter's stars side by side: a star lives a second or two and the letter walks all of
// its stars twice a frame (to move them and to draw them), so they are kept in blocks of their own
// rather than wherever the heap has room, each star's place taken again by a later one. Not
// shared between threads.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace tovak::brakken::gui {

class StarPool {
public:
    StarPool() = default;
    StarPool(const StarPool&) = delete;
    StarPool& operator=(const StarPool&) = delete;

    // A place of `bytes` (the first size asked fixes the places' size; another size comes from
    // the heap), aligned for any object.
    void* take(std::size_t bytes);
    void give_back(void* place, std::size_t bytes) noexcept;

private:
    static constexpr std::size_t kPerBlock = 64;
    struct Free {
        Free* next;
    };
    std::size_t m_size = 0; // of a place, a multiple of the alignment
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    Free* m_free = nullptr;
};

// Makes the objects shared pointers hold (with their counts) in a pool's places; the pool lives
// as long as any of them.
template <class T>
class StarAllocator {
public:
    using value_type = T;

    explicit StarAllocator(std::shared_ptr<StarPool> pool) noexcept : m_pool(std::move(pool)) { }
    template <class U>
    StarAllocator(const StarAllocator<U>& other) noexcept : m_pool(other.pool())
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (count != 1)
            return static_cast<T*>(::operator new(count * sizeof(T)));
        return static_cast<T*>(m_pool->take(sizeof(T)));
    }
    void deallocate(T* place, std::size_t count) noexcept
    {
        if (count != 1)
            ::operator delete(place);
        else
            m_pool->give_back(place, sizeof(T));
    }
    const std::shared_ptr<StarPool>& pool() const noexcept { return m_pool; }
    template <class U>
    bool operator==(const StarAllocator<U>& other) const noexcept
    {
        return m_pool == other.pool();
    }

private:
    std::shared_ptr<StarPool> m_pool;
};

} // namespace tovak::brakken::gui
