#pragma once
// A level of one play mode with its places, for the tests of the requirement lists and tasks lists.
#include "LevelFixture.h"
#include "logic/MaterialObj.h"

#include <list>
#include <vector>

namespace leveltest {

class ModeTest : public LevelTest {
protected:
    // A level whose play parameters are `play_params` (the element's attributes and children) with
    // those places, started.
    Game& level(const std::string& play_params, const std::list<Place>& places, uint32_t seed = 1)
    {
        write_level("<play_params " + play_params + "</play_params>" + kOneWindow);
        LevelMarking writer;
        writer.m_name = level_name();
        writer.m_places = places;
        writer.write_places();
        return start(seed);
    }
    static std::list<Place> free_places(int count, std::initializer_list<const char*> keys = {})
    {
        std::list<Place> places;
        for (int i = 0; i < count; ++i)
            places.push_back(make_place(10.0f * static_cast<float>(i), keys));
        return places;
    }
    static std::vector<std::string> names(const AutoMarkingResult& result)
    {
        std::vector<std::string> list;
        for (const ObjPlacement& placement : result.placements)
            list.push_back(placement.m_name);
        return list;
    }
    // What the program's log file holds now.
    static std::string log_text()
    {
        tovak::flush_log_stream();
        std::ifstream in("logic_level_tests.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A level object that shows whatever look it is given.
class LookObj : public MaterialObj {
public:
    LookObj(Game& game, const std::string& name, const std::string& look) : m_look(look)
    {
        m_game = &game;
        m_name = name;
    }
    std::string presentation_name() const override { return m_look; }

    std::string m_look;
};

} // namespace leveltest
