#pragma once
// A DirectDraw-shaped display: reference-counted surfaces in memory, a clipper, palettes and the
// device that makes them. Every operation returns a Result as DirectDraw does, can be made to fail
// through fault injection and is written to the call log (platform/DirectDrawEnvironment.h).
#include "platform/DirectDrawDamage.h"
#include "platform/DirectDrawTypes.h"
#include "platform/FrameBuffer.h"
#include "platform/PixelMemory.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::dd {

struct DeviceCore;
class Device3D;
class Direct3D;

// Reference counting shared by every object of the layer.
class RefCounted {
public:
    uint32_t AddRef() { return ++mRefs; }
    uint32_t Release()
    {
        uint32_t left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    std::atomic<uint32_t> mRefs{1};
};

class Clipper final : public RefCounted {
public:
    Result SetHWnd(uint32_t flags, WindowHandle window);
    WindowHandle GetHWnd() const { return mWindow; }

private:
    WindowHandle mWindow = nullptr;
};

class Palette final : public RefCounted {
public:
    explicit Palette(uint32_t caps, const PaletteEntry* entries);
    Result GetEntries(uint32_t flags, uint32_t base, uint32_t count, PaletteEntry* out) const;
    Result SetEntries(uint32_t flags, uint32_t base, uint32_t count, const PaletteEntry* entries);
    uint32_t Caps() const { return mCaps; }
    // The entry as 0xAARRGGBB (alpha 255 unless the palette carries alpha).
    uint32_t Argb(uint8_t index) const;
    // A number no other palette state had: it changes with every change of the entries.
    uint64_t Stamp() const { return mStamp; }

private:
    uint32_t mCaps;
    uint64_t mStamp;
    PaletteEntry mEntries[256];
};

// What the software 3-D device notes about a surface beside its pixels (platform/Direct3DSurfaceNotes.h):
// kept in the surface, so that a note costs no look-up.
struct SurfaceDeviceNotes {
    // The device whose pending scene draws with or onto the surface, or none.
    std::atomic<Device3D*> pending{nullptr};
    // A device's target: writes from outside the device are noted.
    std::atomic<bool> watched{false};
    // Under the notes' lock: anything may have been written, or the rectangles written.
    bool writtenAll = false;
    std::vector<DDRect> written;
};

// What a reader converted last time from which surface, so that the next reading of the same part
// converts only what changed since.
struct ReadMark {
    uint64_t surface = 0; // none
    uint64_t since = 0;
    uint64_t palette = 0;
    DDRect rect;
};

class Surface final : public RefCounted {
public:
    // The same surface through another of its interfaces (the seventh surface interface).
    Result QueryInterface(InterfaceId id, Surface** out);
    // Lock the whole surface (rect must be null) and describe its pixels.
    Result Lock(const DDRect* rect, SurfaceDesc* desc, uint32_t flags, void* event);
    Result Lock(const DDRect* rect, SurfaceDesc2* desc, uint32_t flags, void* event);
    Result Unlock(const DDRect* rect);
    Result GetSurfaceDesc(SurfaceDesc* desc);
    Result GetSurfaceDesc(SurfaceDesc2* desc);
    Result SetColorKey(uint32_t flags, const ColorKey* key);
    Result GetColorKey(uint32_t flags, ColorKey* key);
    // Copy src (whole when srcRect is null) into destRect (whole when null), nearest stretch.
    // DDBLT_KEYSRC skips source values within the source's colour key; DDBLT_COLORFILL fills with
    // fx->dwFillColor. Refused with DDERR_SURFACEBUSY while either surface is locked.
    Result Blt(const DDRect* destRect, Surface* src, const DDRect* srcRect, uint32_t flags, const BltFx* fx);
    // Exchange the pixels of a flipping primary and its back buffer.
    Result Flip(Surface* target, uint32_t flags);
    Result GetAttachedSurface(const SurfaceCaps* caps, Surface** out);
    Result SetClipper(Clipper* clipper);
    Result SetPalette(Palette* palette);

