#pragma once
// The pairs and differences modes on a scratch level: a catalogue filled in code, places made in
// code, and level objects standing on them.
#include "LevelFixture.h"
#include "logic/DynamicObjData.h"
#include "logic/MaterialObj.h"
#include "tests/support/OwnLog.h"

#include <algorithm>
#include <vector>

namespace leveltest {

// A level object showing its catalogue entry's look, whatever the entry's kind.
class LookObj : public MaterialObj {
public:
    LookObj(const std::string& name, const Presentation& presentation)
    {
        m_name = name;
        m_presentation = presentation;
    }
    std::string presentation_name() const override
    {
        auto data = m_game ? m_game->objs_data().obj_data(m_name) : nullptr;
        return data ? data->presentation_name() : std::string();
    }
};

class SearchModeTest : public LevelTest {
protected:
    // A game on a level without play mode, to hand the catalogue to the requirement lists.
    Game& plain_game()
    {
        write_level("<play_params play_mode=\"none\"/>" + std::string(kTwoWindows));
        return start();
    }
    // A dynamic catalogue record whose one state shows `look` (catalogued with that title).
    void dynamic_record(const std::string& name, const std::string& look, const std::string& title)
    {
        ObjsDataManager objects = m_creator->catalogue();
        auto presentation = boost::make_shared<PresentationData>();
        presentation->m_file_name = look;
        presentation->m_title_key = title;
        objects.data().presentations[look] = presentation;
        auto record = boost::make_shared<DynamicObjData>();
        record->m_name = name;
        record->m_presentations = {look};
        objects.data().objects[name] = record;
    }
    // A level object of that catalogue name at (x, 10) of plane 0 in the window, attached to the game.
    MaterialObj& add_obj(Game& game, const std::string& name, float x, int32_t window = 0)
    {
        return add_obj(game, ObjPlacement::from_place(name, make_place(x), window));
    }
    MaterialObj& add_obj(Game& game, const ObjPlacement& placement)
    {
        auto obj = boost::make_shared<LookObj>(placement.m_name, placement.m_presentation);
        obj->m_game = &game;
        m_objs.push_back(obj);
        return *obj;
    }
    static std::vector<Place> free_places(int count, std::initializer_list<const char*> keys = {})
    {
        std::vector<Place> places;
        for (int i = 0; i < count; ++i)
            places.push_back(make_place(10.0f * static_cast<float>(i), keys));
        return places;
    }
    // What the program's log file holds now, wherever the program runs.
    static std::string log_text() { return TestSupport::OwnLogText(); }
    static std::vector<std::string> names(const std::vector<MaterialObj*>& objs)
    {
        std::vector<std::string> list;
        for (const MaterialObj* obj : objs)
            list.push_back(obj->m_name);
        return list;
    }

    static constexpr const char* kTwoWindows
        = "<window0 position=\"0;0\" dimensions=\"400;600\"/><window1 position=\"400;0\" dimensions=\"400;600\"/>"
          "<plane0 dimensions=\"400;600\"/>";

    std::vector<boost::shared_ptr<Obj>> m_objs;
};

} // namespace leveltest
