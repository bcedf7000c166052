// The editor's handles: what a press grabs (the place's point, a corner or edge middle of its
// picture, its shadow), and how the held handle follows the pointer.
#include "gui/editor/PlaceHandles.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Image.h"
#include "gui/field/GameDesktop.h"
#include "logic/Game.h"

#include <algorithm>

namespace tovak::brakken::editor {

PlaceHandles::PlaceHandles(EditorState& state) : m_state(state) { }

// Tests the handles in a fixed order: in the corners mode the corners and edge middles first, then
// the place's point. The first hit becomes m_held and follow_pointer moves it until the release.
void PlaceHandles::on_select_press()
{
    m_select_pressed = true;
    // The snapshot is taken before a handle exists, so it holds the places as they were before the
    // drag.
    m_state.m_document.save_state();
    logic::Game& game = m_state.m_desktop.game();
    logic::Presentation* shown = m_state.selected_presentation();
    if (game.marking_mode() != logic::Game::kMarkingEdit || !shown)
        return;
    const math::Point2<float> m = m_state.m_desktop.mouse_position();
    const math::Point2<float> p = m_state.field_point(*shown);
    if (m_state.m_mode == mode_texture_corners) {
        const math::Point2<float> a = m_state.anchor_offset(*m_state.m_selected, shown->m_params);
        const auto& c = shown->m_params.m_corners;
        // Walks corner 0, edge 0-1, corner 1, edge 1-2 and so on, so where two handles lie close
        // together the earlier one wins. The m_held test ends the loop after an edge hit.
        for (uint32_t i = 0; i < 4 && !m_held; ++i) {
            // Corners are stored relative to the picture, so they are moved until the anchor falls
            // on the place's point: point x 200, anchor x 32 and corner x 0 give 168.
            const math::Point2<float> corner{p.x - a.x + c[i].x, p.y - a.y + c[i].y};
            // The distance is compared squared: 25 means closer than 5 units, and exactly 5 is a
            // miss.
            if (squared_distance(m, corner) < 25.0f) {
                m_held = std::make_unique<MoveablePoint_TextureCorner>(game, *m_state.m_selected, i, m);
                break;
            }
            // The remainder closes the outline: for i = 3 the next corner is 0, which makes handle
            // 7.
            const auto& n = c[(i + 1) % 4];
            const math::Point2<float> edge{p.x - a.x + (c[i].x + n.x) * 0.5f, p.y - a.y + (c[i].y + n.y) * 0.5f};
            if (squared_distance(m, edge) < 25.0f)
                m_held = std::make_unique<MoveablePoint_TextureCorner>(game, *m_state.m_selected, i + 4, m);
        }
    }
    if (m_held
        || (m_state.m_mode != mode_default && m_state.m_mode != mode_texture_corners && m_state.m_mode != mode_select))
        return;
    const float r = std::max(m_state.place_radius(), 6.0f);
    // In mode_select the press grabs the place from wherever the pointer is; the other two modes
    // need it within the radius, which is at least 6.
    if (m_state.m_mode == mode_select || squared_distance(m, p) <= r * r)
        m_held = std::make_unique<MoveablePoint_Place>(game, *m_state.m_selected, m);
}

void PlaceHandles::on_select_release()
{
    m_select_pressed = false;
    drop();
}

void PlaceHandles::on_context_press()
{
    m_context_pressed = true;
    m_state.m_document.save_state();
    // Cleared first, so that each early return below leaves no shadow held.
    m_shadow_drag = false;
    const logic::Game& game = m_state.m_desktop.game();
    const logic::Presentation* shown = m_state.selected_presentation();
    if (game.marking_mode() != logic::Game::kMarkingEdit || !shown)
        return;
    const auto shadow = game.objs_data().shadow(m_state.m_selected->m_shadow_name);
    if (!shadow)
        return;
    const core::SharedImage image = m_state.m_desktop.image_cache().get_shadow_image(m_state.m_selected->m_shadow_name);
    if (!image)
        return;
    const math::Point2<float> p = m_state.field_point(*shown);
    // The shadow's junction point sits on the place's point, moved by the place's own offset: 300
    // - 20 + 5 puts the left edge at 285.
    const float left = p.x - shadow->m_junction_point.x + m_state.m_selected->m_shadow_offset.x;
    const float top = p.y - shadow->m_junction_point.y + m_state.m_selected->m_shadow_offset.y;
    const math::Point2<float> m = m_state.m_desktop.mouse_position();
    if (m.x >= left && m.y >= top && m.x < left + static_cast<float>(image->GetWidth())
        && m.y < top + static_cast<float>(image->GetHeight())) {
        // The offset and pointer at the press are kept, and follow_pointer works from them rather
        // than adding up steps from frame to frame.
        m_shadow_drag = true;
        m_shadow_offset = m_state.m_selected->m_shadow_offset;
        m_shadow_pointer = m;
    }
}

void PlaceHandles::on_context_release()
{
    m_context_pressed = false;
    m_shadow_drag = false;
}

bool PlaceHandles::follow_pointer()
{
    bool moved = false;
    if (m_held) {
        m_held->drag_to(m_state.m_desktop.mouse_position());
        // Set whenever a handle is held, even if the pointer stood still; a shadow drag does not
        // count.
        moved = true;
    }
    // The selection may have gone since the press, so it is tested before m_selected is used. A
    // pause leaves the drag on, and the shadow catches up afterwards.
    if (m_shadow_drag && !m_state.m_desktop.is_paused() && m_state.has_selection()) {
        const math::Point2<float> m = m_state.m_desktop.mouse_position();
        m_state.m_selected->m_shadow_offset
            = {m_shadow_offset.x + (m.x - m_shadow_pointer.x), m_shadow_offset.y + (m.y - m_shadow_pointer.y)};
    }
    return moved;
}

} // namespace tovak::brakken::editor
