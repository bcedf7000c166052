// Presenting a finished frame: the draw surface goes to the visible surface, with the
// software cursor drawn into it on the way.
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "platform/Clock.h"

namespace Engine {

using namespace platform::dd;

namespace {

// How long the windowed redraw waits for the beam to reach the split line, in milliseconds.
constexpr uint32_t kBeamWaitMs = 200;
// Readings that keep failing end the wait for the bottom half too, so that a scan line that
// stops answering cannot hang the presentation.
constexpr int kMaxFailedReadings = 100000;

} // namespace

bool DDInterface::WaitForBeamSplit(const DDRect& dest, uint32_t& startLine)
{
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);
    uint32_t midLine = static_cast<uint32_t>(dest.top + settings.mHeight / 2);
    uint32_t screenHeight = static_cast<uint32_t>(mDesktopHeight);
    platform::Clock& clock = platform::GetClock();
    uint32_t start = clock.Ticks();
    bool armed = false;
    while (clock.Ticks() - start < kBeamWaitMs) {
        uint32_t line = 0;
        Result r = mDD->GetScanLine(&line);
        if (r == DDERR_VERTICALBLANKINPROGRESS) {
            if (armed) {
                startLine = 0;
                return true;
            }
            continue;
        }
        if (Failed(r))
            return false;
        if (!armed) {
            armed = line < midLine && line < screenHeight;
        } else if (line >= midLine || line >= screenHeight) {
            startLine = line;
            return true;
        }
    }
    return false;
}

Result DDInterface::PresentWindowed(const DDRect& dest, const DDRect& src, const BltFx& fx)
{
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);
    bool waitForBlank = settings.mWaitForVSync && !settings.mSoftVSyncWindowed;
    if (!waitForBlank)
        return mPrimarySurface->Blt(&dest, mDrawSurface, &src, DDBLT_WAIT, &fx);

    uint32_t startLine = 0;
    if (mMissedBeamCount < 3 && WaitForBeamSplit(dest, startLine)) {
        mMissedBeamCount = 0;
        int half = settings.mHeight / 2;
        int midLine = dest.top + half;
        DDRect destTop{dest.left, dest.top, dest.right, midLine};
        DDRect srcTop{src.left, src.top, src.right, src.top + half};
        Result r = DD_OK;
        if (destTop.Height() > 0 && srcTop.Height() > 0)
            r = mPrimarySurface->Blt(&destTop, mDrawSurface, &srcTop, DDBLT_WAIT, &fx);
        if (Failed(r))
            return r;
        // Wait until the beam wrapped to the top or reached the bottom of the picture.
        uint32_t bottomLine = static_cast<uint32_t>(dest.top + mHeight);
        platform::Clock& clock = platform::GetClock();
        uint32_t waitStart = clock.Ticks();
        int failures = 0;
        while (clock.Ticks() - waitStart < kBeamWaitMs && failures < kMaxFailedReadings) {
            uint32_t line = 0;
            if (Failed(mDD->GetScanLine(&line))) {
                ++failures;
                continue;
            }
            failures = 0;
            if (line < startLine || line >= bottomLine)
                break;
        }
        DDRect destBottom{dest.left, midLine, dest.right, dest.bottom};
        DDRect srcBottom{src.left, src.top + half, src.right, src.bottom};
        if (destBottom.Height() > 0 && srcBottom.Height() > 0)
            r = mPrimarySurface->Blt(&destBottom, mDrawSurface, &srcBottom, DDBLT_WAIT, &fx);
        return r;
    }
    if (mMissedBeamCount < 3)
        ++mMissedBeamCount;
    mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    return mPrimarySurface->Blt(&dest, mDrawSurface, &src, DDBLT_WAIT, &fx);
}

void DDInterface::DrawCursorAtRequest(Surface* target)
{
    mCursorX = mNextCursorX.load();
    mCursorY = mNextCursorY.load();
    DrawCursorTo(target, false);
}

