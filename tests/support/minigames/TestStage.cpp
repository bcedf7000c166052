/*
 * Sets the random seed, configuration and 2-D display once the sound and picture members have
 * installed themselves; the destructor clears the display query before they leave.
 */
#include "TestStage.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/Config.h"
#include "minigames/HostServices.h"

namespace minigametest {

TestStage::TestStage(uint32_t seed)
{
    Engine::SeedRuntimeRand(seed);
    tovak::ui::app_config().refresh_values();
    set_hardware_3d(false);
}

TestStage::~TestStage() { tovak::minigames::set_hardware_3d_query({}); }

void TestStage::set_hardware_3d(bool on)
{
    tovak::minigames::set_hardware_3d_query([on] { return on; });
}

} // namespace minigametest
