/*
 * Checks when a level's mission changes state: through its debug calls, through a required action
 * on a dynamic object, and through running out of lives. Except for the debug calls, a change
 * shows only after the game's next update, so the tests act, update and then read the state. The
 * last test pins the saved bytes.
 */
#include "GameFixture.h"
#include "library/OStream.h"

#include <sstream>

namespace gametest {
namespace {

class MissionTest : public GameTest {
protected:
    int32_t state() const { return m_game->mission()->state(); }
};

const char* const kDoor = "<dyn_obj0 id=\"door\"><name value=\"door\"/><state0 plane_index=\"0\" position=\"100;100\" "
                          "level=\"5\"><presentation file_name=\"door.png\"/></state0></dyn_obj0>";

TEST_F(MissionTest, WithoutAutomaticCompletionOnlyTheDebugCallsChangeIt)
{
    game_settings().auto_mission_complete = false;
    empty_level();
    m_game->lose_life();
    m_game->lose_life();
    m_game->lose_life();
    m_game->update(0.1f);
    EXPECT_EQ(state(), Mission::running);
    m_game->mission()->complete();
    EXPECT_EQ(state(), Mission::complete_state);
    m_game->mission()->fail();
    EXPECT_EQ(state(), Mission::failed);
}

TEST_F(MissionTest, APendingActionCompletesAfterItsObjectsNextState)
{
    empty_level("<play_params play_mode=\"by_title\"><necessary_objects num=\"0\"/>"
                "<necessary_action title_key=\"open\" dyn_obj_id=\"door\"/></play_params>",
        kDoor);
    auto door = m_game->find_dyn_obj("door").lock();
    ASSERT_TRUE(door);
    EXPECT_FALSE(door->m_active);
    // The first update makes the inactive door the task target, which lets the click below advance
    // it.
    m_game->update(0.1f);
    EXPECT_EQ(state(), Mission::running);
    EXPECT_EQ(events(), (std::vector<std::string>{"12 task target door state 0"}));
    EXPECT_TRUE(door->on_click());
    EXPECT_EQ(state(), Mission::running);
    m_game->update(0.1f);
    EXPECT_EQ(state(), Mission::complete_state);
}

TEST_F(MissionTest, NoLivesLeftFailsEvenACompletedLevel)
{
    m_creator->m_history.m_lives = 1;
    empty_level();
    m_game->lose_life();
    m_game->update(0.1f);
    EXPECT_EQ(state(), Mission::failed);

    m_creator->m_history.m_lives = 1;
    empty_level();
    // Nothing is left to do in this level, so one update completes it; losing the last life
    // afterwards still turns that into a failure.
    m_game->update(0.1f);
    EXPECT_EQ(state(), Mission::complete_state);
    m_game->lose_life();
    m_game->update(0.1f);
    EXPECT_EQ(state(), Mission::failed);
}

TEST(MissionStreamTest, TheBodyIsAVersionByteAndTheState)
{
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    Mission().write(out);
    // A zero version byte, then the state 1 in four bytes, lowest first. The explicit length is
    // needed because the text starts with a zero byte.
    EXPECT_EQ(buffer.str(), std::string("\x00\x01\x00\x00\x00", 5));
}

} // namespace
} // namespace gametest
