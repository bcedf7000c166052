#pragma once
// A game creator without a field, for tests and tools that run the game logic headless: the
// level's object descriptions are read through the objects reader, the catalogue is the reader's
// (a fixture fills it), the level name is given, and every request is recorded.
#include "Core/ObjsDataReader.h"
#include "logic/GameCreator.h"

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

    // "slot N" for each slot asked, then what the readers were asked for.
    std::vector<std::string> m_requests;
    std::string m_level_name;

private:
    // The level document of that file, read once; null when it cannot be read.
    tovak::ui::XmlFile* document(const std::string& file);

    tovak::brakken::core::ObjsDataReader m_reader;
    std::map<std::string, std::unique_ptr<tovak::ui::XmlFile>> m_documents;
};

} // namespace leveltest
