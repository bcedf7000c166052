/*
 * Keeps a picture as 32-bit pixels in memory, as a DirectDraw surface, or both, and moves it
 * between the two. MakeSurface creates the surface and has FillSurface convert the bits into it
 * under a lock; GetBits goes the other way and reads a surface back. Changed pixels discard the
 * surface, and GetSurface or LockSurface makes it anew on demand. Whatever gives up one form has
 * to make sure the other still holds the picture, which is why ReleaseSurface reads back first and
 * DropSurface, which does not, is kept for stale content.
 */
#include "engine/graphics/DDImage.h"

#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/NativeDisplay.h"
#include "engine/graphics/SurfaceLayout.h"

#include <cstring>
#include <vector>

namespace Engine {

using namespace platform::dd;

namespace {

// A colour-key value no pixel uses: `used` holds one bit per value, set for the values
// taken. Words are visited in order and each word with a clear bit gives its lowest clear
// bit; the first such value is taken, or the last one when `lastWord` is set. False when
// every value is taken.
bool FindUnusedValue(const std::vector<uint32_t>& used, bool lastWord, uint32_t& key)
{
    bool found = false;
    for (uint32_t word = 0; word < used.size() && (lastWord || !found); ++word) {
        if (used[word] != 0xFFFFFFFFu) {
            uint32_t bit = 0;
            while (used[word] & (1u << bit))
                ++bit;
            key = word * 32 + bit;
            found = true;
        }
    }
    return found;
}

} // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(display->mApp), mDisplayInterface(display)
{
    // The display interface keeps track of the image until the destructor removes it, so it must
    // outlive the image.
    mDisplayInterface->AddDDImage(this);
}

DDImage::~DDImage()
{
    DropSurface();
    mDisplayInterface->RemoveDDImage(this);
}

// Discards the surface without saving its pixels. The lock count is left alone: outstanding
// UnlockSurface calls still balance, and a nested LockSurface sees the null lpSurface and locks
// again.
void DDImage::DropSurface()
{
    if (!mSurface)
        return;
    if (mLockCount > 0 && mLockedDesc.lpSurface)
        mSurface->Unlock(nullptr);
    mLockedDesc.lpSurface = nullptr;
    mSurface->Release();
    mSurface = nullptr;
}

void DDImage::SetSurface(Surface* surface)
{
    // A surface held before is given up, so that adopting twice leaks nothing.
    if (surface != mSurface) {
        // The new reference is taken before the old surface is let go, and the image then owns one
        // reference of its own.
        if (surface)
            surface->AddRef();
        DropSurface();
        mSurface = surface;
    }
    // From now on DropBits, FreeDisplayFormatData and FreeAllDerivedData leave this image alone.
    mSurfaceAdopted = true;
    if (mSurface) {
        SurfaceDesc desc;
        desc.dwSize = 108;
        desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
        if (!Failed(mSurface->GetSurfaceDesc(&desc))) {
            mWidth = static_cast<int>(desc.dwWidth);
            mHeight = static_cast<int>(desc.dwHeight);
        }
    }
    mNoLock = false;
}

// Can return null, for instance for an image with alpha, which MakeSurface refuses.
Surface* DDImage::GetSurface()
{
    if (!mSurface)
        MakeSurface();
    return mSurface;
}

bool DDImage::LockSurface()
{
    if (Is3DScreen())
        return false;
    // The outermost lock locks the surface; so does a nested one whose surface went away meanwhile.
    if (mLockCount == 0 || !mSurface || !mLockedDesc.lpSurface) {
        mLockedDesc = SurfaceDesc();
        mLockedDesc.dwSize = 108;
        if (!mSurface)
            MakeSurface();
        if (!mSurface)
            return false;
        if (Failed(mSurface->Lock(nullptr, &mLockedDesc, DDLOCK_WAIT, nullptr))) {
            mLockedDesc.lpSurface = nullptr;
            return false;
        }
    }
    // Counted only after success, so a failed call must not be paired with UnlockSurface.
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (Is3DScreen())
        return false;
    if (mLockCount <= 0)
        return false;
    --mLockCount;
    // Only the outermost unlock reaches DirectDraw; the pointer is cleared with it because the
    // surface memory may not be used afterwards.
    if (mLockCount == 0 && mSurface && mLockedDesc.lpSurface) {
        mSurface->Unlock(nullptr);
        mLockedDesc.lpSurface = nullptr;
    }
    return true;
}

bool DDImage::MakeSurface()
{
    if (mSurface)
        return true;
    // The flags have to be brought up to date while there is no surface, as UpdateAlphaFlags does
    // nothing once one exists. A single colour key cannot express partial alpha, so such images
    // stay in memory.
    UpdateAlphaFlags();
    if (mHasAlpha)
        return false;
    // Remembered even if creation fails below, so that ReapplySurface and DropBits try again
    // later.
    mWantsSurface = true;
    // The surface is filled from the 32-bit bits: build them from any other form first.
    if (!mBits && (mColorTable || mNativeAlphaData))
        GetBits();

    SurfaceDesc2 desc
        = DDInterface::SizedSurfaceDesc(mWidth, mHeight, mVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);

    CriticalSectionLock lock(mDisplayInterface->mCritSect);
    if (Failed(mDisplayInterface->CreateSurface(&desc, &mSurface))) {
        mSurface = nullptr;
        return false;
    }
    // A surface that could not be filled is given up, never kept as if it held the picture.
    bool filled = LockSurface();
    if (filled) {
        filled = FillSurface();
        UnlockSurface();
    }
    if (!filled) {
        mSurface->Release();
        mSurface = nullptr;
    }
    return filled;
}

// Runs with the surface locked and writes through mLockedDesc. An image with transparency also
// gets a source colour key: either the first pixel's value, or a value that no opaque pixel has,
// written into every pixel whose alpha is below 255. False makes MakeSurface discard the surface.
bool DDImage::FillSurface()
{
    int bitCount = static_cast<int>(mLockedDesc.ddpfPixelFormat.dwRGBBitCount);
    if (bitCount != 16 && bitCount != 32)
        return false;
    if (!mBits)
        return true; // the surface keeps the content it was made with

    SurfaceLayout layout(mLockedDesc.ddpfPixelFormat);
    size_t count = PixelCount();
    const uint32_t* bits = mBits;
    uint8_t* rows = static_cast<uint8_t*>(mLockedDesc.lpSurface);
    int pitch = mLockedDesc.lPitch;
    bool keyed = mHasTrans;
    uint32_t key = 0;

    if (bitCount == 16) {
        std::vector<uint16_t> converted(count);
        bool haveCandidate = false;
        uint32_t candidate = 0;
        for (size_t i = 0; i < count; ++i) {
            converted[i] = static_cast<uint16_t>(layout.FromArgb(bits[i]));
            // The first pixel that is not fully opaque proposes the key. If there is none, the
            // candidate stays 0 and the collision test below still protects opaque pixels of that
            // value.
            if (!haveCandidate && (bits[i] >> 24) < 255) {
                haveCandidate = true;
                candidate = converted[i];
            }
        }
        // Here the key is the first pixel's colour, and no pixel is rewritten: others of the same
        // converted value become transparent too.
        if (keyed && mFirstPixelKey) {
            key = converted[0];
        } else if (keyed) {
            key = candidate;
            bool collides = false;
            for (size_t i = 0; i < count && !collides; ++i)
                collides = (bits[i] >> 24) == 255 && converted[i] == candidate;
            // Clear 0x00000000 and opaque black both convert to 0, for example. If 0 is the only
            // value taken, the search ends in word 2047 at bit 0 and the key is 2047 * 32 = 65504.
            if (collides) {
                std::vector<uint32_t> used(2048, 0);
                for (size_t i = 0; i < count; ++i)
                    if ((bits[i] >> 24) > 0)
                        used[converted[i] >> 5] |= 1u << (converted[i] & 31);
                // Every value is taken by an opaque pixel: no key can leave them opaque.
                if (!FindUnusedValue(used, true, key))
                    return false;
            }
            for (size_t i = 0; i < count; ++i)
                if ((bits[i] >> 24) < 255)
                    converted[i] = static_cast<uint16_t>(key);
        }
        // Copied row by row, as the surface's pitch may be larger than the row's width in bytes.
        for (int y = 0; y < mHeight; ++y)
            std::memcpy(rows + static_cast<size_t>(y) * pitch, converted.data() + static_cast<size_t>(y) * mWidth,
                static_cast<size_t>(mWidth) * 2);
    } else {
        if (keyed && mFirstPixelKey) {
            key = layout.FromArgb(bits[0]);
        } else if (keyed) {
            for (size_t i = 0; i < count; ++i) {
                if ((bits[i] >> 24) < 255) {
                    // The key is the pixel's raw value, not its converted one, and the loop at the
                    // end writes it to the surface in that same form.
                    key = bits[i];
                    break;
                }
            }
            // Compared as written: on a blue-first surface an opaque pixel's converted value
            // could equal the raw key although its own low 24 bits differ.
            bool collides = false;
            for (size_t i = 0; i < count && !collides; ++i)
                collides = (bits[i] >> 24) == 255 && layout.FromArgb(bits[i]) == key;
            if (collides) {
                // 524288 * 32 bits cover all 24-bit colours; the top byte is masked off before the
                // lookup.
                std::vector<uint32_t> used(524288, 0);
                for (size_t i = 0; i < count; ++i) {
                    if ((bits[i] >> 24) > 0) {
                        uint32_t v = layout.FromArgb(bits[i]) & 0xFFFFFF;
                        used[v >> 5] |= 1u << (v & 31);
                    }
                }
                if (!FindUnusedValue(used, false, key))
                    return false;
            }
        }
        for (int y = 0; y < mHeight; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * pitch);
            const uint32_t* from = bits + static_cast<size_t>(y) * mWidth;
            for (int x = 0; x < mWidth; ++x)
                row[x] = (keyed && !mFirstPixelKey && (from[x] >> 24) < 255) ? key : layout.FromArgb(from[x]);
        }
    }
    if (keyed) {
        // Both ends of the range are equal, so exactly one value is transparent.
        ColorKey colorKey{key, key};
        mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
    }
    return true;
}

