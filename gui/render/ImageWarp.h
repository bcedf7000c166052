#pragma once
// Turning a presentation's processed picture into the picture the drawer blits every frame: a
// picture drawn well below its size is shrunk first; a picture whose quad is its own unturned
// rectangle is used as it is; any other is mapped onto the quad, a free quadrilateral in pieces cut
// toward its vanishing points so that affine triangles approximate the perspective.
#include "library/ui/MappedTriangle.h"
#include "logic/ObjDrawingParams.h"
#include "logic/Quad.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::gui {

struct PresentationCache;

// Draws one triangle of a picture into the finished picture (the shipped mapper, or its reference
// for comparisons).
using TriangleMapper = void (*)(Engine::MemoryImage& destination, Engine::MemoryImage& source,
    const ui::MappedVertex& a, const ui::MappedVertex& b, const ui::MappedVertex& c);

// The longest side a finished picture may have; a quad asking for more is refused.
constexpr int kMaxFinishedSide = 4096;

// The bounding box of the parameters' corners (field offsets from the presentation's point).
struct CornerBox {
    float min_x, min_y, max_x, max_y;
};
CornerBox corner_box(const logic::ObjDrawingParams& params);

// Shrinks, then sets the entry's finished picture and offset. A quad whose finished picture would
// have a side above the limit (or that is not finite) gives no finished picture and an error line
// naming the presentation.
void warp_image(PresentationCache& entry, const math::Vector2<float>& junction_point,
    TriangleMapper map = ui::draw_mapped_triangle);

// Replaces the processed picture by one shrunk to the quad's box when that box is below 0.95 of
// the picture's cel size; each side at least 1.
void shrink_image(PresentationCache& entry);

// A new picture of width x height holding the whole picture stretched over it (normal drawing,
// white, filtered stretch).
boost::shared_ptr<Engine::MemoryImage> stretched_copy(Engine::MemoryImage& image, int width, int height);

// Opposite edges within 0.1 of each other's length, and the diagonals too.
bool is_rectangle(const logic::Quad& quad);

// The quad of the parameters' corners with the box corners (0, 0), (1, 0), (1, 1), (0, 1).
logic::Quad corner_quad(const logic::ObjDrawingParams& params);

// The pieces of one warp, keyed by the length of their longest edge: the scratch state belongs to
// one call, so builds may run on several threads.
class WarpPieces {
public:
    static constexpr size_t kMaxPieces = 512;
    static constexpr float kPieceLength = 20.0f;
    static constexpr uint32_t kMaxSteps = 1000000;

    // Cut lines run toward the vanishing points of these parameters' corners.
    explicit WarpPieces(const logic::ObjDrawingParams& params) : m_params(params) { }

    void insert(const logic::Quad& piece);
    // Splits the longest piece until none has an edge above 20, 512 pieces exist or the steps
    // run out.
    void subdivide();
    // Cuts a piece across its longest edge toward the vanishing point, and inserts both parts.
    void split_piece(const logic::Quad& piece);

    const std::multimap<float, logic::Quad>& pieces() const { return m_pieces; }
    uint32_t steps() const { return m_steps; }

private:
    std::multimap<float, logic::Quad> m_pieces;
    const logic::ObjDrawingParams& m_params;
    uint32_t m_steps = 0;
};

// A triangle cut to the texture's unit square (v >= 0, u >= 0, v <= 1, u <= 1, in that order),
// as the triangles of the parts that remain; the clipped coordinate of a new point lies exactly on
// the square's side.
std::vector<std::array<ui::MappedVertex, 3>> clip_to_texture(
    const ui::MappedVertex& a, const ui::MappedVertex& b, const ui::MappedVertex& c);

// Maps the clipped parts of the triangle from the picture into the finished picture.
void draw_clipped_triangle(Engine::MemoryImage& finished, Engine::MemoryImage& image, const ui::MappedVertex& a,
    const ui::MappedVertex& b, const ui::MappedVertex& c, TriangleMapper map = ui::draw_mapped_triangle);

} // namespace tovak::brakken::gui
