#pragma once
// A running game on a one-window level whose objects a test puts where it wants, with the test
// creator's mouse, shapes, event log and continuations.
#include "LevelFixture.h"
#include "logic/CompoundObj.h"
#include "logic/DynamicObj.h"
#include "logic/GameSettings.h"
#include "logic/Mission.h"
#include "logic/ObjCreation.h"
#include "logic/StaticObj.h"
#include "logic/TasksList.h"

#include <boost/make_shared.hpp>
#include <string>
#include <vector>

namespace gametest {

using namespace leveltest;
using namespace tovak::brakken::logic;

class GameTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        game_settings() = GameSettings();
    }
    void TearDown() override
    {
        game_settings() = GameSettings();
        LevelTest::TearDown();
    }

    // A level of one 800 x 600 window and plane (the plane lies at the field's origin) with those
    // play parameters and nothing placed; started, its first events cleared.
    Game& empty_level(const std::string& play_params = by_title(""), const std::string& extra = {})
    {
        write_level(play_params + kOneWindow + extra);
        Game& game = start();
        clear_events();
        return game;
    }

    // A presentation at the field point, `size` units square around it.
    static Presentation at(float x, float y, int32_t level = 100, float size = 20.0f)
    {
        Presentation presentation(0, 0, {x, y}, level, true);
        presentation.m_params.set_size({size, size}, {0.5f, 0.5f});
        return presentation;
    }

    // A catalogued object made in the game as a placement makes it.
    boost::shared_ptr<MaterialObj> put(const std::string& name, const Presentation& presentation,
        const std::string& carrier = {}, const std::vector<Presentation>& carrier_presentations = {})
    {
        return create_material_obj(
            *m_game, ObjPlacement(name, "", {}, presentation, carrier, carrier_presentations, false));
    }

    // A dynamic object whose states show those presentations (named id + state number).
    boost::shared_ptr<DynamicObj> put_dyn(const std::string& id, const std::vector<Presentation>& states,
        const std::vector<bool>& separate = {}, const std::string& key = {}, const std::string& mini_game = {})
    {
        DynObjPlacement record;
        record.m_name = id;
        record.m_id = id;
        record.m_locked = !key.empty();
        record.m_key_name = key;
        if (!mini_game.empty()) {
            record.m_mini_game_type = mini_game;
            record.m_mini_game_id = mini_game + "1";
        }
        for (size_t i = 0; i < states.size(); ++i)
            record.m_states.push_back({id + std::to_string(i), states[i], i < separate.size() && separate[i]});
        return create_dyn_obj(*m_game, record);
    }

    // Makes the catalogue presentation of `name` a light source.
    void light(const std::string& name, const std::string& key, bool turn_off)
    {
        auto source = boost::make_shared<PresentationData::LightSource>();
        source->m_turn_on_obj_key = key;
        source->m_turn_off_available = turn_off;
        m_creator->catalogue().presentation(name + ".png")->m_light_source = source;
    }

    void hold(const std::string& item, int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i)
            m_game->held_items().add_item(item);
    }
    int32_t held(const std::string& item) const
    {
        for (const HeldItem& entry : m_game->held_items().items()) {
            if (entry.name == item)
                return entry.count;
        }
        return 0;
    }

    void mouse(float x, float y) { m_creator->m_mouse = {x, y}; }
    void click(float x, float y)
    {
        mouse(x, y);
        m_game->on_click();
    }
    // The cursor an update asks for with the mouse there.
    int32_t cursor_at(float x, float y)
    {
        mouse(x, y);
        m_game->update(0.0f);
        return m_game->cursor();
    }

    std::vector<int32_t> kinds() const { return m_creator->kinds(); }
    const std::vector<std::string>& log() const { return m_creator->m_log; }
    // The event lines of the log, without the objects added and removed.
    std::vector<std::string> events() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_creator->m_log) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                lines.push_back(line);
        }
        return lines;
    }
    void clear_events()
    {
        m_creator->m_actions.clear();
        m_creator->m_log.clear();
    }
};

} // namespace gametest
