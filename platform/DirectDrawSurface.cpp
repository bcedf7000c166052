/*
 * Surfaces keep their pixels in memory and carry out locks, blits, flips and read-outs on them,
 * guarded by one mutex per surface. Writes go into a damage log: a lock is logged when it is
 * taken, a blit once its pixels are in place. Later copies and reads give a mark in that log and
 * handle just what came after it. Repeated copies between the same rectangles are remembered as
 * memos pairing a mark in the source's log with one in the destination's, and Flip carries these
 * over as the two pictures change places. Where a log cannot answer, the whole area counts as
 * changed. The present listener is told after the mutexes are released.
 */
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawInternal.h"
#include "platform/DirectDrawRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::dd {

// The made stamp is a copy of the first write stamp, which is how Unwritten later tells that
// nothing has replaced it. The pitch is in bytes: 640 pixels of 16 bits give 640 * 2 + 16 = 1296.
Surface::Surface(std::shared_ptr<DeviceCore> core, int width, int height, const PixelFormat& format, uint32_t caps)
    : mCore(std::move(core)), mId(NextStamp()), mWidth(width), mHeight(height), mCaps(caps), mFormat(format),
      mStamp(NextStamp())
{
    // The padding makes a caller that steps rows by width instead of pitch visibly wrong.
    mPitch = width * BytesPerPixel(format) + 16;
    AssignZeroPixels(mPixels, static_cast<size_t>(mPitch) * height);
    mMadeStamp = mStamp;
}

// Unlock, Flip and a blit that changes something give the surface a new stamp. Unlock does so
// after a read-only lock too, so true means no lock has ended either. An open lock counts as
// written because its stamp comes only at Unlock.
bool Surface::Unwritten() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStamp == mMadeStamp && !mLocked;
}

Surface::~Surface()
{
    // The surface is forgotten while its members are still whole, before the references it holds
    // are given up.
    ForgetSurface(*this);
    if (mBackBuffer) {
        // Others may still hold the back buffer after this release, so its pointer to this front
        // must go first; NoteFlipDiff would otherwise follow it to a destroyed surface.
        mBackBuffer->mFrontOf = nullptr;
        mBackBuffer->Release();
    }
    if (mClipper)
        mClipper->Release();
    if (mPalette)
        mPalette->Release();
    if (mVideoBytes)
        GiveBackVideoMemory(mVideoBytes);
    if (IsPrimary()) {
        UnregisterPrimary(this);
        std::lock_guard<std::mutex> lock(mCore->mutex);
        // The device may already name another surface as its primary, and that entry must stay.
        if (mCore->primary == this)
            mCore->primary = nullptr;
    }
}

// The raw value of a pixel, low byte first for 24 bits: the bytes 33 22 11 (hex) read as 0x112233.
// Neither the coordinates nor the mutex are checked here; callers hold the mutex and stay inside
// the surface.
uint32_t Surface::Get(int x, int y) const
{
    const uint8_t* p = mPixels.data() + static_cast<size_t>(y) * mPitch;
    switch (mFormat.dwRGBBitCount) {
    case 32: {
        uint32_t v;
        std::memcpy(&v, p + x * 4, 4);
        return v;
    }
    case 16: {
        uint16_t v;
        std::memcpy(&v, p + x * 2, 2);
        return v;
    }
    case 24:
        return p[x * 3] | p[x * 3 + 1] << 8 | p[x * 3 + 2] << 16;
    default:
        return p[x];
    }
}

// The counterpart of Get: bits of the value beyond the pixel's size are dropped. It touches
// neither the stamp nor the damage log, so whoever calls it must record the area written.
void Surface::Put(int x, int y, uint32_t value)
{
    uint8_t* p = mPixels.data() + static_cast<size_t>(y) * mPitch;
    switch (mFormat.dwRGBBitCount) {
    case 32:
        std::memcpy(p + x * 4, &value, 4);
        break;
    case 16: {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p + x * 2, &v, 2);
        break;
    }
    case 24:
        p[x * 3] = value & 0xFF;
        p[x * 3 + 1] = (value >> 8) & 0xFF;
        p[x * 3 + 2] = (value >> 16) & 0xFF;
        break;
    default:
        p[x] = static_cast<uint8_t>(value);
    }
}

// Turns a raw value of `src` into one of this surface by way of ARGB. Equal formats return it
// unchanged, so between two palettized surfaces the index is copied even if their palettes differ.
// An indexed source without a palette reads as opaque black.
uint32_t Surface::ConvertFrom(const Surface& src, uint32_t value) const
{
    if (src.mFormat == mFormat)
        return value;
    uint32_t argb = (src.mFormat.dwFlags & DDPF_PALETTEINDEXED8)
        ? (src.mPalette ? src.mPalette->Argb(static_cast<uint8_t>(value)) : 0xFF000000u)
        : RawToArgb(value, src.mFormat);
    return ArgbToRaw(argb, mFormat);
}

bool Surface::IsLocked() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLocked;
}

void Surface::NotifyPresented() { NotifyPresentListener(); }

namespace {

// Fills either version of the description, without a pixel pointer: lpSurface is null and its flag
// unset until LockInto adds both. The caller holds the surface's mutex, since the key may be
// changed from another thread.
template <typename Desc>
void Describe(const Surface& s, const PixelVector<uint8_t>& pixels, bool hasKey, const ColorKey& key, Desc* desc)
{
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | (hasKey ? DDSD_CKSRCBLT : 0);
    desc->dwHeight = static_cast<uint32_t>(s.Height());
    desc->dwWidth = static_cast<uint32_t>(s.Width());
    desc->lPitch = s.Pitch();
    desc->ddpfPixelFormat = s.Format();
    desc->ddsCaps.dwCaps = s.Caps();
    desc->ddckCKSrcBlt = hasKey ? key : ColorKey();
    desc->lpSurface = nullptr;
    (void)pixels;
}

} // namespace

