/*
 * Keeps an image's colour settings together with the four corners it is drawn to, and reshapes
 * those corners when size, anchor, angle or scale changes. The corners are taken as the
 * perspective image of a unit box, so such a change becomes a new rectangle in box coordinates:
 * refit_scaled measures it around the anchor, fits_box enlarges the shape with grow until the
 * rectangle lies inside, and box_to_field turns its corners into field points. A refit that fails
 * puts the old corners back. move_side works on the corners directly.
 */
#include "logic/ObjDrawingParams.h"

#include "library/StreamValues.h"
#include "logic/Quad.h"

#include <cmath>

namespace tovak::brakken::logic {

namespace {

using Point = math::Point2<float>;
using Vector = math::Vector2<float>;

// The origin and end corner of each side.
constexpr int kSideOrigin[4] = {0, 2, 3, 3};
// Corners run 0 top left, 1 top right, 2 bottom right, 3 bottom left; sides run 0 top, 1 right, 2
// bottom, 3 left. Opposite sides are two numbers apart and point the same way, 0 and 2 to the
// right, 1 and 3 upwards.
constexpr int kSideEnd[4] = {1, 1, 2, 0};

float sign(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

float dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y; }

float squared_length(const Vector& v) { return dot(v, v); }

// Which side of the line the point lies on: -1, 0 or +1.
float side_of(const math::Line2& line, const Point& point)
{
    Vector to_point = point - line.point;
    return sign(line.direction.x * to_point.y - line.direction.y * to_point.x);
}

Point midpoint(const Point& a, const Point& b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The point of edge i of the quad that the line crosses, standing for the middle of the edge's box
// coordinates. Where the line runs along the edge, the edge's first vertex stands in.
QuadVertex edge_point(const Quad& quad, int i, const math::Line2& line)
{
    const QuadVertex& from = quad.vertices[static_cast<size_t>(i)];
    const QuadVertex& to = quad.vertices[static_cast<size_t>((i + 1) % 4)];
    QuadVertex point{from.position, midpoint(from.box, to.box)};
    math::intersect_lines(line, line_toward(from.position, to.position), point.position);
    return point;
}

// Little-endian bytes of the colour, as one block.
void write_colour(io::OStream& stream, const std::array<int32_t, 3>& colour)
{
    uint8_t bytes[12];
    for (size_t i = 0; i < 3; ++i) {
        uint32_t value = static_cast<uint32_t>(colour[i]);
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    io::write_raw12(stream, bytes);
}

bool read_colour(io::IStream& stream, std::array<int32_t, 3>& colour)
{
    uint8_t bytes[12];
    if (!io::read_raw12(stream, bytes))
        return false;
    for (size_t i = 0; i < 3; ++i) {
        uint32_t value = 0;
        for (size_t b = 0; b < 4; ++b)
            value |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
        colour[i] = static_cast<int32_t>(value);
    }
    return true;
}

} // namespace

// The anchor lies at the origin of the corners' coordinates: a 200 by 100 image with anchor (0.5,
// 0) gets (-100, 0), (100, 0), (100, 100) and (-100, 100).
std::array<Point, 4> default_corners(const math::Dimensions2<float>& size, const Point& anchor)
{
    const float w = size.width, h = size.height, ax = anchor.x, ay = anchor.y;
    return {Point{-ax * w, -ay * h}, Point{w * (1.0f - ax), -ay * h}, Point{w * (1.0f - ax), h * (1.0f - ay)},
        Point{-ax * w, h * (1.0f - ay)}};
}

void ObjDrawingParams::reset()
{
    m_brightness = m_contrast = m_saturation = m_hue = m_alpha = 0.0f;
    m_colourise = false;
    m_colour = {0, 0, 0};
    m_mirror_h = m_mirror_v = false;
    m_angle = 0.0f;
    m_scale = 1.0f;
    m_size = {128.0f, 128.0f};
    m_anchor = {0.5f, 0.5f};
    // Comes last, since the corners are computed from the size and anchor set just above.
    m_corners = default_corners(m_size, m_anchor);
}

math::Line2 ObjDrawingParams::side_line(int side) const
{
    return line_toward(corner(kSideOrigin[side]), corner(kSideEnd[side]));
}

// Kind 0 gives the line across, guided by top and bottom, kind 1 the line down, guided by right
// and left. It runs through the given point and the vanishing point where the two sides meet.
// Parallel sides have no such point, and a given point lying on it yields no direction; both cases
// take the first side's direction.
math::Line2 ObjDrawingParams::mid_line(int kind, const Point& point) const
{
    const math::Line2 first = side_line(kind);
    Point vanishing;
    if (!math::intersect_lines(first, side_line(kind + 2), vanishing) || vanishing == point)
        return {point, first.direction};
    return {point, math::normalized(point - vanishing)};
}

// Gives where an image point, in fractions of the image, falls in the upright box around the image
// turned by m_angle, in fractions of that box. For w 200, h 100 and a quarter turn the box is 100
// by 200; the image point (1, 0.5) turns to x 0, y -100, so the result is (0.5, 0).
Point ObjDrawingParams::to_box(const Point& image_point, float w, float h) const
{
    const float dx = (image_point.x - 0.5f) * w;
    const float dy = (image_point.y - 0.5f) * h;
    const float radius = std::sqrt(dx * dx + dy * dy);
    // The arguments are x then y, so the angle is measured from the y axis and the sine below
    // gives x, the cosine y.
    const float turned = std::atan2(dx, dy) + m_angle;
    const float x = radius * std::sin(turned);
    const float y = radius * std::cos(turned);
    const float cos_angle = std::cos(m_angle), sin_angle = std::sin(m_angle);
    const float box_w = std::fabs(w * cos_angle) + std::fabs(h * sin_angle);
    const float box_h = std::fabs(h * cos_angle) + std::fabs(w * sin_angle);
    return {x / box_w + 0.5f, y / box_h + 0.5f};
}

// The quadrilateral is the perspective image of the unit box: it is halved through its centre
// along the two mid-lines (which keep the vanishing points of the whole) until the quarter that
// holds the box point is small.
Point ObjDrawingParams::box_to_field(const Point& box) const
{
    Quad quad{{QuadVertex{m_corners[0], {0.0f, 0.0f}}, QuadVertex{m_corners[1], {1.0f, 0.0f}},
        QuadVertex{m_corners[2], {1.0f, 1.0f}}, QuadVertex{m_corners[3], {0.0f, 1.0f}}}};
    // The search ends once the longest edge is 0.1 or shorter, and the step limit ends it for
    // shapes that do not shrink. A box point outside 0 to 1 gets no further than the border of the
    // shape, which is why fits_box grows the corners first.
    for (int step = 0; step < 1000; ++step) {
        const int longest = quad.longest_edge();
        if (longest < 0 || squared_length(quad.edge(longest)) <= 0.01f)
            break;
        const QuadVertex centre{quad.centre(), midpoint(quad.vertices[0].box, quad.vertices[2].box)};
        const math::Line2 across = mid_line(0, centre.position);
        const math::Line2 down = mid_line(1, centre.position);
        const QuadVertex m01 = edge_point(quad, 0, down);
        const QuadVertex m12 = edge_point(quad, 1, across);
        const QuadVertex m23 = edge_point(quad, 2, down);
        const QuadVertex m30 = edge_point(quad, 3, across);
        const bool left = box.x < centre.box.x;
        const bool upper = box.y < centre.box.y;
        // Each quarter keeps the corner order of the whole, as the next pass picks edges by index.
        // For box (0.25, 0.75) the first centre is (0.5, 0.5), so the lower left quarter stays;
        // its centre then equals the target, which counts as right and lower.
        if (upper)
            quad.vertices = left ? std::array{quad.vertices[0], m01, centre, m30}
                                 : std::array{m01, quad.vertices[1], m12, centre};
        else
            quad.vertices = left ? std::array{m30, centre, m23, quad.vertices[3]}
                                 : std::array{centre, m12, quad.vertices[2], m23};
    }
    return quad.centre();
}

// Replaces the shape by the image of the box from -1 to 2 on both axes, using straight lines
// alone: the diagonals give the centre, the mid-lines the edge middles, and a line from a corner
// through an edge middle reaches the next cell. m_corners is written only when every step worked,
// so false leaves it as it was.
bool ObjDrawingParams::grow()
{
    const std::array<Point, 4>& c = m_corners;
    const math::Line2 top = line_toward(c[0], c[1]);
    const math::Line2 right = line_toward(c[1], c[2]);
    const math::Line2 bottom = line_toward(c[2], c[3]);
    const math::Line2 left = line_toward(c[3], c[0]);
    Point centre;
    if (!math::intersect_lines(line_toward(c[0], c[2]), line_toward(c[1], c[3]), centre))
        return false;
    const math::Line2 across = mid_line(0, centre);
    const math::Line2 down = mid_line(1, centre);
    Point m01, m12, m23, m30;
    if (!math::intersect_lines(down, top, m01) || !math::intersect_lines(across, right, m12)
        || !math::intersect_lines(down, bottom, m23) || !math::intersect_lines(across, left, m30))
        return false;
    // p_u_v stands for the box point (u, v); "m" marks -1.
    Point p_1_m1, p_2_0, p_2_1, p_0_2, p_1_2, p_m1_0, p_m1_1, p_0_m1;
    // In box terms, the line from corner 3 at (0, 1) through the top middle (0.5, 0) goes on to
    // meet the right side's line at (1, -1).
    if (!math::intersect_lines(right, line_toward(c[3], m01), p_1_m1)
        || !math::intersect_lines(top, line_toward(c[3], m12), p_2_0)
        || !math::intersect_lines(bottom, line_toward(c[0], m12), p_2_1)
        || !math::intersect_lines(left, line_toward(c[1], m23), p_0_2)
        || !math::intersect_lines(right, line_toward(c[0], m23), p_1_2)
        || !math::intersect_lines(top, line_toward(c[2], m30), p_m1_0)
        || !math::intersect_lines(bottom, line_toward(c[1], m30), p_m1_1)
        || !math::intersect_lines(left, line_toward(c[2], m01), p_0_m1))
        return false;
    // A new point on the far side of an edge line from its corner lies beyond the horizon.
    const bool same_sides = side_of(bottom, p_0_m1) == side_of(bottom, c[0])
        && side_of(bottom, p_1_m1) == side_of(bottom, c[1]) && side_of(left, p_2_0) == side_of(left, c[1])
        && side_of(left, p_2_1) == side_of(left, c[2]) && side_of(top, p_0_2) == side_of(top, c[3])
        && side_of(top, p_1_2) == side_of(top, c[2]) && side_of(right, p_m1_0) == side_of(right, c[0])
        && side_of(right, p_m1_1) == side_of(right, c[3]);
    if (!same_sides)
        return false;
    // Each new side lies one cell outside the old one, so the new corners stand for (-1, -1), (2,
    // -1), (2, 2) and (-1, 2).
    const math::Line2 new_left = line_toward(p_m1_0, p_m1_1);
    const math::Line2 new_top = line_toward(p_0_m1, p_1_m1);
    const math::Line2 new_right = line_toward(p_2_0, p_2_1);
    const math::Line2 new_bottom = line_toward(p_0_2, p_1_2);
    std::array<Point, 4> grown;
    if (!math::intersect_lines(new_left, new_top, grown[0]) || !math::intersect_lines(new_top, new_right, grown[1])
        || !math::intersect_lines(new_right, new_bottom, grown[2])
        || !math::intersect_lines(new_bottom, new_left, grown[3]))
        return false;
    // Corners beyond the float range would stop the growth of a refit from ever failing.
    for (const Point& corner : grown) {
        if (!finite(corner))
            return false;
    }
    m_corners = grown;
    return true;
}

bool ObjDrawingParams::refit(BoxExtents current, const BoxExtents& target)
{
    // fits_box may grow the corners several times before it fails, so they are saved here and put
    // back.
    const std::array<Point, 4> kept = m_corners;
    if (fits_box(current, target))
        return true;
    m_corners = kept;
    return false;
}

// Extents are distances from the anchor to the four box sides, in units of the box before the
// first grow. Going from 0.5 on each side to 1 takes one grow, giving 1.5 on each side and width
// 3; the target then runs from (1.5 - 1) / 3, about 0.167, to 0.833.
bool ObjDrawingParams::fits_box(const BoxExtents& current_extents, const BoxExtents& target)
{
    BoxExtents c = current_extents;
    float step = 1.0f;
    while (c.left < target.left || c.right < target.right || c.top < target.top || c.bottom < target.bottom) {
        if (!grow())
            return false;
        c.left += step;
        c.right += step;
        c.top += step;
        c.bottom += step;
        // A grow triples the box, so the next one adds three times as much on each side: 1, then
        // 3, then 9.
        step *= 3.0f;
    }
    const float width = c.left + c.right;
    const float height = c.top + c.bottom;
    const float u_left = (c.left - target.left) / width;
    const float v_top = (c.top - target.top) / height;
    const float u_right = 1.0f - (c.right - target.right) / width;
    const float v_bottom = 1.0f - (c.bottom - target.bottom) / height;
    const std::array<Point, 4> fitted = {box_to_field({u_left, v_top}), box_to_field({u_right, v_top}),
        box_to_field({u_right, v_bottom}), box_to_field({u_left, v_bottom})};
    for (size_t i = 0; i < 4; ++i) {
        // Written so that a NaN fails too.
        if (!(squared_length(fitted[i] - fitted[(i + 1) % 4]) >= 1.0f))
            return false;
    }
    m_corners = fitted;
    return true;
}

// The factors a and b apply to the box's width and height, and box_point is where the anchor sits
// in the new box. The anchor keeps its place in the field, because the extents are measured from
// it: with a at 2 and a centred anchor, the left extent goes from 0.5 to 1.
bool ObjDrawingParams::refit_scaled(float a, float b, const Point& box_point)
{
    const Point anchor = to_box(m_anchor, m_size.width, m_size.height);
    const BoxExtents current{anchor.x, 1.0f - anchor.x, anchor.y, 1.0f - anchor.y};
    const BoxExtents target{a * box_point.x, a * (1.0f - box_point.x), b * box_point.y, b * (1.0f - box_point.y)};
    return refit(current, target);
}

void ObjDrawingParams::set_size(const math::Dimensions2<float>& size, const Point& anchor)
{
    if (size == m_size && anchor == m_anchor)
        return;
    const Point scaled_anchor = to_box(anchor, size.width, size.height);
    // If the full change cannot be fitted, a second try moves the anchor alone at the old size.
    // Its result is not looked at: the new size and anchor are stored in any case.
    if (!refit_scaled(size.width / m_size.width, size.height / m_size.height, scaled_anchor))
        refit_scaled(1.0f, 1.0f, to_box(anchor, m_size.width, m_size.height));
    // Stored after the refits, which still need the old size and anchor.
    m_size = size;
    m_anchor = anchor;
}

bool ObjDrawingParams::set_angle(float angle)
{
    if (angle == m_angle)
        return true;
    const float w = m_size.width, h = m_size.height;
    const Point anchor = to_box(m_anchor, w, h);
    // The upright box's width at the new angle over that at the old; fy is the same for its
    // height. Turning 200 by 100 from zero by a quarter gives fx 100 / 200 = 0.5 and fy 200 / 100
    // = 2.
    const float fx = (std::fabs(h * std::sin(angle)) + std::fabs(w * std::cos(angle)))
        / (std::fabs(h * std::sin(m_angle)) + std::fabs(w * std::cos(m_angle)));
    const float fy = (std::fabs(w * std::sin(angle)) + std::fabs(h * std::cos(angle)))
        / (std::fabs(w * std::sin(m_angle)) + std::fabs(h * std::cos(m_angle)));
    if (!refit_scaled(fx, fy, anchor))
        return false;
    m_angle = angle;
    return true;
}

bool ObjDrawingParams::set_scale(float scale)
{
    if (scale == m_scale)
        return true;
    // The corners already include the old scale, so only the ratio is applied: going from 2 to 3
    // means a factor of 1.5.
    const float factor = scale / m_scale;
    if (!refit_scaled(factor, factor, to_box(m_anchor, m_size.width, m_size.height)))
        return false;
    m_scale = scale;
    return true;
}

ObjDrawingParams::SideMove ObjDrawingParams::move_side(int side, SideMove& moves)
{
    Point& origin = corner(kSideOrigin[side]);
    Point& end = corner(kSideEnd[side]);
    // Copied before the corners move, since side_line computes it from them.
    const Vector direction = side_line(side).direction;
    float& a = moves.first; // the end corner's move
    float& b = moves.second; // the origin corner's move
    const float length = std::sqrt(squared_length(end - origin));
    // The side's length changes by a - b. Where that would leave less than 1, both moves are
    // scaled to end at 1: length 10 with moves -6 and 6 gives the factor -9 / -12 = 0.75, so -4.5
    // and 4.5. Equal moves keep the length and would divide by zero here.
    if (std::fabs(a - b) > 1e-6f && length + (a - b) < 1.0f) {
        const float factor = (1.0f - length) / (a - b);
        a *= factor;
        b *= factor;
    }
    Point vanishing;
    // Keeps the corners from reaching the point where the side meets its opposite. With that point
    // 10 ahead of the end corner, 30 ahead of the origin corner, and a shift of 50, the end's move
    // is cut to 9; the far distance then counts as 29, so the origin's move is cut to 28. They
    // stop 1 and 2 short, still one unit apart.
    if (math::intersect_lines(side_line(side), side_line((side + 2) % 4), vanishing)) {
        const float to_end = dot(direction, vanishing - end);
        const float to_origin = dot(direction, vanishing - origin);
        const bool origin_nearer = std::fabs(to_origin) <= std::fabs(to_end);
        float& near_move = origin_nearer ? b : a;
        const float near_distance = origin_nearer ? to_origin : to_end;
        float& far_move = origin_nearer ? a : b;
        float far_distance = origin_nearer ? to_end : to_origin;
        if (sign(near_move) == sign(near_distance) && std::fabs(near_move) > std::fabs(near_distance) - 1.0f) {
            near_move = sign(near_distance) * (std::fabs(near_distance) - 1.0f);
            if (std::fabs(far_distance) < 1.0f)
                far_move = sign(far_distance) * (std::fabs(far_distance) - 2.0f);
            else
                far_distance = sign(far_distance) * (std::fabs(far_distance) - 1.0f);
        }
        if (sign(far_move) == sign(far_distance) && std::fabs(far_move) > std::fabs(far_distance) - 1.0f)
            far_move = sign(far_distance) * (std::fabs(far_distance) - 1.0f);
    }
    end += direction * a;
    origin += direction * b;
    // These are the moves after limiting, so the caller learns how far each corner really went.
    return moves;
}

ObjDrawingParams::SideMove ObjDrawingParams::stretch_side(int side, float v)
{
    // The corners move apart, so without limiting the side grows by 2 * v; a negative v shortens
    // it.
    SideMove moves{v, -v};
    return move_side(side, moves);
}

ObjDrawingParams::SideMove ObjDrawingParams::shift_side(int side, float v)
{
    SideMove moves{v, v};
    return move_side(side, moves);
}

void ObjDrawingParams::write(io::OStream& stream) const
{
    stream.put8(kVersion);
    for (float value : {m_brightness, m_contrast, m_saturation, m_hue, m_alpha, m_angle, m_scale})
        stream.put32(value);
    io::write_value(stream, m_colourise);
    write_colour(stream, m_colour);
    for (const Point& corner : m_corners)
        io::write_vector2(stream, corner);
    stream.put32(m_size.width);
    stream.put32(m_size.height);
    io::write_vector2(stream, m_anchor);
    io::write_value(stream, m_mirror_h);
    io::write_value(stream, m_mirror_v);
}

bool ObjDrawingParams::read(io::IStream& stream)
{
    // Filled first and copied over at the end, so a stream that breaks off leaves this object
    // unchanged.
    ObjDrawingParams read;
    uint8_t version;
    bool ok = stream.get8(version);
    for (float* value : {&read.m_brightness, &read.m_contrast, &read.m_saturation, &read.m_hue, &read.m_alpha,
             &read.m_angle, &read.m_scale})
        ok = ok && stream.get32(*value);
    ok = ok && io::read_value(stream, read.m_colourise) && read_colour(stream, read.m_colour);
    for (Point& corner : read.m_corners)
        ok = ok && io::read_vector2(stream, corner);
    // Versions below 4 hold no size or anchor and those below 5 no mirror flags; these then keep
    // the values a newly made object has.
    if (ok && version >= 4)
        ok = stream.get32(read.m_size.width) && stream.get32(read.m_size.height)
            && io::read_vector2(stream, read.m_anchor);
    if (ok && version >= 5)
        ok = io::read_value(stream, read.m_mirror_h) && io::read_value(stream, read.m_mirror_v);
    if (ok)
        *this = read;
    return ok;
}

} // namespace tovak::brakken::logic
