#include "TestGameCreator.h"

#include "library/ui/XmlFile.h"

namespace leveltest {

using namespace tovak::brakken;

TestGameCreator::TestGameCreator(std::string level_name) : m_level_name(std::move(level_name)) { }

TestGameCreator::~TestGameCreator() = default;

boost::shared_ptr<logic::Mission> TestGameCreator::make_mission()
{
    m_requests.push_back("slot 1");
    return {};
}

TestGameCreator::ObjCallback TestGameCreator::obj_added_callback()
{
    m_requests.push_back("slot 2");
    return {};
}

TestGameCreator::ObjQueryCallback TestGameCreator::obj_query_callback()
{
    m_requests.push_back("slot 3");
    return {};
}

TestGameCreator::ObjCallback TestGameCreator::obj_removed_callback()
{
    m_requests.push_back("slot 4");
    return {};
}

TestGameCreator::GameActionCallback TestGameCreator::game_action_callback()
{
    m_requests.push_back("slot 5");
    return {};
}

TestGameCreator::MousePointCallback TestGameCreator::mouse_point_callback()
{
    m_requests.push_back("slot 6");
    return {};
}

TestGameCreator::ObjShapeCallback TestGameCreator::obj_shape_callback()
{
    m_requests.push_back("slot 7");
    return {};
}

TestGameCreator::PresentationReaderCallback TestGameCreator::presentation_reader_callback()
{
    m_requests.push_back("slot 8");
    return [this](const std::string& name, const std::string& file, const std::string& path) {
        m_requests.push_back("presentation " + name + " " + path);
        tovak::ui::XmlFile* source = document(file);
        return source ? m_reader.read_obj_presentation(name, *source, path) : std::string();
    };
}

TestGameCreator::ObjReaderCallback TestGameCreator::dyn_obj_reader_callback()
{
    m_requests.push_back("slot 9");
    // A new game: the level file may have changed since the last one read it.
    m_documents.clear();
    return [this](const std::string& file, const std::string& path) {
        m_requests.push_back("object " + path);
        tovak::ui::XmlFile* source = document(file);
        return source ? m_reader.read_dynamic_obj(*source, path, file) : std::string();
    };
}

TestGameCreator::ObjReaderCallback TestGameCreator::static_obj_reader_callback()
{
    m_requests.push_back("slot 10");
    return {};
}

logic::ObjsDataManager TestGameCreator::objs_data()
{
    m_requests.push_back("slot 11");
    return m_reader.objects();
}

logic::PlayHistory TestGameCreator::play_history()
{
    m_requests.push_back("slot 12");
    return {};
}

std::string TestGameCreator::level_name()
{
    m_requests.push_back("slot 13");
    return m_level_name;
}

tovak::ui::XmlFile* TestGameCreator::document(const std::string& file)
{
    auto found = m_documents.find(file);
    if (found == m_documents.end()) {
        auto loaded = std::make_unique<tovak::ui::XmlFile>();
        if (!loaded->load(file.c_str()))
            loaded.reset();
        found = m_documents.emplace(file, std::move(loaded)).first;
    }
    return found->second.get();
}

} // namespace leveltest
