#pragma once
// Everything the running game needs from outside the logic, asked for once when it starts: where
// to announce objects and events, the mouse, the drawn shape of an object, the readers of object
// descriptions written inside a level file, the catalogue, the player's lives and items, the
// level's name and a fresh mission. The game field implements it; it is the only road from the
// logic to the presentation.
#include "library/Geometry.h"
#include "logic/ObjsDataManager.h"
#include "logic/PlayHistory.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

namespace tovak::brakken::logic {

class GameAction;
class MaterialObj;
class Mission;
class Obj;
class Shape;

class GameCreator {
public:
    using ObjCallback = boost::function<void(boost::weak_ptr<Obj>)>;
    using ObjQueryCallback = boost::function<void(Obj*)>;
    using GameActionCallback = boost::function<void(boost::shared_ptr<GameAction>)>;
    using MousePointCallback = boost::function<math::Point2<float>()>;
    using ObjShapeCallback = boost::function<boost::shared_ptr<Shape>(const MaterialObj*)>;
    // (object data name, level file name, element path) -> the presentation's name; empty when the
    // level file cannot be read.
    using PresentationReaderCallback
        = boost::function<std::string(const std::string&, const std::string&, const std::string&)>;
    // (level file name, element path) -> the object data name; empty when the file cannot be read
    // or the element has no name.
    using ObjReaderCallback = boost::function<std::string(const std::string&, const std::string&)>;

    virtual ~GameCreator() = default;
    // A new mission in its first state.
    virtual boost::shared_ptr<Mission> make_mission() = 0;
    // Called for every object entering the game, before it is attached.
    virtual ObjCallback obj_added_callback() = 0;
    // Kept by the game for the field; the logic does not call it.
    virtual ObjQueryCallback obj_query_callback() = 0;
    // Called for every object leaving the game, after it is detached.
    virtual ObjCallback obj_removed_callback() = 0;
    // The road of every event; it returns after all listeners and the field have handled it.
    virtual GameActionCallback game_action_callback() = 0;
    // The mouse position on the field.
    virtual MousePointCallback mouse_point_callback() = 0;
    virtual ObjShapeCallback obj_shape_callback() = 0;
    virtual PresentationReaderCallback presentation_reader_callback() = 0;
    virtual ObjReaderCallback dyn_obj_reader_callback() = 0;
    // Kept by the game; the logic does not call it.
    virtual ObjReaderCallback static_obj_reader_callback() = 0;
    // A handle on the catalogue, valid for the whole game.
    virtual ObjsDataManager objs_data() = 0;
    virtual PlayHistory play_history() = 0;
    virtual std::string level_name() = 0;
};

} // namespace tovak::brakken::logic
