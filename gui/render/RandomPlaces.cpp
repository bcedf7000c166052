/*
 * Turns draws of the shared generator into numbers and points by scaling them along a range or an
 * edge. The scalar functions take one draw each and the point functions two, so adding, dropping
 * or reordering a call shifts the later results under the same seed.
 */
#include "gui/render/RandomPlaces.h"

#include "engine/toolbox/RuntimeRandom.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::gui {

float random_fraction()
{
    return static_cast<float>(Engine::RuntimeRand()) / static_cast<float>(Engine::kRuntimeRandMax);
}

float random_range(float a, float b)
{
    return a + static_cast<float>(Engine::RuntimeRand()) * (b - a) / static_cast<float>(Engine::kRuntimeRandMax);
}

float random_between(float min, float max)
{
    const float r = static_cast<float>(Engine::RuntimeRand());
    return min + r * (max - min) * (1.0f / static_cast<float>(Engine::kRuntimeRandMax));
}

math::Point2<float> random_offscreen_point(const math::Vector2<float>& size)
{
    const float hx = size.x / 2.0f;
    const float hy = size.y / 2.0f;
    const math::Point2<float> corners[4]
        = {{-hx, -hy}, {800.0f + hx, -hy}, {800.0f + hx, 600.0f + hy}, {-hx, 600.0f + hy}};
    // The corners run round the screen, so edges 0, 1 and 2 are top, right and bottom; a 3 here
    // would read past the array at i + 1. Each edge is about equally likely, whatever its length.
    const int i = Engine::RuntimeRand() % 3;
    const math::Vector2<float> edge = corners[i + 1] - corners[i];
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    return corners[i] + math::normalized(edge) * (random_fraction() * length);
}

math::Point2<float> random_point_in(const Parallelogram& area, const math::Vector2<float>& size)
{
    const math::Vector2<float> e1 = area.c1 - area.c0;
    const math::Vector2<float> e3 = area.c3 - area.c0;
    const float l1 = std::sqrt(e1.x * e1.x + e1.y * e1.y);
    const float l3 = std::sqrt(e3.x * e3.x + e3.y * e3.y);
    // An edge of no length gets a zero direction instead of a division by zero.
    const math::Vector2<float> u1 = l1 > 0.0f ? e1 * (1.0f / l1) : math::Vector2<float>{};
    const math::Vector2<float> u3 = l3 > 0.0f ? e3 * (1.0f / l3) : math::Vector2<float>{};
    float m1 = 0.0f;
    float m3 = 0.0f;
    for (const float sx : {-0.5f, 0.5f}) {
        for (const float sy : {-0.5f, 0.5f}) {
            const math::Vector2<float> corner{sx * size.x, sy * size.y};
            // The margin is the furthest any corner of the centred box reaches back against the
            // edge direction: 20 along x and 10 along y for a 40 x 20 thing in an upright area.
            m1 = std::max(m1, -(u1.x * corner.x + u1.y * corner.y));
            m3 = std::max(m3, -(u3.x * corner.x + u3.y * corner.y));
        }
    }
    // Without this the range below would turn negative. With l1 = 30 and m1 = 20 the margin
    // becomes 15 and the range 0, which leaves the middle of the edge.
    if (l1 < 2.0f * m1)
        m1 = l1 / 2.0f;
    if (l3 < 2.0f * m3)
        m3 = l3 / 2.0f;
    const float a = m3 + random_fraction() * (l3 - 2.0f * m3);
    const float b = m1 + random_fraction() * (l1 - 2.0f * m1);
    return area.c0 + u3 * a + u1 * b;
}

} // namespace tovak::brakken::gui
