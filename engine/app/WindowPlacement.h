#pragma once
// Where a windowed main window goes on the desktop's work area.

namespace Engine {

struct WorkArea {
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

struct WindowPosition {
    int mX = 0;
    int mY = 0;
};

// The top-left corner of a window of the given outer size. With no preferred position
// (preferredX -1) it is centred horizontally and its top edge lies 0.382 of the free height below
// the work area's top; otherwise the preferred corner is kept inside the work area with a margin
// of 4 pixels on every side.
WindowPosition PlaceMainWindow(const WorkArea& area, int outerWidth, int outerHeight, int preferredX, int preferredY);

} // namespace Engine
