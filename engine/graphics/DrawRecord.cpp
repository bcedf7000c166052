#include "engine/graphics/DrawRecord.h"

#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "platform/DirectDraw.h"

#include <cstring>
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

// The first byte at which the `size` bytes of `a` and `b` differ (they do somewhere), and one
// past the last.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t size)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}

size_t LastDifferenceEnd(const uint8_t* a, const uint8_t* b, size_t size)
{
    size_t end = size;
    for (; end >= 8; end -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a + end - 8, 8);
        std::memcpy(&y, b + end - 8, 8);
        if (x != y)
            break;
    }
    while (end > 0 && a[end - 1] == b[end - 1])
        --end;
    return end;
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

void DrawRecord::KeepChanges(const uint8_t* now, uint8_t* kept, size_t pitch, int bytesPerPixel, const Rect& area,
    std::vector<Rect>& changed, size_t most)
{
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    const size_t bytes = static_cast<size_t>(bytesPerPixel);
    const size_t left = static_cast<size_t>(area.mX) * bytes, width = static_cast<size_t>(area.mWidth) * bytes;
    for (int y = area.mY; y < area.mY + area.mHeight; ++y) {
        const uint8_t* from = now + static_cast<size_t>(y) * pitch + left;
        uint8_t* to = kept + static_cast<size_t>(y) * pitch + left;
        if (std::memcmp(from, to, width) == 0)
            continue;
        const size_t first = FirstDifference(from, to, width) / bytes;
        const size_t end = (LastDifferenceEnd(from, to, width) + bytes - 1) / bytes;
        std::memcpy(to + first * bytes, from + first * bytes, (end - first) * bytes);
        Gather(changed, Rect(area.mX + static_cast<int>(first), y, static_cast<int>(end - first), 1), most);
    }
}

std::vector<Rect> DrawRecord::KeepTelling(
    const std::vector<Rect>& drawn, const std::vector<platform::dd::DDRect>& logged, bool narrow)
{
    const bool wasValid = mKeptValid, wasNarrow = mNarrowed;
    mKeptValid = false;
    mNarrowed = narrow;
    if (!narrow)
        return drawn; // the surface counts as written everywhere: mKept is made afresh later
    // The pixels are kept from the second telling of a run on: a start's first frame is not
    // held back by a copy of the whole screen.
    if (!wasValid && !wasNarrow)
        return drawn;
    if (wasValid && drawn.empty() && logged.empty()) {
        mKeptValid = true;
        return {};
    }
    platform::dd::SurfaceDesc desc;
    desc.dwSize = 108;
    if (platform::dd::Failed(
            mSurface->Lock(nullptr, &desc, platform::dd::DDLOCK_WAIT | platform::dd::DDLOCK_READONLY, nullptr)))
        return drawn;
    const auto* pixels = static_cast<const uint8_t*>(desc.lpSurface);
    const size_t pitch = static_cast<size_t>(desc.lPitch);
    const int bytesPerPixel = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    const int width = mSurface->Width(), height = mSurface->Height();
    const size_t size = pitch * static_cast<size_t>(height);
    std::vector<Rect> told;
    if (wasValid && mKept.size() == size && bytesPerPixel > 0) {
        const Rect whole(0, 0, width, height);
        for (const Rect& r : drawn)
            KeepChanges(pixels, mKept.data(), pitch, bytesPerPixel, r.Intersection(whole), told, kMostRects);
        for (const platform::dd::DDRect& r : logged) {
            const Rect cut = FromDD(r).Intersection(whole);
            for (int y = cut.mY; y < cut.mY + cut.mHeight; ++y) {
                const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(cut.mX) * bytesPerPixel;
                std::memcpy(mKept.data() + at, pixels + at, static_cast<size_t>(cut.mWidth) * bytesPerPixel);
            }
        }
        mKeptValid = true;
    } else {
        told = drawn;
        if (bytesPerPixel > 0) {
            // Every write is told from here on: the pixels now are what the readers will have.
            mKept.assign(pixels, pixels + size);
            mKeptValid = true;
        }
    }
    mSurface->Unlock(nullptr);
    return told;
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
    mKeptValid = false;
    mNarrowed = false;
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

void DrawRecord::Tell(bool changedOnly)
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
    const bool logKnown = mSurface->WrittenSince(mSurfaceMark, mFirstLock, logged);
    if (!logKnown)
        mFrameSound = false;
    // Drawn is not changed: of the draws' rectangles only what differs from the last telling is
    // told (the surface is read outside the image's locks, before the telling).
    std::vector<platform::dd::DDRect> told;
    for (const Rect& r : KeepTelling(gathered, logged, changedOnly && sound && logKnown))
        told.push_back(ToDD(r));
    mTold = mSurface->NoteLockedWrites(sound ? mFirstLock : std::numeric_limits<uint64_t>::max(), told) && sound;
    if (!mTold) {
        mFrameSound = false;
        mKeptValid = false;
        mNarrowed = false;
    }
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
