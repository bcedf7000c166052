// What the editor draws over the field every frame while it is on, and the mask painting that
// follows the pointer: markers, corner handles, the brush, the hue strips and the status lines.
#include "gui/editor/EditorOverlay.h"

#include "Core/MaskData.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "engine/graphics/Graphics.h"
#include "gui/editor/EditorControls.h"
#include "gui/editor/EditorPanel.h"
#include "gui/editor/HueStrip.h"
#include "gui/editor/MaskBrush.h"
#include "gui/editor/PlaceHandles.h"
#include "gui/field/FieldHost.h"
#include "gui/field/GameDesktop.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ScreenSystem.h"
#include "logic/Game.h"
#include "logic/Planes.h"
#include "logic/Windows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tovak::brakken::editor {

namespace {

// Indexed by the mode number in draw_mode_info(), so the order has to match the mode constants,
// and the bound of 5 there has to grow with this table.
const char* const kModeNames[] = {"default", "texture_corners", "mask_edit", "mask_source_choosing", "select"};
// Passed to set_cursor() while the brush is drawn at the pointer in place of the cursor.
constexpr int kCursorHidden = 11;

std::string path_of(const char* suffix) { return std::string(EditorPanel::kSkinPath) + suffix; }

// Black "DebugFont" text at a point.
void draw_text(Engine::Graphics& g, const std::string& text, int x, int y)
{
    // Without a skin the font already set on g is used. If there is none either, nothing is drawn.
    if (tovak::ui::Skin* skin = tovak::ui::skin())
        g.SetFont(skin->find_font("DebugFont"));
    if (g.GetFont() == nullptr)
        return;
    g.SetColor(Engine::Color(0, 0, 0));
    g.DrawString(std::wstring(text.begin(), text.end()), x, y);
}

// Without a skin the point is (0, 0), so callers still draw, but at the origin they add it to.
math::Point2<int> skin_position(const char* suffix)
{
    tovak::ui::Skin* skin = tovak::ui::skin();
    return skin ? skin->position(path_of(suffix)) : math::Point2<int>{0, 0};
}

// A black 6 by 6 square with a white 2 by 2 one in its middle.
void draw_handle(Engine::Graphics& g, int x, int y)
{
    g.SetColor(Engine::Color(0, 0, 0));
    // The offsets centre both squares on the point: for x = 100 the black one covers 97 to 102 and
    // the white one 99 to 100.
    g.FillRect(x - 3, y - 3, 6, 6);
    g.SetColor(Engine::Color(255, 255, 255));
    g.FillRect(x - 1, y - 1, 2, 2);
}

} // namespace

// Only references are kept, so the state, the panel and the handles must outlive the overlay.
EditorOverlay::EditorOverlay(EditorState& state, EditorPanel& panel, PlaceHandles& handles)
    : m_state(state), m_panel(panel), m_handles(handles)
{
}

// Painting is driven from here and not from pointer events: a held button adds one stroke segment
// per frame, from the last frame's pointer to this one's. The mask is painted before the markers
// and status lines are drawn.
void EditorOverlay::draw(Engine::Graphics& g)
{
    const math::Point2<int> p = m_state.m_desktop.mouse_position_int();
    logic::Game& game = m_state.m_desktop.game();
    if (game.marking_mode() == logic::Game::kMarkingEdit) {
        const bool over_panel = m_panel.holds(p);
        tovak::ui::ScreenSystem& screens = m_state.m_desktop.host().screens();
        const int32_t mode = m_state.m_mode;
        // Over the panel the ordinary cursor comes back even in the mask mode, so the controls can
        // be used without leaving it.
        if (mode == mode_mask_edit && !over_panel) {
            screens.set_cursor(kCursorHidden);
            draw_brush(g, p);
        } else {
            screens.set_cursor(0);
        }
        const bool pressed = m_handles.select_pressed() || m_handles.context_pressed();
        // paint_mask() dereferences the selected place without a check of its own, so the
        // selection is tested here. The panel test keeps a press on a control from painting the
        // field under it.
        if (mode == mode_mask_edit && m_state.has_selection() && pressed && !over_panel)
            paint_mask(p);
        draw_text(g, std::to_string(m_state.m_document.places().size()), 600, 500);
        // While the place follows the pointer, its point changes without the fields being typed
        // in, so they are rewritten each frame. The cast drops the fraction: 12.9 shows as 12.
        if (m_handles.follow_pointer()) {
            if (const logic::Presentation* shown = m_state.selected_presentation()) {
                EditorControls& c = m_panel.controls();
                c.edit("/coord_x").set_text(std::to_wstring(static_cast<int32_t>(shown->m_point.x)));
                c.edit("/coord_y").set_text(std::to_wstring(static_cast<int32_t>(shown->m_point.y)));
            }
        }
        draw_markers(g);
        if (mode == mode_texture_corners)
            draw_corner_handles(g);
        // The strips and lines belong to the panel and go with it, while the markers and corner
        // handles above stay when it is hidden.
        if (m_panel.is_visible()) {
            draw_color_strips(g);
            draw_planes_info(g);
            draw_mode_info(g);
            if (m_state.has_selection() && (mode == mode_mask_edit || mode == mode_mask_source))
                draw_mask_source(g);
        }
    }
    // Updated outside the marking check as well, so that the first stroke after marking is
    // switched on starts at the last frame's pointer and not where the pointer was when marking
    // last ended.
    m_previous_pointer = p;
}

