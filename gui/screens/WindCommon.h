#pragma once
// The title's common wind: calm spells and gusts by turns, of random lengths, speeds, heights and
// strengths drawn from ranges of the common skin. It works in coordinates of one letter (u = 0 at
// its first column and 1 at its last, v = 0 at its bottom and 1 at its top), so a gust sweeps
// every letter alike, entering at its left or right edge.
#include "gui/screens/Wind.h"

namespace tovak::brakken::gui {

class WindCommon : public Wind {
public:
    // Reads the ranges of "menu/main/effects/title/wind"; a missing one is reported and read as
    // the empty text.
    WindCommon();

    void update(float dt) override;
    // The push at (u, v): during a gust, inside its band and behind its front.
    math::Vector2<float> force(const math::Point2<float>& point) const override;

    bool in_gust() const { return m_state == 1; }
    float speed() const { return m_speed; }

private:
    float m_gust_front = 0.0f;
    float m_band_centre = 0.0f;
    float m_band_width = 0.0f;
    float m_gust_impulse = 0.0f;
    int m_state = 0;
    float m_speed = 0.0f;
    float m_gust_time_left = 0.0f;
    float m_calm_time_left = 0.0f;
    math::Vector2<float> m_speed_range;
    math::Vector2<float> m_time_range;
    math::Vector2<float> m_calm_range;
    math::Vector2<float> m_impulse_range;
    math::Vector2<float> m_width_range;
};

} // namespace tovak::brakken::gui
