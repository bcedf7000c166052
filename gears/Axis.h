#pragma once
// A fixed axis of the board and the gear set on it, if any.
#include "library/Geometry.h"

#include <boost/weak_ptr.hpp>

namespace tovak::gears {

class Gear;

struct Axis {
    math::Point2f m_point;
    // Empty or expired while the axis is free.
    boost::weak_ptr<Gear> m_gear;
};

} // namespace tovak::gears