// The call log's detail of a lock: the caps, spelt out only while the log is on (locks come
// once per drawing call, and the spelling allocates).
static std::string LockDetail(uint32_t caps) { return CallLogEnabled() ? DescribeCaps(caps) : std::string(); }

// The part shared by both Lock forms. The checks come before anything is changed, so a refused
// lock leaves the surface and the caller's description as they were. One lock is open at a time, a
// read-only one included.
template <typename Desc>
static Result LockInto(Surface& s, std::mutex& mutex, bool& locked, PixelVector<uint8_t>& pixels, bool hasKey,
    const ColorKey& key, const DDRect* rect, Desc* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex);
    if (locked)
        return DDERR_SURFACEBUSY;
    // A lock rectangle is not cut to the surface, clipper or not: it must lie wholly inside and
    // hold at least one pixel.
    if (rect
        && (rect->left < 0 || rect->top < 0 || rect->right > s.Width() || rect->bottom > s.Height()
            || rect->Width() <= 0 || rect->Height() <= 0))
        return DDERR_INVALIDRECT;
    Describe(s, pixels, hasKey, key, desc);
    uint8_t* first = pixels.data();
    // The pointer starts at the rectangle's corner while the pitch stays the whole surface's. At
    // 16 bits with a pitch of 1296, left 10 and top 2 give 2 * 1296 + 10 * 2 = 2612 bytes in.
    if (rect)
        first += static_cast<size_t>(rect->top) * s.Pitch() + rect->left * BytesPerPixel(s.Format());
    desc->lpSurface = first;
    desc->dwFlags |= DDSD_LPSURFACE;
    locked = true;
    return DD_OK;
}

Result Surface::Lock(const DDRect* rect, SurfaceDesc* desc, uint32_t flags, void*)
{
    if (Result r = EnterCall("Lock", LockDetail(mCaps)); Failed(r))
        return r;
    FinishPendingDrawing(*this);
    Result r = LockInto(*this, mMutex, mLocked, mPixels, mHasSrcKey, mSrcKey, rect, desc);
    // A read-only lock is not logged as a write, so later copies and reads do not take the surface
    // for changed. NoteLockedWrite takes the mutex itself, which LockInto has released by now.
    if (r == DD_OK && !(flags & DDLOCK_READONLY))
        NoteLockedWrite(rect);
    return r;
}

Result Surface::Lock(const DDRect* rect, SurfaceDesc2* desc, uint32_t flags, void*)
{
    if (Result r = EnterCall("Lock", LockDetail(mCaps)); Failed(r))
        return r;
    FinishPendingDrawing(*this);
    Result r = LockInto(*this, mMutex, mLocked, mPixels, mHasSrcKey, mSrcKey, rect, desc);
    if (r == DD_OK && !(flags & DDLOCK_READONLY))
        NoteLockedWrite(rect);
    return r;
}

// Logs the write when the lock is taken, before the caller has drawn. That works for Blt and
// ReadRect because they refuse a locked surface, so they cannot take a mark between this entry and
// the pixels it stands for.
void Surface::NoteLockedWrite(const DDRect* rect)
{
    NoteWrite(*this, nullptr);
    std::lock_guard<std::mutex> lock(mMutex);
    ++mWriteLocks;
    if (mLockWritesTold) {
        // While writes are told separately, just the number of the first untold lock is kept:
        // after locks 5 and 6 it is still 5. Zero stands for none, which is why the count goes up
        // before it is stored.
        if (mUntoldFrom == 0)
            mUntoldFrom = mWriteLocks;
    } else if (rect) {
        mDamage.Add(*rect);
    } else {
        mDamage.AddAll();
    }
}

// Gives up on learning the exact areas and logs the whole surface instead. The caller holds the
// mutex. It must run before the log is relied on, or writes through a lock would be missed.
void Surface::MarkUntoldWrites() const
{
    if (mUntoldFrom == 0)
        return;
    mDamage.AddAll();
    // The writes of a lock still open go on after this: they stay untold.
    mUntoldFrom = mLocked ? mWriteLocks : 0;
}

void Surface::SetLockWritesTold(bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Once telling is switched off nobody will name the outstanding areas, so they are settled as
    // the whole surface now.
    if (!on)
        MarkUntoldWrites();
    mLockWritesTold = on;
}

// The number of the latest write lock. NoteLockedWrites and WrittenSince take lock numbers from
// this same count.
uint64_t Surface::WriteLocks() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWriteLocks;
}

// The caller names what was drawn through the write locks from number `firstLock` on. True means
// the log is now exact, or that nothing was outstanding; false means the whole surface was logged
// instead.
bool Surface::NoteLockedWrites(uint64_t firstLock, const std::vector<DDRect>& rects)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mUntoldFrom == 0)
        return true;
    // The rectangles cannot cover writes still going on, nor locks before `firstLock`: with lock 5
    // untold and `firstLock` 6, what lock 5 wrote is unknown.
    if (mLocked || mUntoldFrom < firstLock) {
        MarkUntoldWrites();
        return false;
    }
    const DDRect whole{0, 0, mWidth, mHeight};
    for (const DDRect& r : rects) {
        const DDRect cut{std::max(r.left, whole.left), std::max(r.top, whole.top), std::min(r.right, whole.right),
            std::min(r.bottom, whole.bottom)};
        mDamage.Add(cut);
    }
    mUntoldFrom = 0;
    return true;
}

