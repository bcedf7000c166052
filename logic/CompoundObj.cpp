/*
 * Keeps a queue of missing parts and empties it from the front as the player clicks with the item
 * each part needs. set_data fills the queue and the first look, on_click consumes entries, update
 * only picks a cursor, and write and read carry what is left of the queue together with the
 * current look. While parts are missing, on_click and update go through m_game, so the object must
 * belong to a game by then.
 */
#include "logic/CompoundObj.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/LightKeys.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {
tovak::Factory<CompoundObj> g_compound_obj_factory("class tovak::brakken::logic::CompoundObj");
}

void CompoundObj::write(io::OStream& stream) const
{
    MaterialObj::write(stream);
    stream.put8(0);
    stream.put32(static_cast<int32_t>(m_parts.size()));
    for (const CompoundPart& part : m_parts) {
        stream.write_string(part.m_item_obj_name);
        stream.write_string(part.m_presentation_name);
    }
    stream.write_string(m_current_presentation);
}

void CompoundObj::read(io::IStream& stream)
{
    MaterialObj::read(stream);
    uint8_t version = 0;
    stream.get8(version);
    m_parts.clear();
    int32_t count = 0;
    // Eight is the smallest stored part: two strings that take four bytes each even when empty.
    if (stream.read_count(count, 8)) {
        for (int32_t i = 0; i < count; ++i) {
            CompoundPart part;
            // A part cut off in the middle is dropped whole, while those read before it stay.
            if (!stream.read_string(part.m_item_obj_name) || !stream.read_string(part.m_presentation_name))
                break;
            m_parts.push_back(part);
        }
    }
    stream.read_string(m_current_presentation);
}

void CompoundObj::set_data(const CompoundObjData& data)
{
    m_parts = data.m_parts;
    m_current_presentation = data.m_presentation_name;
}

bool CompoundObj::on_click()
{
    const bool used = MaterialObj::on_click();
    // From here on, every path that adds no part returns the base class's answer.
    if (m_parts.empty())
        return used;
    if (!m_game->held_items().use_item(m_parts.front().m_item_obj_name))
        return used;
    // Copied before pop_front, which destroys the entry it comes from.
    m_current_presentation = m_parts.front().m_presentation_name;
    m_parts.pop_front();
    m_game->post_action(action_compound_obj_changed, boost::make_shared<GameActionCompoundObjChanged>(this));
    return true;
}

void CompoundObj::update(float dt)
{
    MaterialObj::update(dt);
    if (m_parts.empty() || !m_game->is_in_view(*this))
        return;
    const std::string& item = m_parts.front().m_item_obj_name;
    if (!m_game->held_items().contains(item) || !is_topmost_under_mouse())
        return;
    m_game->set_cursor(item == light_keys(m_game->objs_data()).m_light_item ? cursor_candle : cursor_attach);
}

} // namespace tovak::brakken::logic
