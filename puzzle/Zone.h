#pragma once
// An area of the screen that tests points, knows its size and centre and hands out random points
// inside itself. The puzzle scatters its loose pieces over a union of boxes around the picture.
#include "library/Geometry.h"
#include "library/Object.h"

namespace tovak::puzzle {

class Zone : public io::Object {
public:
    virtual bool contains(float x, float y) const = 0;
    // A circle of this radius around the centre holds the zone.
    virtual float radius() const = 0;
    virtual float area() const = 0;
    virtual math::Point2f random_point() const = 0;
    virtual math::Point2f centre() const = 0;

    // The zone's version byte, 0.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;
};

// rand() × the float nearest to 1 ÷ 32767: from 0.0 to 1.0, both included.
float random_fraction();

} // namespace tovak::puzzle
