#pragma once
// A wind band that sweeps along x: its front runs from start to end in its time, and a point in
// the band between the start and the front is pushed along x by the impulse. The mouse leaves
// such winds behind when it moves over the title's letters.
#include "library/Geometry.h"

namespace tovak::brakken::gui {

// Left, top, right, bottom in floats.
struct BoundsF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class Wind {
public:
    virtual ~Wind() = default;

    // The impulse takes the direction of the move: positive towards larger x, 0 without a move.
    void init(float start, float end, float y, float width, float time, float impulse);
    // Moves the front; once it has reached the end the wind has ended (impulse 0).
    virtual void update(float dt);
    virtual math::Vector2<float> force(const math::Point2<float>& point) const;
    BoundsF bounds() const;
    float impulse() const { return m_impulse; }
    float front() const { return m_front; }

private:
    float m_front = 0.0f;
    float m_start = 0.0f;
    float m_end = 0.0f;
    float m_y = 0.0f;
    float m_impulse = 0.0f;
    float m_time = 0.0f;
    float m_width = 0.0f;
};

// -1, 0 or 1.
inline float sign_of(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

} // namespace tovak::brakken::gui