// A place in the damage log to hand to WrittenSince later. It does not settle untold writes.
uint64_t Surface::WriteMark() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDamage.Now();
}

bool Surface::WrittenSince(uint64_t mark, uint64_t toldFrom, std::vector<DDRect>& out)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Untold writes older than `toldFrom` are turned into damage of the whole surface. Those from
    // `toldFrom` on stay untold and are not in the answer, so the caller has to account for them
    // itself.
    if (mUntoldFrom != 0 && mUntoldFrom < toldFrom)
        MarkUntoldWrites();
    return mDamage.Since(mark, out);
}

Result Surface::Unlock(const DDRect*)
{
    if (Result r = EnterCall("Unlock", LockDetail(mCaps)); Failed(r))
        return r;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mLocked)
            return DDERR_NOTLOCKED;
        mLocked = false;
        // The stamp changes here rather than at Lock, as the pixels may have been written right up
        // to this call. The lock's kind is not remembered, so a read-only one gives a new stamp as
        // well.
        mStamp = NextStamp();
    }
    // The mutex is free again by now, so a listener may turn to this surface without blocking on
    // it.
    if (IsPrimary())
        NotifyPresented();
    return DD_OK;
}

Result Surface::QueryInterface(InterfaceId id, Surface** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("QueryInterface", "surface"); Failed(r))
        return r;
    // Surface7 is the one interface answered, by this same object with one more reference, which
    // the caller has to release. In the other cases `out` has already been set to null.
    if (id != InterfaceId::Surface7)
        return DDERR_NOINTERFACE;
    AddRef();
    *out = this;
    return DD_OK;
}

// Works while the surface is locked too, but does not hand out the pixel pointer; that comes from
// Lock alone.
Result Surface::GetSurfaceDesc(SurfaceDesc* desc)
{
    if (Result r = EnterCall("GetSurfaceDesc"); Failed(r))
        return r;
    if (!desc)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mMutex);
    Describe(*this, mPixels, mHasSrcKey, mSrcKey, desc);
    return DD_OK;
}

Result Surface::GetSurfaceDesc(SurfaceDesc2* desc)
{
    if (Result r = EnterCall("GetSurfaceDesc"); Failed(r))
        return r;
    if (!desc)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mMutex);
    Describe(*this, mPixels, mHasSrcKey, mSrcKey, desc);
    return DD_OK;
}

// Just the source key is kept, and other kinds are refused. A null key removes it, after which Blt
// copies every pixel even when asked for a keyed copy.
Result Surface::SetColorKey(uint32_t flags, const ColorKey* key)
{
    if (Result r = EnterCall("SetColorKey"); Failed(r))
        return r;
    if (!(flags & DDCKEY_SRCBLT))
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mMutex);
    mHasSrcKey = key != nullptr;
    mSrcKey = key ? *key : ColorKey();
    return DD_OK;
}

Result Surface::GetColorKey(uint32_t flags, ColorKey* key)
{
    if (Result r = EnterCall("GetColorKey"); Failed(r))
        return r;
    if (!(flags & DDCKEY_SRCBLT) || !key)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHasSrcKey)
        return DDERR_COLORKEYNOTSET;
    *key = mSrcKey;
    return DD_OK;
}

