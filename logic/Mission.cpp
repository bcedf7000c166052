/*
 * Holds the state of a running level, saves it behind a version byte, and moves it to won or lost
 * by the open tasks, the closing action and the lives left.
 */
#include "logic/Mission.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/Game.h"
#include "logic/GameSettings.h"
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

namespace {
tovak::Factory<Mission> g_mission_factory("class tovak::brakken::logic::Mission");
}

void Mission::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put32(m_state);
}

void Mission::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    m_game = nullptr;
    stream.get32(m_state);
}

void Mission::check()
{
    if (!game_settings().auto_mission_complete || !m_game)
        return;
    // A level without a tasks list (play mode "none") has nothing open.
    const TasksList* tasks = m_game->tasks_list().get();
    // With no open task but a closing action still pending, this rule leaves the state as it was
    // until the action is cleared.
    if (!tasks || (tasks->open_tasks() == 0 && !tasks->necessary_action().pending()))
        m_state = complete_state;
    if (m_game->lives() == 0)
        m_state = failed;
}

} // namespace tovak::brakken::logic
