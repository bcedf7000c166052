/*
 * Picks the next move by trying each loose gear on each empty axis. A pair counts when the gear
 * would mesh with the start gear's chain, the plain snap rule chooses that very axis, and the gear
 * can be gripped with the mouse. Among these a move that also reaches the finish chain wins, else
 * the one nearest to the finish axis. Nothing is changed in the game; the caller carries out the
 * press and release.
 */
#include "GearsSolver.h"

#include "GearsOracle.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"

#include <cmath>
#include <limits>

namespace minigametest {

namespace {

using tovak::math::Point2f;

// A point on the gear that takes the mouse, no later loose gear covering it: its centre, else the
// first of some rings around it.
std::optional<tovak::math::Point2<int>> grip(const tovak::gears::Gears& game, const tovak::gears::Gear& gear)
{
    const Point2f centre = gear.position();
    for (int ring = 0; ring < 8; ++ring) {
        // Ring n has 8n points at a radius of 3n pixels, so the points stay about equally dense: 8
        // at 3 pixels, 56 at 21.
        const int around = ring == 0 ? 1 : 8 * ring;
        for (int k = 0; k < around; ++k) {
            const float angle = 6.2831855f * static_cast<float>(k) / static_cast<float>(around);
            const tovak::math::Point2<int> p{static_cast<int>(std::lround(centre.x + 3.0f * ring * std::cos(angle))),
                static_cast<int>(std::lround(centre.y + 3.0f * ring * std::sin(angle)))};
            // The rounded point is tested, since that whole pixel is what the mouse will press.
            const Point2f at{static_cast<float>(p.x), static_cast<float>(p.y)};
            if (!gear.hit_test(at))
                continue;
            // Only loose gears further on in the list than this one can cover it.
            bool covered = false;
            bool later = false;
            for (const auto& other : game.gears()) {
                if (other.get() == &gear)
                    later = true;
                else if (later && other->is_free() && other->hit_test(at))
                    covered = true;
            }
            if (!covered)
                return p;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<GearsMove> next_gears_move(const tovak::gears::Gears& game)
{
    const tovak::gears::GearsSettings& s = game.settings();
    const auto& axes = game.axes();
    const int start = static_cast<int>(s.m_start_point);
    const int finish = static_cast<int>(s.m_finish_point);
    // Whether a gear of `type` on axis `a` would mesh with a gear joined to the axis `end`.
    auto meshes_chain = [&](int type, int a, int end) {
        for (int j = 0; j < static_cast<int>(axes.size()); ++j) {
            const auto other = axes[j].m_gear.lock();
            if (other && game.connected(j, end, false)
                && game.can_mesh(type, other->type(), axes[a].m_point, axes[j].m_point))
                return true;
        }
        return false;
    };
    std::optional<GearsMove> best;
    bool best_finishes = false;
    float best_distance = std::numeric_limits<float>::infinity();
    for (size_t g = 0; g < game.gears().size(); ++g) {
        const tovak::gears::Gear& gear = *game.gears()[g];
        if (!gear.is_free() || gear.is_held())
            continue;
        for (int a = 0; a < static_cast<int>(axes.size()); ++a) {
            if (axes[a].m_gear.lock() || !meshes_chain(gear.type(), a, start))
                continue;
            const Point2f point = axes[a].m_point;
            // Let go with its centre on the axis: the rule must pick this axis and no other.
            if (literal_attach_axis(game, gear.type(), point, point + s.m_shadow_shift_free) != a)
                continue;
            const bool finishes = meshes_chain(gear.type(), a, finish);
            const float dx = point.x - axes[finish].m_point.x, dy = point.y - axes[finish].m_point.y;
            const float distance = dx * dx + dy * dy;
            // The first finishing move is kept for good. Otherwise a finishing move replaces a
            // nearer one that does not finish, and an equal distance keeps the earlier find.
            if (best && (best_finishes || (!finishes && distance >= best_distance)))
                continue;
            // The grip is looked for before best changes, so a gear that cannot be taken never
            // displaces a usable move.
            const auto press = grip(game, gear);
            if (!press)
                continue;
            const Point2f from = gear.position();
            // The release is the press moved by the gear's whole way: taken 3 pixels right of its
            // centre, it is let go 3 pixels right of the axis.
            best = GearsMove{static_cast<int>(g), a, *press,
                {press->x + static_cast<int>(std::lround(point.x - from.x)),
                    press->y + static_cast<int>(std::lround(point.y - from.y))}};
            best_finishes = finishes;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace minigametest