// Fills, or copies with optional scaling, format conversion and colour key. The rectangles are
// settled first, then how much has to be written: the logged changes, the rows found to differ, or
// the whole destination. What was written is logged, and a same-size copy from another surface is
// remembered for the next call.
Result Surface::Blt(const DDRect* destRect, Surface* src, const DDRect* srcRect, uint32_t flags, const BltFx* fx)
{
    if (Result r
        = EnterCall("Blt", CallLogEnabled() ? DescribeRect(destRect) + " <- " + DescribeRect(srcRect) : std::string());
        Failed(r))
        return r;
    bool fill = (flags & DDBLT_COLORFILL) != 0;
    if (fill ? fx == nullptr : src == nullptr)
        return DDERR_INVALIDPARAMS;
    // A fill takes this surface as its own source, so the locking and busy checks below need no
    // case of their own.
    if (fill)
        src = this;
    FinishPendingDrawing(*this);
    if (src != this)
        FinishPendingDrawing(*src);

    std::unique_lock<std::mutex> ownLock(mMutex, std::defer_lock);
    std::unique_lock<std::mutex> srcLock(src->mMutex, std::defer_lock);
    // The mutex is not recursive, so one surface is locked once. Two are taken together with
    // std::lock, so that threads copying in opposite directions cannot each hold one and wait for
    // the other.
    if (src == this)
        ownLock.lock();
    else
        std::lock(ownLock, srcLock);
    if (mLocked || src->mLocked)
        return DDERR_SURFACEBUSY;
    // What is read must be known; this surface's own log is read by a copy that looks back.
    if (src != this)
        src->MarkUntoldWrites();

    DDRect whole{0, 0, mWidth, mHeight};
    DDRect dest = destRect ? *destRect : whole;
    DDRect from = srcRect ? *srcRect : DDRect{0, 0, src->mWidth, src->mHeight};
    if (dest.Width() <= 0 || dest.Height() <= 0)
        return DDERR_INVALIDRECT;
    // The source rectangle must lie inside its surface whether or not there is a clipper, because
    // the row and pixel reads below do not check bounds.
    if (!fill
        && (from.Width() <= 0 || from.Height() <= 0 || from.left < 0 || from.top < 0 || from.right > src->mWidth
            || from.bottom > src->mHeight))
        return DDERR_INVALIDRECT;
    // Without a clipper a destination outside the surface is refused; a clipper cuts it to the surface.
    DDRect clipped{
        std::max(dest.left, 0), std::max(dest.top, 0), std::min(dest.right, mWidth), std::min(dest.bottom, mHeight)};
    // With a clipper, a destination of {-10, 0, 90, 50} is cut to {0, 0, 90, 50}; one wholly
    // outside succeeds without writing. Just the presence of the clipper counts here.
    if (!(clipped == dest)) {
        if (!mClipper)
            return DDERR_INVALIDRECT;
        if (clipped.Width() <= 0 || clipped.Height() <= 0)
            return DD_OK;
    }

    const bool keyed = !fill && (flags & DDBLT_KEYSRC) != 0 && src->mHasSrcKey;
    const size_t bytesPerPixel = static_cast<size_t>(BytesPerPixel(mFormat));
    // A blit within one surface that is not a plain copy reads from a copy, so overlapping
    // rectangles stay correct. The copy lives for this call only: the heap reuses its memory where
    // fresh large pages would be zeroed by the system every time.
    std::vector<uint8_t> copy;
    const bool plain
        = !keyed && src->mFormat == mFormat && from.Width() == dest.Width() && from.Height() == dest.Height();
    if (!fill && src == this && !plain)
        copy.assign(mPixels.begin(), mPixels.end());
    // Writes one part of the destination. Source positions are worked out from the full `dest`,
    // not from `area`, so clipping or splitting the copy does not shift or rescale the picture.
    auto write = [&](const DDRect& area) {
        const size_t rowBytes = static_cast<size_t>(area.Width()) * bytesPerPixel;
        if (fill && mFormat.dwRGBBitCount == 32) {
            for (int y = area.top; y < area.bottom; ++y) {
                uint8_t* row = mPixels.data() + static_cast<size_t>(y) * mPitch + area.left * bytesPerPixel;
                for (size_t i = 0; i < rowBytes; i += 4)
                    std::memcpy(row + i, &fx->dwFillColor, 4);
            }
        } else if (fill) {
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    Put(x, y, fx->dwFillColor);
        } else if (plain) {
            // Same format, same size: each row is a plain copy. Within one surface the rows go in the
            // order that reads every source row before it is overwritten, and memmove takes care of
            // the overlap inside a row.
            const int dx = area.left - dest.left;
            const int dy = area.top - dest.top;
            const int rows = area.Height();
            // When the destination lies lower in the same surface, rows go from the last to the
            // first. Copying rows 0 to 2 onto 1 to 3 in the other order would overwrite row 1
            // before it was read.
            const bool upward = src == this && area.top > from.top + dy;
            for (int i = 0; i < rows; ++i) {
                const int r = upward ? rows - 1 - i : i;
                const uint8_t* from_row = src->mPixels.data() + static_cast<size_t>(from.top + dy + r) * src->mPitch
                    + static_cast<size_t>(from.left + dx) * bytesPerPixel;
                uint8_t* to_row = mPixels.data() + static_cast<size_t>(area.top + r) * mPitch
                    + static_cast<size_t>(area.left) * bytesPerPixel;
                std::memmove(to_row, from_row, rowBytes);
            }
        } else {
            uint32_t low = src->mSrcKey.dwColorSpaceLowValue;
            // A high value below the low one is raised to it, so such a key still matches its low
            // value exactly.
            uint32_t high = std::max(low, src->mSrcKey.dwColorSpaceHighValue);
            for (int y = area.top; y < area.bottom; ++y) {
                // The nearest source row, rounded down: stretching 2 rows to 4 reads rows 0, 0, 1,
                // 1. The product is formed in 64 bits because a position times a size may not fit
                // in 32.
                int sy
                    = from.top + static_cast<int>(static_cast<int64_t>(y - dest.top) * from.Height() / dest.Height());
                for (int x = area.left; x < area.right; ++x) {
                    int sx = from.left
                        + static_cast<int>(static_cast<int64_t>(x - dest.left) * from.Width() / dest.Width());
                    uint32_t value;
                    if (src == this) {
                        // The copy was taken before the first write and has this surface's pitch,
                        // so pixels already written do not feed back into the result.
                        const uint8_t* p = copy.data() + static_cast<size_t>(sy) * mPitch;
                        switch (mFormat.dwRGBBitCount) {
                        case 32:
                            std::memcpy(&value, p + sx * 4, 4);
                            break;
                        case 16: {
                            uint16_t v;
                            std::memcpy(&v, p + sx * 2, 2);
                            value = v;
                            break;
                        }
                        case 24:
                            value = p[sx * 3] | p[sx * 3 + 1] << 8 | p[sx * 3 + 2] << 16;
                            break;
                        default:
                            value = p[sx];
                        }
                    } else {
                        value = src->Get(sx, sy);
                    }
                    // The key is compared with the source's raw value, before conversion. A match
                    // leaves the destination pixel as it was.
                    if (keyed && value >= low && value <= high)
                        continue;
                    Put(x, y, ConvertFrom(*src, value));
                }
            }
        }
    };
    // A copy of the same part of another surface to the same place as last time writes only what
    // changed on either side since: a still frame copies nothing.
    const bool memoable = !fill && !keyed && src != this && from.Width() == dest.Width()
        && from.Height() == dest.Height() && clipped == dest;
    std::vector<DDRect> parts;
    if (memoable)
        MarkUntoldWrites();
    // The parts cover both sides: where the source changed, and where this surface was written
    // over since the last copy and must be restored. An empty list is a success with nothing to
    // do, and then the stamp stays too.
    if (memoable && CopyDamage(*src, from, dest, parts)) {
        if (plain && IsPrimary()) {
            // Written is not changed: of what the log names, only the rows that differ go on to
            // the window, as below.
            std::vector<DDRect> bands, changed;
            for (const DDRect& part : parts) {
                // The part is in destination coordinates and is moved back to the source: with
                // `from` at 20 and `dest` at 100, a left edge of 110 reads from 30.
                const DDRect partFrom{part.left - dest.left + from.left, part.top - dest.top + from.top,
                    part.right - dest.left + from.left, part.bottom - dest.top + from.top};
                CopyChangedRows(*src, partFrom, part, bands);
                changed.insert(changed.end(), bands.begin(), bands.end());
            }
            parts.swap(changed);
        }
        for (const DDRect& part : parts) {
            if (!(plain && IsPrimary()))
                write(part);
            mDamage.Add(part);
            NoteWrite(*this, &part);
        }
        if (!parts.empty())
            mStamp = NextStamp();
    } else if (memoable && plain && IsPrimary()) {
        // What reaches the primary is converted and sent to the window after: where the copy
        // cannot tell what changed (the frame surface was written anywhere), comparing the rows
        // first finds it, and reading two rows costs less than copying, converting and sending one.
        CopyChangedRows(*src, from, clipped, parts);
        for (const DDRect& part : parts) {
            mDamage.Add(part);
            NoteWrite(*this, &part);
        }
        if (!parts.empty())
            mStamp = NextStamp();
    } else {
        // Scaled, keyed, clipped and filling blits end here, as do copies with no usable memo that
        // do not go plainly to the primary. The whole clipped area is logged, including pixels a
        // colour key left alone.
        write(clipped);
        mDamage.Add(clipped);
        mStamp = NextStamp();
        NoteWrite(*this, &clipped);
    }
    if (memoable) {
        const CopyMemo* found = FindCopy(*src, from, dest);
        // A memo of the same copy is renewed in place; otherwise the slots are reused in turn.
        CopyMemo& memo = found ? mCopied[found - mCopied] : mCopied[mNextMemo++ % kCopyMemos];
        // The marks are taken after this copy's own entries went into the log. Taken earlier, they
        // would make the next copy find this one's writes and repeat them.
        memo = {src->mId, src->mDamage.Now(), mDamage.Now(), src->PaletteStamp(), from, dest};
        NoteFlipDiff(*src, memo);
    } else {
        // After any other blit the difference from the front is not known. A flip then counts the
        // whole picture as changed, unless a later copy works it out again.
        mFlipKnown = false;
    }
    bool visible = IsPrimary();
    // Both mutexes are released before the listener is told, so that it may use these surfaces.
    ownLock.unlock();
    if (srcLock.owns_lock())
        srcLock.unlock();
    if (visible)
        NotifyPresented();
    return DD_OK;
}

