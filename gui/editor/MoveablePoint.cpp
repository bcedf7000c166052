/*
 * Lets the pointer drag a place, or a corner or side of its picture, by changing the presentation
 * the game shows now. Each constructor works out where its handle lies on the field and passes
 * that to grab(). Each later drag_to() turns the pointer into a target and a movement since the
 * last call, and gives both to move(). The place handle uses only the target, the corner handle
 * only the movement.
 */
#include "gui/editor/MoveablePoint.h"

#include "logic/Game.h"
#include "logic/Place.h"
#include "logic/Planes.h"
#include "logic/Quad.h"
#include "logic/Windows.h"

#include <cmath>

namespace tovak::brakken::editor {

namespace {

// A zero vector stays zero, so a side of no length gives no movement instead of a division by
// zero.
math::Vector2<float> unit(const math::Vector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? math::Vector2<float>{v.x / length, v.y / length} : math::Vector2<float>{0.0f, 0.0f};
}

float dot(const math::Vector2<float>& a, const math::Vector2<float>& b) { return a.x * b.x + a.y * b.y; }

// The origin and end corners of each side of the drawing parameters.
constexpr int kSideOrigin[4] = {0, 2, 3, 3};
constexpr int kSideEnd[4] = {1, 1, 2, 0};

} // namespace

logic::Presentation& MoveablePoint::presentation() const
{
    // Needs at least one presentation: drag_to() checks this before each move, and a handle may
    // only be made for a place that has one.
    return m_place.m_presentations[m_place.current_index(m_game)];
}

void MoveablePoint::grab(const FieldPoint& pointer, const FieldPoint& handle)
{
    // Remembering where the handle was gripped keeps it from jumping to the pointer: gripped 5
    // pixels right of its point, it stays 5 pixels left of the pointer.
    m_grab_offset = {pointer.x - handle.x, pointer.y - handle.y};
    m_last = pointer;
}

void MoveablePoint::drag_to(const FieldPoint& pointer)
{
    const FieldPoint target{pointer.x - m_grab_offset.x, pointer.y - m_grab_offset.y};
    const math::Vector2<float> movement{pointer.x - m_last.x, pointer.y - m_last.y};
    if (!m_place.m_presentations.empty())
        move(target, movement);
    m_last = pointer;
}

MoveablePoint_Place::MoveablePoint_Place(logic::Game& game, logic::Place& place, const FieldPoint& grab_point)
    : MoveablePoint(game, place)
{
    grab(grab_point, game.field_position(presentation()));
}

void MoveablePoint_Place::move(const FieldPoint& target, const math::Vector2<float>&)
{
    logic::Presentation& shown = presentation();
    FieldPoint local = target;
    const auto window = static_cast<size_t>(shown.m_window);
    if (window < m_game.windows().size())
        local = m_game.windows()[window].to_local(local);
    // The window's coordinates come first, then the plane's within them. A negative index becomes
    // a huge size_t, fails the range check and skips its conversion.
    const auto plane = static_cast<size_t>(shown.m_plane);
    if (plane < m_game.planes().size())
        local = m_game.planes()[plane]->to_local(local);
    shown.m_point = local;
}

MoveablePoint_TextureCorner::MoveablePoint_TextureCorner(
    logic::Game& game, logic::Place& place, uint32_t k, const FieldPoint& grab_point)
    : MoveablePoint(game, place), m_k(k)
{
    const logic::Presentation& shown = presentation();
    const FieldPoint at = game.field_position(shown);
    const auto& corners = shown.m_params.m_corners;
    math::Point2<float> offset;
    if (k <= 3) {
        offset = corners[k];
    } else {
        // Handles 4 to 7 sit at the middles of sides 0 to 3: k = 7 averages corners 3 and 0.
        const auto& a = corners[k - 4];
        const auto& b = corners[(k - 3) % 4];
        offset = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    }
    grab(grab_point, {at.x + offset.x, at.y + offset.y});
}

void MoveablePoint_TextureCorner::move(const FieldPoint&, const math::Vector2<float>& d)
{
    logic::ObjDrawingParams& params = presentation().m_params;
    const auto& c = params.m_corners;
    if (m_k >= 4) {
        const int edge = static_cast<int>(m_k - 4);
        const math::Vector2<float> u
            = unit({c[kSideEnd[edge]].x - c[kSideOrigin[edge]].x, c[kSideEnd[edge]].y - c[kSideOrigin[edge]].y});
        // Only the part of the movement along the side counts: for a horizontal side, (3, 5)
        // shifts it by 3.
        params.shift_side(edge, dot(u, d));
        return;
    }
    const int k = static_cast<int>(m_k);
    if (m_neighbour < 0) {
        const int prev = (k + 3) % 4, next = (k + 1) % 4;
        const auto a = unit({c[k].x - c[prev].x, c[k].y - c[prev].y});
        const auto b = unit({c[k].x - c[next].x, c[k].y - c[next].y});
        const float along_a = std::fabs(dot(a, d)), along_b = std::fabs(dot(b, d));
        // The corner stays put until one drag step covers nearly a pixel along either adjoining
        // side. That side is then kept for the rest of the drag; on a tie the next corner wins.
        if (along_a * along_a >= 0.97f || along_b * along_b >= 0.97f)
            m_neighbour = along_a > along_b ? prev : next;
        else
            return;
    }
    const int n = m_neighbour;
    const auto w = unit({c[k].x - c[n].x, c[k].y - c[n].y});
    const float step = dot(w, d);
    const int side = logic::Quad::edge_between(k, n);
    // The corner slides along the side joining it to its neighbour; the other end stays.
    logic::ObjDrawingParams::SideMove moves{0.0f, 0.0f};
    // Both moves are measured from the side's origin towards its end, while step is positive away
    // from the neighbour. For a corner at the origin these directions are opposite, hence the
    // minus: pulling it outwards by 2 gives -2.
    if (kSideEnd[side] == k)
        moves.first = step;
    else
        moves.second = -step;
    params.move_side(side, moves);
}

} // namespace tovak::brakken::editor
