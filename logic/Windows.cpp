#include "logic/Windows.h"

namespace tovak::brakken::logic {

uint32_t Windows::index_at(const math::Point2<float>& point) const
{
    for (size_t i = 0; i < size(); ++i) {
        const Window& window = (*this)[i];
        if (point.x >= window.m_position.x && point.y >= window.m_position.y
            && point.x <= window.m_position.x + window.m_size.x && point.y <= window.m_position.y + window.m_size.y)
            return static_cast<uint32_t>(i);
    }
    return npos;
}

} // namespace tovak::brakken::logic
