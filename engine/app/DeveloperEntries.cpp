#include "engine/app/DeveloperEntries.h"

#include "engine/app/AppBase.h"
#include "engine/app/CrashHandler.h"
#include "engine/app/TunableConstants.h"

namespace Engine {

// The read must reach the processor: the sanitizers would stop it with a report of their own.
__attribute__((no_sanitize("address", "undefined"))) void ProvokeCrashReport()
{
    if (gApplication != nullptr)
        RefreshCrashRecord(*gApplication);
    volatile int* nowhere = nullptr;
    (void)*nowhere;
}

bool ReloadTunableConstants() { return ReloadModVals(); }

} // namespace Engine
