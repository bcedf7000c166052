#include "logic/Game.h"

#include "engine/app/toolbox/RuntimeRandom.h"
#include "logic/LevelFiles.h"
#include "logic/MaterialObj.h"
#include "platform/Clock.h"

namespace tovak::brakken::logic {

Game::Game(GameCreator& creator, boost::shared_ptr<LevelFiles> files) : m_creator(creator), m_files(std::move(files))
{
    Engine::SeedRuntimeRand(static_cast<uint32_t>(platform::GetClock().PerformanceCounter()));
}

void Game::init()
{
    m_dyn_obj_reader = m_creator.dyn_obj_reader_callback();
    m_presentation_reader = m_creator.presentation_reader_callback();
    m_objs_data = m_creator.objs_data();
    m_level_marking.load_level(*this, m_creator.level_name(), true);
}

} // namespace tovak::brakken::logic