bool DDInterface::Redraw(const Rect* rect)
{
    CriticalSectionLock lock(mCritSect);
    if (!mInitialized)
        return false;
    mRedrawing = true;
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);

    if (mIs3D) {
        if (!gD3DErrorText.empty()) {
            mIs3D = false;
            mRedrawing = false;
            return false;
        }
        if (mD3DInterface->mSceneBegun) {
            mD3DInterface->EndScene();
            gD3DErrorText.clear();
        }
    }

    DDRect dest, src;
    BltFx fx;
    fx.dwSize = 100;
    if (rect && !mIsWidescreen) {
        dest = DDRect{rect->mX, rect->mY, rect->mX + rect->mWidth, rect->mY + rect->mHeight};
        src = dest;
    } else {
        dest = DDRect{mPresentationRect.mX, mPresentationRect.mY, mPresentationRect.mX + mPresentationRect.mWidth,
            mPresentationRect.mY + mPresentationRect.mHeight};
        src = DDRect{0, 0, mWidth, mHeight};
    }
    uint32_t bltFlags = DDBLT_WAIT;
    if (mIsWidescreen) {
        fx.dwDDFX |= DDBLTFX_ARITHSTRETCHY;
        bltFlags |= DDBLT_DDFX;
    }
    int originX = 0, originY = 0;
    DisplaySeam::GetClientOrigin(mApp, mHWnd, originX, originY);
    dest.left += originX;
    dest.right += originX;
    dest.top += originY;
    dest.bottom += originY;

    // Lock and unlock at once, so that drawing still pending on the draw surface has finished.
    SurfaceDesc pending;
    pending.dwSize = 108;
    if (!Failed(mDrawSurface->Lock(nullptr, &pending, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
        mDrawSurface->Unlock(nullptr);
    // On the 2-D path the frame's draws tell the surface where they wrote before anything reads
    // it, so that the copies below carry only that; a cursor drawn on the draw surface is told
    // of in turn. A copy to the primary compares the rows it is told of and takes on only those
    // that differ; a page flip's back buffer takes on all it is told, so there the draws tell
    // only what they changed.
    mDrawRecord.Attach(!mIs3D && mRecordDraws && mScreenImage != nullptr ? mScreenImage : nullptr);
    const bool flips = !mIsWindowed && !settings.mPopupActive && settings.mUsePageFlip;
    mDrawRecord.Tell(flips);

    bool failed;
    if (mIsWindowed && !mDrawInVideoMemory) {
        DrawCursorAtRequest(mDrawSurface);
        mDrawRecord.Tell();
        Result r = PresentWindowed(dest, src, fx);
        if (mHasOldCursorArea) {
            RestoreCursorArea(mDrawSurface, false);
            mHasOldCursorArea = true;
        }
        failed = CheckResult(r, "Redraw Windowed");
    } else if (mIsWindowed) {
        if (settings.mWaitForVSync && !settings.mSoftVSyncWindowed)
            mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        DrawCursorAtRequest(mSecondarySurface);
        failed = CheckResult(mPrimarySurface->Blt(&dest, mSecondarySurface, &src, bltFlags, &fx), "Redraw Windowed");
    } else if (!settings.mPopupActive && settings.mUsePageFlip) {
        Result r = DD_OK;
        if (!mDrawInVideoMemory)
            r = mSecondarySurface->Blt(&dest, mDrawSurface, &src, bltFlags, &fx);
        DrawCursorAtRequest(mSecondarySurface);
        if (!Failed(r))
            r = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
        failed = CheckResult(r, "Redraw FullScreen Flip");
    } else {
        failed = CheckResult(mPrimarySurface->Blt(&dest, mDrawSurface, &src, bltFlags, &fx), "Redraw FullScreen Blt");
    }
    mDrawRecord.EndFrame();
    mRedrawing = false;
    return !failed;
}

} // namespace Engine
