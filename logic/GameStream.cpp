// Saving and restoring a running game.
#include "library/IStream.h"
#include "library/Logger.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/GameBody.h"
#include "logic/Mission.h"
#include "logic/Obj.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

// The level is loaded first and the saved state laid over it. A failed read returns before
// m_active is set here; after a good one the game runs even if it was saved inactive.
bool Game::init(GameCreator& creator, io::IStream& stream)
{
    load_level(creator);
    if (!read(stream))
        return false;
    m_active = true;
    return true;
}

void Game::write(io::OStream& stream)
{
    // Objects marked for removal go before the lists are copied, so the saved state holds none of
    // them and restore() can simply clear m_removal.
    remove_marked_objs();
    GameBody body;
    body.active = m_active;
    body.time = m_time;
    body.reserved = m_reserved;
    body.lose_life_screen = m_lose_life_screen;
    body.shown_lives = m_shown_lives;
    body.points = m_points;
    body.mission = m_mission;
    body.objs = m_objs;
    body.windows = m_windows;
    body.planes = m_planes;
    body.marking_mode = m_marking_mode;
    body.held_items.set_items(m_held_items.items());
    body.lives = m_lives;
    body.tasks_list = m_tasks_list;
    body.selected = m_selected;
    body.bad_click_error = m_bad_click_error;
    body.cursor = m_cursor;
    body.separate_window = m_dyn_obj_in_separate_window;
    body.tip_readiness = m_tip_readiness;
    body.write(stream);
}

// Everything is read into a local body and checked before restore() touches the game, so a cut or
// unfit stream leaves the game's members as they were.
bool Game::read(io::IStream& stream)
{
    GameBody body;
    body.held_items.set_objs_data(&m_objs_data);
    body.read(stream);
    if (!stream.good())
        return false;
    // A stream can read well and still hold a state that does not fit the catalogue. The stream is
    // failed too, so whoever holds it sees the refusal.
    if (const char* fault = body.fault(m_objs_data)) {
        error_log << "The saved game is not restored: " << fault << std::endl;
        stream.fail(fault);
        return false;
    }
    restore(body);
    return true;
}

// All members are set before the first object is attached, so an object or listener that reaches
// back into the game finds the restored state, not a mix of old and new.
void Game::restore(GameBody& body)
{
    m_pause = 0;
    m_active = body.active;
    m_time = body.time;
    m_reserved = body.reserved;
    m_lose_life_screen = body.lose_life_screen;
    m_shown_lives = body.shown_lives;
    m_points = body.points;
    m_mission = body.mission;
    m_objs = body.objs;
    m_removal.clear();
    m_hash_rangers.clear();
    m_windows = body.windows;
    m_planes = body.planes;
    m_marking_mode = body.marking_mode;
    m_held_items.set_items(body.held_items.items());
    m_lives = body.lives;
    m_tasks_list = body.tasks_list;
    m_selected = body.selected;
    m_bad_click_error = body.bad_click_error;
    m_cursor = body.cursor;
    m_dyn_obj_in_separate_window = body.separate_window;
    m_tip_readiness = body.tip_readiness;

    m_mission->m_game = this;
    // By index: the list is the game's own from here on.
    for (size_t i = 0; i < m_objs.size(); ++i) {
        // The copied pointer keeps the object alive and reachable even if a callback changes the
        // list and its storage moves.
        const boost::shared_ptr<Obj> obj = m_objs[i];
        m_obj_added(obj);
        obj->attach(*this);
        obj->on_reserved();
    }
    // Only the flag is saved, so the event is posted again to bring the screen back, before the
    // objects are reported ready.
    if (m_lose_life_screen)
        post_action(action_lose_life_screen);
    post_action(action_objs_ready, boost::make_shared<GameActionData>());
}

} // namespace tovak::brakken::logic
