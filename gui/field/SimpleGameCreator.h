#pragma once
// The game field's side of the logic's game creator: callbacks bound to the field, a new mission,
// the session's catalogue, the current player's history and the level's name; the readers of the
// object descriptions a level file holds. It also starts a new game (with what a finished
// campaign level carried over) and restores a saved one.
#include "logic/GameCreator.h"

#include <memory>

namespace tovak::io {
class IStream;
}

namespace tovak::brakken::gui {

class GameDesktop;

class SimpleGameCreator : public logic::GameCreator {
public:
    explicit SimpleGameCreator(GameDesktop& desktop);
    ~SimpleGameCreator() override;

    boost::shared_ptr<logic::Mission> make_mission() override;
    ObjCallback obj_added_callback() override;
    ObjQueryCallback obj_query_callback() override;
    ObjCallback obj_removed_callback() override;
    GameActionCallback game_action_callback() override;
    MousePointCallback mouse_point_callback() override;
    ObjShapeCallback obj_shape_callback() override;
    PresentationReaderCallback presentation_reader_callback() override;
    ObjReaderCallback dyn_obj_reader_callback() override;
    ObjReaderCallback static_obj_reader_callback() override;
    logic::ObjsDataManager objs_data() override;
    logic::PlayHistory play_history() override;
    std::string level_name() override;

    // A new game of the desktop's level; a campaign player coming from a finished level keeps its
    // shown lives and points. The statistics of the player's mode start again.
    void start_new_game();
    // The desktop's game from a saved body; false when the body is damaged.
    bool restore_game(io::IStream& stream);

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