// Exchanges the pixel storage of the front and its one back buffer. The objects stay the same, so
// pointers to them remain good while the picture behind each changes. The logs and memos have to
// be brought in line with the exchange.
Result Surface::Flip(Surface* target, uint32_t)
{
    if (Result r = EnterCall("Flip"); Failed(r))
        return r;
    if (!mBackBuffer || (target && target != mBackBuffer))
        return DDERR_NOTFLIPPABLE;
    FinishPendingDrawing(*this);
    FinishPendingDrawing(*mBackBuffer);
    {
        std::scoped_lock lock(mMutex, mBackBuffer->mMutex);
        if (mLocked || mBackBuffer->mLocked)
            return DDERR_SURFACEBUSY;
        // Both logs must be complete before they are asked below, or writes through a lock would
        // be missing from the difference.
        MarkUntoldWrites();
        mBackBuffer->MarkUntoldWrites();
        Surface& back = *mBackBuffer;
        // Both pictures copies of one frame surface, they differ only where it changed between
        // the copies and where either was written after its copy: the presentation converts that.
        std::vector<DDRect> differ = back.mFlipDiff;
        const DDRect whole{0, 0, mWidth, mHeight};
        // Three lists are gathered in `differ`: what the last copy to the back found, what was
        // written to the back after it, and what was written to the front after it. If one
        // condition fails the list is not used, even if partly filled.
        const bool known = back.mFlipKnown && FindCopy(back.mFlipFrontMemo) && back.mWidth == mWidth
            && back.mHeight == mHeight && back.mDamage.Since(back.mFlipAt, differ)
            && mDamage.Since(back.mFlipFrontAt, differ) && LimitDamage(differ, whole);
        // The memos of copies go with the pictures, with what was written after each copy.
        CopyMemo toFront[kCopyMemos], toBack[kCopyMemos];
        std::vector<DDRect> frontOwn, backOwn;
        for (size_t i = 0; i < kCopyMemos; ++i) {
            // A memo moves to the other surface only if the log can still name what was written
            // after that copy. Otherwise its slot is left empty and the next such copy starts
            // afresh.
            if (back.mCopied[i].source && back.mDamage.Since(back.mCopied[i].since, backOwn))
                toFront[i] = back.mCopied[i];
            if (mCopied[i].source && mDamage.Since(mCopied[i].since, frontOwn))
                toBack[i] = mCopied[i];
        }
        mPixels.swap(back.mPixels);
        mStamp = NextStamp();
        back.mStamp = NextStamp();
        NoteWrite(*this, nullptr);
        NoteWrite(back, nullptr);
        // The noted difference described the pictures before the exchange, so it serves one flip.
        back.mFlipKnown = false;
        if (known) {
            // A place where the pictures differ has changed in both surfaces, so the same
            // rectangles go into both logs.
            for (const DDRect& r : differ) {
                mDamage.Add(r);
                back.mDamage.Add(r);
            }
        } else {
            // The pictures changed places: what each shows now is told by neither log.
            mDamage.AddAll();
            back.mDamage.AddAll();
        }
        for (size_t i = 0; i < kCopyMemos; ++i) {
            mCopied[i] = toFront[i];
            // The memo's mark comes after the flip's own entries, because the memo travelled with
            // its picture and the exchange changed nothing for it. The own writes added below come
            // after the mark, so the next copy still sees them.
            mCopied[i].since = mDamage.Now();
            back.mCopied[i] = toBack[i];
            back.mCopied[i].since = back.mDamage.Now();
        }
        for (const DDRect& r : backOwn)
            mDamage.Add(r);
        for (const DDRect& r : frontOwn)
            back.mDamage.Add(r);
    }
    NotifyPresented();
    return DD_OK;
}

