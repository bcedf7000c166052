/*
 * Hands every caller the same lock, constructed on the first call.
 */
#include "engine/toolbox/CriticalSection.h"

namespace Engine {

CriticalSection& GlobalCriticalSection()
{
    static CriticalSection section;
    return section;
}

} // namespace Engine
