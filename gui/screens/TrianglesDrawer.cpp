#include "gui/screens/TrianglesDrawer.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/types/TexturedVertex.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/AnimationSpot.h"

namespace tovak::brakken::gui {

namespace {

// Writes the spot's two triangles at `out`, of a picture of width x height.
void write_spot(Engine::TexturedVertex* out, float width, float height, const ui::AnimationSpot& spot)
{
    const math::Point2<float> p = spot.float_position();
    const math::Dimensions2<int> size = spot.dimensions();
    const float x0 = p.x;
    const float y0 = p.y;
    const float x1 = p.x + static_cast<float>(size.width);
    const float y1 = p.y + static_cast<float>(size.height);
    int left = 0, top = 0, right = 0, bottom = 0;
    spot.source_rect(left, top, right, bottom);
    const float u0 = static_cast<float>(left) / width;
    const float u1 = static_cast<float>(right) / width;
    const float v0 = static_cast<float>(top) / height;
    const float v1 = static_cast<float>(bottom) / height;
    // Each field is written where it goes: six vertices made first and then copied would be
    // stored in parts and read back whole, which stalls.
    const auto corner = [](Engine::TexturedVertex& v, float x, float y, float u, float t) {
        v.mX = x;
        v.mY = y;
        v.mU = u;
        v.mV = t;
        v.mColor = 0;
    };
    corner(out[0], x0, y0, u0, v0);
    corner(out[1], x1, y0, u1, v0);
    corner(out[2], x0, y1, u0, v1);
    corner(out[3], x1, y0, u1, v0);
    corner(out[4], x0, y1, u0, v1);
    corner(out[5], x1, y1, u1, v1);
}

} // namespace

void TrianglesDrawer::add_item(ui::AnimationSpot* spot)
{
    ProfileTimeMeasure scope("TrianglesDrawer::add_item", ProfileTimeMeasure::JoinRun{});
    if (spot != nullptr && spot->image() != nullptr)
        m_items.push_back(spot);
}

void TrianglesDrawer::draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("TrianglesDrawer::draw");
    m_used = 0;
    {
        ProfileTimeMeasure triangles("TrianglesDrawer::draw: create_trianlges");
        // Each group's room is made once its spots are counted (and kept for the next drawing):
        // a spot then writes its six vertices where they go.
        m_group_of.resize(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i) {
            Engine::Image* const image = m_items[i]->image();
            size_t group = 0;
            while (group < m_used && m_groups[group].image != image)
                ++group;
            if (group == m_used) {
                if (m_used == m_groups.size())
                    m_groups.emplace_back();
                Group& made = m_groups[m_used++];
                made.image = image;
                made.width = static_cast<float>(image->GetWidth());
                made.height = static_cast<float>(image->GetHeight());
                made.count = 0;
            }
            m_group_of[i] = group;
            m_groups[group].count += 6;
        }
        for (size_t group = 0; group < m_used; ++group) {
            Group& made = m_groups[group];
            if (made.vertices.size() < made.count)
                made.vertices.resize(made.count);
            made.count = 0;
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            Group& group = m_groups[m_group_of[i]];
            write_spot(group.vertices.data() + group.count, group.width, group.height, *m_items[i]);
            group.count += 6;
        }
    }
    ProfileTimeMeasure engine("TrianglesDrawer::draw: Engine::draw");
    for (size_t group = 0; group < m_used; ++group)
        g.DrawTexturedTriangles(
            m_groups[group].image, m_groups[group].vertices.data(), static_cast<int>(m_groups[group].count / 3));
}

} // namespace tovak::brakken::gui
