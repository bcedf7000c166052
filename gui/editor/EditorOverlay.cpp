// What the editor draws over the field every frame while it is on, and the mask painting that
// follows the pointer: markers, corner handles, the brush, the hue strips and the status lines.
#include "Core/MaskData.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "engine/graphics/Graphics.h"
#include "gui/editor/EditorControls.h"
#include "gui/editor/EditorInterface.h"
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

const char* const kModeNames[] = {"default", "texture_corners", "mask_edit", "mask_source_choosing", "select"};
constexpr int kCursorHidden = 11;

std::string path_of(const char* suffix) { return std::string(EditorInterface::kSkinPath) + suffix; }

// Black "DebugFont" text at a point.
void draw_text(Engine::Graphics& g, const std::string& text, int x, int y)
{
    if (tovak::ui::Skin* skin = tovak::ui::skin())
        g.SetFont(skin->find_font("DebugFont"));
    if (g.GetFont() == nullptr)
        return;
    g.SetColor(Engine::Color(0, 0, 0));
    g.DrawString(std::wstring(text.begin(), text.end()), x, y);
}

math::Point2<int> skin_position(const char* suffix)
{
    tovak::ui::Skin* skin = tovak::ui::skin();
    return skin ? skin->position(path_of(suffix)) : math::Point2<int>{0, 0};
}

// A black 6 by 6 square with a white 2 by 2 one in its middle.
void draw_handle(Engine::Graphics& g, int x, int y)
{
    g.SetColor(Engine::Color(0, 0, 0));
    g.FillRect(x - 3, y - 3, 6, 6);
    g.SetColor(Engine::Color(255, 255, 255));
    g.FillRect(x - 1, y - 1, 2, 2);
}

} // namespace

std::vector<BrushElement> build_brush(float size)
{
    const float rho = size * 0.5f;
    const int32_t r = static_cast<int32_t>(1.0f + size * 0.5f);
    std::vector<BrushElement> brush;
    brush.reserve(static_cast<size_t>((2 * r + 1) * (2 * r + 1)));
    for (int32_t dx = -r; dx <= r; ++dx)
        for (int32_t dy = -r; dy <= r; ++dy) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            int32_t alpha = 0;
            if (d > rho)
                alpha = 0;
            else if (d <= rho - 4.0f)
                alpha = 255;
            else {
                const float t = (d - (rho - 4.0f)) * 0.25f;
                alpha = static_cast<int32_t>((1.0f - t * t) * 255.0f);
            }
            brush.push_back({dx, dy, alpha});
        }
    return brush;
}

void EditorInterface::draw_overlay(Engine::Graphics& g)
{
    const math::Point2<int> p = m_desktop.mouse_position_int();
    logic::Game& game = m_desktop.game();
    if (game.marking_mode() == logic::Game::kMarkingEdit) {
        const bool over_panel = panel_holds(p);
        tovak::ui::ScreenSystem& screens = m_desktop.host().screens();
        if (m_mode == mode_mask_edit && !over_panel) {
            screens.set_cursor(kCursorHidden);
            draw_brush(g, p);
        } else {
            screens.set_cursor(0);
        }
        if (m_mode == mode_mask_edit && has_selection() && (m_select_pressed || m_context_pressed) && !over_panel)
            paint_mask(p);
        draw_text(g, std::to_string(m_document.places().size()), 600, 500);
        if (m_held) {
            m_held->drag_to(m_desktop.mouse_position());
            if (const logic::Presentation* shown = selected_presentation()) {
                m_controls->edit("/coord_x").set_text(std::to_wstring(static_cast<int32_t>(shown->m_point.x)));
                m_controls->edit("/coord_y").set_text(std::to_wstring(static_cast<int32_t>(shown->m_point.y)));
            }
        }
        if (m_shadow_drag && !m_desktop.is_paused() && has_selection()) {
            const math::Point2<float> m = m_desktop.mouse_position();
            m_selected->m_shadow_offset
                = {m_shadow_offset.x + (m.x - m_shadow_pointer.x), m_shadow_offset.y + (m.y - m_shadow_pointer.y)};
        }
        draw_markers(g);
        if (m_mode == mode_texture_corners)
            draw_corner_handles(g);
        if (m_panel->is_visible()) {
            draw_color_strips(g);
            draw_planes_info(g);
            draw_mode_info(g);
            if (has_selection() && (m_mode == mode_mask_edit || m_mode == mode_mask_source))
                draw_mask_source(g);
        }
    }
    m_previous_pointer = p;
}

