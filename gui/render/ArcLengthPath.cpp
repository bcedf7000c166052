/*
 * Turns a list of points into a curve whose parameter is the distance travelled. A first curve
 * keyed by straight chord lengths gives the shape, and small steps along it measure each segment's
 * real length.
 */
#include "gui/render/ArcLengthPath.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::gui {

namespace {

float distance(const math::Vector2<float>& a, const math::Vector2<float>& b)
{
    const math::Vector2<float> d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

void build_arc_length_path(const std::vector<math::Vector2<float>>& points, float min_step, g::CubicInterpolator& path)
{
    path.clear();
    if (points.empty())
        return;
    std::vector<float> rough_times(points.size(), 0.0f);
    g::CubicInterpolator rough(0.0f, 0.0f, 0.0f, false, false);
    rough.add_key(points[0], 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        rough_times[i] = rough_times[i - 1] + distance(points[i - 1], points[i]);
        rough.add_key(points[i], rough_times[i]);
    }
    // A chord total of 5000 gives a step of 0.05, unless min_step is larger.
    const float step = std::max(rough_times.back() * 0.00001f, min_step);
    path.add_key(points[0], 0.0f);
    float time = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        float sum = 0.0f;
        math::Vector2<float> last = points[i - 1];
        if (step > 0.0f) {
            for (float s = rough_times[i - 1] + step; s < rough_times[i]; s += step) {
                const math::Vector2<float> sample = rough.value_at(s);
                sum += distance(last, sample);
                last = sample;
                if (s + step == s) // too far out for the step to count: the rest is one chord
                    break;
            }
        }
        // The last piece runs from the final sample to the point itself, so no remainder is lost.
        // A repeated point adds no length and gets the same time as the one before it.
        time += sum + distance(last, points[i]);
        path.add_key(points[i], time);
    }
}

} // namespace tovak::brakken::gui
