#include "engine/toolbox/SystemChecks.h"

namespace Engine {

bool IsWindows9x() { return false; }

bool IsWindowsVistaOrLater() { return true; }

int AdjustNestingDepth(bool leave)
{
    // Main thread only, like the passes that use it.
    static int depth = 0;
    if (!leave)
        ++depth;
    else if (depth > 0)
        --depth;
    return depth;
}

} // namespace Engine