Result Surface::GetAttachedSurface(const SurfaceCaps* caps, Surface** out)
{
    if (Result r = EnterCall("GetAttachedSurface"); Failed(r))
        return r;
    if (!caps || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) || !mBackBuffer)
        return DDERR_NOTFOUND;
    // The caller receives a reference of its own and has to release it.
    mBackBuffer->AddRef();
    *out = mBackBuffer;
    return DD_OK;
}

Result Surface::SetClipper(Clipper* clipper)
{
    if (Result r = EnterCall("SetClipper"); Failed(r))
        return r;
    std::lock_guard<std::mutex> lock(mMutex);
    // The new clipper is referenced before the old one is released. Setting the same one again
    // could otherwise destroy it in between, if this surface held the last reference.
    if (clipper)
        clipper->AddRef();
    if (mClipper)
        mClipper->Release();
    mClipper = clipper;
    return DD_OK;
}

// Surfaces with an indexed format alone take a palette. The reference order is that of SetClipper,
// and null removes the palette, after which the pixels read as black.
Result Surface::SetPalette(Palette* palette)
{
    if (Result r = EnterCall("SetPalette"); Failed(r))
        return r;
    FinishPendingDrawing(*this);
    std::lock_guard<std::mutex> lock(mMutex);
    if (!(mFormat.dwFlags & DDPF_PALETTEINDEXED8))
        return DDERR_NOTPALETTIZED;
    if (palette)
        palette->AddRef();
    if (mPalette)
        mPalette->Release();
    mPalette = palette;
    mDamage.AddAll(); // every pixel looks different now
    return DD_OK;
}

// Looks for a memo of the same copy made to another surface: source, rectangles and palette stamp
// must agree, while the marks are ignored since they belong to different logs.
const Surface::CopyMemo* Surface::FindCopy(const CopyMemo& like) const
{
    for (const CopyMemo& memo : mCopied)
        if (memo.source == like.source && memo.from == like.from && memo.dest == like.dest
            && memo.palette == like.palette)
            return &memo;
    return nullptr;
}

// The source is known by its id, not its address, so a new surface at a freed address is not taken
// for the old one. A changed palette stamp also rules a memo out, as the same indices may now mean
// other colours.
const Surface::CopyMemo* Surface::FindCopy(const Surface& src, const DDRect& from, const DDRect& dest) const
{
    for (const CopyMemo& memo : mCopied)
        if (memo.source == src.mId && memo.from == from && memo.dest == dest && memo.palette == src.PaletteStamp())
            return &memo;
    return nullptr;
}

// Runs at the end of a remembered copy, with the mutexes of this surface and `src` held, to note
// ahead of the flip where this picture differs from the front's. The copy must have covered the
// whole surface, since a flip exchanges whole pictures. A front that is itself the source is left
// out: its mutex is already held by this thread.
void Surface::NoteFlipDiff(const Surface& src, const CopyMemo& memo)
{
    mFlipKnown = false;
    Surface* front = mFrontOf;
    if (!front || front == &src || !(memo.dest == DDRect{0, 0, mWidth, mHeight}))
        return;
    // The primary may be busy on the cursor's thread: then nothing is known, which is always right.
    std::unique_lock<std::mutex> frontLock(front->mMutex, std::try_to_lock);
    if (!frontLock.owns_lock())
        return;
    front->MarkUntoldWrites();
    const CopyMemo* frontMemo = front->FindCopy(memo);
    mFlipDiff.clear();
    if (!frontMemo || !src.mDamage.Since(frontMemo->sourceSince, mFlipDiff)
        || !front->mDamage.Since(frontMemo->since, mFlipDiff))
        return;
    mFlipKnown = true;
    // These marks let Flip add what is written to either surface between now and the exchange.
    mFlipAt = mDamage.Now();
    mFlipFrontAt = front->mDamage.Now();
    mFlipFrontMemo = *frontMemo;
}