// Finds the mask by the selected place's object name, not by the place, so places sharing an
// object name paint the same mask. An object with no mask is left alone.
void EditorOverlay::paint_mask(const math::Point2<int>& pointer)
{
    core::ObjsDataReader& reader = m_state.m_desktop.session().objs_data_reader();
    const boost::shared_ptr<core::MaskData> mask = reader.find_mask(m_state.m_selected->m_obj_name);
    if (!mask)
        return;
    const logic::Game& game = m_state.m_desktop.game();
    // Field points reach the plane through window 0 and the current plane.
    math::Vector2<float> offset{0.0f, 0.0f};
    // The window and plane positions add up: a window at (10, 20) and a plane at (-100, 0) give an
    // offset of (-90, 20). With no window, or no plane at the current index, that part counts as
    // zero.
    if (!game.windows().empty())
        offset = {game.windows()[0].m_position.x, game.windows()[0].m_position.y};
    if (const logic::Plane* plane = game.planes().at(m_state.m_current_plane))
        offset = {offset.x + plane->m_position.x, offset.y + plane->m_position.y};
    // The last argument tells which button paints. It is true whenever the select button is down,
    // so that button wins when both are held.
    paint_stroke(*mask, game.objs_data(), build_brush(m_panel.controls().row("/brush_size").value()),
        m_previous_pointer, pointer, offset, m_handles.select_pressed());
}

// The selected place's black frame is drawn first and the red squares after it. With a radius of 3
// and a place at (50, 40), the square starts at (47, 37) with side 6, and the frame at (45, 35)
// with side 10, two units further out on each side.
void EditorOverlay::draw_markers(Engine::Graphics& g)
{
    const float r = m_state.place_radius();
    EditorState::Places& places = m_state.m_document.places();
    if (m_state.has_selection() && m_state.on_current_plane(m_state.m_selected)) {
        const math::Point2<float> at = m_state.field_point(*m_state.current(m_state.m_selected));
        g.SetColor(Engine::Color(0, 0, 0));
        const int side = static_cast<int>(2.0f * r + 4.0f);
        g.DrawRect(static_cast<int>(at.x - r - 2.0f), static_cast<int>(at.y - r - 2.0f), side, side);
    }
    g.SetColor(Engine::Color(255, 0, 0));
    for (EditorState::PlaceIt place = places.begin(); place != places.end(); ++place) {
        // Places on other planes are skipped before current() is dereferenced for them.
        if (!m_state.on_current_plane(place))
            continue;
        const math::Point2<float> at = m_state.field_point(*m_state.current(place));
        const int side = static_cast<int>(2.0f * r);
        g.FillRect(static_cast<int>(at.x - r), static_cast<int>(at.y - r), side, side);
    }
}

