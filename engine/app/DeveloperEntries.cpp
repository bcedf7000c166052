#include "engine/app/DeveloperEntries.h"

namespace Engine {

// No crash reporter is installed yet: there is nothing to hand over to.
void ProvokeCrashReport() { }

// No tunable constants are registered yet: there is nothing to reload.
bool ReloadTunableConstants() { return false; }

} // namespace Engine
