/*
 * Builds the finished picture of a presentation from its processed one and the four corners it is
 * drawn to. Control enters at warp_image, which refuses a box of unusable size, lets shrink_image
 * replace the processed picture, and then either shares that picture as it is or cuts the corner
 * quad into WarpPieces and hands them to map_pieces. There each piece becomes two triangles,
 * clipped to the texture before the mapper draws them. The order matters: shrinking changes
 * entry.m_image, so the comparison with its size and the texture coordinates must come after it.
 */
#include "gui/render/ImageWarp.h"

#include "engine/graphics/MemoryImage.h"
#include "gui/render/PresentationCache.h"
#include "library/Logger.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <ostream>

namespace tovak::brakken::gui {

namespace {

using logic::Quad;
using math::Point2;

float length(const math::Vector2<float>& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The quad's corners are its own unturned rectangle at the picture's cel size.
bool fits_unchanged(const Quad& quad, const logic::ObjDrawingParams& params, const Engine::MemoryImage& image)
{
    // The side lengths alone would also accept a turned rectangle, hence the test of the angle;
    // half a pixel of difference in size is tolerated.
    return is_rectangle(quad) && params.m_angle == 0.0f
        && std::fabs(length(quad.edge(0)) - static_cast<float>(image.GetCelWidth())) < 0.5f
        && std::fabs(length(quad.edge(1)) - static_cast<float>(image.GetCelHeight())) < 0.5f;
}

// The finished picture's side for a corner-box extent; 0 when it is not finite or too long.
int finished_side(float extent)
{
    // The negated form also catches an extent that is not a number, as comparisons with it are
    // false, and it keeps values an int cannot hold away from the cast below.
    if (!(extent >= 0.0f && extent < static_cast<float>(kMaxFinishedSide)))
        return 0;
    // One pixel more than the whole part, so that the far edge still has a pixel: 0 gives 1, 99.6
    // gives 100 and 100.0 gives 101.
    const int side = static_cast<int>(extent) + 1;
    return side <= kMaxFinishedSide ? side : 0;
}

// The box coordinates of a piece (fractions of the turned picture's bounding box) as fractions of
// the picture itself.
class BoxToImage {
public:
    // The box is the one that encloses the picture after the turn: a picture of 100 x 50 turned by
    // a quarter has a box of 50 x 100.
    BoxToImage(float angle, float width, float height)
        : m_angle(angle), m_width(width), m_height(height),
          m_box_width(std::fabs(height * std::sin(angle)) + std::fabs(width * std::cos(angle))),
          m_box_height(std::fabs(width * std::sin(angle)) + std::fabs(height * std::cos(angle)))
    {
    }
    // Goes to pixels around the centre, turns back by the angle in polar form (theta is counted
    // from the y axis, so x takes the sine and y the cosine) and divides by the picture's size.
    // Results may lie outside 0 to 1: for a 100 x 100 picture turned by 45 degrees the box corner
    // (0, 0) gives about (0.5, -0.5). The clipping of the triangles removes such parts.
    Point2<float> operator()(const Point2<float>& box) const
    {
        const float px = (box.x - 0.5f) * m_box_width;
        const float py = (box.y - 0.5f) * m_box_height;
        const float r = std::sqrt(px * px + py * py);
        const float theta = std::atan2(px, py) - m_angle;
        return {0.5f + r * std::sin(theta) / m_width, 0.5f + r * std::cos(theta) / m_height};
    }

private:
    float m_angle, m_width, m_height, m_box_width, m_box_height;
};

void map_pieces(PresentationCache& entry, const WarpPieces& pieces, const CornerBox& box, int width, int height,
    const math::Vector2<float>& junction_point, TriangleMapper map)
{
    auto finished = boost::make_shared<Engine::MemoryImage>();
    finished->Create(width, height);
    finished->ClearBits();
    const logic::ObjDrawingParams& params = entry.m_params;
    // The junction point is divided by the sizes kept in the entry and not by those of m_image,
    // which shrink_image may have made smaller.
    const Point2<float> junction = params.transform_point(
        {junction_point.x / entry.m_width, junction_point.y / entry.m_height}, entry.m_width, entry.m_height);
    // The finished picture begins at the corner box's top left, so the junction is stored relative
    // to that point, and the vertices below are shifted by the same amount.
    entry.m_offset = {junction.x - box.min_x, junction.y - box.min_y};
    Engine::MemoryImage& image = *entry.m_image;
    const BoxToImage to_image(
        params.m_angle, static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight()));
    for (const auto& [key, piece] : pieces.pieces()) {
        ui::MappedVertex v[4];
        for (size_t i = 0; i < 4; ++i) {
            const logic::QuadVertex& corner = piece.vertices[i];
            const Point2<float> uv = to_image(corner.box);
            v[i] = {corner.position.x - box.min_x, corner.position.y - box.min_y, uv.x, uv.y};
        }
        // The two triangles share the diagonal from vertex 1 to vertex 3 and together cover the
        // piece.
        draw_clipped_triangle(*finished, image, v[0], v[1], v[3], map);
        draw_clipped_triangle(*finished, image, v[2], v[1], v[3], map);
    }
    finished->OnBitsChanged();
    entry.m_drawn_image = finished;
}

// A vertex on a piece's edge, `fraction` of the way from `from` to `to` in the texture.
logic::QuadVertex rail_point(
    const logic::QuadVertex& from, const logic::QuadVertex& to, const math::Line2& cut, float fraction)
{
    logic::QuadVertex point;
    // The linear position is what remains when both ends coincide, since such an edge has no line
    // to cross. Otherwise the crossing with the cut line replaces it, while the texture coordinate
    // stays linear; this difference is what brings the perspective into the pieces.
    point.position = {from.position.x + (to.position.x - from.position.x) * fraction,
        from.position.y + (to.position.y - from.position.y) * fraction};
    if (from.position != to.position)
        math::intersect_lines(cut, logic::line_toward(from.position, to.position), point.position);
    point.box = {from.box.x + (to.box.x - from.box.x) * fraction, from.box.y + (to.box.y - from.box.y) * fraction};
    return point;
}

float distance(const logic::QuadVertex& a, const logic::QuadVertex& b) { return length(b.position - a.position); }

} // namespace

CornerBox corner_box(const logic::ObjDrawingParams& params)
{
    // Starts at a real corner and not at zero, so that the origin is not drawn into the box of a
    // quad lying away from it.
    CornerBox box{params.m_corners[0].x, params.m_corners[0].y, params.m_corners[0].x, params.m_corners[0].y};
    for (const Point2<float>& corner : params.m_corners) {
        box.min_x = std::min(box.min_x, corner.x);
        box.min_y = std::min(box.min_y, corner.y);
        box.max_x = std::max(box.max_x, corner.x);
        box.max_y = std::max(box.max_y, corner.y);
    }
    return box;
}

bool is_rectangle(const Quad& quad)
{
    // Equal opposite sides still allow a slanted parallelogram; equal diagonals rule it out. A
    // rhombus with sides of 50 and diagonals of 60 and 80 fails here. A turned rectangle passes,
    // and so does a quad whose corners all coincide.
    const float diagonal_02 = length(quad.vertices[2].position - quad.vertices[0].position);
    const float diagonal_13 = length(quad.vertices[3].position - quad.vertices[1].position);
    return std::fabs(length(quad.edge(0)) - length(quad.edge(2))) < 0.1f
        && std::fabs(length(quad.edge(1)) - length(quad.edge(3))) < 0.1f && std::fabs(diagonal_02 - diagonal_13) < 0.1f;
}

Quad corner_quad(const logic::ObjDrawingParams& params)
{
    Quad quad;
    // The corners go round the texture from its top left. split_piece picks its edges by this
    // order, so it must hold for every piece.
    const Point2<float> box[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (size_t i = 0; i < 4; ++i)
        quad.vertices[i] = {params.m_corners[i], box[i]};
    return quad;
}

void WarpPieces::insert(const Quad& piece)
{
    // A piece none of whose edges has a length (corners that are not numbers, as the cut lines of
    // a quad with a side of no length give) can be neither measured nor drawn: it is left out.
    const int longest = piece.longest_edge();
    // The length is the sorting key, which puts the longest piece last for subdivide. Equal
    // lengths are common, hence a multimap.
    if (longest >= 0)
        m_pieces.emplace(length(piece.edge(longest)), piece);
}

void WarpPieces::subdivide()
{
    // The steps count cuts, including the trial cuts made while split_piece searches for a place,
    // and not pieces; this bounds the work even when few pieces result.
    m_steps = 0;
    if (m_pieces.size() >= kMaxPieces)
        return;
    while (m_steps < kMaxSteps) {
        auto longest = std::prev(m_pieces.end());
        // The last key is the greatest, so once it is 20 or less no other piece needs a cut.
        if (longest->first <= kPieceLength)
            break;
        // Taken as a copy, because the erase destroys the stored piece before split_piece reads
        // it.
        const Quad piece = longest->second;
        m_pieces.erase(longest);
        split_piece(piece);
        // A split takes one piece out and puts at most two back, so the count grows by one at most
        // and stops at the limit.
        if (m_pieces.size() >= kMaxPieces)
            break;
    }
}

// Tries the middle first. If that leaves exactly one long part, the cut is moved toward the long
// side, so that the short part grows and fewer small pieces are made. Parts that are still too
// long go back into the map, where subdivide finds them again.
void WarpPieces::split_piece(const Quad& piece)
{
    const int kind = Quad::split_of_edge(piece.longest_edge()).mid_line_kind;
    const auto& v = piece.vertices;
    // The two edges the cut crosses, each from its corner on side A to its corner on side B:
    // across the top and bottom (kind 1, A left) or the right and left edges (kind 0, A top).
    const logic::QuadVertex& a1 = kind == 1 ? v[0] : v[1];
    const logic::QuadVertex& b1 = kind == 1 ? v[1] : v[2];
    const logic::QuadVertex& a2 = kind == 1 ? v[3] : v[0];
    const logic::QuadVertex& b2 = kind == 1 ? v[2] : v[3];
    // Both parts keep the corner order of the whole piece, so they can be cut again and mapped in
    // the same way.
    auto parts = [&](const logic::QuadVertex& c1, const logic::QuadVertex& c2) {
        Quad a, b;
        if (kind == 1) {
            a.vertices = {v[0], c1, c2, v[3]};
            b.vertices = {c1, v[1], v[2], c2};
        } else {
            a.vertices = {v[0], v[1], c1, c2};
            b.vertices = {c2, c1, v[2], v[3]};
        }
        return std::pair{a, b};
    };
    // The point and the fraction must describe the same place: the point fixes the line on the
    // field, the fraction the texture coordinate on both crossed edges.
    auto cut = [&](const Point2<float>& through, float fraction) {
        ++m_steps;
        const math::Line2 line = m_params.mid_line(kind, through);
        return parts(rail_point(a1, b1, line, fraction), rail_point(a2, b2, line, fraction));
    };
    // Measures just the two edges the cut shortens; the edges running along the cut do not count
    // for the choice of its place.
    auto length_a = [&](const Quad& part) {
        return kind == 1 ? std::max(distance(v[0], part.vertices[1]), distance(v[3], part.vertices[2]))
                         : std::max(distance(v[1], part.vertices[2]), distance(v[0], part.vertices[3]));
    };
    auto length_b = [&](const Quad& part) {
        return kind == 1 ? std::max(distance(part.vertices[0], v[1]), distance(part.vertices[3], v[2]))
                         : std::max(distance(part.vertices[1], v[2]), distance(part.vertices[0], v[3]));
    };

    auto halves = cut(piece.centre(), 0.5f);
    const bool a_long = length_a(halves.first) > kPieceLength;
    const bool b_long = length_b(halves.second) > kPieceLength;
    if (a_long != b_long) {
        // Only one half is long: the cut moves into it, halving its share each time, until the
        // part on the short side is long too. Beyond 2^-24 of the texture no cut moves any more.
        for (int n = 2; n <= 24 && m_steps < kMaxSteps; ++n) {
            // The fraction refers to the whole piece, not to the part being halved. With a long A
            // side the cuts go to 1/4, 1/8 and so on; with a long B side to 3/4, 7/8 and so on.
            const Quad& long_part = a_long ? halves.first : halves.second;
            const float share = std::ldexp(1.0f, -n);
            halves = cut(long_part.centre(), a_long ? share : 1.0f - share);
            const float short_length = a_long ? length_b(halves.second) : length_a(halves.first);
            if (short_length > kPieceLength)
                break;
        }
    }
    insert(halves.first);
    insert(halves.second);
}

// Cuts the triangle against one side of the square after another. What remains after each side is
// split into triangles again, so the next side once more deals with triangles alone. The list
// comes back empty when nothing lies inside.
std::vector<std::array<ui::MappedVertex, 3>> clip_to_texture(
    const ui::MappedVertex& a, const ui::MappedVertex& b, const ui::MappedVertex& c)
{
    // A half-plane of the texture square: the coordinate u (or v) at least (or at most) a value.
    struct Side {
        bool is_u;
        bool at_least;
        float value;
        float coordinate(const ui::MappedVertex& p) const { return is_u ? p.u : p.v; }
        bool inside(const ui::MappedVertex& p) const
        {
            return at_least ? coordinate(p) >= value : coordinate(p) <= value;
        }
    };
    const Side sides[4] = {{false, true, 0.0f}, {true, true, 0.0f}, {false, false, 1.0f}, {true, false, 1.0f}};
    constexpr float kNear = 0.01f;
    // The limit is for the squared distance, so points less than 0.1 pixel apart in the finished
    // picture count as one, whatever their texture coordinates.
    auto near = [](const ui::MappedVertex& p, const ui::MappedVertex& q) {
        const float dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy < kNear;
    };

    std::vector<std::array<ui::MappedVertex, 3>> triangles{{a, b, c}};
    std::vector<std::array<ui::MappedVertex, 3>> next;
    for (const Side& side : sides) {
        next.clear();
        for (const auto& triangle : triangles) {
            // Each of the three edges adds at most its start and one crossing, so no more than six
            // points are kept.
            ui::MappedVertex kept[8];
            int count = 0;
            auto keep = [&](const ui::MappedVertex& p) {
                if (count == 0 || !near(p, kept[count - 1]))
                    kept[count++] = p;
            };
            for (size_t i = 0; i < 3; ++i) {
                const ui::MappedVertex& p = triangle[i];
                const ui::MappedVertex& q = triangle[(i + 1) % 3];
                const bool p_in = side.inside(p);
                if (p_in)
                    keep(p);
                // One end is inside and the other is not, so their coordinates differ and the
                // division below is not by zero. From u = 0.5 to u = 1.5 against the side u = 1, t
                // is 0.5.
                if (p_in != side.inside(q)) {
                    const float t = (side.value - side.coordinate(p)) / (side.coordinate(q) - side.coordinate(p));
                    ui::MappedVertex cross{
                        p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
                    (side.is_u ? cross.u : cross.v) = side.value;
                    keep(cross);
                }
            }
            // The outline is closed: a last point that falls on the first would give a sliver.
            // With fewer than three points left, the loop below adds nothing.
            while (count > 1 && near(kept[count - 1], kept[0]))
                --count;
            // A fan around the first point: four points give the triangles 0, 1, 2 and 0, 2, 3.
            for (int i = 1; i + 1 < count; ++i)
                next.push_back({kept[0], kept[i], kept[i + 1]});
        }
        triangles.swap(next);
    }
    return triangles;
}

void draw_clipped_triangle(Engine::MemoryImage& finished, Engine::MemoryImage& image, const ui::MappedVertex& a,
    const ui::MappedVertex& b, const ui::MappedVertex& c, TriangleMapper map)
{
    for (const auto& triangle : clip_to_texture(a, b, c))
        map(finished, image, triangle[0], triangle[1], triangle[2]);
}

boost::shared_ptr<Engine::MemoryImage> stretched_copy(Engine::MemoryImage& image, int width, int height)
{
    auto stretched = boost::make_shared<Engine::MemoryImage>();
    stretched->Create(width, height);
    stretched->ClearBits();
    const Engine::Rect whole(0, 0, width, height);
    stretched->BlitStretched(&image, whole, Engine::Rect(0, 0, image.GetWidth(), image.GetHeight()), whole,
        Engine::Color::White, Engine::DRAWMODE_NORMAL, false);
    return stretched;
}

void shrink_image(PresentationCache& entry)
{
    Engine::MemoryImage& image = *entry.m_image;
    const CornerBox box = corner_box(entry.m_params);
    const float cel_width = static_cast<float>(image.GetCelWidth());
    const float cel_height = static_cast<float>(image.GetCelHeight());
    // The larger of the two ratios keeps the proportions and leaves enough pixels in both
    // directions. A cel of 200 x 100 for a box of 50 x 40 has ratios 0.25 and 0.4 and shrinks to
    // 80 x 40.
    const float ratio = std::max((box.max_x - box.min_x) / cel_width, (box.max_y - box.min_y) / cel_height);
    // Written as a negation so that a ratio that is not a number also leaves the picture alone.
    if (!(ratio < 0.95f))
        return;
    // A degenerate quad or a tiny ratio still keeps a picture of one pixel.
    const int width = std::max(1, static_cast<int>(cel_width * std::max(ratio, 0.0f) + 0.5f));
    const int height = std::max(1, static_cast<int>(cel_height * std::max(ratio, 0.0f) + 0.5f));
    // The assignment may free the old picture, so the reference image must not be used after it.
    entry.m_image = stretched_copy(image, width, height);
}

void warp_image(PresentationCache& entry, const math::Vector2<float>& junction_point, TriangleMapper map)
{
    // Cleared first, so that a refused quad leaves no finished picture from an earlier call; users
    // of the entry must expect a null one.
    entry.m_drawn_image.reset();
    const CornerBox box = corner_box(entry.m_params);
    // Checked apart from the box, because std::min and std::max pass over a corner that is not a
    // number unless it is the first one.
    const bool finite = std::all_of(entry.m_params.m_corners.begin(), entry.m_params.m_corners.end(),
        [](const Point2<float>& corner) { return std::isfinite(corner.x) && std::isfinite(corner.y); });
    const int width = finite ? finished_side(box.max_x - box.min_x) : 0;
    const int height = finite ? finished_side(box.max_y - box.min_y) : 0;
    if (width == 0 || height == 0) {
        error_log << "ObjDrawer: the presentation " << entry.m_name.str() << " asks for a finished picture of "
                  << box.max_x - box.min_x << " x " << box.max_y - box.min_y << " pixels (at most " << kMaxFinishedSide
                  << " a side); nothing is drawn" << std::endl;
        return;
    }
    // Comes before the comparison below, so an evenly reduced picture can be used directly: 200 x
    // 100 drawn at 100 x 50 is shrunk to that size and then fits.
    shrink_image(entry);
    const Quad quad = corner_quad(entry.m_params);
    if (fits_unchanged(quad, entry.m_params, *entry.m_image)) {
        // Both pointers now share one picture, so a change to its pixels would show in both.
        entry.m_drawn_image = entry.m_image;
        entry.m_offset = {junction_point.x * entry.m_params.m_scale, junction_point.y * entry.m_params.m_scale};
        return;
    }
    WarpPieces pieces(entry.m_params);
    pieces.insert(quad);
    // A rectangle has no perspective, so its two triangles map it correctly without cuts.
    if (!is_rectangle(quad))
        pieces.subdivide();
    map_pieces(entry, pieces, box, width, height, junction_point, map);
}

} // namespace tovak::brakken::gui
