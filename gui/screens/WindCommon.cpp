/*
 * Alternates between a calm countdown and a gust, with m_state 1 during the gust. The constructor
 * reads the ranges once; update() draws fresh values from them at each change of state, and
 * force() tests a point against the current gust. The gust lives in this class's own fields, apart
 * from those that Wind::init() fills.
 */
#include "gui/screens/WindCommon.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/RandomPlaces.h"
#include "gui/screens/Expectation.h"
#include "library/ui/Skin.h"
#include "logic/PointText.h"

#include <cmath>
#include <string>

namespace tovak::brakken::gui {

namespace {

const std::string skin_path = "menu/main/effects/title/wind";

float random_in(const math::Vector2<float>& range) { return random_range(range.x, range.y); }

} // namespace

WindCommon::WindCommon()
{
    ui::Skin* skin = ui::common_skin();
    for (const char* attr : {"speed_x", "time", "impulse_abs", "width", "dtime"}) {
        // Only reports: construction goes on, and a null skin reports all five names.
        if (skin == nullptr || !skin->value_exist(skin_path, attr)) {
            const std::string condition = std::string("common_skin().value_exist(skin_path, \"") + attr + "\")";
            report_expectation(condition.c_str());
        }
    }
    auto range = [skin](const char* attr) {
        return logic::str_to_vector2(skin != nullptr ? skin->value<std::string>(skin_path, attr) : std::string());
    };
    m_speed_range = range("speed_x");
    m_time_range = range("time");
    m_calm_range = range("dtime");
    m_impulse_range = range("impulse_abs");
    m_width_range = range("width");
}

void WindCommon::update(float dt)
{
    if (m_state == 1) {
        m_gust_time_left -= dt;
        m_gust_front += dt * m_speed;
        if (m_gust_time_left <= 0.0f) {
            m_state = 0;
            m_speed = 0.0f;
            m_gust_front = 0.0f;
            m_calm_time_left = random_in(m_calm_range);
        }
        return;
    }
    // The time left starts at 0, so the very first update already begins a gust.
    m_calm_time_left -= dt;
    if (m_calm_time_left > 0.0f)
        return;
    const float direction = Engine::RuntimeRand() % 2 == 1 ? 1.0f : -1.0f;
    m_state = 1;
    m_speed = random_in(m_speed_range) * direction;
    m_band_centre = random_fraction();
    m_band_width = random_in(m_width_range);
    m_gust_time_left = random_in(m_time_range);
    m_gust_impulse = random_in(m_impulse_range);
    // The front starts at the edge it enters by, 0 when moving right and 1 when moving left, and
    // first moves in the next update.
    m_gust_front = direction > 0.0f ? 0.0f : 1.0f;
}

math::Vector2<float> WindCommon::force(const math::Point2<float>& point) const
{
    if (m_state != 1 || !(std::fabs(point.y - m_band_centre) < m_band_width * 0.5f))
        return {};
    // With speed -0.5 and the front at 0.7, a point at 0.8 is pushed left and one at 0.6 is not
    // yet reached.
    const bool behind = m_speed > 0.0f ? point.x <= m_gust_front : (m_speed < 0.0f ? point.x >= m_gust_front : true);
    return behind ? math::Vector2<float>(sign_of(m_speed) * m_gust_impulse, 0.0f) : math::Vector2<float>();
}

} // namespace tovak::brakken::gui