// Returns memory pixels, reading them from the surface only when there are no bits yet. The
// surface is kept, so both forms then exist.
uint32_t* DDImage::GetBits()
{
    if (mBits)
        return mBits;
    if (!mSurface)
        return MemoryImage::GetBits();
    // A surface that cannot be read still leaves the caller with pixels: the memory side's
    // own answer (palette, display-format copy, texture, or blank).
    if (mNoLock || !LockSurface())
        return MemoryImage::GetBits();

    AllocateBits();
    SurfaceLayout layout(mLockedDesc.ddpfPixelFormat);
    const uint8_t* rows = static_cast<const uint8_t*>(mLockedDesc.lpSurface);
    for (int y = 0; y < mHeight; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(y) * mLockedDesc.lPitch;
        uint32_t* to = mBits + static_cast<size_t>(y) * mWidth;
        for (int x = 0; x < mWidth; ++x)
            to[x] = layout.ToArgb(layout.Read(row, x));
    }
    UnlockSurface();
    return mBits;
}

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == mVideoMemory)
        return;
    mVideoMemory = videoMemory;
    // The pixels are fetched before the surface goes; the next MakeSurface creates one in the
    // newly chosen kind of memory.
    GetBits();
    if (mSurface)
        ReleaseSurface();
}

// Takes the key from the first pixel as it is stored on the surface, so no conversion is involved.
// Applies only to images keyed by their first pixel.
void DDImage::SetSurfaceColorKey()
{
    if (!MakeSurface())
        return;
    if (mNoLock || !mHasTrans || !mFirstPixelKey)
        return;
    SurfaceDesc desc;
    desc.dwSize = 108;
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    if (Failed(mSurface->GetSurfaceDesc(&desc)))
        return;
    uint32_t bitCount = desc.ddpfPixelFormat.dwRGBBitCount;
    if (bitCount != 16 && bitCount != 24 && bitCount != 32)
        return;
    if (!LockSurface())
        return;
    uint32_t key = 0;
    if (bitCount == 16) {
        uint16_t v;
        std::memcpy(&v, mLockedDesc.lpSurface, 2);
        key = v;
    } else {
        std::memcpy(&key, mLockedDesc.lpSurface, 4);
    }
    ColorKey colorKey{key, key};
    mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
    UnlockSurface();
}

