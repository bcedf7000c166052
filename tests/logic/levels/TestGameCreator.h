#pragma once
// A game creator without a field, for tests and tools that run the game logic headless: the
// level's object descriptions are read through the objects reader, the catalogue is the reader's
// (a fixture fills it), the level name is given, every request and every event is recorded, the
// mouse is wherever the test puts it, each object gets a logic-only shape, the continuations that
// events carry are kept and run on demand, and a bad click costs what the test says.
#include "Core/GameActionListeners.h"
#include "Core/ObjsDataReader.h"
#include "TestShape.h"
#include "logic/GameAction.h"
#include "logic/GameCreator.h"
#include "logic/PlayHistory.h"

#include <boost/function.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {
class XmlFile;
}

namespace leveltest {

class TestGameCreator : public tovak::brakken::logic::GameCreator {
public:
    explicit TestGameCreator(std::string level_name);
    ~TestGameCreator() override;

    boost::shared_ptr<tovak::brakken::logic::Mission> make_mission() override;
    ObjCallback obj_added_callback() override;
    ObjQueryCallback obj_query_callback() override;
    ObjCallback obj_removed_callback() override;
    GameActionCallback game_action_callback() override;
    MousePointCallback mouse_point_callback() override;
    ObjShapeCallback obj_shape_callback() override;
    PresentationReaderCallback presentation_reader_callback() override;
    ObjReaderCallback dyn_obj_reader_callback() override;
    ObjReaderCallback static_obj_reader_callback() override;
    tovak::brakken::logic::ObjsDataManager objs_data() override;
    tovak::brakken::logic::PlayHistory play_history() override;
    std::string level_name() override;

    // The catalogue the game gets; fill it before the game asks.
    tovak::brakken::logic::ObjsDataManager catalogue() const { return m_reader.objects(); }
    tovak::brakken::core::ObjsDataReader& reader() { return m_reader; }

    // The shape handed out for that object, or null.
    TestShape* shape_of(const tovak::brakken::logic::MaterialObj* obj) const;

    // Runs the kept unlock continuations, as the field does when its opening effect ends; the
    // number run.
    size_t run_unlocks();
    // Ends the kept mini-games, won or lost; the number ended.
    size_t finish_mini_games(bool won);

    // One line per event: the kind, a word, and what the payload names.
    static std::string describe(const tovak::brakken::logic::GameAction& action);
    // Kinds posted, in order, since the last clear.
    std::vector<int32_t> kinds() const;

    // "slot N" for each slot asked, then what the readers were asked for.
    std::vector<std::string> m_requests;
    std::string m_level_name;
    // One line per event (describe), and "added N" / "removed N" for objects entering and leaving.
    std::vector<std::string> m_log;
    std::vector<boost::shared_ptr<tovak::brakken::logic::GameAction>> m_actions;
    tovak::math::Point2<float> m_mouse{-1.0f, -1.0f};
    // What the field answers a bad click with.
    bool m_penalise = true;
    // Whether the field takes unlocks over (setting handled) rather than leaving them pending.
    bool m_handle_unlocks = false;
    tovak::brakken::logic::PlayHistory m_history;
    tovak::brakken::core::ActionListenerLists<tovak::brakken::logic::GameAction> m_listeners;
    std::vector<boost::function<void()>> m_unlocks;
    std::vector<boost::function<void(bool)>> m_mini_games;
    // Also called with each object reported removed, when set.
    boost::function<void(const tovak::brakken::logic::Obj&)> m_on_removed;

private:
    // The level document of that file, read once; null when it cannot be read.
    tovak::ui::XmlFile* document(const std::string& file);

    tovak::brakken::core::ObjsDataReader m_reader;
    std::map<std::string, std::unique_ptr<tovak::ui::XmlFile>> m_documents;
    std::map<const tovak::brakken::logic::MaterialObj*, boost::weak_ptr<TestShape>> m_shapes;
};

} // namespace leveltest
