/*
 * Holds one CriticalSection for its callers, built on first use.
 */
#include "engine/app/toolbox/CriticalSection.h"

namespace Engine {

CriticalSection& GlobalCriticalSection()
{
    static CriticalSection section;
    return section;
}

} // namespace Engine
