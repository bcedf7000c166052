#pragma once

#include "engine/types/Color.h"
#include "engine/types/Rect.h"

namespace Engine {

class Font;
class Image;

// The drawing state of a context. Plain members: callers may read and set them.
class GraphicsState {
public:
    Image* mDestImage = nullptr; // the image drawn into
    float mTransX = 0.0f; // added to every position
    float mTransY = 0.0f;
    float mScaleX = 1.0f; // applied by DrawImage with a source rect
    float mScaleY = 1.0f;
    float mScaleOrigX = 0.0f; // fixed point of that scaling
    float mScaleOrigY = 0.0f;
    Rect mClipRect; // in destination pixels
    Color mColor; // fill, line and text colour; image tint when colorizing
    Font* mFont = nullptr; // not owned
    int mDrawMode = 0; // a DrawMode
    bool mColorizeImages = false; // tint images with the colour (else white is passed)
    bool mFastStretch = false; // stretched images take the nearest-pixel path
    bool mWriteColoredString = true; // text honours the colour codes
    bool mLinearBlend = false; // blend flag of the matrix and textured-triangle draws
    bool mIs3D = false; // the destination is drawn through Direct3D
};

} // namespace Engine
