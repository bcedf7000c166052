/*
 * Implements the behaviour of visible level objects: saving and loading, following a carrier,
 * switching a light source and choosing the mouse cursor over it. The light source is looked up by
 * the name of the presentation shown now, so a carrier's change of state can also change what a
 * click does. update first takes over the carrier's presentation and then decides on the cursor,
 * while on_click changes the lit state and posts an action. update, on_attach and
 * is_topmost_under_mouse need the object to be attached to a game.
 */
#include "logic/MaterialObj.h"

#include "library/IStream.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/ObjRefs.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

void MaterialObj::write(io::OStream& stream) const
{
    Obj::write(stream);
    stream.put8(0);
    stream.write_string(m_name);
    stream.write_string(m_shadow_name);
    io::write_vector2(stream, m_shadow_offset);
    m_presentation->write(stream);
    io::write_value(stream, m_lit);
    io::write_value(stream, m_carrier);
    io::write_value(stream, m_carrier_presentations);
}

// Reads the fields in the order write stores them; the version byte is consumed but selects
// nothing. The shape is not stored: on_attach fetches it.
void MaterialObj::read(io::IStream& stream)
{
    Obj::read(stream);
    uint8_t version = 0;
    stream.get8(version);
    stream.read_string(m_name.edit());
    stream.read_string(m_shadow_name.edit());
    io::read_vector2(stream, m_shadow_offset.edit());
    m_presentation.edit().read(stream);
    io::read_value(stream, m_lit.edit());
    read_obj_ref(stream, m_carrier);
    io::read_sequence<Presentation>(stream, m_carrier_presentations, Presentation::kMinimumStoredSize);
}

std::vector<Presentation> MaterialObj::presentations() const
{
    if (m_carrier_presentations.empty())
        return {m_presentation.get()};
    return m_carrier_presentations;
}

// The raw pointer does not keep the catalogue entry alive, so it should not be held for long.
const ObjData* MaterialObj::obj_data() const
{
    if (!m_game)
        return nullptr;
    return m_game->objs_data().obj_data(m_name).get();
}

boost::shared_ptr<PresentationData> MaterialObj::presentation_data() const
{
    if (!m_game)
        return {};
    return m_game->objs_data().presentation(presentation_name());
}

// The result points into the presentation's data without owning it. A non-null result also shows
// that m_game is set, which on_click relies on.
const PresentationData::LightSource* MaterialObj::light_source() const
{
    boost::shared_ptr<PresentationData> data = presentation_data();
    return data ? data->m_light_source.get() : nullptr;
}

bool MaterialObj::on_click()
{
    const PresentationData::LightSource* light = light_source();
    if (!light)
        return false;
    // Remembered so that a click without effect, such as on a lit source that cannot be turned off
    // or without the needed key, posts nothing and returns false.
    const bool was_lit = m_lit;
    if (m_lit) {
        if (light->m_turn_off_available)
            m_lit = false;
    } else if (light->m_turn_on_obj_key.empty()) {
        m_lit = true;
    } else if (m_game->held_items().use_item_with_key(light->m_turn_on_obj_key)) {
        m_lit = true;
    }
    if (m_lit == was_lit)
        return false;
    // The action needs a shared owner, which only the game can supply for this. It is passed on as
    // a weak pointer, so the action does not keep the object alive.
    boost::weak_ptr<MaterialObj> self = boost::dynamic_pointer_cast<MaterialObj>(m_game->find_obj(this));
    m_game->post_action(action_light_source_change, boost::make_shared<GameActionLightSourceChange>(self));
    return true;
}

void MaterialObj::update(float /*dt*/)
{
    if (boost::shared_ptr<DynamicObj> carrier = m_carrier.lock()) {
        // A carrier state without a presentation of its own keeps the one shown.
        const size_t state = static_cast<size_t>(carrier->m_state);
        // The sign is tested too, since a negative state has no entry in the list.
        if (carrier->m_state >= 0 && state < m_carrier_presentations.size())
            m_presentation = m_carrier_presentations[state];
    }
    if (!m_game->is_in_view(*this))
        return;
    // Only an object near the mouse can show its cursor: the others are spared the look-up of
    // their presentation by name, which every object in view would otherwise make every frame.
    if (!m_game->objs_hash_rangers().may_be_at(*m_game, *this, m_game->mouse_point()))
        return;
    const PresentationData::LightSource* light = light_source();
    if (!light || !is_topmost_under_mouse())
        return;
    // Mirrors the cases of on_click, but only asks whether the key item is held instead of using
    // it. Without that item no cursor is set.
    if (m_lit) {
        if (light->m_turn_off_available)
            m_game->set_cursor(cursor_turn_off);
    } else if (light->m_turn_on_obj_key.empty()) {
        m_game->set_cursor(cursor_turn_on);
    } else if (m_game->held_items().has_item_with_key(light->m_turn_on_obj_key)) {
        m_game->set_cursor(cursor_match);
    }
}

void MaterialObj::on_attach() { m_shape = m_game->obj_shape(*this); }

// Only the top left corner is converted, through the window and then the plane; width and height
// are kept as drawn. A drawn rectangle 40 wide and 30 high whose corner lands on (10, 20) gives
// 10, 20, 50, 50.
FieldRect MaterialObj::plane_box() const
{
    if (!m_shape || !m_game)
        return {};
    const Windows& windows = m_game->windows();
    const Plane* plane = m_game->planes().at(static_cast<uint32_t>(m_presentation->m_plane));
    if (m_presentation->m_window < 0 || static_cast<size_t>(m_presentation->m_window) >= windows.size() || !plane
        || m_presentation->m_plane < 0)
        return {};
    const FieldRect drawn = m_shape->drawn_rect();
    const Window& window = windows[static_cast<size_t>(m_presentation->m_window)];
    const math::Point2<float> local = plane->to_local(window.to_local({drawn.left, drawn.top}));
    return {local.x, local.y, local.x + (drawn.right - drawn.left), local.y + (drawn.bottom - drawn.top)};
}

bool MaterialObj::is_topmost_under_mouse() const
{
    // Most objects asking each frame are nowhere near the mouse.
    if (!m_game->objs_hash_rangers().may_be_at(*m_game, *this, m_game->mouse_point()))
        return false;
    // The first entry still alive decides, and expired ones are skipped: for an expired entry,
    // then A, then B, the answer is true for A and false for B.
    for (const boost::weak_ptr<MaterialObj>& found :
        m_game->objs_hash_rangers().objs_at(*m_game, m_game->mouse_point())) {
        if (boost::shared_ptr<MaterialObj> obj = found.lock())
            return obj.get() == this;
    }
    return false;
}

} // namespace tovak::brakken::logic
