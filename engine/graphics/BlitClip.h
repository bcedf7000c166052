#pragma once

#include "engine/types/Rect.h"

namespace Engine {

// A one-to-one blit made safe: the source rectangle cut to the source image and
// the destination cut to the destination image, moving the other along, so that
// no pixel outside either image is read or written.
struct BlitClip {
    int mDestX = 0;
    int mDestY = 0;
    Rect mSrc;
    bool mEmpty = true;
};

inline BlitClip ClipBlit(int x, int y, const Rect& srcRect, int srcWidth, int srcHeight, int destWidth, int destHeight)
{
    BlitClip c;
    Rect src = srcRect.Intersection(Rect(0, 0, srcWidth, srcHeight));
    x += src.mX - srcRect.mX;
    y += src.mY - srcRect.mY;
    Rect dest = Rect(x, y, src.mWidth, src.mHeight).Intersection(Rect(0, 0, destWidth, destHeight));
    c.mSrc = Rect(src.mX + dest.mX - x, src.mY + dest.mY - y, dest.mWidth, dest.mHeight);
    c.mDestX = dest.mX;
    c.mDestY = dest.mY;
    c.mEmpty = dest.mWidth <= 0 || dest.mHeight <= 0;
    return c;
}

} // namespace Engine
