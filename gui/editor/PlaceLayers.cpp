// Raising and lowering a place among the overlapping pictures of its plane.
#include "gui/editor/PlaceLayers.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Image.h"
#include "gui/editor/EditorPanel.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/PictureFit.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/ObjData.h"

#include <algorithm>
#include <limits>

namespace tovak::brakken::editor {

namespace {

struct Box {
    float left, top, right, bottom;
};

// The comparisons are strict, so boxes that merely touch do not overlap: one ending at x 10 and
// one starting at x 10 are apart.
bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

PlaceLayers::PlaceLayers(EditorState& state, EditorPanel& panel) : m_state(state), m_panel(panel) { }

// Works in two passes. The first finds the nearest level, in the wanted direction, of a picture
// overlapping the selected one; the second opens a free level just beyond it, and the selected
// place takes that level. Layout objects and places count alike, as long as they are on the
// current plane.
void PlaceLayers::shift_levels(bool up)
{
    m_state.m_document.save_state();
    if (!m_state.has_selection())
        return;
    logic::Game& game = m_state.m_desktop.game();
    const logic::ObjsDataManager& objects = game.objs_data();
    if (m_state.m_selected->m_obj_name.empty() || !objects.obj_data_exist(m_state.m_selected->m_obj_name))
        return;
    logic::Presentation& a = *m_state.current(m_state.m_selected);
    const auto plane = static_cast<int32_t>(m_state.m_current_plane);
    // The box of a presentation drawn with a presentation name's picture; none without one.
    auto box_of = [&](const std::string& name, logic::Presentation& presentation, Box& box) {
        // Pictures without a size are refused here, because the width and height are divisors
        // below.
        const auto data = objects.presentation(name);
        const core::SharedImage image = m_state.m_desktop.image_cache().get_object_image(name);
        if (!data || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
            return false;
        gui::fit_to_picture(m_state.m_desktop, name, presentation.m_params);
        const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
        // The junction point goes in as a fraction of the picture, 32 of 128 being 0.25, and comes
        // out where the warped picture puts it.
        const math::Point2<float> anchor
            = presentation.m_params.transform_point({data->m_junction_point.x / w, data->m_junction_point.y / h}, w, h);
        // Starts inside out, so the first corner replaces all four sides and the others can only
        // widen the box.
        box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const auto& corner : presentation.m_params.m_corners) {
            box.left = std::min(box.left, corner.x);
            box.right = std::max(box.right, corner.x);
            box.top = std::min(box.top, corner.y);
            box.bottom = std::max(box.bottom, corner.y);
        }
        // Moves the box so that the warped junction point lies on the presentation's point. Boxes
        // of different pictures can then be compared.
        const float dx = presentation.m_point.x - anchor.x, dy = presentation.m_point.y - anchor.y;
        box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
        return true;
    };
    auto place_name = [&](const logic::Place& place) {
        const auto data = objects.obj_data(place.m_obj_name);
        return data ? logic::obj_data_presentation_name(*data) : std::string();
    };
    Box a_box{};
    if (!box_of(place_name(*m_state.m_selected), a, a_box))
        return;
    const int32_t l = a.m_level;
    // Stands for nothing found and is also the starting bound for best, so real levels must lie
    // strictly between these two values.
    const int32_t none = up ? 2000000000 : -2000000000;
    int32_t best = none;
    auto consider = [&](const std::string& name, logic::Presentation& candidate) {
        const int32_t v = candidate.m_level;
        // Raising looks for the lowest level at or above l, lowering for the highest at or below
        // it. A picture on the same level counts too. With l = 3 and overlapping levels 5 and 8,
        // raising settles on 5. The level is tested before the box, which spares the picture work
        // for candidates that cannot win.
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
    for (EditorState::PlaceIt place = m_state.m_document.places().begin(); place != m_state.m_document.places().end();
         ++place) {
        // The selected place must be left out: its own level equals l and its box overlaps itself,
        // so it would be found as its own neighbour.
        if (place == m_state.m_selected || place->m_obj_name.empty() || !objects.obj_data_exist(place->m_obj_name))
            continue;
        for (logic::Presentation& presentation : place->m_presentations)
            consider(place_name(*place), presentation);
    }
    // Nothing overlaps in that direction, so the levels stay as they are.
    if (best == none)
        return;
    // Raising past level 5 gives f = 6: whatever is on 6 or higher moves up one, overlapping or
    // not, and 6 becomes free. Lowering past 4 gives f = 3 and moves 3 and lower down one, below
    // zero if need be.
    const int32_t f = up ? best + 1 : best - 1;
    const int32_t shift = up ? 1 : -1;
    auto shifted = [&](int32_t v) { return up ? v >= f : v <= f; };
    size_t dynamic_index = 0;
    for (logic::DynObjPlacement& record : layout.m_objs) {
        // Records and running objects are matched by position, so the index advances once for each
        // record, whether or not its levels change. The lock gives null when the object is gone;
        // then the record alone is changed.
        const boost::shared_ptr<logic::DynamicObj> running = game.dyn_obj(dynamic_index++).lock();
        for (size_t s = 0; s < record.m_states.size(); ++s) {
            logic::Presentation& presentation = record.m_states[s].m_presentation;
            if (presentation.m_plane != plane || !shifted(presentation.m_level))
                continue;
            presentation.m_level += shift;
            // The running object has its own states, so it is told the new level as well, within
            // the number of states it has.
            if (running && s < running->m_states.size())
                running->set_state_level(s, presentation.m_level);
        }
    }
    for (EditorState::PlaceIt place = m_state.m_document.places().begin(); place != m_state.m_document.places().end();
         ++place) {
        // The selected place is skipped because it takes f itself below; shifting it too could
        // move it twice.
        if (place == m_state.m_selected || place->m_obj_name.empty())
            continue;
        for (logic::Presentation& presentation : place->m_presentations)
            if (presentation.m_plane == plane && shifted(presentation.m_level))
                presentation.m_level += shift;
    }
    a.m_level = f;
    m_panel.refresh();
}

} // namespace tovak::brakken::editor