std::vector<math::Point2<int>> stroke_centres(math::Point2<int> from, math::Point2<int> to)
{
    const float vx = static_cast<float>(to.x - from.x), vy = static_cast<float>(to.y - from.y);
    const float length = std::sqrt(vx * vx + vy * vy);
    const float ux = length > 0.0f ? vx / length : 0.0f, uy = length > 0.0f ? vy / length : 0.0f;
    std::vector<math::Point2<int>> centres;
    for (float t = 0.0f; t < length + 1.0f; t += 1.0f) {
        const float step = std::min(t, length);
        centres.push_back({static_cast<int>(static_cast<float>(from.x) + ux * step),
            static_cast<int>(static_cast<float>(from.y) + uy * step)});
    }
    return centres;
}

void paint_stroke(core::MaskData& mask, const logic::ObjsDataManager& objects, const std::vector<BrushElement>& brush,
    math::Point2<int> from, math::Point2<int> to, math::Vector2<float> local_offset, bool raise)
{
    if (brush.empty())
        return;
    int reach = 0;
    for (const BrushElement& element : brush)
        reach = std::max({reach, std::abs(element.dx), std::abs(element.dy)});
    // Raising a pixel stamp after stamp ends at the largest alpha that reached it, and lowering at
    // 255 minus that: the stamps are gathered first and each pixel of the stroke is painted once.
    const int x0 = std::min(from.x, to.x) - reach - 1, y0 = std::min(from.y, to.y) - reach - 1;
    const int w = std::abs(to.x - from.x) + 2 * reach + 3, h = std::abs(to.y - from.y) + 2 * reach + 3;
    std::vector<uint8_t> reached(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (const math::Point2<int>& centre : stroke_centres(from, to)) {
        const int cx = centre.x - x0, cy = centre.y - y0;
        for (const BrushElement& element : brush) {
            uint8_t& alpha = reached[static_cast<size_t>((cy + element.dy) * w + cx + element.dx)];
            alpha = std::max(alpha, static_cast<uint8_t>(element.alpha));
        }
    }
    // Alpha 0 changes nothing either way: raising to 0, or lowering to 255.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = reached[static_cast<size_t>(y * w + x)];
            if (alpha == 0)
                continue;
            const math::Point2<int> at{static_cast<int>(static_cast<float>(x0 + x) - local_offset.x),
                static_cast<int>(static_cast<float>(y0 + y) - local_offset.y)};
            if (raise)
                mask.paint(objects, at, alpha, core::MaskData::raise);
            else
                mask.paint(objects, at, static_cast<uint8_t>(255 - alpha), core::MaskData::lower);
        }
}

void EditorInterface::paint_mask(const math::Point2<int>& pointer)
{
    core::ObjsDataReader& reader = m_desktop.session().objs_data_reader();
    const boost::shared_ptr<core::MaskData> mask = reader.find_mask(m_selected->m_obj_name);
    if (!mask)
        return;
    const logic::Game& game = m_desktop.game();
    // Field points reach the plane through window 0 and the current plane.
    math::Vector2<float> offset{0.0f, 0.0f};
    if (!game.windows().empty())
        offset = {game.windows()[0].m_position.x, game.windows()[0].m_position.y};
    if (const logic::Plane* plane = game.planes().at(m_current_plane))
        offset = {offset.x + plane->m_position.x, offset.y + plane->m_position.y};
    paint_stroke(*mask, game.objs_data(), build_brush(m_controls->row("/brush_size").value()), m_previous_pointer,
        pointer, offset, m_select_pressed);
}

void EditorInterface::draw_markers(Engine::Graphics& g)
{
    const float r = place_radius();
    Places& places = m_document.places();
    if (has_selection() && on_current_plane(m_selected)) {
        const math::Point2<float> at = field_point(*current(m_selected));
        g.SetColor(Engine::Color(0, 0, 0));
        const int side = static_cast<int>(2.0f * r + 4.0f);
        g.DrawRect(static_cast<int>(at.x - r - 2.0f), static_cast<int>(at.y - r - 2.0f), side, side);
    }
    g.SetColor(Engine::Color(255, 0, 0));
    for (PlaceIt place = places.begin(); place != places.end(); ++place) {
        if (!on_current_plane(place))
            continue;
        const math::Point2<float> at = field_point(*current(place));
        const int side = static_cast<int>(2.0f * r);
        g.FillRect(static_cast<int>(at.x - r), static_cast<int>(at.y - r), side, side);
    }
}

