#pragma once
// The screen areas the game shows pictures in: one, or two side by side when differences are
// searched. Field points are screen points; window-local points start at the window's corner.
#include "library/Geometry.h"

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

#include <cstdint>
#include <vector>

namespace tovak::brakken::logic {

struct Window {
    Window() = default;
    Window(const math::Point2<float>& position, const math::Vector2<float>& size) : m_position(position), m_size(size)
    {
    }
    math::Point2<float> to_field(const math::Point2<float>& local) const
    {
        return {local.x + m_position.x, local.y + m_position.y};
    }
    math::Point2<float> to_local(const math::Point2<float>& field) const
    {
        return {field.x - m_position.x, field.y - m_position.y};
    }

    // Version byte, position, then size.
    void write(io::OStream& stream) const;
    // False when the stream failed; a value that is not a finite number fails it.
    bool read(io::IStream& stream);

    math::Point2<float> m_position;
    math::Vector2<float> m_size; // width, height
};

class Windows : public std::vector<Window> {
public:
    static constexpr uint32_t npos = 0xFFFFFFFFu;
    // The first window holding the point, borders included; npos when none does.
    uint32_t index_at(const math::Point2<float>& point) const;

    // Version byte, count, then each window (a running game's save).
    void write(io::OStream& stream) const;
    // Replaces the windows with those read before any failure; false when the stream failed.
    bool read(io::IStream& stream);
};

} // namespace tovak::brakken::logic
