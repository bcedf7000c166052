#pragma once
// The layers of a level's picture. The first plane covers the screen; scrolling moves it within
// its width and moves the narrower planes behind it less (parallax).
#include "library/Geometry.h"
#include "library/Object.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

namespace tovak::brakken::logic {

// Kept in a running game's save as a shared object, so a plane held twice is written once.
class Plane : public io::Object {
public:
    Plane() = default;
    Plane(const math::Point2<float>& position, const math::Vector2<float>& dimensions)
        : m_position(position), m_dimensions(dimensions)
    {
    }
    math::Point2<float> to_window(const math::Point2<float>& local) const
    {
        return {local.x + m_position.x, local.y + m_position.y};
    }
    math::Point2<float> to_local(const math::Point2<float>& point) const
    {
        return {point.x - m_position.x, point.y - m_position.y};
    }

    // Version byte, position, then dimensions.
    void write(io::OStream& stream) const override;
    // A value that is not a finite number fails the stream.
    void read(io::IStream& stream) override;

    math::Point2<float> m_position;
    math::Vector2<float> m_dimensions; // width, height
};

class Planes : public std::vector<boost::shared_ptr<Plane>> {
public:
    static constexpr float kDefaultScreenWidth = 800.0f;

    // Null when i is not below the number of planes.
    Plane* at(uint32_t i) const { return i < size() ? (*this)[i].get() : nullptr; }
    // The part of the requested shift that keeps the first plane covering a screen that wide.
    float scroll_limit(float shift, float screen_width = kDefaultScreenWidth) const;
    // Moves every plane left by its share of the limited shift: the first by all of it, the others
    // by (width - screen) / (first width - screen). When the first plane cannot scroll (it is as
    // wide as the screen) nothing moves.
    void scroll(float shift, float screen_width = kDefaultScreenWidth);

    // Version byte, count, then each plane as a shared object.
    void write(io::OStream& stream) const;
    // Replaces the planes with those read before any failure; false when the stream failed. A
    // missing plane fails the stream: every plane is scrolled and drawn.
    bool read(io::IStream& stream);
};

} // namespace tovak::brakken::logic
