#pragma once
// A game event: its kind and its payload. The logic hands every event to the game field through
// the game's action callback; the field passes it to the session's listener lists of its kind and
// then reacts itself. The kinds are fixed numbers; the session keeps a list for each of 0 to 22.
#include <boost/shared_ptr.hpp>
#include <cstdint>

namespace tovak::brakken::logic {

class GameActionData;

enum GameActionKind : int32_t {
    action_reserved_0 = 0, // never made
    action_lose_life_screen = 1, // a restored game's lose-life screen is due; no payload
    action_reserved_2 = 2, // never made
    action_animation = 3, // GameActionAnimation
    action_light_source_change = 4, // GameActionLightSourceChange
    action_objs_ready = 5, // the level's objects are ready; a plain GameActionData
    action_life_lost = 6, // no payload
    action_run_mini_game = 7, // GameActionRunMiniGame
    action_take_obj = 8, // GameActionTakeObj
    action_dyn_obj_unlock = 9, // GameActionDynObjUnlock
    action_dyn_obj_next_state = 10, // GameActionData_DynObj
    action_ghost = 11, // made by the field's ghosts; no payload
    action_dyn_obj_task_target = 12, // GameActionData_DynObj
    action_compound_obj_changed = 13, // GameActionCompoundObjChanged
    action_tip_used = 14, // no payload
    action_mini_game_completed = 15, // from the mini-game screen to the lists; no payload
    action_gears = 16, // mini-game notifications to the lists; no payload
    action_puzzle = 17,
    action_pipe = 18,
    action_linematch = 19,
    action_bad_click = 20, // GameActionData_BadClick
    action_click = 21, // GameActionData_OnClick, from the field to the lists
    action_fairy = 22, // made by the field's fairy
};

inline constexpr int kGameActionKinds = 23;

class GameAction {
public:
    // Shares the payload (one more use of it).
    GameAction(int32_t kind_, const boost::shared_ptr<GameActionData>& payload_) : payload(payload_), kind(kind_) { }

    boost::shared_ptr<GameActionData> payload; // may be empty
    int32_t kind;
};

} // namespace tovak::brakken::logic
