#pragma once
// A level object that passes through a cycle of states, each with its own look and place; a click
// moves it on. It may be locked by a held item or by a mini-game, a state may show it in its
// separate window, and the level's closing action may keep it inactive until the tasks are done.
// Every object the level file places itself is one of these.
#include "logic/DynObjPlacement.h"
#include "logic/MaterialObj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class DynamicObj : public MaterialObj {
public:
    void write(io::OStream& stream) const override;
    // Applies an unlock whose continuation had not run when the game was saved.
    void read(io::IStream& stream) override;

    bool on_click() override;
    void update(float dt) override;
    // Shows the current state's presentation.
    void on_attach() override;

    std::string presentation_name() const override;
    std::vector<Presentation> presentations() const override;

    void set_id(const std::string& id) { m_id = id; }
    void lock_by_key(const std::string& item);
    void lock_by_mini_game(const std::string& type, const std::string& id);
    void add_state(const DynObjState& state) { m_states.push_back(state); }

    // Moves to the next state (wrapping), leaving or entering the separate window, tells the tasks
    // list and posts kind 10.
    void next_state();
    // Activates or deactivates; posts kind 12 when it becomes active.
    void set_task_target(bool on);
    // The draw level of a state's presentation, and of the shown one when it is that state.
    void set_state_level(size_t index, int32_t level);
    // The continuation of an unlock: active again, next state at the next update.
    void on_unlocked();
    // The continuation of the mini-game: a won game unlocks as a used key would.
    void on_mini_game_finished(bool won);

    // An unlock was posted and its continuation has not run yet (not saved: a restored game has
    // applied or forgotten it).
    bool unlocking() const { return m_unlocking; }
    bool is_locked_by_mini_game() const { return !m_mini_game_type.empty() && !m_mini_game_id.empty(); }
    bool in_separate_window_state() const;

    std::string m_id;
    std::vector<DynObjState> m_states;
    bool m_locked = false;
    std::string m_key_item;
    std::string m_mini_game_type;
    std::string m_mini_game_id;
    int32_t m_state = 0;
    bool m_next_state_pending = false;
    bool m_active = true;
    bool m_spare = true; // kept in saved games only
    bool m_unlock_pending = false;

private:
    bool m_unlocking = false;

    // Unlocks, posts kind 9 with the continuation and marks the unlock pending unless a listener
    // handled it.
    void unlock();
    // This object as the game holds it; empty when the game does not.
    boost::weak_ptr<DynamicObj> self() const;
};

} // namespace tovak::brakken::logic
