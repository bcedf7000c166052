#include "engine/graphics/DrawRecord.h"

#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "platform/DirectDraw.h"

#include <limits>
#include <typeinfo>

namespace Engine {

namespace {

int64_t Area(const Rect& r) { return int64_t{r.mWidth} * r.mHeight; }

Rect Bounds(const Rect& a, const Rect& b)
{
    const int left = std::min(a.mX, b.mX), top = std::min(a.mY, b.mY);
    const int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
    const int bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

platform::dd::DDRect ToDD(const Rect& r) { return {r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight}; }

Rect FromDD(const platform::dd::DDRect& r) { return Rect(r.left, r.top, r.Width(), r.Height()); }

} // namespace

void DrawRecord::Gather(std::vector<Rect>& rects, const Rect& r, size_t most)
{
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return;
    size_t best = rects.size();
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        const int64_t growth = Area(Bounds(rects[i], r)) - Area(rects[i]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    // Joined when the box of both is no larger than the two apart, or when there is no room.
    if (best < rects.size() && (bestGrowth <= Area(r) || rects.size() >= most))
        rects[best] = Bounds(rects[best], r);
    else
        rects.push_back(r);
}

void DrawRecord::Attach(DDImage* image)
{
    platform::dd::Surface* surface = image ? image->mSurface : nullptr;
    if (image == mImage && surface == mSurface)
        return;
    if (mSurface) {
        mSurface->SetLockWritesTold(false);
        mSurface->Release();
    }
    mImage = surface ? image : nullptr;
    mSurface = surface;
    mNotes.clear();
    mPrevNotes.clear();
    mToldNotes = 0;
    mPrevSound = false;
    mTold = false;
    ++mFrame;
    if (!mSurface)
        return;
    mSurface->AddRef();
    mSurface->SetLockWritesTold(true);
    mCovered = mImage->mSurfaceWrites;
    mSeenLocks = mSurface->WriteLocks();
    mFirstLock = mSeenLocks + 1;
    mSurfaceMark = mSurface->WriteMark();
    // A lock open now was taken before its writes were told.
    mSound = mImage->mLockCount == 0;
    mFrameSound = mSound;
}

DrawRecord* DrawRecord::Of(Image* image)
{
    if (image == nullptr || typeid(*image) != typeid(DDImage))
        return nullptr;
    auto* surfaceImage = static_cast<DDImage*>(image);
    if (surfaceImage->mDisplayInterface == nullptr)
        return nullptr;
    DrawRecord& record = surfaceImage->mDisplayInterface->mDrawRecord;
    return record.mImage == surfaceImage ? &record : nullptr;
}

bool DrawRecord::Live() const { return mImage != nullptr && mImage->mSurface == mSurface; }

bool DrawRecord::Accounted(const Token& now) const
{
    // Only one lock is open at a time: a lock the image holds is the latest.
    const bool held = mImage->mLockCount > 0 && mImage->mLockedDesc.lpSurface != nullptr;
    return mSound && now.writes == mCovered && (now.locks == mSeenLocks || (held && now.locks == mSeenLocks + 1));
}

void DrawRecord::Before()
{
    if (!Live() || !Accounted({mImage->mSurfaceWrites, mSurface->WriteLocks()}))
        mSound = false;
    if (Live())
        mSeenLocks = std::max(mSeenLocks, mSurface->WriteLocks());
}

void DrawRecord::After(const Rect& area)
{
    if (!Live())
        return;
    // The locks taken during the draw and the image's draws are all within its area.
    mSeenLocks = std::max(mSeenLocks, mSurface->WriteLocks());
    mCovered = mImage->mSurfaceWrites;
    const Rect cut = area.Intersection(Rect(0, 0, mImage->mWidth, mImage->mHeight));
    if (cut.mWidth > 0 && cut.mHeight > 0)
        mNotes.push_back(cut);
}

void DrawRecord::Tell()
{
    if (!Live())
        return;
    const Token now{mImage->mSurfaceWrites, mSurface->WriteLocks()};
    const bool sound = Accounted(now) && mImage->mLockCount == 0;
    std::vector<Rect> gathered;
    if (sound)
        for (size_t i = mToldNotes; i < mNotes.size(); ++i)
            Gather(gathered, mNotes[i], kMostRects);
    // What others wrote onto the surface since the last telling is in its log already; it joins
    // the notes for the field's questions.
    std::vector<platform::dd::DDRect> logged;
    if (!mSurface->WrittenSince(mSurfaceMark, mFirstLock, logged))
        mFrameSound = false;
    std::vector<platform::dd::DDRect> told;
    for (const Rect& r : gathered)
        told.push_back(ToDD(r));
    mTold = mSurface->NoteLockedWrites(sound ? mFirstLock : std::numeric_limits<uint64_t>::max(), told) && sound;
    if (!mTold)
        mFrameSound = false;
    for (const platform::dd::DDRect& r : logged)
        mNotes.push_back(FromDD(r));
    mToldNotes = mNotes.size();
    mSurfaceMark = mSurface->WriteMark();
    mSeenLocks = now.locks;
    mFirstLock = now.locks + 1;
    mCovered = now.writes;
    mSound = mImage->mLockCount == 0;
}

void DrawRecord::EndFrame()
{
    if (!Live())
        return;
    mPrevNotes.swap(mNotes);
    mNotes.clear();
    mToldNotes = 0;
    mPrevSound = mFrameSound && mSound;
    mFrameSound = mSound;
    ++mFrame;
}

bool DrawRecord::DrawnSince(const Mark& mark, std::vector<Rect>& out) const
{
    out.clear();
    if (!Live() || !mFrameSound || !Accounted({mImage->mSurfaceWrites, mSurface->WriteLocks()}))
        return false;
    const bool thisFrame = mark.frame == mFrame;
    if (!thisFrame && !(mark.frame + 1 == mFrame && mPrevSound))
        return false;
    // Others' writes since the last telling are in the surface's log only.
    std::vector<platform::dd::DDRect> logged;
    if (!mSurface->WrittenSince(mSurfaceMark, mFirstLock, logged))
        return false;
    if (!thisFrame)
        for (size_t i = mark.index; i < mPrevNotes.size(); ++i)
            Gather(out, mPrevNotes[i], kMostRects);
    for (size_t i = thisFrame ? mark.index : 0; i < mNotes.size(); ++i)
        Gather(out, mNotes[i], kMostRects);
    for (const platform::dd::DDRect& r : logged)
        Gather(out, FromDD(r), kMostRects);
    return true;
}

NotedDraw::NotedDraw(Image* image, const Rect& area) : mRecord(DrawRecord::Of(image)), mArea(area)
{
    if (mRecord)
        mRecord->Before();
}

NotedDraw::~NotedDraw()
{
    if (mRecord)
        mRecord->After(mArea);
}

} // namespace Engine
