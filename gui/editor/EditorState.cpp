// The editor's shared state: the places and their presentations as the game shows them now, the
// pointer in a plane's coordinates, the plane being edited, and the places' renderers on the field.
#include "gui/editor/EditorState.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Image.h"
#include "gui/editor/EditorSettings.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/PlaceRenderer.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "logic/Planes.h"
#include "logic/Windows.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::editor {

// The end iterator stands for no selection. m_document is declared before m_selected, so its list
// already exists when end() is taken here.
EditorState::EditorState(gui::GameDesktop& desktop) : m_desktop(desktop), m_selected(m_document.places().end()) { }

logic::Presentation* EditorState::current(PlaceIt place)
{
    if (place == m_document.places().end() || place->m_presentations.empty())
        return nullptr;
    return &place->m_presentations[place->current_index(m_desktop.game())];
}

float EditorState::place_radius() const { return settings::place_radius.value(); }

bool EditorState::on_current_plane(PlaceIt place)
{
    const logic::Presentation* shown = current(place);
    return shown && shown->m_plane == static_cast<int32_t>(m_current_plane);
}

math::Point2<float> EditorState::field_point(const logic::Presentation& presentation) const
{
    return m_desktop.game().field_position(presentation);
}

bool EditorState::pointer_local(uint32_t plane, math::Point2<float>& local) const
{
    const logic::Game& game = m_desktop.game();
    const math::Point2<float> mouse = m_desktop.mouse_position();
    // Only window 0 counts as the field's window; a pointer over another window, or a game without
    // windows, fails and leaves local untouched.
    if (game.windows().empty() || game.windows().index_at(mouse) != 0)
        return false;
    local = game.windows()[0].to_local(mouse);
    // An unknown plane is no failure: the point then stays in the window's coordinates.
    if (const logic::Plane* at = game.planes().at(plane))
        local = at->to_local(local);
    return true;
}

math::Point2<float> EditorState::anchor_offset(const logic::Place& place, const logic::ObjDrawingParams& params)
{
    const auto data = m_desktop.game().objs_data().obj_data(place.m_obj_name);
    if (place.m_obj_name.empty() || !data)
        return {0.0f, 0.0f};
    const std::string name = logic::obj_data_presentation_name(*data);
    const auto presentation = m_desktop.game().objs_data().presentation(name);
    const core::SharedImage image = m_desktop.image_cache().get_object_image(name);
    // The size checks also keep the divisions below from dividing by zero.
    if (!presentation || !image || image->GetCelWidth() <= 0 || image->GetCelHeight() <= 0)
        return {0.0f, 0.0f};
    const float w = static_cast<float>(image->GetCelWidth()), h = static_cast<float>(image->GetCelHeight());
    // The junction point goes in as a fraction of the picture: (30, 20) in a 60 by 80 picture
    // becomes (0.5, 0.25).
    return params.transform_point({presentation->m_junction_point.x / w, presentation->m_junction_point.y / h}, w, h);
}

void EditorState::plane_inc()
{
    const auto planes = static_cast<uint32_t>(m_desktop.game().level_marking().m_planes.size());
    // The count is unsigned, so with no planes the subtraction would wrap round to a huge limit.
    // With 3 planes the index stops at 2.
    if (planes > 0 && m_current_plane < planes - 1)
        ++m_current_plane;
}

void EditorState::plane_dec()
{
    if (m_current_plane > 0)
        --m_current_plane;
}

void EditorState::add_place_renderer(logic::Place& place)
{
    auto renderer = boost::make_shared<gui::PlaceRenderer>(&m_desktop, &place);
    m_desktop.add_renderer(renderer);
    // Held weakly, so this map does not keep a renderer alive. The key is the place's address:
    // detach the entry before the place is erased.
    m_renderers[&place] = renderer;
}

void EditorState::add_place_renderers()
{
    for (logic::Place& place : m_document.places())
        add_place_renderer(place);
}

void EditorState::detach_renderer(const logic::Place* place)
{
    const auto entry = m_renderers.find(place);
    if (entry == m_renderers.end())
        return;
    // The field may still hold the renderer after its entry goes, so it must lose its pointer to
    // the place first; an expired one needs nothing.
    if (const boost::shared_ptr<gui::PlaceRenderer> renderer = entry->second.lock())
        renderer->set_place(nullptr);
    m_renderers.erase(entry);
}

void EditorState::drop_place_renderers()
{
    // Call this before the whole list of places is replaced or destroyed: renderers still alive
    // are cut off from places about to vanish.
    for (auto& [place, weak] : m_renderers)
        if (const boost::shared_ptr<gui::PlaceRenderer> renderer = weak.lock())
            renderer->set_place(nullptr);
    m_renderers.clear();
}

} // namespace tovak::brakken::editor
