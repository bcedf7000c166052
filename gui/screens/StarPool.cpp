#include "gui/screens/StarPool.h"

#include <algorithm>
#include <cstddef>

namespace tovak::brakken::gui {

void* StarPool::take(std::size_t bytes)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    if (m_size == 0)
        m_size = (std::max(bytes, sizeof(Free)) + align - 1) / align * align;
    if (bytes > m_size)
        return ::operator new(bytes);
    if (m_free == nullptr) {
        // operator new[] of bytes aligns the block for any object; each place is a multiple of that.
        m_blocks.push_back(std::make_unique<std::byte[]>(m_size * kPerBlock));
        std::byte* block = m_blocks.back().get();
        // The places are handed out from the block's start on.
        for (std::size_t i = kPerBlock; i-- > 0;)
            m_free = ::new (block + i * m_size) Free{m_free};
    }
    Free* place = m_free;
    m_free = place->next;
    return place;
}

void StarPool::give_back(void* place, std::size_t bytes) noexcept
{
    if (bytes > m_size) {
        ::operator delete(place);
        return;
    }
    m_free = ::new (place) Free{m_free};
}

} // namespace tovak::brakken::gui
