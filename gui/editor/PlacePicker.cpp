// The editor's picking: a click on the field selects the place under the pointer, makes a new one,
// or takes the clicked place's picture as the selected place's mask, as the mode says.
#include "gui/editor/PlacePicker.h"

#include "Core/MaskData.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "gui/editor/EditorPanel.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/PlaceRenderer.h"
#include "library/ThrowPoint.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "logic/ObjsHashRangers.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <limits>

namespace tovak::brakken::editor {

PlacePicker::PlacePicker(EditorState& state, EditorPanel& panel) : m_state(state), m_panel(panel) { }

// Compares squared distances between the pointer and the marker points, both in the plane's own
// coordinates. Places with no current presentation, or with one on another plane, are passed over.
PlacePicker::PlaceIt PlacePicker::nearest_place(uint32_t plane)
{
    Places& places = m_state.m_document.places();
    math::Point2<float> p;
    if (!m_state.pointer_local(plane, p))
        return places.end();
    // The radius never falls below 6, so small markers can still be hit.
    const float r = std::max(m_state.place_radius(), 6.0f);
    PlaceIt best = places.end();
    float best_distance = std::numeric_limits<float>::infinity();
    for (PlaceIt place = places.begin(); place != places.end(); ++place) {
        const logic::Presentation* shown = m_state.current(place);
        if (!shown || shown->m_plane != static_cast<int32_t>(plane))
            continue;
        const float d = squared_distance(p, shown->m_point);
        // The strict comparison keeps the earlier place in the list when two are equally near.
        if (d <= r * r && d < best_distance) {
            best = place;
            best_distance = d;
        }
    }
    return best;
}

PlacePicker::PlaceIt PlacePicker::selected_place_by_image(uint32_t plane)
{
    Places& places = m_state.m_document.places();
    math::Point2<float> p;
    // The plane point serves here just to tell whether the pointer is on the plane; the hit test
    // below takes the mouse position itself.
    if (!m_state.pointer_local(plane, p))
        return places.end();
    const math::Point2<float> mouse = m_state.m_desktop.mouse_position();
    PlaceIt best = places.end();
    for (PlaceIt place = places.begin(); place != places.end(); ++place) {
        const logic::Presentation* shown = m_state.current(place);
        if (!shown || shown->m_plane != static_cast<int32_t>(plane))
            continue;
        // A place that cannot beat the best so far is skipped before its picture is tested. With
        // hits on levels 2, 5 and 5 in list order, the first 5 wins. The best place has passed the
        // test above, so its current presentation is not null.
        if (best != places.end() && shown->m_level <= m_state.current(best)->m_level)
            continue;
        // Renderers are found by the place's address, which a list keeps stable while other places
        // come and go. A place that gets this far without a live renderer is an error and throws.
        const auto entry = m_state.m_renderers.find(&*place);
        if (entry == m_state.m_renderers.end())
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

void PlacePicker::pick()
{
    Places& places = m_state.m_document.places();
    math::Point2<float> local;
    switch (m_state.m_mode) {
    case mode_select:
        if (m_state.pointer_local(m_state.m_current_plane, local)) {
            // The marker has priority; the picture is tried when no marker is near enough.
            PlaceIt found = nearest_place(m_state.m_current_plane);
            if (found == places.end())
                found = selected_place_by_image(m_state.m_current_plane);
            if (found != places.end())
                m_panel.select_place(found);
        }
        break;
    case mode_default:
        // This test matters before creating: nearest_place also returns the end when the pointer
        // is off the plane, and that must not make a place. Unlike mode_select, a click on a
        // picture away from its marker creates one here.
        if (m_state.pointer_local(m_state.m_current_plane, local)) {
            const PlaceIt found = nearest_place(m_state.m_current_plane);
            if (found != places.end())
                m_panel.select_place(found);
            else
                create_place(local);
        }
        break;
    case mode_mask_source:
        // choose_mask_source uses m_selected without asking, so the selection is checked first.
        if (m_state.has_selection())
            choose_mask_source();
        break;
    default:
        break;
    }
}

// Builds a mask from the clicked place's picture and the current points of both places, then makes
// the selected place use it as its object.
void PlacePicker::choose_mask_source()
{
    const PlaceIt source = nearest_place(m_state.m_current_plane);
    if (source == m_state.m_document.places().end())
        return;
    const logic::ObjsDataManager& objects = m_state.m_desktop.game().objs_data();
    const auto data = objects.obj_data(source->m_obj_name);
    if (!data)
        return;
    const std::string source_name = logic::obj_data_presentation_name(*data);
    if (!objects.presentation_exist(source_name))
        return;
    core::ObjsDataReader& reader = m_state.m_desktop.session().objs_data_reader();
    if (reader.find_mask(m_state.m_selected->m_obj_name))
        reader.remove_mask(m_state.m_selected->m_obj_name);
    const logic::Presentation* target = m_state.current(m_state.m_selected);
    const logic::Presentation* from = m_state.current(source);
    if (!target || !from)
        return;
    // Drops the extension: "door.png" gives "door". Without a dot, rfind returns npos and the
    // whole name is kept.
    const std::string base = source_name.substr(0, source_name.rfind('.'));
    auto mask = boost::make_shared<core::MaskData>(reader.make_mask_name(base),
        math::Vector2<float>{target->m_point.x, target->m_point.y}, source_name,
        math::Vector2<float>{from->m_point.x, from->m_point.y});
    if (!mask->attach(objects, reader.get_object_image(source_name, false)))
        return;
    mask->expand();
    // The mask is added to the reader before the place takes its name, so the name already stands
    // for something when the place refers to it.
    reader.add_mask(mask);
    m_state.m_selected->m_obj_name = mask->name;
}

void PlacePicker::create_place(const math::Point2<float>& local)
{
    // Taken before the list changes, so that undo removes the new place.
    m_state.m_document.save_state();
    const auto plane = static_cast<int32_t>(m_state.m_current_plane);
    // Ends as one more than the highest level on the plane, counting all states and presentations,
    // current or not: levels 0, 4 and 2 give 5. An empty plane, or one with negative levels alone,
    // gives 0.
    int32_t level = 0;
    for (const logic::DynObjPlacement& record : m_state.m_desktop.game().level_marking().m_objs)
        for (const logic::DynObjState& state : record.m_states)
            if (state.m_presentation.m_plane == plane)
                level = std::max(level, state.m_presentation.m_level + 1);
    for (const logic::Place& place : m_state.m_document.places())
        for (const logic::Presentation& presentation : place.m_presentations)
            if (presentation.m_plane == plane)
                level = std::max(level, presentation.m_level + 1);
    const logic::Presentation presentation(0, plane, local, level, true);
    logic::Place made(presentation);
    const logic::Game& game = m_state.m_desktop.game();
    // The first dynamic object found under the pointer makes this a place for that object, with
    // its id and number of states; without one the plain place stands.
    for (const auto& weak : game.objs_hash_rangers().objs_at(game, m_state.m_desktop.mouse_position()))
        if (const auto dynamic = boost::dynamic_pointer_cast<logic::DynamicObj>(weak.lock())) {
            made = logic::Place(dynamic->m_id, dynamic->m_states.size(), presentation);
            break;
        }
    m_state.m_document.places().push_back(std::move(made));
    const PlaceIt place = std::prev(m_state.m_document.places().end());
    // The renderer is made for the element in the list, not for the local copy, since lookups go
    // by address. It comes before the selection so that the place is complete when the panel gets
    // it.
    m_state.add_place_renderer(*place);
    m_panel.select_place(place);
}

} // namespace tovak::brakken::editor
