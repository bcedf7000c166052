/*
 * Joins zones into one and draws among them by area. add refreshes the stored area, centre and
 * radius, which the getters and pick_member then use without looking at the members again for the
 * totals. Overlapping members count in full, so the area is a sum and not the covered surface.
 */
#include "puzzle/ZoneCompound.h"

#include "library/Factory.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tovak::puzzle {

namespace {
Factory<ZoneCompound> g_zone_compound_factory("class tovak::puzzle::ZoneCompound");
}

void ZoneCompound::add(boost::shared_ptr<Zone> zone)
{
    m_members.push_back(std::move(zone));
    math::Vector2f sum;
    float area = 0.0f;
    for (const auto& member : m_members) {
        const math::Point2f c = member->centre();
        sum.x += c.x;
        sum.y += c.y;
        area += member->area();
    }
    // The member just added makes the size at least 1. The centre is the plain mean of the
    // members' centres, not weighted by area.
    const float inverse = 1.0f / static_cast<float>(m_members.size());
    m_centre = {sum.x * inverse, sum.y * inverse};
    m_area = area;
    float radius = 0.0f;
    // A second loop, because the distances need the finished centre.
    for (const auto& member : m_members) {
        const math::Vector2f d = member->centre() - m_centre;
        radius = std::max(radius, std::sqrt(d.x * d.x + d.y * d.y) + member->radius());
    }
    m_radius = radius;
}

boost::shared_ptr<Zone> ZoneCompound::pick_member() const
{
    // Walks the areas until the draw is used up. With areas 10 and 30 and a fraction of 0.5, d
    // starts at 20, the first member leaves 10, and 10 - 30 is below 0, so the second is picked.
    float d = m_area * random_fraction();
    for (const auto& member : m_members) {
        const float area = member->area();
        if (d - area <= 0.0f)
            return member;
        d -= area;
    }
    return {};
}

bool ZoneCompound::contains(float x, float y) const
{
    return std::any_of(
        m_members.begin(), m_members.end(), [x, y](const auto& member) { return member->contains(x, y); });
}

math::Point2f ZoneCompound::random_point() const
{
    const boost::shared_ptr<Zone> member = pick_member();
    return member ? member->random_point() : m_centre;
}

void ZoneCompound::write(io::OStream& stream) const
{
    Zone::write(stream);
    stream.put8(0);
    io::write_value(stream, m_members);
    io::write_vector2(stream, m_centre);
    stream.put32(m_radius);
    stream.put32(m_area);
}

void ZoneCompound::read(io::IStream& stream)
{
    Zone::read(stream);
    uint8_t version;
    stream.get8(version);
    // The totals below come from the stream as well and are not worked out anew from the members.
    io::read_value(stream, m_members);
    io::read_vector2(stream, m_centre);
    stream.get32(m_radius);
    stream.get32(m_area);
}

} // namespace tovak::puzzle
