/*
 * Traces the outlines of the opaque regions in a picture's first cel and measures distances along
 * them. The constructor scans the cel row by row; at each opaque pixel not yet visited, follow()
 * walks the region's border and fill() marks the rest of the region, so that it gives one outline
 * only. length() and point_at() then work on the stored points alone, without the picture.
 */
#include "gui/render/ImageContours.h"

#include "engine/graphics/MemoryImage.h"
#include "logic/ObjDrawingParams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tovak::brakken::gui {

namespace {

// The eight neighbours, clockwise from up (y grows downward).
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Index 0 is up, 2 right, 4 down and 6 left; the direction opposite to d is (d + 4) % 8.
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Step lengths between neighbouring points, by (dx + 1, dy + 1).
struct StepLengths {
    float table[3][3];
    StepLengths()
    {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                table[dx + 1][dy + 1] = dx == 0 && dy == 0 ? 0.0f : dx == 0 || dy == 0 ? 1.0f : std::sqrt(2.0f);
        }
    }
};
const StepLengths kSteps;

float step_length(const math::Point2<int>& p, const math::Point2<int>& q)
{
    const int dx = q.x - p.x, dy = q.y - p.y;
    // The table covers only neighbouring points, so the range is checked before it is indexed.
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
        return kSteps.table[dx + 1][dy + 1];
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// The first cel of a picture: its pixels' opacity and a visited mark for each.
class Cel {
public:
    Cel(Engine::MemoryImage& image, float threshold)
        : m_width(image.GetCelWidth()), m_height(image.GetCelHeight()), m_stride(image.GetWidth()),
          m_bits(image.GetBits()), m_threshold(threshold),
          m_visited(static_cast<size_t>(std::max(m_width, 0)) * static_cast<size_t>(std::max(m_height, 0)), 0)
    {
    }
    bool opaque(int x, int y) const
    {
        // Everything outside the cel counts as clear, so callers may probe past its edges.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        const uint32_t pixel = m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_stride) + static_cast<size_t>(x)];
        return static_cast<float>(pixel >> 24) >= m_threshold;
    }
    // opaque() must come first: it rejects positions for which index() would be out of range.
    bool opaque_unvisited(int x, int y) const { return opaque(x, y) && !m_visited[index(x, y)]; }
    void visit(int x, int y) { m_visited[index(x, y)] = 1; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    size_t index(int x, int y) const
    {
        // The marks are packed by cel width, while the pixels in opaque() are a whole picture row
        // apart.
        return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    }

    // m_visited is sized from the width and height, so they must stay declared before it.
    int m_width, m_height, m_stride;
    const uint32_t* m_bits;
    float m_threshold;
    std::vector<uint8_t> m_visited;
};

// Follows the border from the start point; a chain that never returns to its start stops after
// 8 steps per pixel of the cel.
std::vector<math::Point2<int>> follow(Cel& cel, const math::Point2<int>& start)
{
    std::vector<math::Point2<int>> outline{start};
    cel.visit(start.x, start.y);
    const size_t most = 8u * static_cast<size_t>(cel.width()) * static_cast<size_t>(cel.height());
    int search = 0;
    while (outline.size() < most) {
        const math::Point2<int> p = outline.back();
        bool moved = false;
        for (int k = 0; k < 8; ++k) {
            const int d = (search + k) % 8;
            const math::Point2<int> n{p.x + kDx[d], p.y + kDy[d]};
            // Meeting the start closes the outline; the start is not stored a second time.
            if (n == start)
                return outline;
            if (cel.opaque(n.x, n.y)) {
                outline.push_back(n);
                cel.visit(n.x, n.y);
                // d + 4 points back to the pixel just left, so the search resumes one step
                // clockwise from it: after a move right (2) it starts at up-left (7). The pixel
                // just left is tried last, which lets the walk turn back out of a dead end one
                // pixel wide.
                search = (d + 5) % 8;
                moved = true;
                break;
            }
        }
        // Only a lone pixel has no opaque neighbour; its outline is that single point.
        if (!moved)
            break;
    }
    return outline;
}

// Marks every pixel of the region, so that none starts another outline.
void fill(Cel& cel, std::vector<math::Point2<int>> stack)
{
    // The stack starts with the whole outline, because its pixels are already visited and the loop
    // would not spread through them. A pixel is marked before it is pushed, so none is pushed
    // twice.
    while (!stack.empty()) {
        const math::Point2<int> p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 8; ++d) {
            const int x = p.x + kDx[d], y = p.y + kDy[d];
            if (cel.opaque_unvisited(x, y)) {
                cel.visit(x, y);
                stack.push_back({x, y});
            }
        }
    }
}

} // namespace

ImageContours::ImageContours(Engine::MemoryImage& image, const logic::ObjDrawingParams& params)
    : m_width(image.GetCelWidth()), m_height(image.GetCelHeight())
{
    // An m_alpha of 0 gives a threshold of 100, 0.5 gives 150, and 2 would give 300 and is held at
    // 255.
    Cel cel(image, std::min(255.0f, (params.m_alpha + 1.0f) * 100.0f));
    // Earlier pixels are visited or clear already, so the search goes on from where it stopped.
    for (int y = 0; y < cel.height(); ++y) {
        for (int x = 0; x < cel.width(); ++x) {
            if (!cel.opaque_unvisited(x, y))
                continue;
            m_contours.push_back(follow(cel, {x, y}));
            fill(cel, m_contours.back());
        }
    }
}

// The index is not checked. The points (0, 0), (1, 0), (2, 1) give 1 + 1.414 = 2.414; a single
// point gives 0.
float ImageContours::length(size_t index) const
{
    const std::vector<math::Point2<int>>& points = m_contours[index];
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        total += step_length(points[i - 1], points[i]);
    return total;
}

math::Point2<float> ImageContours::point_at(size_t index, float distance) const
{
    const std::vector<math::Point2<int>>& points = m_contours[index];
    float before = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const math::Point2<int>& p = points[i - 1];
        const math::Point2<int>& q = points[i];
        const float step = step_length(p, q);
        if (before + step >= distance) {
            // Along (0, 0), (1, 0), (2, 1), a distance of 1.5 falls in the second step: f = 0.5 /
            // 1.414 = 0.354, which gives about (1.354, 0.354). Consecutive points from follow()
            // differ, so the step is not 0.
            const float f = (distance - before) / step;
            return {f * static_cast<float>(q.x) + (1.0f - f) * static_cast<float>(p.x),
                f * static_cast<float>(q.y) + (1.0f - f) * static_cast<float>(p.y)};
        }
        before += step;
    }
    // follow() stores at least the start point, so a last point exists.
    const math::Point2<int>& last = points.back();
    return {static_cast<float>(last.x), static_cast<float>(last.y)};
}

} // namespace tovak::brakken::gui
