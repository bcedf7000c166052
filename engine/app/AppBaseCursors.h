#pragma once
// The two cursors the application draws itself: an open hand pointing up, shown over things
// that can be clicked, and a closed hand shown while dragging. Each is 32 x 32 pixels, a black
// outline around a white inside on a transparent ground, with its hot spot where it points.
#include "platform/FrameBuffer.h"

namespace Engine {

struct BitmapCursor {
    platform::FrameView mImage;
    int mHotX = 0;
    int mHotY = 0;
};

// Hot spot at the tip of the pointing finger (11, 4).
const BitmapCursor& GetHandCursor();
// Hot spot in the middle of the fist (15, 10).
const BitmapCursor& GetDragCursor();

} // namespace Engine
