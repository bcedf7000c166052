// The software mouse cursor of the display: the pixels under the cursor are saved in the
// old cursor area, the cursor is drawn, and the saved pixels are put back when it moves. The
// new cursor area is scratch space for composing background and cursor without flicker.
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/Graphics.h"

namespace Engine {

using namespace platform::dd;

namespace {

// Rect holds a size, DDRect the edges, with right and bottom one past the last pixel.
DDRect ToDDRect(const Rect& r) { return DDRect{r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight}; }

// Where the cursor area of a position lands on a target: the target rectangle and the
// offset of its top-left corner inside the area.
struct AreaPlacement {
    Rect mTarget;
    int mOffsetX = 0;
    int mOffsetY = 0;
};

} // namespace

// Cursor positions are relative to the client area. The primary surface covers the screen, so the
// client corner must be added there; for other targets the origin stays (0, 0).
void DDInterface::ClientOrigin(bool onScreen, int& x, int& y)
{
    x = y = 0;
    if (onScreen)
        DisplaySeam::GetClientOrigin(mApp, mHWnd, x, y);
}

// Only swaps the pointer under the lock and tells whether it changed; nothing is redrawn here.
bool DDInterface::SetCursorImage(Image* image)
{
    CriticalSectionLock lock(mCritSect);
    if (image == mCursorImage)
        return false;
    mCursorImage = image;
    return true;
}

void DDInterface::SetCursorPos(int x, int y)
{
    // Stored before the lock is taken, so that the early return below still leaves the new
    // position for the frame in progress.
    mNextCursorX = x;
    mNextCursorY = y;
    if (mRedrawing)
        return; // the frame being presented draws the cursor at the requested position
    CriticalSectionLock lock(mCritSect);
    // Tested again because a redraw may have begun while this thread waited for the lock.
    if (mRedrawing || !mInitialized)
        return;
    // With a saved background the old cursor has to be erased as well; without one there is
    // nothing to put back, so the cursor is simply drawn at the new place.
    if (mHasOldCursorArea) {
        MoveCursorTo(mPrimarySurface, true, x, y);
    } else {
        mCursorX = x;
        mCursorY = y;
        DrawCursorTo(mPrimarySurface, true);
    }
}

// Copy the target's pixels under `targetRect` into `area` at the corner of `areaPart`. When the
// target refuses the rectangle it is cut to the primary surface's bounds and tried again.
bool DDInterface::CopyToArea(Surface* area, const Rect& areaPart, Surface* target, Rect& targetRect)
{
    // Only the corner of areaPart counts; the size comes from targetRect, so the copy never
    // stretches.
    DDRect from = ToDDRect(targetRect);
    DDRect to{areaPart.mX, areaPart.mY, areaPart.mX + targetRect.mWidth, areaPart.mY + targetRect.mHeight};
    if (!Failed(area->Blt(&to, target, &from, DDBLT_WAIT, nullptr)))
        return true;
    Rect clipped = targetRect.Intersection(Rect(0, 0, mPrimarySurface->Width(), mPrimarySurface->Height()));
    // What the cut removes on the left or top shifts the destination by the same amount. A target
    // rectangle at x = -10, 32 wide, becomes x = 0, 22 wide, and lands 10 pixels further right in
    // the area. The caller gets the cut rectangle back through targetRect.
    to = DDRect{areaPart.mX + clipped.mX - targetRect.mX, areaPart.mY + clipped.mY - targetRect.mY, 0, 0};
    to.right = to.left + clipped.mWidth;
    to.bottom = to.top + clipped.mHeight;
    targetRect = clipped;
    from = ToDDRect(clipped);
    return !Failed(area->Blt(&to, target, &from, DDBLT_WAIT, nullptr));
}

void DDInterface::DrawCursorTo(Surface* target, bool onScreen)
{
    // Clearing the flag gives up the saved pixels, so a later call cannot put back a stale
    // background.
    if (!mCursorImage || !mPrimarySurface || !target) {
        mHasOldCursorArea = false;
        return;
    }
    int cx = mCursorX, cy = mCursorY;
    Rect area(cx - mCursorWidth / 2, cy - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect part = area.Intersection(mPresentationRect);
    // The offsets are taken before the client origin is added, as they count from the area's own
    // corner. With a 64-pixel area, a cursor at x = 10 and a picture starting at 0, the area
    // starts at -22 and offsetX is 22.
    int offsetX = part.mX - area.mX, offsetY = part.mY - area.mY;
    int originX, originY;
    ClientOrigin(onScreen, originX, originY);
    part.mX += originX;
    part.mY += originY;

    Rect saved = part;
    mHasOldCursorArea = CopyToArea(mOldCursorArea, Rect(offsetX, offsetY, 0, 0), target, saved);
    if (saved.mX != part.mX || saved.mY != part.mY) {
        offsetX += saved.mX - part.mX;
        offsetY += saved.mY - part.mY;
    }

    int placeX = (mCursorWidth - mCursorImage->mWidth) / 2;
    int placeY = (mCursorHeight - mCursorImage->mHeight) / 2;
    // The 2-D draw surface takes the cursor directly through its screen image. The background was
    // saved above, so RestoreCursorArea can still undo this.
    if (target == mDrawSurface && !mIs3D) {
        Graphics g(mScreenImage);
        g.DrawImage(mCursorImage, area.mX + placeX, area.mY + placeY);
        return;
    }
    mNewCursorArea->Blt(nullptr, mOldCursorArea, nullptr, DDBLT_WAIT, nullptr);
    {
        Graphics g(mNewCursorAreaImage);
        g.DrawImage(mCursorImage, placeX, placeY);
    }
    DDRect to = ToDDRect(saved);
    DDRect from{offsetX, offsetY, offsetX + saved.mWidth, offsetY + saved.mHeight};
    target->Blt(&to, mNewCursorArea, &from, DDBLT_WAIT, nullptr);
}

void DDInterface::MoveCursorTo(Surface* target, bool onScreen, int x, int y)
{
    if (!mCursorImage || !mPrimarySurface || !target) {
        mHasOldCursorArea = false;
        return;
    }
    int originX, originY;
    ClientOrigin(onScreen, originX, originY);
    auto place = [&](int px, int py) {
        AreaPlacement p;
        Rect area(px - mCursorWidth / 2, py - mCursorHeight / 2, mCursorWidth, mCursorHeight);
        p.mTarget = area.Intersection(mPresentationRect);
        p.mOffsetX = p.mTarget.mX - area.mX;
        p.mOffsetY = p.mTarget.mY - area.mY;
        p.mTarget.mX += originX;
        p.mTarget.mY += originY;
        return p;
    };
    int drawnX = mCursorX, drawnY = mCursorY;
    AreaPlacement before = place(drawnX, drawnY);
    AreaPlacement after = place(x, y);

    // This copy may still contain the old cursor; the overlap step below replaces those pixels
    // with clean background.
    Rect fresh = after.mTarget;
    CopyToArea(mNewCursorArea, Rect(after.mOffsetX, after.mOffsetY, 0, 0), target, fresh);
    after.mOffsetX += fresh.mX - after.mTarget.mX;
    after.mOffsetY += fresh.mY - after.mTarget.mY;
    after.mTarget = fresh;

    int placeX = (mCursorWidth - mCursorImage->mWidth) / 2;
    int placeY = (mCursorHeight - mCursorImage->mHeight) / 2;
    int moveX = x - drawnX, moveY = y - drawnY;
    // In the old area's coordinates. For a move of (10, 0) with a 64 by 64 area it is x 10 to 64,
    // which is copied to x 0 to 54 of the new area. A move of a full area size or more leaves no
    // overlap.
    Rect overlap
        = Rect(moveX, moveY, mCursorWidth, mCursorHeight).Intersection(Rect(0, 0, mCursorWidth, mCursorHeight));
    if (overlap.mWidth > 0 && overlap.mHeight > 0) {
        // On the target the overlapping part shows the old cursor: take the saved background there.
        DDRect from = ToDDRect(overlap);
        DDRect to{overlap.mX - moveX, overlap.mY - moveY, overlap.mX - moveX + overlap.mWidth,
            overlap.mY - moveY + overlap.mHeight};
        mNewCursorArea->Blt(&to, mOldCursorArea, &from, DDBLT_WAIT, nullptr);
        // Must follow the copy above, which needs the old area clean. With the new cursor drawn in
        // at its shifted place, the blit that erases the old cursor already shows the new one
        // where the areas overlap, so it does not blink.
        Graphics g(mOldCursorAreaImage);
        g.DrawImage(mCursorImage, placeX + moveX, placeY + moveY);
    }

    if (before.mTarget.mWidth > 0 && before.mTarget.mHeight > 0) {
        DDRect to = ToDDRect(before.mTarget);
        DDRect from{before.mOffsetX, before.mOffsetY, before.mOffsetX + before.mTarget.mWidth,
            before.mOffsetY + before.mTarget.mHeight};
        // If the whole rectangle is refused, it is cut to the primary surface and the source
        // offset moved along, as in CopyToArea.
        if (Failed(target->Blt(&to, mOldCursorArea, &from, DDBLT_WAIT, nullptr))) {
            Rect clipped = before.mTarget.Intersection(Rect(0, 0, mPrimarySurface->Width(), mPrimarySurface->Height()));
            if (clipped.mWidth > 0 && clipped.mHeight > 0) {
                to = ToDDRect(clipped);
                from = DDRect{before.mOffsetX + clipped.mX - before.mTarget.mX,
                    before.mOffsetY + clipped.mY - before.mTarget.mY, 0, 0};
                from.right = from.left + clipped.mWidth;
                from.bottom = from.top + clipped.mHeight;
                target->Blt(&to, mOldCursorArea, &from, DDBLT_WAIT, nullptr);
            }
        }
    }

    // The new area holds pure background at this point, so it becomes the saved area now: after
    // the old one was used for erasing, and before the cursor is drawn over it below.
    mOldCursorArea->Blt(nullptr, mNewCursorArea, nullptr, DDBLT_WAIT, nullptr);
    {
        Graphics g(mNewCursorAreaImage);
        g.DrawImage(mCursorImage, placeX, placeY);
    }
    if (after.mTarget.mWidth > 0 && after.mTarget.mHeight > 0) {
        DDRect to = ToDDRect(after.mTarget);
        DDRect from{after.mOffsetX, after.mOffsetY, after.mOffsetX + after.mTarget.mWidth,
            after.mOffsetY + after.mTarget.mHeight};
        target->Blt(&to, mNewCursorArea, &from, DDBLT_WAIT, nullptr);
    }
    // Recorded last, since the old placement was worked out from these fields and
    // RestoreCursorArea will look for the saved pixels here.
    mCursorX = x;
    mCursorY = y;
}

void DDInterface::RestoreCursorArea(Surface* target, bool onScreen)
{
    if (!mHasOldCursorArea || !mPrimarySurface || !target)
        return;
    Rect area(mCursorX - mCursorWidth / 2, mCursorY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect part = area.Intersection(Rect(0, 0, mWidth, mHeight));
    int offsetX = part.mX - area.mX, offsetY = part.mY - area.mY;
    int originX, originY;
    ClientOrigin(onScreen, originX, originY);
    if (part.mWidth > 0 && part.mHeight > 0) {
        DDRect to{
            part.mX + originX, part.mY + originY, part.mX + originX + part.mWidth, part.mY + originY + part.mHeight};
        DDRect from{offsetX, offsetY, offsetX + part.mWidth, offsetY + part.mHeight};
        target->Blt(&to, mOldCursorArea, &from, DDBLT_WAIT, nullptr);
    }
    // The saved pixels count once: a second call does nothing, and the next SetCursorPos draws
    // afresh instead of moving.
    mHasOldCursorArea = false;
}

} // namespace Engine
