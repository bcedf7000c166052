#include "gui/render/RandomPlaces.h"

#include "engine/toolbox/RuntimeRandom.h"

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
    const int i = Engine::RuntimeRand() % 3;
    const math::Vector2<float> edge = corners[i + 1] - corners[i];
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    return corners[i] + math::normalized(edge) * (random_fraction() * length);
}

} // namespace tovak::brakken::gui
