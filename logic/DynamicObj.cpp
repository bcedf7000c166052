/*
 * Moves an object through its states by click, key or mini-game. A click on a free object steps at
 * once; a locked one goes through unlock, which switches it off until on_unlocked runs, and the
 * step then comes from the next update through m_next_state_pending. Work that ends later holds
 * the object weakly, and m_unlock_pending lets a restored game finish an unlock that came back
 * unhandled. next_state moves m_state and keeps the shown look, the separate window and the tasks
 * list in step with it.
 */
#include "logic/DynamicObj.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/TasksList.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

tovak::Factory<DynamicObj> g_dynamic_obj_factory("class tovak::brakken::logic::DynamicObj");

// A continuation kept by the game field until its effect or the mini-game ends: bound to the
// object weakly, so that it does nothing once the level was left or restored meanwhile.
template <class Call>
auto weakly(const boost::weak_ptr<DynamicObj>& object, Call call)
{
    // Generic, as it serves both continuations: the unlock passes no arguments, the mini-game
    // passes its result. The locked pointer keeps the object alive until the call returns.
    return [object, call](auto... arguments) {
        if (boost::shared_ptr<DynamicObj> alive = object.lock())
            call(*alive, arguments...);
    };
}

} // namespace

void DynamicObj::write(io::OStream& stream) const
{
    MaterialObj::write(stream);
    stream.put8(1);
    stream.write_string(m_id);
    stream.put32(static_cast<int32_t>(m_states.size()));
    for (const DynObjState& state : m_states) {
        stream.put8(0);
        stream.write_string(state.m_presentation_name);
        state.m_presentation.write(stream);
        stream.put8(state.m_separate_window ? 1 : 0);
    }
    stream.put32(m_state);
    stream.put8(m_locked ? 1 : 0);
    stream.write_string(m_key_item);
    stream.write_string(m_mini_game_type);
    stream.write_string(m_mini_game_id);
    // read takes these flags in the same order; a change on one side alone would shift the ones
    // that follow.
    for (bool flag : {m_next_state_pending, m_active, m_spare, m_unlock_pending})
        stream.put8(flag ? 1 : 0);
}

void DynamicObj::read(io::IStream& stream)
{
    MaterialObj::read(stream);
    uint8_t byte = 0;
    stream.get8(byte);
    stream.read_string(m_id);
    m_states.clear();
    int32_t count = 0;
    // The smallest stored state: its leading byte, four bytes for an empty name, the presentation
    // and the window flag.
    if (stream.read_count(count, 1 + 4 + Presentation::kMinimumStoredSize + 1)) {
        for (int32_t i = 0; i < count; ++i) {
            DynObjState state;
            uint8_t separate = 0;
            if (!stream.get8(byte) || !stream.read_string(state.m_presentation_name)
                || !state.m_presentation.read(stream) || !stream.get8(separate))
                break;
            state.m_separate_window = separate != 0;
            m_states.push_back(state);
        }
    }
    stream.get32(m_state);
    auto read_flag = [&stream](bool& flag) {
        uint8_t value = 0;
        // If the stream has run out, the flag keeps the value it had, which in a new object is its
        // default.
        if (stream.get8(value))
            flag = value != 0;
    };
    read_flag(m_locked);
    stream.read_string(m_key_item);
    stream.read_string(m_mini_game_type);
    stream.read_string(m_mini_game_id);
    for (bool* flag : {&m_next_state_pending, &m_active, &m_spare, &m_unlock_pending})
        read_flag(*flag);
    // on_unlocked sets nothing but flags, so it can run here, before the object has a game; the
    // step itself waits for the first update.
    if (m_unlock_pending)
        on_unlocked();
}

std::string DynamicObj::presentation_name() const
{
    // The index can lie outside the list, for example 0 while no state has been added.
    if (m_state < 0 || static_cast<size_t>(m_state) >= m_states.size())
        return {};
    return m_states[static_cast<size_t>(m_state)].m_presentation_name;
}

std::vector<Presentation> DynamicObj::presentations() const
{
    std::vector<Presentation> all;
    all.reserve(m_states.size());
    for (const DynObjState& state : m_states)
        all.push_back(state.m_presentation);
    return all;
}

void DynamicObj::lock_by_key(const std::string& item)
{
    m_locked = true;
    m_key_item = item;
}

void DynamicObj::lock_by_mini_game(const std::string& type, const std::string& id)
{
    m_locked = true;
    m_mini_game_type = type;
    m_mini_game_id = id;
}

bool DynamicObj::in_separate_window_state() const
{
    return m_state >= 0 && static_cast<size_t>(m_state) < m_states.size()
        && m_states[static_cast<size_t>(m_state)].m_separate_window;
}

void DynamicObj::on_attach()
{
    MaterialObj::on_attach();
    if (m_state >= 0 && static_cast<size_t>(m_state) < m_states.size())
        m_presentation = m_states[static_cast<size_t>(m_state)].m_presentation;
}

