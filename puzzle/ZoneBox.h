#pragma once
// A rectangle from left (included) to right (excluded) and from top (included) to bottom
// (excluded); its random points may reach right and bottom.
#include "puzzle/Zone.h"

namespace tovak::puzzle {

class ZoneBox : public Zone {
public:
    void set_rect(float left, float top, float right, float bottom);

    float left() const { return m_left; }
    float top() const { return m_top; }
    float right() const { return m_right; }
    float bottom() const { return m_bottom; }

    bool contains(float x, float y) const override;
    float radius() const override;
    float area() const override;
    math::Point2f random_point() const override;
    math::Point2f centre() const override;

    // The zone's byte, the box's byte 0, then left, top, right and bottom as four floats.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

private:
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
};

} // namespace tovak::puzzle