    // Layer helpers (no DirectDraw counterpart).
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int Pitch() const { return mPitch; }
    uint32_t Caps() const { return mCaps; }
    const PixelFormat& Format() const { return mFormat; }
    bool IsPrimary() const { return (mCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool IsLocked() const;
    // Copy the raw pixel rows (without pitch padding) and convert them to 0xFFRRGGBB words.
    // False while the surface is locked.
    bool ReadPixels(std::vector<uint32_t>& argb) const;
    bool ReadRaw(std::vector<uint32_t>& raw) const;
    // Copy the part `rect` (inside the surface) as 0x00RRGGBB words into `out` (resized). False
    // while the surface is locked or when `rect` is empty or reaches outside.
    bool ReadRect(const DDRect& rect, FrameBuffer& out) const;
    // The same, where `out` holds what was read with `mark` before: only what changed since is
    // converted, and `changed` gets those rectangles of `out` (all of it when the mark does not
    // fit or the surface cannot tell). The mark is updated.
    bool ReadRect(const DDRect& rect, FrameBuffer& out, ReadMark& mark, std::vector<DDRect>& changed) const;
    // Whether every pixel of the part `rect` is the same; if so `xrgb` gets it as a 0x00RRGGBB
    // word, as ReadRect would read it. False also where ReadRect would fail.
    bool ReadOneColour(const DDRect& rect, uint32_t& xrgb) const;
    // Nothing written since the surface was made: every pixel is still zero.
    bool Unwritten() const;
    // Writes through locks told by their holder: while on, a lock for writing marks nothing at
    // once; what it wrote is told by NoteLockedWrites, or taken as everything when the surface
    // is read (copied, flipped, presented) before that, or when the telling is turned off.
    void SetLockWritesTold(bool on);
    // How many locks for writing were taken so far: the number of the latest one.
    uint64_t WriteLocks() const;
    // The locks for writing numbered `firstLock` and after wrote only inside `rects`: marks them
    // for the locks not yet told of. False, and everything marked, when an untold lock came
    // before `firstLock` or the surface is locked (a first lock after every lock taken vouches
    // for none).
    bool NoteLockedWrites(uint64_t firstLock, const std::vector<DDRect>& rects);
    // A point in the log of writes, for WrittenSince.
    uint64_t WriteMark() const;
    // Appends the rectangles written since `mark` to `out`; false when the log cannot tell.
    // Untold locks numbered `toldFrom` and after are the caller's to tell (it knows their
    // writes); an earlier untold one counts as everything.
    bool WrittenSince(uint64_t mark, uint64_t toldFrom, std::vector<DDRect>& out);
    // For the layer's 3-D device only.
    SurfaceDeviceNotes& DeviceNotes() const { return mDeviceNotes; }

private:
    friend class DirectDraw;
    friend class Device3D;
    Surface(std::shared_ptr<DeviceCore> core, int width, int height, const PixelFormat& format, uint32_t caps);
    ~Surface() override;
    uint32_t Get(int x, int y) const;
    void Put(int x, int y, uint32_t value);
    uint32_t ConvertFrom(const Surface& src, uint32_t value) const;
    void NotifyPresented();
    // A lock for writing: `rect` (null: all) may be written.
    void NoteLockedWrite(const DDRect* rect);
    // Marks everything for untold locks before the surface is read (caller holds mMutex); the
    // pixels stay as they are, so a reader may do it.
    void MarkUntoldWrites() const;
    uint64_t PaletteStamp() const { return mPalette ? mPalette->Stamp() : 0; }
    // The rectangles of `dest` a plain copy of `from` of `src` must write when the last such copy
    // left them equal (none when nothing changed on either side since); false: all of `dest`.
    bool CopyDamage(const Surface& src, const DDRect& from, const DDRect& dest, std::vector<DDRect>& parts) const;
    // A plain copy of `from` of `src` (another surface of this format) to `dest` (inside this
    // one) that writes only where rows differ, from the first to the last differing pixel of
    // each; `bands` gets rectangles that hold all it wrote.
    void CopyChangedRows(const Surface& src, const DDRect& from, const DDRect& dest, std::vector<DDRect>& bands);

    std::shared_ptr<DeviceCore> mCore;
    mutable std::mutex mMutex;
    const uint64_t mId; // never another surface's
    int mWidth;
    int mHeight;
    int mPitch;
    uint32_t mCaps;
    PixelFormat mFormat;
    PixelVector<uint8_t> mPixels;
    bool mLocked = false;
    bool mHasSrcKey = false;
    ColorKey mSrcKey;
    Surface* mBackBuffer = nullptr; // owned reference of a flipping primary
    Surface* mFrontOf = nullptr; // the primary a back buffer belongs to (not owned)
    Clipper* mClipper = nullptr; // owned reference
    Palette* mPalette = nullptr; // owned reference
    uint32_t mVideoBytes = 0; // video memory taken from the device's budget
    // A number no other pixel state had: renewed by every unlock and every blit into the surface.
    uint64_t mStamp;
    uint64_t mMadeStamp = 0; // the stamp the surface was made with
    // Where the pixels were written, for readers that copy them on.
    mutable DamageLog mDamage;
    // Locks for writing taken so far, whether their holder tells what they wrote, and the first
    // one whose writes are not marked yet (0: none).
    uint64_t mWriteLocks = 0;
    bool mLockWritesTold = false;
    mutable uint64_t mUntoldFrom = 0;
    // The last plain copies of other surfaces into this one (a frame may come in two halves), and
    // the logs' points just after each.
    struct CopyMemo {
        uint64_t source = 0; // none
        uint64_t sourceSince = 0;
        uint64_t since = 0;
        uint64_t palette = 0;
        DDRect from;
        DDRect dest;
    };
    static constexpr size_t kCopyMemos = 2;
    CopyMemo mCopied[kCopyMemos];
    uint32_t mNextMemo = 0;
    // The memo of a copy of `from` of `src` to `dest`; null when there is none.
    const CopyMemo* FindCopy(const Surface& src, const DDRect& from, const DDRect& dest) const;
    const CopyMemo* FindCopy(const CopyMemo& like) const;
    // The pixels as 0xAARRGGBB, made when the 3-D device first samples them after a change
    // (left empty where the pixels are such words already).
    std::vector<uint32_t> mTexels;
    mutable SurfaceDeviceNotes mDeviceNotes;
    uint64_t mTexelsStamp = 0;
    uint64_t mTexelsPaletteStamp = 0;
    // Whether every texel was opaque when the pixels and palette had these stamps (none at first).
    bool mOpaque = false;
    uint64_t mOpaqueStamp = 0;
    uint64_t mOpaquePaletteStamp = 0;
    // The 3-D device's reaches of the texel rows it has drawn from and their groups of texels
    // with some alpha (see RasterTexture), as of these stamps of the pixels and palette.
    std::vector<int32_t> mRowReach;
    std::vector<uint64_t> mRowGroups;
    uint64_t mRowReachStamp = 0;
    uint64_t mRowReachPaletteStamp = 0;
    // For a flipping primary's back buffer filled whole by a plain copy: where its pixels may
    // differ from the primary's (`mFlipKnown`), as of the logs' points `mFlipAt` (its own) and
    // `mFlipFrontAt` (the primary's), and the primary's memo of the same copy.
    bool mFlipKnown = false;
    std::vector<DDRect> mFlipDiff;
    uint64_t mFlipAt = 0;
    uint64_t mFlipFrontAt = 0;
    CopyMemo mFlipFrontMemo;
    // Notes after a whole plain copy into a back buffer where it may differ from its primary.
    void NoteFlipDiff(const Surface& src, const CopyMemo& memo);
};

class DirectDraw final : public RefCounted {
public:
    Result QueryInterface(InterfaceId id, DirectDraw** out);
    // The Direct3D 7 interface of this object (id Direct3D7; only on the seventh interface).
    Result QueryInterface(InterfaceId id, Direct3D** out);
    // The short description works on both interfaces; the extended one only on the seventh.
    Result CreateSurface(SurfaceDesc* desc, Surface** out, void* outer);
    Result CreateSurface(SurfaceDesc2* desc, Surface** out, void* outer);
    Result CreateClipper(uint32_t flags, Clipper** out, void* outer);
    Result CreatePalette(uint32_t flags, const PaletteEntry* entries, Palette** out, void* outer);
    Result SetCooperativeLevel(WindowHandle window, uint32_t flags);
    Result SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitCount, uint32_t refreshRate, uint32_t flags);
    Result RestoreDisplayMode();
    Result GetDisplayMode(SurfaceDesc2* desc);
    Result GetMonitorFrequency(uint32_t* hertz);
    Result GetScanLine(uint32_t* line);
    Result WaitForVerticalBlank(uint32_t flags, void* event);
    Result FlipToGDISurface();
    Result GetAvailableVidMem(const SurfaceCaps2* caps, uint32_t* total, uint32_t* free);
    Result GetDeviceIdentifier(DeviceIdentifier* out, uint32_t flags);

    InterfaceId Interface() const { return mInterface; }

private:
    friend Result DirectDrawCreate(const Guid*, DirectDraw**, void*);
    friend Result DirectDrawCreateEx(const Guid*, DirectDraw**, InterfaceId, void*);
    DirectDraw(std::shared_ptr<DeviceCore> core, InterfaceId id);
    ~DirectDraw() override;
    Result MakeSurface(uint32_t flags, uint32_t width, uint32_t height, uint32_t backBuffers, const PixelFormat* format,
        uint32_t caps, const ColorKey* srcKey, Surface** out);

    std::shared_ptr<DeviceCore> mCore;
    InterfaceId mInterface;
};

// The two creators of the display library. The second one may be missing from the library
// (the environment decides), in which case the look-up returns null.
Result DirectDrawCreate(const Guid* device, DirectDraw** out, void* outer);
Result DirectDrawCreateEx(const Guid* device, DirectDraw** out, InterfaceId id, void* outer);
using DirectDrawCreateFn = Result (*)(const Guid*, DirectDraw**, void*);
using DirectDrawCreateExFn = Result (*)(const Guid*, DirectDraw**, InterfaceId, void*);
DirectDrawCreateFn LookUpDirectDrawCreate();
DirectDrawCreateExFn LookUpDirectDrawCreateEx();

} // namespace platform::dd