bool DynamicObj::on_click()
{
    const bool used = MaterialObj::on_click();
    // While inactive, during an unlock or before the tasks are done, the object leaves the click
    // to its base class.
    if (!m_active)
        return used;
    if (!m_locked) {
        // A click does not lead out of the separate window; a next_state call from elsewhere does,
        // such as the one in Game::open_separate_window.
        if (in_separate_window_state())
            return used;
        next_state();
        return true;
    }
    // Tested before the key: an object with both locks never asks for m_key_item. It stays locked
    // until the result arrives, so after a lost game another click starts the mini-game again.
    if (is_locked_by_mini_game()) {
        auto completion = weakly(self(), [](DynamicObj& obj, bool won) { obj.on_mini_game_finished(won); });
        m_game->post_action(action_run_mini_game,
            boost::make_shared<GameActionRunMiniGame>(m_mini_game_type, m_mini_game_id, completion));
        return true;
    }
    if (!m_game->held_items().use_item(m_key_item))
        return used;
    unlock();
    return true;
}

void DynamicObj::unlock()
{
    // All three flags are set before the post, because a listener may run the continuation at once
    // and these lines would then overwrite what on_unlocked has set.
    m_locked = false;
    m_active = false;
    m_unlocking = true;
    auto continuation = weakly(self(), [](DynamicObj& obj) { obj.on_unlocked(); });
    auto payload = boost::make_shared<GameActionDynObjUnlock>(this, continuation);
    m_game->post_action(action_dyn_obj_unlock, payload);
    if (!payload->m_handled)
        m_unlock_pending = true;
}

void DynamicObj::on_unlocked()
{
    m_unlocking = false;
    m_active = true;
    m_next_state_pending = true;
    m_unlock_pending = false;
}

void DynamicObj::on_mini_game_finished(bool won)
{
    // A detached object (taken, or its game reset) has nowhere to post the unlock.
    if (won && m_game)
        unlock();
}

void DynamicObj::next_state()
{
    if (m_states.empty())
        return;
    // Done while m_state still names the old state, since that is what in_separate_window_state
    // looks at.
    if (in_separate_window_state()) {
        m_game->close_separate_window(this);
        if (m_shape)
            m_shape->reset_presentation();
    }
    // With three states, 2 is followed by 0. The remainder of a negative number is not positive in
    // C++: -5 gives -4 % 3 = -1, which the next check turns into 0.
    m_state = (m_state + 1) % static_cast<int32_t>(m_states.size());
    if (m_state < 0)
        m_state = 0;
    m_presentation = m_states[static_cast<size_t>(m_state)].m_presentation;
    if (TasksList* tasks = m_game->tasks_list().get())
        tasks->on_dyn_obj_next_state(m_id);
    // Comes after the new index and look are in place. The game first steps on the object its
    // window still shows, so this method may run for another object inside this call.
    if (in_separate_window_state())
        m_game->open_separate_window(self());
    m_game->post_action(action_dyn_obj_next_state, boost::make_shared<GameActionData_DynObj>(self()));
}

void DynamicObj::set_task_target(bool on)
{
    // Game::update repeats its call in every pass while the closing action waits; without this
    // return each pass would post the action again.
    if (on == m_active)
        return;
    m_active = on;
    if (on)
        m_game->post_action(action_dyn_obj_task_target, boost::make_shared<GameActionData_DynObj>(self()));
}

void DynamicObj::set_state_level(size_t index, int32_t level)
{
    if (index >= m_states.size())
        return;
    // The stored state changes too, as next_state and on_attach copy from it and would bring the
    // old level back.
    m_states[index].m_presentation.m_level = level;
    if (index == static_cast<size_t>(m_state))
        m_presentation.edit().m_level = level;
}

void DynamicObj::update(float dt)
{
    MaterialObj::update(dt);
    if (m_next_state_pending) {
        // Cleared before the step, so a request raised during it is kept for the next update.
        m_next_state_pending = false;
        next_state();
    }
    if (!m_active || in_separate_window_state() || m_states.empty() || !m_game->is_in_view(*this)
        || !is_topmost_under_mouse())
        return;
    if (m_locked) {
        m_game->set_cursor(cursor_lock);
        return;
    }
    // The cursor tells what a click leads to: in state 0 of two, with a separate window in state
    // 1, it is the magnifier. An empty list was ruled out above, as the modulo would divide by
    // zero.
    const size_t next = (static_cast<size_t>(m_state) + 1) % m_states.size();
    m_game->set_cursor(m_states[next].m_separate_window ? cursor_magnify : cursor_lock_open);
}

boost::weak_ptr<DynamicObj> DynamicObj::self() const
{
    // Without a game, or when the game's list lacks this object, the result is empty and a
    // continuation bound to it does nothing.
    if (!m_game)
        return {};
    return boost::dynamic_pointer_cast<DynamicObj>(m_game->find_obj(this));
}

} // namespace tovak::brakken::logic