// Call this only when the surface holds the picture, since the bits and the palette are gone
// afterwards.
void DDImage::FreeMemoryCopies()
{
    FreeBits();
    FreeDerivedCopies();
    FreePalette();
}

void DDImage::ReleaseSurface()
{
    if (!mSurface)
        return;
    // A colour table, bits or texture data can each still supply the picture; only without all
    // three are the pixels read back before the surface goes.
    if (!mColorTable && !mBits && !mD3DData)
        GetBits();
    DropSurface();
}

void DDImage::Create(int width, int height)
{
    FreeBitsAndResize(width, height);
    OnBitsChanged();
}

void DDImage::OnBitsChanged()
{
    MemoryImage::OnBitsChanged();
    // The surface shows the old pixels, so it is dropped without being read back.
    DropSurface();
}

void DDImage::UpdateAlphaFlags()
{
    // While a surface exists the flags keep the values they had when it was made.
    if (mSurface)
        return;
    MemoryImage::UpdateAlphaFlags();
}

bool DDImage::AlphaFlagsFollowPixels() const { return !mSurface && MemoryImage::AlphaFlagsFollowPixels(); }

void DDImage::DropBits()
{
    if (mSurfaceAdopted)
        return;
    // Stays set, so that ReapplySurface repeats the purge.
    mPurgeBits = true;
    UpdateAlphaFlags();
    if (AppSeam::UsesHardware3D(mApp)) {
        if (mSurface) {
            // Called explicitly because ReleaseSurface skips the read-back when a colour table or
            // texture data exists.
            GetBits();
            ReleaseSurface();
        }
        MemoryImage::DropBits();
        return;
    }
    // The surface becomes the holder of the picture, and the memory copies go only once it has
    // been made and filled.
    if (mWantsSurface && MakeSurface()) {
        FreeBits();
        FreePalette();
        return;
    }
    MemoryImage::DropBits();
}

// Converts to a palette first, as that releases the surface; the purge and the remaking of the
// surface then work from the converted picture.
bool DDImage::ReapplySurface()
{
    if (mWantPal)
        ConvertToPalette();
    if (mPurgeBits)
        DropBits();
    return mWantsSurface ? MakeSurface() : false;
}

void DDImage::ReapplyMemoryModes() { ReapplySurface(); }

void DDImage::FreeDisplayFormatData()
{
    if (mSurfaceAdopted)
        return;
    MemoryImage::FreeDisplayFormatData();
    ReleaseSurface();
}

void DDImage::FreeAllDerivedData()
{
    if (mSurfaceAdopted)
        return;
    FreeDerivedData();
    FreeTextureData();
    // Comes last, because ReleaseSurface decides by what is left in memory whether to read the
    // pixels back.
    ReleaseSurface();
}

bool DDImage::ConvertToPalette()
{
    if (!MemoryImage::ConvertToPalette())
        return false;
    // The surface was made from the picture before conversion, so it is given up and made again
    // when next asked for.
    if (mSurface)
        ReleaseSurface();
    return true;
}

} // namespace Engine
