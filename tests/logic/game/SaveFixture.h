#pragma once
// The by-title fixture level saved, and restored into a fresh game with a creator of its own.
#include "PlayFixture.h"
#include "SavedBodies.h"
#include "logic/AnimatedObj.h"
#include "logic/AnimatedObjData.h"
#include "logic/ObjCreation.h"
#include "logic/ObjPlacement.h"

namespace gametest {

class SaveFixture : public PlayFixture {
protected:
    void TearDown() override
    {
        m_restored.reset();
        m_restored_creator.reset();
        PlayFixture::TearDown();
    }

    // A fresh creator (catalogue loaded) and game; the catalogue may be changed before restore.
    void prepare_restore()
    {
        m_restored.reset();
        m_restored_creator = std::make_unique<TestGameCreator>(kLevel);
        m_restored_creator->reader().reload(false);
        m_restored = std::make_unique<Game>(boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
    }
    bool restore(const std::string& bytes, bool prepare = true, int exceptions = 0)
    {
        if (prepare)
            prepare_restore();
        return restore_body(*m_restored, *m_restored_creator, bytes, exceptions);
    }
    std::vector<std::string> restored_events() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_restored_creator->m_log) {
            if (line[0] >= '0' && line[0] <= '9')
                lines.push_back(line);
        }
        return lines;
    }
    // An animated catalogue object "clock" in `creator`'s catalogue: step A plays for 1 s and
    // leaves a vase 30 units to the right, step B plays for 1 s.
    static void catalogue_clock(TestGameCreator& creator)
    {
        auto record = boost::make_shared<AnimatedObjData>();
        record->m_name = "clock";
        AnimationStep a;
        a.presentation = "clock_a";
        a.animation = "clock_a_anim";
        a.animation_time = 1.0f;
        a.new_obj_name = "vase";
        a.position_delta = {30.0f, 0.0f};
        AnimationStep b = a;
        b.presentation = "clock_b";
        b.animation = "clock_b_anim";
        b.new_obj_name.clear();
        record->m_steps.m_steps = {a, b};
        record->m_steps.m_index = 0;
        creator.catalogue().data().objects["clock"] = record;
    }
    // The clock of the fixture game, put on the free middle of the plane.
    boost::shared_ptr<AnimatedObj> put_clock()
    {
        catalogue_clock(*m_creator);
        return boost::dynamic_pointer_cast<AnimatedObj>(create_material_obj(
            *m_game, ObjPlacement("clock", "", {}, Presentation(0, 0, {600.0f, 300.0f}, 30, true), "", {}, false)));
    }

    std::unique_ptr<TestGameCreator> m_restored_creator;
    std::unique_ptr<Game> m_restored;
};

} // namespace gametest