void EditorOverlay::draw_corner_handles(Engine::Graphics& g)
{
    if (!m_state.has_selection() || !m_state.on_current_plane(m_state.m_selected))
        return;
    const logic::Presentation& shown = *m_state.current(m_state.m_selected);
    const math::Point2<float> p = m_state.field_point(shown);
    const math::Point2<float> a = m_state.anchor_offset(*m_state.m_selected, shown.m_params);
    // The corners are stored relative to this origin, which is the place's field point less its
    // anchor offset.
    const math::Point2<float> o{p.x - a.x, p.y - a.y};
    const auto& c = shown.m_params.m_corners;
    // Each colour marks the edge that leaves the corner of the same index: white 0 to 1, red 1 to
    // 2, green 2 to 3, blue 3 to 0.
    const Engine::Color line_colours[4]
        = {Engine::Color(255, 255, 255), Engine::Color(255, 0, 0), Engine::Color(0, 255, 0), Engine::Color(0, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        const auto& ci = c[static_cast<size_t>(i)];
        const auto& next = c[static_cast<size_t>((i + 1) % 4)];
        // Adding 3 modulo 4 steps back by one without going negative: corner 0 has corner 3 before
        // it, and corner 3 has corner 0 after it, which closes the outline.
        const auto& prev = c[static_cast<size_t>((i + 3) % 4)];
        const int x = static_cast<int>(o.x + ci.x), y = static_cast<int>(o.y + ci.y);
        draw_handle(g, x, y);
        if (tovak::ui::Skin* skin = tovak::ui::skin())
            g.SetFont(skin->find_font("DebugFont"));
        g.SetColor(Engine::Color(255, 255, 255));
        // A missing font costs only the corner's number; its edge and handles are still drawn.
        if (g.GetFont() != nullptr)
            g.DrawString(std::to_wstring(i), x, y);
        g.SetColor(line_colours[i]);
        g.DrawLine(x, y, static_cast<int>(o.x + next.x), static_cast<int>(o.y + next.y));
        // The second handle sits halfway along the edge from the previous corner, so the one drawn
        // for i = 0 lies between corners 3 and 0.
        draw_handle(g, static_cast<int>(o.x + (ci.x + prev.x) * 0.5f), static_cast<int>(o.y + (ci.y + prev.y) * 0.5f));
    }
}

// Builds the brush from the same "/brush_size" row as paint_mask(), so the preview has the shape
// that will be painted. Each element's alpha becomes the opacity of its dot.
void EditorOverlay::draw_brush(Engine::Graphics& g, const math::Point2<int>& at)
{
    for (const BrushElement& element : build_brush(m_panel.controls().row("/brush_size").value())) {
        g.SetColor(Engine::Color(255, 255, 255, element.alpha));
        g.DrawRect(at.x + element.dx, at.y + element.dy, 1, 1);
    }
}

// The first strip shows the hues moved by the "/colors_shift" row. The second is the unshifted
// reference to compare it with, or, while "/colouring" is checked, one solid block of the colour
// that on_check() and on_row_changed() store in the place.
void EditorOverlay::draw_color_strips(Engine::Graphics& g)
{
    const tovak::ui::Point panel = m_panel.control().position();
    const math::Point2<int> line0 = skin_position("/colors_lines/line0");
    const math::Point2<int> line1 = skin_position("/colors_lines/line1");
    const float shift = m_panel.controls().row("/colors_shift").value();
    draw_hue_line(g, panel.x + line0.x, panel.y + line0.y, shift);
    if (!m_panel.controls().check("/colouring").is_checked()) {
        draw_hue_line(g, panel.x + line1.x, panel.y + line1.y, 0.0f);
        return;
    }
    tovak::ui::Skin* skin = tovak::ui::skin();
    if (!skin)
        return;
    const math::Dimensions2<int> size = skin->dimensions(path_of("/colors_lines"));
    const std::array<int32_t, 3> colour = hue_colour(shift);
    g.SetColor(Engine::Color(colour[0], colour[1], colour[2]));
    g.FillRect(panel.x + line1.x, panel.y + line1.y, size.width, size.height);
}

void EditorOverlay::draw_hue_line(Engine::Graphics& g, int x, int y, float shift)
{
    tovak::ui::Skin* skin = tovak::ui::skin();
    // Without a skin the width is 0, as the strip's length comes only from the skin.
    const int w = skin ? skin->dimensions(path_of("/colors_lines")).width : 0;
    for (const HueLine& line : hue_strip(x, w, shift)) {
        g.SetColor(Engine::Color(line.colour[0], line.colour[1], line.colour[2]));
        g.DrawLine(line.x, y, line.x, y + 5);
    }
}

void EditorOverlay::draw_planes_info(Engine::Graphics& g)
{
    const math::Point2<int> at = skin_position("/planes_info");
    // The plane index counts from 0 but is shown from 1: index 0 of three planes reads "Plane: 1
    // of 3".
    draw_text(g,
        "Plane: " + std::to_string(m_state.m_current_plane + 1) + " of "
            + std::to_string(m_state.m_desktop.game().planes().size()),
        at.x, at.y);
}

void EditorOverlay::draw_mode_info(Engine::Graphics& g)
{
    const math::Point2<int> at = skin_position("/mode_info");
    // A mode outside the table shows an empty name instead of reading past its end.
    const char* name = m_state.m_mode >= 0 && m_state.m_mode < 5 ? kModeNames[m_state.m_mode] : "";
    draw_text(g, std::string("Mode (D,T,M,S,E): ") + name, at.x, at.y);
}

// Needs a selection, which draw() checks first. An object without a mask shows the bare label.
void EditorOverlay::draw_mask_source(Engine::Graphics& g)
{
    std::ostringstream text;
    text << "Mask source: ";
    if (const auto mask = m_state.m_desktop.session().objs_data_reader().find_mask(m_state.m_selected->m_obj_name))
        text << mask->source << " (" << mask->origin.x << "; " << mask->origin.y << ")";
    const math::Point2<int> at = skin_position("/mask_source");
    draw_text(g, text.str(), at.x, at.y);
}

} // namespace tovak::brakken::editor
