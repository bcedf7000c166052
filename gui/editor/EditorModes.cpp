// The editor's pointer work on the field: the modes, picking, the handles and the operations on
// places (create, delete, raise, lower, a new mask from another place's picture).
#include "Core/ImageCache.h"
#include "Core/MaskData.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "engine/graphics/Image.h"
#include "gui/editor/EditorInterface.h"
#include "gui/editor/EditorSettings.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/PictureFit.h"
#include "gui/render/PlaceRenderer.h"
#include "library/ThrowPoint.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "logic/ObjsHashRangers.h"
#include "logic/Planes.h"
#include "logic/Windows.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>

namespace tovak::brakken::editor {

namespace {

// Squared distance; callers compare it with a squared radius and so need no square root.
float squared(const math::Point2<float>& a, const math::Point2<float>& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// An axis-aligned rectangle with y growing downwards, used by shift_levels() to find which
// pictures cover each other.
struct Box {
    float left, top, right, bottom;
};

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 10 and one starting at x = 10 count as apart.
bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

float EditorInterface::place_radius() const { return settings::place_radius.value(); }

// A place with no current presentation counts as being on no plane.
bool EditorInterface::on_current_plane(PlaceIt place)
{
    const logic::Presentation* shown = current(place);
    return shown && shown->m_plane == static_cast<int32_t>(m_current_plane);
}

math::Point2<float> EditorInterface::field_point(const logic::Presentation& presentation) const
{
    return m_desktop.game().field_position(presentation);
}

// Turns the pointer into coordinates of the given plane. It succeeds just when the pointer is over
// window 0, and leaves `local` untouched otherwise. If there is no such plane, the result stays in
// the window's coordinates.
bool EditorInterface::pointer_local(uint32_t plane, math::Point2<float>& local) const
{
    const logic::Game& game = m_desktop.game();
    const math::Point2<float> mouse = m_desktop.mouse_position();
    if (game.windows().empty() || game.windows().index_at(mouse) != 0)
        return false;
    local = game.windows()[0].to_local(mouse);
    if (const logic::Plane* at = game.planes().at(plane))
        local = at->to_local(local);
    return true;
}

// Gives the place of the junction point within the transformed picture. The point is first made a
// fraction of the cel size: (32, 16) in a 64 by 64 cel becomes (0.5, 0.25), which
// transform_point() then carries through the parameters. Without object data, a presentation or a
// picture with a positive size the offset is zero, which also avoids a division by zero.
math::Point2<float> EditorInterface::anchor_offset(const logic::Place& place, const logic::ObjDrawingParams& params)
{
    const auto data = m_desktop.game().objs_data().obj_data(place.m_obj_name);
    if (place.m_obj_name.empty() || !data)
        return {0.0f, 0.0f};
    const std::string name = logic::obj_data_presentation_name(*data);
    const auto presentation = m_desktop.game().objs_data().presentation(name);
    const core::SharedImage image = m_desktop.image_cache().get_object_image(name);
    if (!presentation || !image || image->GetCelWidth() <= 0 || image->GetCelHeight() <= 0)
        return {0.0f, 0.0f};
    const float w = static_cast<float>(image->GetCelWidth()), h = static_cast<float>(image->GetCelHeight());
    return params.transform_point({presentation->m_junction_point.x / w, presentation->m_junction_point.y / h}, w, h);
}

// Picks by the distance to the place's point, not by its picture; selected_place_by_image() does
// the latter. Returns end() when nothing is near enough or the pointer is outside window 0.
EditorInterface::PlaceIt EditorInterface::nearest_place(uint32_t plane)
{
    Places& places = m_document.places();
    math::Point2<float> p;
    if (!pointer_local(plane, p))
        return places.end();
    // The reach does not fall below 6, however small the marker radius is set. With a radius of 4,
    // a place at a squared distance of up to 36 can still be picked.
    const float r = std::max(place_radius(), 6.0f);
    PlaceIt best = places.end();
    float best_distance = std::numeric_limits<float>::infinity();
    for (PlaceIt place = places.begin(); place != places.end(); ++place) {
        const logic::Presentation* shown = current(place);
        if (!shown || shown->m_plane != static_cast<int32_t>(plane))
            continue;
        const float d = squared(p, shown->m_point);
        // The strict comparison keeps the earlier place when two are equally near.
        if (d <= r * r && d < best_distance) {
            best = place;
            best_distance = d;
        }
    }
    return best;
}

// Finds the place with the highest level whose drawn picture is under the pointer. The local point
// serves just to check that the pointer is in window 0; the hit test itself takes the field
// position.
EditorInterface::PlaceIt EditorInterface::selected_place_by_image(uint32_t plane)
{
    Places& places = m_document.places();
    math::Point2<float> p;
    if (!pointer_local(plane, p))
        return places.end();
    const math::Point2<float> mouse = m_desktop.mouse_position();
    PlaceIt best = places.end();
    for (PlaceIt place = places.begin(); place != places.end(); ++place) {
        const logic::Presentation* shown = current(place);
        if (!shown || shown->m_plane != static_cast<int32_t>(plane))
            continue;
        // A place that could not win is skipped before the costlier hit test. On equal levels the
        // first place hit stays chosen.
        if (best != places.end() && shown->m_level <= current(best)->m_level)
            continue;
        // Each place in the document is expected to have a live renderer here. Code that adds a
        // place must also add its entry, as create_place() does, or picking by picture ends in an
        // exception.
        const auto entry = m_renderers.find(&*place);
        if (entry == m_renderers.end())
            throw_exception(
                {"gui\\EditorInterface", 250, "selected_place_by_image"}, "Could not find renderer for place");
        const boost::shared_ptr<gui::PlaceRenderer> renderer = entry->second.lock();
        if (!renderer)
            throw_exception({"gui\\EditorInterface", 253, "selected_place_by_image"}, "PlaceRenderer expired");
        if (renderer->drawer().hit_test(mouse))
            best = place;
    }
    return best;
}

// What a click on the field does in each mode. Selecting tries the markers first and then the
// pictures, so a marker can be reached even under another place's picture. The default mode
// creates a place where no marker is near. The corner and mask painting modes do nothing here.
void EditorInterface::mode_action()
{
    Places& places = m_document.places();
    math::Point2<float> local;
    switch (m_mode) {
    case mode_select:
        if (pointer_local(m_current_plane, local)) {
            PlaceIt found = nearest_place(m_current_plane);
            if (found == places.end())
                found = selected_place_by_image(m_current_plane);
            if (found != places.end())
                select_place(found);
        }
        break;
    case mode_default:
        if (pointer_local(m_current_plane, local)) {
            const PlaceIt found = nearest_place(m_current_plane);
            if (found != places.end())
                select_place(found);
            else
                create_place(local);
        }
        break;
    case mode_mask_source:
        if (has_selection())
            choose_mask_source();
        break;
    default:
        break;
    }
}

// Makes a mask for the selected place out of the picture of the place nearest the pointer. The
// mask records the points of both places, and the selected place then shows it through its object
// name.
void EditorInterface::choose_mask_source()
{
    const PlaceIt source = nearest_place(m_current_plane);
    if (source == m_document.places().end())
        return;
    const logic::ObjsDataManager& objects = m_desktop.game().objs_data();
    const auto data = objects.obj_data(source->m_obj_name);
    if (!data)
        return;
    const std::string source_name = logic::obj_data_presentation_name(*data);
    if (!objects.presentation_exist(source_name))
        return;
    core::ObjsDataReader& reader = m_desktop.session().objs_data_reader();
    if (reader.find_mask(m_selected->m_obj_name))
        reader.remove_mask(m_selected->m_obj_name);
    const logic::Presentation* target = current(m_selected);
    const logic::Presentation* from = current(source);
    if (!target || !from)
        return;
    // The mask's name is built on the picture name without its extension: "tree.png" gives "tree".
    // A name without a dot is used whole.
    const std::string base = source_name.substr(0, source_name.rfind('.'));
    auto mask = boost::make_shared<core::MaskData>(reader.make_mask_name(base),
        math::Vector2<float>{target->m_point.x, target->m_point.y}, source_name,
        math::Vector2<float>{from->m_point.x, from->m_point.y});
    // A mask that cannot be attached to its picture is not registered, and the place's object name
    // is not changed.
    if (!mask->attach(objects, reader.get_object_image(source_name, false)))
        return;
    // Masks are kept expanded during editing, as enter() leaves them, so a new one must be
    // expanded too.
    mask->expand();
    reader.add_mask(mask);
    m_selected->m_obj_name = mask->name;
}

void EditorInterface::create_place(const math::Point2<float>& local)
{
    m_document.save_state();
    const auto plane = static_cast<int32_t>(m_current_plane);
    // The new place goes above all others on its plane, placements and dynamic objects alike.
    // Levels 0 and 3 give 4; if the highest is -5, the starting value 0 wins over -4.
    int32_t level = 0;
    for (const logic::DynObjPlacement& record : m_desktop.game().level_marking().m_objs)
        for (const logic::DynObjState& state : record.m_states)
            if (state.m_presentation.m_plane == plane)
                level = std::max(level, state.m_presentation.m_level + 1);
    for (const logic::Place& place : m_document.places())
        for (const logic::Presentation& presentation : place.m_presentations)
            if (presentation.m_plane == plane)
                level = std::max(level, presentation.m_level + 1);
    const logic::Presentation presentation(0, plane, local, level, true);
    logic::Place made(presentation);
    const logic::Game& game = m_desktop.game();
    // When a dynamic object lies under the pointer, the place is built from its id and number of
    // states instead of the plain presentation. The first one found is taken.
    for (const auto& weak : game.objs_hash_rangers().objs_at(game, m_desktop.mouse_position()))
        if (const auto dynamic = boost::dynamic_pointer_cast<logic::DynamicObj>(weak.lock())) {
            made = logic::Place(dynamic->m_id, dynamic->m_states.size(), presentation);
            break;
        }
    m_document.places().push_back(std::move(made));
    // The renderer and its map key need the address of the element stored in the list, not that of
    // the local `made`, so both are made after push_back().
    const PlaceIt place = std::prev(m_document.places().end());
    auto renderer = boost::make_shared<gui::PlaceRenderer>(&m_desktop, &*place);
    m_desktop.add_renderer(renderer);
    m_renderers[&*place] = renderer;
    select_place(place);
}

void EditorInterface::delete_place()
{
    m_document.save_state();
    if (!has_selection())
        return;
    // A handle held on the place would outlive it.
    drop_handle();
    // Has to come before erase(): the renderer holds a pointer to the place, and the map is keyed
    // by its address.
    detach_renderer(&*m_selected);
    m_document.places().erase(m_selected);
    // The erase has made m_selected invalid, so the selection moves to end() at once.
    select_place(m_document.places().end());
}

// A held handle belongs to the mode it was taken in. Setting the same mode again does not
// interrupt a drag.
void EditorInterface::set_mode(int32_t mode)
{
    if (mode != m_mode)
        drop_handle();
    m_mode = mode;
}

// Decides what the pointer takes hold of. The snapshot is taken on the press, so a whole drag can
// be undone in one step. Corner and edge handles come before the place itself, and
// on_select_release() lets go of whatever was taken.
void EditorInterface::on_select_press()
{
    m_select_pressed = true;
    m_document.save_state();
    logic::Game& game = m_desktop.game();
    logic::Presentation* shown = selected_presentation();
    if (game.marking_mode() != logic::Game::kMarkingEdit || !shown)
        return;
    const math::Point2<float> m = m_desktop.mouse_position();
    const math::Point2<float> p = field_point(*shown);
    if (m_mode == mode_texture_corners) {
        const math::Point2<float> a = anchor_offset(*m_selected, shown->m_params);
        const auto& c = shown->m_params.m_corners;
        for (uint32_t i = 0; i < 4 && !m_held; ++i) {
            // Corners are stored relative to the picture's origin, which lies at the place's field
            // point minus the anchor offset. A handle is caught within 5 units, 25 squared.
            const math::Point2<float> corner{p.x - a.x + c[i].x, p.y - a.y + c[i].y};
            if (squared(m, corner) < 25.0f) {
                m_held = std::make_unique<MoveablePoint_TextureCorner>(game, *m_selected, i, m);
                break;
            }
            // Handles 0 to 3 are corners, and 4 to 7 are the middles of the edges from corner i to
            // the next. The remainder closes the outline: i = 3 joins corners 3 and 0 and gives
            // handle 7.
            const auto& n = c[(i + 1) % 4];
            const math::Point2<float> edge{p.x - a.x + (c[i].x + n.x) * 0.5f, p.y - a.y + (c[i].y + n.y) * 0.5f};
            if (squared(m, edge) < 25.0f)
                m_held = std::make_unique<MoveablePoint_TextureCorner>(game, *m_selected, i + 4, m);
        }
    }
    if (m_held || (m_mode != mode_default && m_mode != mode_texture_corners && m_mode != mode_select))
        return;
    const float r = std::max(place_radius(), 6.0f);
    // In select mode the selected place can be dragged from wherever the press falls; the other
    // two modes need it near the place's point.
    if (m_mode == mode_select || squared(m, p) <= r * r)
        m_held = std::make_unique<MoveablePoint_Place>(game, *m_selected, m);
}

void EditorInterface::on_select_release()
{
    m_select_pressed = false;
    drop_handle();
}

// Begins a drag of the selected place's shadow if the press is inside the shadow picture's
// rectangle. The offset and pointer at the start are kept as the base from which the drag is
// measured.
void EditorInterface::on_context_press()
{
    m_context_pressed = true;
    m_document.save_state();
    m_shadow_drag = false;
    const logic::Game& game = m_desktop.game();
    const logic::Presentation* shown = selected_presentation();
    if (game.marking_mode() != logic::Game::kMarkingEdit || !shown)
        return;
    const auto shadow = game.objs_data().shadow(m_selected->m_shadow_name);
    if (!shadow)
        return;
    const core::SharedImage image = m_desktop.image_cache().get_shadow_image(m_selected->m_shadow_name);
    if (!image)
        return;
    const math::Point2<float> p = field_point(*shown);
    const float left = p.x - shadow->m_junction_point.x + m_selected->m_shadow_offset.x;
    const float top = p.y - shadow->m_junction_point.y + m_selected->m_shadow_offset.y;
    const math::Point2<float> m = m_desktop.mouse_position();
    // The left and top edges belong to the rectangle, the right and bottom ones do not: a shadow
    // 20 wide starting at 100 is hit from 100 up to but not including 120.
    if (m.x >= left && m.y >= top && m.x < left + static_cast<float>(image->GetWidth())
        && m.y < top + static_cast<float>(image->GetHeight())) {
        m_shadow_drag = true;
        m_shadow_offset = m_selected->m_shadow_offset;
        m_shadow_pointer = m;
    }
}

void EditorInterface::on_context_release()
{
    m_context_pressed = false;
    m_shadow_drag = false;
}

void EditorInterface::raise_place() { shift_levels(true); }

void EditorInterface::lower_place() { shift_levels(false); }

// Moves the selected place just past the nearest level, in the given direction, of something that
// overlaps it on the current plane. Levels beyond that are pushed one further to make room, so the
// others keep their order. If nothing overlaps, no level changes.
void EditorInterface::shift_levels(bool up)
{
    m_document.save_state();
    if (!has_selection())
        return;
    logic::Game& game = m_desktop.game();
    const logic::ObjsDataManager& objects = game.objs_data();
    if (m_selected->m_obj_name.empty() || !objects.obj_data_exist(m_selected->m_obj_name))
        return;
    logic::Presentation& a = *current(m_selected);
    const auto plane = static_cast<int32_t>(m_current_plane);
    // The box of a presentation drawn with a presentation name's picture; none without one.
    auto box_of = [&](const std::string& name, logic::Presentation& presentation, Box& box) {
        const auto data = objects.presentation(name);
        const core::SharedImage image = m_desktop.image_cache().get_object_image(name);
        if (!data || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
            return false;
        // The parameters are fitted to the picture before the corners are read, so even measuring
        // a candidate may change its parameters.
        gui::fit_to_picture(m_desktop, name, presentation.m_params);
        const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
        const math::Point2<float> anchor
            = presentation.m_params.transform_point({data->m_junction_point.x / w, data->m_junction_point.y / h}, w, h);
        // An inverted box, so that the first corner replaces all four sides.
        box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const auto& corner : presentation.m_params.m_corners) {
            box.left = std::min(box.left, corner.x);
            box.right = std::max(box.right, corner.x);
            box.top = std::min(box.top, corner.y);
            box.bottom = std::max(box.bottom, corner.y);
        }
        const float dx = presentation.m_point.x - anchor.x, dy = presentation.m_point.y - anchor.y;
        box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
        return true;
    };
    auto place_name = [&](const logic::Place& place) {
        const auto data = objects.obj_data(place.m_obj_name);
        return data ? logic::obj_data_presentation_name(*data) : std::string();
    };
    Box a_box{};
    if (!box_of(place_name(*m_selected), a, a_box))
        return;
    const int32_t l = a.m_level;
    // Marks that nothing has been found and also serves as the starting limit for the search, so
    // real levels must lie strictly between the two values.
    const int32_t none = up ? 2000000000 : -2000000000;
    int32_t best = none;
    auto consider = [&](const std::string& name, logic::Presentation& candidate) {
        const int32_t v = candidate.m_level;
        // Keeps just levels from the place's own up to the best found so far. An equal level
        // counts, so a place can be moved past a neighbour on its own level.
        if (candidate.m_plane != plane || (up ? !(l <= v && v < best) : !(best < v && v <= l)))
            return;
        Box box{};
        if (box_of(name, candidate, box) && overlap(a_box, box))
            best = v;
    };
    logic::LevelMarking& layout = game.level_marking();
    for (logic::DynObjPlacement& record : layout.m_objs)
        for (logic::DynObjState& state : record.m_states)
            consider(state.m_presentation_name, state.m_presentation);
    for (PlaceIt place = m_document.places().begin(); place != m_document.places().end(); ++place) {
        if (place == m_selected || place->m_obj_name.empty() || !objects.obj_data_exist(place->m_obj_name))
            continue;
        for (logic::Presentation& presentation : place->m_presentations)
            consider(place_name(*place), presentation);
    }
    if (best == none)
        return;
    // Raising from level 2 with overlaps at 4 and 6 finds 4, so the place gets 5; the level 6
    // becomes 7 and 4 stays. Lowering from 6 with an overlap at 4 gives 3, and levels of 3 and
    // below drop by one.
    const int32_t f = up ? best + 1 : best - 1;
    const int32_t shift = up ? 1 : -1;
    auto shifted = [&](int32_t v) { return up ? v >= f : v <= f; };
    size_t dynamic_index = 0;
    for (logic::DynObjPlacement& record : layout.m_objs) {
        // The running objects are matched to the layout's records by index, so the counter
        // advances for each record. Their state levels are updated along with the layout's, or the
        // field would keep the old order.
        const boost::shared_ptr<logic::DynamicObj> running = game.dyn_obj(dynamic_index++).lock();
        for (size_t s = 0; s < record.m_states.size(); ++s) {
            logic::Presentation& presentation = record.m_states[s].m_presentation;
            if (presentation.m_plane != plane || !shifted(presentation.m_level))
                continue;
            presentation.m_level += shift;
            if (running && s < running->m_states.size())
                running->set_state_level(s, presentation.m_level);
        }
    }
    // Places with an unknown object were passed over in the search but are shifted here, so they
    // keep their order among the rest.
    for (PlaceIt place = m_document.places().begin(); place != m_document.places().end(); ++place) {
        if (place == m_selected || place->m_obj_name.empty())
            continue;
        for (logic::Presentation& presentation : place->m_presentations)
            if (presentation.m_plane == plane && shifted(presentation.m_level))
                presentation.m_level += shift;
    }
    a.m_level = f;
    refresh();
}

} // namespace tovak::brakken::editor
