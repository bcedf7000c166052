/*
 * Looks for a field point at which a click hits an object, by testing its shape at sample points.
 * click_point considers the object's own shape alone; reach_point starts from that result and also
 * requires the object to be in front and the caller's filter to agree. Both scan the visible box
 * in steps of 2 and keep the hit with the smallest squared distance.
 */
#include "logic/ReachPoint.h"

#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Shape.h"

#include <cmath>

namespace tovak::brakken::logic {

// Where a click reaches the object: the middle of what is drawn when a visible pixel lies there,
// else the visible pixel nearest to it (a key's ring or a thin handle leaves the middle clear).
bool click_point(const MaterialObj& obj, float& x, float& y)
{
    if (!obj.m_shape)
        return false;
    const Shape& shape = *obj.m_shape;
    const FieldRect box = shape.drawn_rect();
    // Written as negated comparisons so that a NaN edge is turned away along with an empty
    // rectangle.
    if (!(box.right > box.left) || !(box.bottom > box.top))
        return false;
    x = (box.left + box.right) * 0.5f;
    y = (box.top + box.bottom) * 0.5f;
    if (shape.hit_test({x, y}))
        return true;
    const FieldRect visible = shape.visible_box();
    float best = -1.0f;
    const float cx = x, cy = y;
    // Samples start one unit inside the box: edges 10 and 15 give 11 and 13.
    for (float py = visible.top + 1.0f; py < visible.bottom; py += 2.0f)
        for (float px = visible.left + 1.0f; px < visible.right; px += 2.0f) {
            const float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            // The distance is compared first, so the pixel test runs only for points that would
            // improve on the best.
            if ((best < 0.0f || d < best) && shape.hit_test({px, py})) {
                best = d;
                x = px;
                y = py;
            }
        }
    return best >= 0.0f;
}

bool reach_point(const Game& game, const MaterialObj& obj, float& x, float& y, bool* top_most,
    const std::function<bool(float, float)>& clickable)
{
    if (!click_point(obj, x, y))
        return false;
    auto on_top = [&game, &obj, &clickable](float px, float py) {
        if (clickable && !clickable(px, py))
            return false;
        // The found entries are weak pointers; an expired front one locks to null and so never
        // equals the object.
        const auto found = game.objs_hash_rangers().objs_at(game, {px, py});
        return !found.empty() && found.front().lock().get() == &obj;
    };
    if (top_most)
        *top_most = true;
    // Whole points, as a click of the mouse gives them.
    const Shape& shape = *obj.m_shape;
    // Rounding down can leave the visible pixel, 10.5 becoming 10, so the rounded point is tested
    // afresh.
    if (shape.hit_test({std::floor(x), std::floor(y)}) && on_top(std::floor(x), std::floor(y))) {
        x = std::floor(x);
        y = std::floor(y);
        return true;
    }
    const FieldRect visible = shape.visible_box();
    // Distances are measured from the unrounded point, kept here because x and y are overwritten
    // during the scan.
    const float cx = x, cy = y;
    float best = -1.0f;
    for (float py = std::floor(visible.top); py < visible.bottom; py += 2.0f)
        for (float px = std::floor(visible.left); px < visible.right; px += 2.0f) {
            const float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            if ((best < 0.0f || d < best) && shape.hit_test({px, py}) && on_top(px, py)) {
                best = d;
                x = px;
                y = py;
            }
        }
    if (top_most)
        *top_most = best >= 0.0f;
    return true;
}

} // namespace tovak::brakken::logic
