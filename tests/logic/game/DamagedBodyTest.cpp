// Damaged or foreign saved bodies: each read fails as a stream failure does, with nothing of it
// attached and nothing posted, so the field can start a new game.
#include "../CatalogueFixture.h"
#include "SaveFixture.h"
#include "library/Failure.h"
#include "logic/TasksList.h"

#include <functional>

namespace gametest {
namespace {

// The shown tasks of a tasks list, reached through the base class's member.
struct ShownTasks : TasksList {
    static std::set<int32_t>& of(TasksList& tasks) { return tasks.*(&ShownTasks::m_shown); }
};

class DamagedBodyTest : public SaveFixture {
protected:
    // The fixture with one task done, the key held and the clock put.
    std::string played_body()
    {
        start(1);
        put_clock();
        m_game->update(0.033f);
        click("cup");
        click("key");
        m_game->update(0.033f);
        return save_body(*m_game);
    }
    void prepare()
    {
        prepare_restore();
        catalogue_clock(*m_restored_creator);
    }
    // Nothing of the body reached the restored game or its creator.
    void expect_nothing_taken() const
    {
        EXPECT_FALSE(m_restored->is_active());
        EXPECT_TRUE(m_restored->objs().empty());
        EXPECT_FALSE(m_restored->mission());
        EXPECT_FALSE(m_restored->tasks_list());
        EXPECT_TRUE(m_restored->held_items().items().empty());
        EXPECT_TRUE(m_restored_creator->m_log.empty());
    }
};

TEST_F(DamagedBodyTest, EveryCutOfABodyFailsAndTakesNothing)
{
    const std::string bytes = played_body();
    prepare();
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        m_restored = std::make_unique<Game>(boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
        EXPECT_FALSE(restore(bytes.substr(0, length), false));
        expect_nothing_taken();
        if (HasFailure())
            return;
    }
    m_restored = std::make_unique<Game>(boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
    EXPECT_TRUE(restore(bytes, false));
}

TEST_F(DamagedBodyTest, BodiesThatWouldReadOutOfRangeFail)
{
    struct Case {
        const char* name;
        const char* fault; // what the log says is wrong
        std::function<void(Game&)> before_save; // damages the game that is saved
        std::function<void(TestGameCreator&)> before_read; // changes the restoring catalogue
    };
    auto dyn = [](Game& game) { return game.find_dyn_obj("chest").lock(); };
    auto clock = [](Game& game) {
        for (const auto& obj : game.objs()) {
            if (auto animated = boost::dynamic_pointer_cast<AnimatedObj>(obj))
                return animated;
        }
        return boost::shared_ptr<AnimatedObj>();
    };
    auto nothing = [](auto&) {};
    const Case cases[] = {
        {"mission state 99", "mission is missing", [](Game& game) { game.mission()->m_state = 99; }, nothing},
        {"no mission", "mission is missing", [](Game& game) { game.reset(); }, nothing},
        {"dynamic state 99", "state is outside its states", [&](Game& game) { dyn(game)->m_state = 99; }, nothing},
        {"shown index 42", "names tasks it does not have",
            [](Game& game) { ShownTasks::of(*game.tasks_list()) = {42}; }, nothing},
        {"step beyond the steps", "step is outside its steps", [&](Game& game) { clock(game)->m_steps.m_index = 2; },
            nothing},
        {"steps without their created entries", "step is outside its steps",
            [&](Game& game) { clock(game)->m_created.pop_back(); }, nothing},
        {"object on a window the level lacks", "An object lies outside",
            [&](Game& game) { clock(game)->m_presentation.edit().m_window = 1; }, nothing},
        {"chest state on a plane the level lacks", "state lies outside",
            [&](Game& game) { dyn(game)->m_states[1].m_presentation.m_plane = 4; }, nothing},
        {"record left the catalogue", "catalogue record", [](Game&) {},
            [](TestGameCreator& creator) { creator.catalogue().data().objects.erase("clock"); }},
        {"record of another kind", "catalogue record", [](Game&) {},
            [](TestGameCreator& creator) {
                creator.catalogue().data().objects["clock"] = creator.catalogue().data().objects["vase"];
            }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        played_body();
        entry.before_save(*m_game);
        const std::string bytes = save_body(*m_game);
        prepare();
        entry.before_read(*m_restored_creator);
        logictest::LogCapture log;
        EXPECT_FALSE(restore(bytes, false));
        EXPECT_NE(log.text().find(entry.fault), std::string::npos) << log.text();
        expect_nothing_taken();

        // The autosave's streams raise the failure.
        prepare();
        entry.before_read(*m_restored_creator);
        EXPECT_THROW(restore(bytes, false, tovak::io::state_bad | tovak::io::state_fail), tovak::io::Failure);
        expect_nothing_taken();
    }
}

} // namespace
} // namespace gametest
