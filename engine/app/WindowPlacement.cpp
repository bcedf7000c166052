/*
 * Computes the corner from its arguments alone, either from the free space or by clamping the
 * preferred one.
 */
#include "engine/app/WindowPlacement.h"

namespace Engine {

WindowPosition PlaceMainWindow(const WorkArea& area, int outerWidth, int outerHeight, int preferredX, int preferredY)
{
    WindowPosition pos;
    if (preferredX == -1) {
        pos.mX = area.mX + (area.mWidth - outerWidth) / 2;
        // 600 high on a work area of 1040 leaves 440 free, so the top edge lies 168 below the
        // area's top.
        pos.mY = area.mY + static_cast<int>((area.mHeight - outerHeight) * 0.382);
        return pos;
    }
    constexpr int kMargin = 4;
    pos.mX = preferredX;
    pos.mY = preferredY;
    const int right = area.mX + area.mWidth - kMargin;
    const int bottom = area.mY + area.mHeight - kMargin;
    if (pos.mX + outerWidth >= right)
        pos.mX = right - outerWidth;
    if (pos.mY + outerHeight >= bottom)
        pos.mY = bottom - outerHeight;
    // Left and top are checked last, so a window too large for the area keeps its top-left corner
    // visible.
    if (pos.mX < area.mX + kMargin)
        pos.mX = area.mX + kMargin;
    if (pos.mY < area.mY + kMargin)
        pos.mY = area.mY + kMargin;
    return pos;
}

} // namespace Engine