// Finds what a repeat of a remembered copy has to write, in destination coordinates. False means
// it cannot tell and `parts` is not to be used; true with an empty list means nothing changed.
// Sizes must be equal, as rectangles are moved but not scaled.
bool Surface::CopyDamage(const Surface& src, const DDRect& from, const DDRect& dest, std::vector<DDRect>& parts) const
{
    parts.clear();
    const CopyMemo* memo = FindCopy(src, from, dest);
    if (!memo)
        return false;
    if (!mDamage.Since(memo->since, parts))
        return false;
    const size_t own = parts.size();
    if (!src.mDamage.Since(memo->sourceSince, parts))
        return false;
    // Entries from this surface's own log are in its coordinates already; the source's, from `own`
    // on, are moved. With `from` at (20, 10) and `dest` at (100, 50), {30, 15, 40, 20} becomes
    // {110, 55, 120, 60}.
    for (size_t i = own; i < parts.size(); ++i) {
        DDRect& r = parts[i];
        r = {r.left - from.left + dest.left, r.top - from.top + dest.top, r.right - from.left + dest.left,
            r.bottom - from.top + dest.top};
    }
    return LimitDamage(parts, dest);
}

// Copies row by row what differs and returns the changed areas as bands. Both rectangles must have
// the same size and both surfaces the same format, and the caller holds both mutexes. The log and
// stamp are left to the caller.
void Surface::CopyChangedRows(const Surface& src, const DDRect& from, const DDRect& dest, std::vector<DDRect>& bands)
{
    // Rows a few apart go in one band: the window is sent one rectangle per band.
    constexpr int kJoinGap = 8;
    constexpr size_t kMostBands = 16;
    constexpr int kRowsAhead = 2;
    bands.clear();
    const size_t bytesPerPixel = static_cast<size_t>(BytesPerPixel(mFormat));
    const size_t rowBytes = static_cast<size_t>(dest.Width()) * bytesPerPixel;
    const CopyDifferingBytesFunction copyRow = ChosenCopyDifferingBytes();
    for (int y = 0; y < dest.Height(); ++y) {
        const uint8_t* fromRow = src.mPixels.data() + static_cast<size_t>(from.top + y) * src.mPitch
            + static_cast<size_t>(from.left) * bytesPerPixel;
        uint8_t* toRow = mPixels.data() + static_cast<size_t>(dest.top + y) * mPitch
            + static_cast<size_t>(dest.left) * bytesPerPixel;
        // The rows' ends are compared first, where the primary was last touched a frame ago:
        // the next rows' are asked for now, so that they arrive while this one is done.
        if (y + kRowsAhead < dest.Height()) {
            const size_t ahead = static_cast<size_t>(kRowsAhead);
            __builtin_prefetch(toRow + ahead * mPitch, 1);
            __builtin_prefetch(toRow + ahead * mPitch + rowBytes - 1, 1);
            __builtin_prefetch(fromRow + ahead * src.mPitch);
            __builtin_prefetch(fromRow + ahead * src.mPitch + rowBytes - 1);
        }
        // Only the pixels from the first to the last that differ are copied and named, so that
        // a small change in a wide row is converted and sent to the window as small as it is.
        size_t first = 0, last = 0;
        if (!copyRow(toRow, fromRow, rowBytes, first, last))
            continue;
        // Byte ends are widened to whole pixels: at 2 bytes a pixel, bytes 5 up to 8 give first
        // pixel 5 / 2 = 2 and end (8 + 1) / 2 = 4, so pixels 2 and 3 are named.
        const size_t firstPixel = first / bytesPerPixel;
        const size_t endPixel = (last + bytesPerPixel - 1) / bytesPerPixel;
        const int row = dest.top + y;
        const int left = dest.left + static_cast<int>(firstPixel);
        const int right = dest.left + static_cast<int>(endPixel);
        // After a band ending at 11, row 18 joins it (a gap of 7) and row 19 starts a new one (a
        // gap of 8). Once there are 16 bands the last takes in all later rows, however far away. A
        // band may thus include rows and pixels that did not change.
        if (!bands.empty() && (row - bands.back().bottom < kJoinGap || bands.size() == kMostBands)) {
            DDRect& band = bands.back();
            band = {std::min(band.left, left), band.top, std::max(band.right, right), row + 1};
        } else {
            bands.push_back({left, row, right, row + 1});
        }
    }
}

// The values as stored, row after row without the pitch's padding. On a locked surface it returns
// false and leaves `raw` alone.
bool Surface::ReadRaw(std::vector<uint32_t>& raw) const
{
    FinishPendingDrawing(*this);
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLocked)
        return false;
    raw.resize(static_cast<size_t>(mWidth) * mHeight);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            raw[static_cast<size_t>(y) * mWidth + x] = Get(x, y);
    return true;
}

// As ReadRaw, but converted to ARGB with the alpha forced to opaque, whatever the format holds
// there.
bool Surface::ReadPixels(std::vector<uint32_t>& argb) const
{
    FinishPendingDrawing(*this);
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLocked)
        return false;
    argb.resize(static_cast<size_t>(mWidth) * mHeight);
    bool indexed = (mFormat.dwFlags & DDPF_PALETTEINDEXED8) != 0;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            uint32_t v = Get(x, y);
            uint32_t c
                = indexed ? (mPalette ? mPalette->Argb(static_cast<uint8_t>(v)) : 0xFF000000u) : RawToArgb(v, mFormat);
            argb[static_cast<size_t>(y) * mWidth + x] = c | 0xFF000000u;
        }
    }
    return true;
}

