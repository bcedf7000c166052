/*
 * Raises the guard before a system dialog over a full-screen display and lowers it afterwards.
 */
#include "engine/app/PopupGuard.h"

#include "engine/graphics/DDInterface.h"

namespace Engine {

void PopupGuard::Begin(bool windowIsWindowed, DDInterface* display)
{
    // Without a DirectDraw object there is nothing to flip, and the guard keeps its state.
    if (!windowIsWindowed && display != nullptr && display->mDD != nullptr) {
        display->mDD->FlipToGDISurface();
        mActive = true;
    }
}

void PopupGuard::End(bool windowIsWindowed)
{
    if (!windowIsWindowed)
        mActive = false;
}

} // namespace Engine
