#pragma once
// The union of zones. Its random points fall into its members in proportion to their areas; its
// area, centre and radius are worked out again on every add.
#include "puzzle/Zone.h"

#include <boost/shared_ptr.hpp>
#include <vector>

namespace tovak::puzzle {

class ZoneCompound : public Zone {
public:
    void add(boost::shared_ptr<Zone> zone);
    const std::vector<boost::shared_ptr<Zone>>& members() const { return m_members; }
    // A member drawn by area; empty without members (or when rounding leaves the draw above the
    // sum of the areas).
    boost::shared_ptr<Zone> pick_member() const;

    bool contains(float x, float y) const override;
    float radius() const override { return m_radius; }
    float area() const override { return m_area; }
    // The picked member's random point, or the centre when none is picked.
    math::Point2f random_point() const override;
    math::Point2f centre() const override { return m_centre; }

    // The zone's byte, the compound's byte 0, the members as a counted list of shared zone
    // references, then the centre, the radius and the area.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

private:
    std::vector<boost::shared_ptr<Zone>> m_members;
    float m_area = 0.0f;
    math::Point2f m_centre;
    float m_radius = 0.0f;
};

} // namespace tovak::puzzle