// Tells whether the rectangle is one colour, leaving at the first difference. Stored bytes are
// compared, not colours: two palette indices of the same colour count as different, as do pixels
// that differ in unused bits.
bool Surface::ReadOneColour(const DDRect& rect, uint32_t& xrgb) const
{
    FinishPendingDrawing(*this);
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLocked || rect.left < 0 || rect.top < 0 || rect.right > mWidth || rect.bottom > mHeight || rect.Width() <= 0
        || rect.Height() <= 0)
        return false;
    const size_t bytes = mFormat.dwRGBBitCount / 8;
    const size_t rowBytes = static_cast<size_t>(rect.Width()) * bytes;
    const uint8_t* first
        = mPixels.data() + static_cast<size_t>(rect.top) * mPitch + static_cast<size_t>(rect.left) * bytes;
    // The first row is checked pixel by pixel against its first pixel. The rows below can then be
    // compared with that row as whole blocks.
    for (size_t at = bytes; at < rowBytes; at += bytes)
        if (std::memcmp(first + at, first, bytes) != 0)
            return false;
    for (int y = rect.top + 1; y < rect.bottom; ++y)
        if (std::memcmp(first + static_cast<size_t>(y - rect.top) * mPitch, first, rowBytes) != 0)
            return false;
    if ((mFormat.dwFlags & DDPF_PALETTEINDEXED8) != 0) {
        xrgb = mPalette ? mPalette->Argb(*first) & 0x00FFFFFFu : 0;
        return true;
    }
    // One pixel: the codec itself rather than the row conversion's table of every 16-bit value.
    uint32_t raw = 0;
    std::memcpy(&raw, first, std::min<size_t>(bytes, 4));
    xrgb = RawToArgb(raw, mFormat) & 0x00FFFFFFu;
    return true;
}

// A single read: the mark is thrown away, so a later call cannot build on it.
bool Surface::ReadRect(const DDRect& rect, FrameBuffer& out) const
{
    ReadMark none;
    std::vector<DDRect> changed;
    return ReadRect(rect, out, none, changed);
}

// Brings `out` up to date, converting just what changed since `mark`. The caller must pass the
// same buffer with its mark and leave the pixels alone in between, since unchanged parts are not
// written again. On success `changed` lists the converted parts relative to the rectangle's
// corner; on failure it is empty, and buffer and mark stay as they were.
bool Surface::ReadRect(const DDRect& rect, FrameBuffer& out, ReadMark& mark, std::vector<DDRect>& changed) const
{
    FinishPendingDrawing(*this);
    std::lock_guard<std::mutex> lock(mMutex);
    changed.clear();
    if (mLocked || rect.left < 0 || rect.top < 0 || rect.right > mWidth || rect.bottom > mHeight || rect.Width() <= 0
        || rect.Height() <= 0)
        return false;
    MarkUntoldWrites();
    const bool indexed = (mFormat.dwFlags & DDPF_PALETTEINDEXED8) != 0;
    // New palette colours change the look of pixels whose bytes stay the same, which the damage
    // log need not show. For other formats the palette plays no part and counts as 0.
    const uint64_t paletteStamp = indexed ? PaletteStamp() : 0;
    const bool fits = mark.surface == mId && mark.rect == rect && mark.palette == paletteStamp
        && out.width == rect.Width() && out.height == rect.Height();
    if (!fits || !mDamage.Since(mark.since, changed) || !LimitDamage(changed, rect)) {
        // Assigning also throws out entries gathered before a later check failed.
        changed.assign(1, rect);
        if (out.width != rect.Width() || out.height != rect.Height())
            out = FrameBuffer(rect.Width(), rect.Height());
    }
    // The mutex is held until the conversion ends, so no write made under it can fall between this
    // mark and the pixels read.
    mark = {mId, mDamage.Now(), paletteStamp, rect};
    if (changed.empty())
        return true;
    uint32_t palette[256];
    // The colours are looked up once for the whole read rather than per pixel. Without a palette
    // the table stays unfilled and null is passed on below.
    if (indexed && mPalette)
        for (int i = 0; i < 256; ++i)
            palette[i] = mPalette->Argb(static_cast<uint8_t>(i));
    const int bytes = static_cast<int>(mFormat.dwRGBBitCount / 8);
    // The frame read into was last written a frame ago: the rows two below are asked for ahead,
    // so that each row does not begin by waiting for it.
    constexpr int kRowsAhead = 2;
    for (DDRect& part : changed) {
        for (int y = part.top; y < part.bottom; ++y) {
            const uint8_t* src
                = mPixels.data() + static_cast<size_t>(y) * mPitch + static_cast<size_t>(part.left) * bytes;
            uint32_t* dst = out.pixels.data() + static_cast<size_t>(y - rect.top) * out.width + (part.left - rect.left);
            if (y + kRowsAhead < part.bottom)
                __builtin_prefetch(dst + static_cast<size_t>(kRowsAhead) * out.width, 1);
            ConvertRowToXrgb(src, dst, part.Width(), mFormat, indexed && mPalette ? palette : nullptr);
        }
        // Moved only after its rows are converted, as the loop needs surface coordinates. With the
        // rectangle at (100, 50), {110, 55, 120, 60} becomes {10, 5, 20, 10}.
        part = {part.left - rect.left, part.top - rect.top, part.right - rect.left, part.bottom - rect.top};
    }
    return true;
}

} // namespace platform::dd
