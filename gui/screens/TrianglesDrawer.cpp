#include "gui/screens/TrianglesDrawer.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/types/TexturedVertex.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/AnimationSpot.h"

namespace tovak::brakken::gui {

namespace {

struct Group {
    Engine::Image* image = nullptr;
    float width = 0; // the picture's, for its spots' texture coordinates
    float height = 0;
    std::vector<Engine::TexturedVertex> vertices;
};

void append_spot(Group& group, const ui::AnimationSpot& spot)
{
    const float width = group.width;
    const float height = group.height;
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
    const size_t at = group.vertices.size();
    group.vertices.resize(at + 6);
    Engine::TexturedVertex* out = group.vertices.data() + at;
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
    std::vector<Group> groups;
    {
        ProfileTimeMeasure triangles("TrianglesDrawer::draw: create_trianlges");
        for (const ui::AnimationSpot* spot : m_items) {
            Engine::Image* const image = spot->image();
            Group* group = nullptr;
            for (Group& candidate : groups)
                if (candidate.image == image) {
                    group = &candidate;
                    break;
                }
            if (group == nullptr) {
                group = &groups.emplace_back();
                group->image = image;
                group->width = static_cast<float>(image->GetWidth());
                group->height = static_cast<float>(image->GetHeight());
                group->vertices.reserve(6 * m_items.size());
            }
            append_spot(*group, *spot);
        }
    }
    ProfileTimeMeasure engine("TrianglesDrawer::draw: Engine::draw");
    for (const Group& group : groups)
        g.DrawTexturedTriangles(group.image, group.vertices.data(), static_cast<int>(group.vertices.size() / 3));
}

} // namespace tovak::brakken::gui
