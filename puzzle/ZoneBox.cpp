/*
 * Gives the rectangle its geometry, its random points and its stored form. The edges are the only
 * state, and area, centre and radius are worked out from them on each call.
 */
#include "puzzle/ZoneBox.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"

#include <cmath>
#include <cstdint>

namespace tovak::puzzle {

namespace {
Factory<ZoneBox> g_zone_box_factory("class tovak::puzzle::ZoneBox");
}

void ZoneBox::set_rect(float left, float top, float right, float bottom)
{
    // The edges are stored as given, not sorted; a right below left alone would make the area
    // negative.
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

bool ZoneBox::contains(float x, float y) const { return m_left <= x && x < m_right && m_top <= y && y < m_bottom; }

float ZoneBox::radius() const
{
    const math::Point2f c = centre();
    // Half the diagonal, from centre to corner: a box of 6 x 8 gives 5.
    return std::sqrt((c.y - m_top) * (c.y - m_top) + (c.x - m_left) * (c.x - m_left));
}

float ZoneBox::area() const { return (m_bottom - m_top) * (m_right - m_left); }

math::Point2f ZoneBox::random_point() const
{
    // The first draw sets x and the second y, so each point uses up two random numbers.
    const float f1 = random_fraction();
    const float f2 = random_fraction();
    return {m_left + (m_right - m_left) * f1, m_top + f2 * (m_bottom - m_top)};
}

math::Point2f ZoneBox::centre() const { return {(m_right + m_left) * 0.5f, (m_top + m_bottom) * 0.5f}; }

void ZoneBox::write(io::OStream& stream) const
{
    Zone::write(stream);
    stream.put8(0);
    stream.put32(m_left);
    stream.put32(m_top);
    stream.put32(m_right);
    stream.put32(m_bottom);
}

void ZoneBox::read(io::IStream& stream)
{
    // Same order as write: the base's byte comes first.
    Zone::read(stream);
    uint8_t version;
    stream.get8(version);
    stream.get32(m_left);
    stream.get32(m_top);
    stream.get32(m_right);
    stream.get32(m_bottom);
}

} // namespace tovak::puzzle
