#pragma once
// The snap rule of the gears game searched the plain way: every axis in turn, every other axis for
// cover and overlap, and every pair of gears on axes with a search for a chain between them. The
// game answers the same from the chains it works out once; the tests and the benchmark compare,
// and the solver asks it where a gear may go.
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"

namespace minigametest {

// The axis a gear of `type` let go with its centre at `position` and its shadow at `shadow` would
// snap to, -1 for none.
inline int literal_attach_axis(
    const tovak::gears::Gears& game, int type, tovak::math::Point2f position, tovak::math::Point2f shadow)
{
    using tovak::math::Point2f;
    const tovak::gears::GearsSettings& s = game.settings();
    const auto& axes = game.axes();
    const int count = static_cast<int>(axes.size());
    auto d2 = [](Point2f a, Point2f b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
    const float reach2 = s.m_attach_distance * s.m_attach_distance;
    for (int i = 0; i < count; ++i) {
        if (axes[i].m_gear.lock())
            continue;
        const Point2f pi = axes[i].m_point;
        if (!(reach2 >= d2(position, pi) || reach2 >= d2(shadow, pi)))
            continue;
        bool rejected = false;
        for (int j = 0; j < count && !rejected; ++j) {
            if (j == i)
                continue;
            const float e2 = d2(pi, axes[j].m_point);
            if (s.outer_radius(type) * s.outer_radius(type) > e2)
                rejected = true;
            else if (const auto other = axes[j].m_gear.lock()) {
                const float apart = s.base_radius(type) + s.base_radius(other->type()) + s.m_tooth_h;
                rejected = e2 < apart * apart;
            }
        }
        for (int j = 0; j < count && !rejected; ++j) {
            for (int k = 0; k < count && !rejected; ++k) {
                if (j == k || j == i || k == i)
                    continue;
                const auto gj = axes[j].m_gear.lock();
                const auto gk = axes[k].m_gear.lock();
                if (!gj || !gk)
                    continue;
                rejected = game.can_mesh(type, gj->type(), pi, axes[j].m_point)
                    && game.can_mesh(type, gk->type(), pi, axes[k].m_point) && game.connected(j, k, false);
            }
        }
        if (!rejected)
            return i;
    }
    return -1;
}

inline int literal_find_attach_axis(const tovak::gears::Gears& game, const tovak::gears::Gear& gear)
{
    return literal_attach_axis(game, gear.type(), gear.position(), gear.shadow_position());
}

} // namespace minigametest