void EditorInterface::draw_corner_handles(Engine::Graphics& g)
{
    if (!has_selection() || !on_current_plane(m_selected))
        return;
    const logic::Presentation& shown = *current(m_selected);
    const math::Point2<float> p = field_point(shown);
    const math::Point2<float> a = anchor_offset(*m_selected, shown.m_params);
    const math::Point2<float> o{p.x - a.x, p.y - a.y};
    const auto& c = shown.m_params.m_corners;
    const Engine::Color line_colours[4]
        = {Engine::Color(255, 255, 255), Engine::Color(255, 0, 0), Engine::Color(0, 255, 0), Engine::Color(0, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        const auto& ci = c[static_cast<size_t>(i)];
        const auto& next = c[static_cast<size_t>((i + 1) % 4)];
        const auto& prev = c[static_cast<size_t>((i + 3) % 4)];
        const int x = static_cast<int>(o.x + ci.x), y = static_cast<int>(o.y + ci.y);
        draw_handle(g, x, y);
        if (tovak::ui::Skin* skin = tovak::ui::skin())
            g.SetFont(skin->find_font("DebugFont"));
        g.SetColor(Engine::Color(255, 255, 255));
        if (g.GetFont() != nullptr)
            g.DrawString(std::to_wstring(i), x, y);
        g.SetColor(line_colours[i]);
        g.DrawLine(x, y, static_cast<int>(o.x + next.x), static_cast<int>(o.y + next.y));
        draw_handle(g, static_cast<int>(o.x + (ci.x + prev.x) * 0.5f), static_cast<int>(o.y + (ci.y + prev.y) * 0.5f));
    }
}

void EditorInterface::draw_brush(Engine::Graphics& g, const math::Point2<int>& at)
{
    for (const BrushElement& element : build_brush(m_controls->row("/brush_size").value())) {
        g.SetColor(Engine::Color(255, 255, 255, element.alpha));
        g.DrawRect(at.x + element.dx, at.y + element.dy, 1, 1);
    }
}

void EditorInterface::draw_color_strips(Engine::Graphics& g)
{
    const tovak::ui::Point panel = m_panel->position();
    const math::Point2<int> line0 = skin_position("/colors_lines/line0");
    const math::Point2<int> line1 = skin_position("/colors_lines/line1");
    const float shift = m_controls->row("/colors_shift").value();
    draw_hue_line(g, panel.x + line0.x, panel.y + line0.y, shift);
    if (!m_controls->check("/colouring").is_checked()) {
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

std::vector<HueLine> hue_strip(int x, int width, float shift)
{
    std::vector<HueLine> lines;
    // A strip wider than the hue circle has steps, or none at all, would have no step to draw.
    if (width <= 0 || width > 1530)
        return lines;
    const int w = width;
    const unsigned step = 1530u / static_cast<unsigned>(w);
    int red = 255, green = 0, blue = 0;
    int column = x;
    // The six legs of the hue circle: which component moves and where to.
    struct Leg {
        int* value;
        int delta;
        int first;
    };
    const Leg legs[6]
        = {{&green, 1, 0}, {&red, -1, 254}, {&blue, 1, 1}, {&green, -1, 254}, {&red, 1, 1}, {&blue, -1, 254}};
    unsigned index = 0;
    auto take_step = [&] {
        if (index % step == 0) {
            float at = static_cast<float>(column) + static_cast<float>(w) * shift * 0.5f;
            if (at < static_cast<float>(x))
                at += static_cast<float>(w);
            if (at > static_cast<float>(x + w))
                at -= static_cast<float>(w);
            lines.push_back({static_cast<int>(at), {red, green, blue}});
            ++column;
        }
        ++index;
    };
    for (const Leg& leg : legs) {
        const int last = leg.delta > 0 ? 255 : 0;
        for (int v = leg.first;; v += leg.delta) {
            *leg.value = v;
            take_step();
            if (v == last)
                break;
        }
    }
    return lines;
}

void EditorInterface::draw_hue_line(Engine::Graphics& g, int x, int y, float shift)
{
    tovak::ui::Skin* skin = tovak::ui::skin();
    const int w = skin ? skin->dimensions(path_of("/colors_lines")).width : 0;
    for (const HueLine& line : hue_strip(x, w, shift)) {
        g.SetColor(Engine::Color(line.colour[0], line.colour[1], line.colour[2]));
        g.DrawLine(line.x, y, line.x, y + 5);
    }
}

void EditorInterface::draw_planes_info(Engine::Graphics& g)
{
    const math::Point2<int> at = skin_position("/planes_info");
    draw_text(g,
        "Plane: " + std::to_string(m_current_plane + 1) + " of " + std::to_string(m_desktop.game().planes().size()),
        at.x, at.y);
}

void EditorInterface::draw_mode_info(Engine::Graphics& g)
{
    const math::Point2<int> at = skin_position("/mode_info");
    const char* name = m_mode >= 0 && m_mode < 5 ? kModeNames[m_mode] : "";
    draw_text(g, std::string("Mode (D,T,M,S,E): ") + name, at.x, at.y);
}

void EditorInterface::draw_mask_source(Engine::Graphics& g)
{
    std::ostringstream text;
    text << "Mask source: ";
    if (const auto mask = m_desktop.session().objs_data_reader().find_mask(m_selected->m_obj_name))
        text << mask->source << " (" << mask->origin.x << "; " << mask->origin.y << ")";
    const math::Point2<int> at = skin_position("/mask_source");
    draw_text(g, text.str(), at.x, at.y);
}

} // namespace tovak::brakken::editor
