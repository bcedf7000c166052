/*
 * Keeps a picture in memory in several interchangeable forms: 32-bit pixels, a 256-entry palette
 * with byte indices, words in the display's format, and run lengths for drawing. GetBits is the
 * hub: it returns the pixels or rebuilds them from whatever form is left. The display words and
 * run lengths are made on first request and reused until the pixels change. Code that writes
 * pixels must therefore get them from GetBits and call OnBitsChanged afterwards. An image is
 * registered with the application from construction to destruction.
 */
#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/AlphaKinds.h"
#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/DrawForms.h"
#include "engine/graphics/NativeDisplay.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Engine {

namespace {

template <typename T>
std::unique_ptr<T[]> CopyArray(const T* from, size_t count)
{
    if (!from)
        return nullptr;
    auto to = std::make_unique_for_overwrite<T[]>(count);
    std::copy(from, from + count, to.get());
    return to;
}

// Puts the array (or nothing) in its store, freeing what the store held; the pointer field
// takes the result.
template <typename T>
T* Keep(std::unique_ptr<T[]>& store, std::type_identity_t<std::unique_ptr<T[]>> array)
{
    // Raw pointers taken earlier from this store dangle after the move.
    store = std::move(array);
    return store.get();
}

template <typename T>
std::unique_ptr<T[]> NewArray(size_t count)
{
    // The elements are left uninitialised, so the caller has to fill them.
    return std::make_unique_for_overwrite<T[]>(count);
}

// The display layout to convert with: the one given, else the application's,
// else 32-bit 8-8-8 (so that no colour is lost without a display).
const NativeDisplay& DisplayOrDefault(NativeDisplay* display, ApplicationSeam* app)
{
    if (display)
        return *display;
    if (NativeDisplay* d = AppSeam::GetDisplay(app))
        return *d;
    // Static because a reference to it is returned.
    static const NativeDisplay fallback = NativeDisplay::Rgb888();
    return fallback;
}

} // namespace

MemoryImage::MemoryImage() : MemoryImage(AppSeam::GetApplication()) { }

MemoryImage::MemoryImage(ApplicationSeam* app) : mApp(app) { AppSeam::AddMemoryImage(mApp, this); }

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mBitsChangedCount(other.mBitsChangedCount), mD3DFlags(other.mD3DFlags),
      mForcedMode(other.mForcedMode), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile), mPurgeBits(other.mPurgeBits), mWantPal(other.mWantPal),
      mBitsChanged(other.mBitsChanged), mApp(other.mApp)
{
    // Rebuilding pixels modifies the source, hence the cast; the change is undone further down.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    bool rebuilt = false;
    // An image with a palette is left out because GetBits would dissolve the palette, and the
    // palette can be copied directly.
    if (!source.mBits && !source.mColorTable) {
        // Rebuild the pixels for the copy, then let the source keep its form.
        source.GetBits();
        rebuilt = true;
    }
    size_t count = PixelCount();
    if (source.mBits) {
        AllocateBits();
        std::copy(source.mBits, source.mBits + count, mBits);
    }
    if (rebuilt)
        source.FreeBits();
    mColorTable = Keep(mColorTableStore, CopyArray(source.mColorTable, 256));
    mColorIndices = Keep(mColorIndicesStore, CopyArray(source.mColorIndices, count));
    // A paletted image has one display word per palette entry, any other image one per pixel.
    size_t nativeCount = source.mColorTable ? size_t(256) : count;
    mNativeAlphaData = mNativeAlphaStore.Copy(source.mNativeAlphaData, nativeCount);
    mRLAlphaData = mRLAlphaStore.Copy(source.mRLAlphaData, count);
    mRLAdditiveData = mRLAdditiveStore.Copy(source.mRLAdditiveData, count);
    // Registered last, once the copy is complete.
    AppSeam::AddMemoryImage(mApp, this);
}

MemoryImage::~MemoryImage()
{
    AppSeam::RemoveMemoryImage(mApp, this); // also drops the image's texture
    FreeBits();
    FreeDerivedCopies();
    FreePalette();
}

size_t MemoryImage::PixelCount() const
{
    if (mWidth <= 0 || mHeight <= 0)
        return 0;
    // Widening before the multiplication avoids int overflow: 50000 by 50000 is 2.5 billion
    // pixels.
    return static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
}

void MemoryImage::AllocateBits()
{
    size_t count = PixelCount();
    // One extra element holds a guard word behind the last pixel. It also gives an empty image a
    // non-null mBits, which counts as having pixels. The pixels themselves are not initialised.
    mBits = Keep(mBitsStore, NewArray<uint32_t>(count + 1));
    mBits[count] = GuardWord;
}

void MemoryImage::FreeBits() { mBits = Keep<uint32_t>(mBitsStore, nullptr); }

// Allocates nothing and leaves the derived copies in place, so callers follow up with
// OnBitsChanged.
void MemoryImage::FreeBitsAndResize(int width, int height)
{
    FreeBits();
    // The palette's indices are sized for the old picture; a new size starts without them,
    // so the next GetBits gives zero pixels instead of reading past the indices.
    FreePalette();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
}

void MemoryImage::FreePalette()
{
    mColorIndices = Keep<uint8_t>(mColorIndicesStore, nullptr);
    mColorTable = Keep<uint32_t>(mColorTableStore, nullptr);
}

// These two depend on the display's channel layout; the alpha run lengths do not and are kept.
void MemoryImage::FreeDisplayFormatCopies()
{
    mNativeAlphaStore.Free();
    mNativeAlphaData = nullptr;
    mRLAdditiveStore.Free();
    mRLAdditiveData = nullptr;
}

void MemoryImage::FreeDerivedCopies()
{
    FreeDisplayFormatCopies();
    mRLAlphaStore.Free();
    mRLAlphaData = nullptr;
}

// Sources are tried in order: existing pixels, palette, display words, texture, and finally zeros.
// The palette must come before the display words, because with a palette those words are indexed
// by entry and not by pixel.
uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits;
    size_t count = PixelCount();
    AllocateBits();

    if (mColorTable) {
        for (size_t i = 0; i < count; ++i)
            mBits[i] = mColorTable[mColorIndices[i]];
        // From here the pixels are the master form. The display words had one entry per palette
        // colour, so keeping them would make later readers index 256 words by pixel.
        FreePalette();
        mNativeAlphaStore.Free();
        mNativeAlphaData = nullptr;
        return mBits;
    }

    if (mNativeAlphaData) {
        // Undo the premultiplication with the display's channel layout.
        const NativeDisplay* d = &DisplayOrDefault(nullptr, mApp);
        // Scales a channel by 256 / (a + 1) and shifts it down to 8 bits. With mask 0xFF0000, 8
        // bits and shift 16, the word 0x80400000 has alpha 128 and red 64, which comes back as
        // 127; the rounding loss is not recoverable.
        auto channel = [](uint32_t v, uint32_t a, uint32_t mask, int bits, int shift) -> uint32_t {
            uint32_t value = (mask & v) * 256u / (a + 1u);
            return ((mask & value) * 256u) >> (bits + shift);
        };
        for (size_t i = 0; i < count; ++i) {
            uint32_t v = mNativeAlphaData[i];
            uint32_t a = v >> 24;
            uint32_t r = channel(v, a, static_cast<uint32_t>(d->mRedMask), d->mRedBits, d->mRedShift);
            uint32_t g = channel(v, a, static_cast<uint32_t>(d->mGreenMask), d->mGreenBits, d->mGreenShift);
            uint32_t b = channel(v, a, static_cast<uint32_t>(d->mBlueMask), d->mBlueBits, d->mBlueShift);
            mBits[i] = (a << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
        }
        return mBits;
    }

    if (mD3DData && AppSeam::ReadBackTexture(mApp, this, mBits))
        return mBits;

    // With no source left the picture becomes fully transparent black.
    std::fill(mBits, mBits + count, 0u);
    return mBits;
}

// Words already built are returned whatever display is passed. For a paletted image the result has
// 256 entries and must be read through mColorIndices.
uint32_t* MemoryImage::GetDisplayFormatBits(NativeDisplay* display)
{
    if (mNativeAlphaData)
        return mNativeAlphaData;
    UpdateAlphaFlags();
    const NativeDisplay& d = DisplayOrDefault(display, mApp);
    if (mColorTable) {
        uint32_t* native = mNativeAlphaStore.Make(256);
        for (int i = 0; i < 256; ++i)
            native[i] = DrawForms::NativeOf(d, mColorTable[i]);
        mNativeAlphaData = native;
    } else {
        uint32_t* bits = GetBits();
        // At least one element is requested, so an empty image still gets a buffer.
        uint32_t* native = mNativeAlphaStore.Make(std::max<size_t>(PixelCount(), 1));
        DrawForms::Build({bits, mWidth, mHeight, &d, native, nullptr});
        // Set after the build, since a non-null pointer means the words are ready.
        mNativeAlphaData = native;
    }
    return mNativeAlphaData;
}

// Holds one byte per pixel even for a paletted image, whose alpha is looked up through the table.
uint8_t* MemoryImage::GetAlphaRunLengths()
{
    if (mRLAlphaData)
        return mRLAlphaData;
    UpdateAlphaFlags();
    uint8_t* runs = mRLAlphaStore.Make(std::max<size_t>(PixelCount(), 1));
    if (mColorTable) {
        DrawForms::BuildRunLengths(runs, mWidth, mHeight,
            [&](size_t i) { return DrawForms::AlphaClass(mColorTable[mColorIndices[i]] >> 24); });
    } else {
        // The native values keep the alpha in the top byte as the pixels do.
        const uint32_t* words = mNativeAlphaData ? mNativeAlphaData : GetBits();
        DrawForms::Build({words, mWidth, mHeight, nullptr, nullptr, runs});
    }
    mRLAlphaData = runs;
    return mRLAlphaData;
}

uint8_t* MemoryImage::GetColorRunLengths(NativeDisplay* display)
{
    if (mRLAdditiveData)
        return mRLAdditiveData;
    // Runs are judged on display words, so a colour that becomes zero in the display's format
    // counts as black.
    const uint32_t* native = GetDisplayFormatBits(display);
    uint8_t* runs = mRLAdditiveStore.Make(std::max<size_t>(PixelCount(), 1));
    if (mColorTable)
        DrawForms::BuildRunLengths(
            runs, mWidth, mHeight, [&](size_t i) { return (native[mColorIndices[i]] & 0xFFFFFFu) != 0 ? 1 : 0; });
    else
        DrawForms::BuildColorRuns(native, mWidth, mHeight, runs);
    mRLAdditiveData = runs;
    return mRLAdditiveData;
}

// True when the flags are out of date and have not been fixed by SetAlphaFlags.
bool MemoryImage::AlphaFlagsFollowPixels() const { return mBitsChanged && !mForcedMode; }

// Builds the requested forms and the alpha flags in one pass over the pixels instead of one pass
// each. That applies to forms marked stale on an unpaletted image with pixels; otherwise just the
// flags are refreshed, and the getters build the forms when asked.
void MemoryImage::PrepareForms(NativeDisplay* display, bool native, bool alphaRuns)
{
    bool makeNative = native && mNativeAlphaStore.mStale && !mNativeAlphaData;
    bool makeRuns = alphaRuns && mRLAlphaStore.mStale && !mRLAlphaData;
    if (!(makeNative || makeRuns) || !mBits || mColorTable || !AlphaFlagsFollowPixels()) {
        UpdateAlphaFlags();
        return;
    }
    size_t count = std::max<size_t>(PixelCount(), 1);
    DrawForms::Job job{mBits, mWidth, mHeight, &DisplayOrDefault(display, mApp), nullptr, nullptr};
    if (makeNative)
        job.mNative = mNativeAlphaStore.Make(count);
    if (makeRuns)
        job.mAlphaRuns = mRLAlphaStore.Make(count);
    DrawForms::AlphaFlags flags = DrawForms::Build(job);
    mHasTrans = flags.mTransparent;
    mHasAlpha = flags.mTranslucent;
    // The flags came out of the same pass, so UpdateAlphaFlags need not scan again.
    mBitsChanged = false;
    if (makeNative)
        mNativeAlphaData = job.mNative;
    if (makeRuns)
        mRLAlphaData = job.mAlphaRuns;
}

void MemoryImage::DropBits()
{
    // Recorded even if nothing can be dropped yet, so that ReapplyMemoryModes tries again later.
    mPurgeBits = true;
    if (AppSeam::UsesHardware3D(mApp)) {
        // Without a texture to read back from, the pixels have to stay.
        if (!mD3DData)
            return;
    } else {
        if (!mBits && !mColorIndices)
            return;
        // In software drawing the display words must exist before the pixels go, as GetBits
        // rebuilds from them.
        GetDisplayFormatBits(AppSeam::GetDisplay(mApp));
    }
    FreeBits();
    // Without a texture the palette stays, because the display words of a paletted image are
    // useless without its indices.
    if (mD3DData)
        FreePalette();
}

void MemoryImage::FreeDerivedData()
{
    // The display words or the texture may be the sole remaining form, so the pixels are restored
    // before the copies go.
    if (!mBits && !mColorIndices)
        GetBits();
    FreeDerivedCopies();
}

void MemoryImage::FreeTextureData() { AppSeam::DropTexture(mApp, this); }

void MemoryImage::FreeAllDerivedData()
{
    FreeDerivedData();
    FreeTextureData();
}

void MemoryImage::ReapplyMemoryModes()
{
    // The palette comes first: ConvertToPalette calls GetBits, which would bring back pixels that
    // DropBits had just released.
    if (mWantPal)
        ConvertToPalette();
    if (mPurgeBits)
        DropBits();
}

// Must follow every write to the pixels; otherwise the getters keep returning forms of the old
// picture. The alpha flags are merely marked here and recomputed on demand.
void MemoryImage::OnBitsChanged()
{
    ++mBitsChangedCount;
    mBitsChanged = true;
    mNativeAlphaStore.Forget(mNativeAlphaData);
    mRLAlphaStore.Forget(mRLAlphaData);
    mRLAdditiveStore.Forget(mRLAdditiveData);
}

void MemoryImage::UpdateAlphaFlags()
{
    if (!mBitsChanged || mForcedMode)
        return;
    AlphaKinds kinds;
    if (mBits)
        kinds = FindAlphaKinds(mBits, PixelCount());
    else if (mColorTable)
        kinds = FindAlphaKinds(mColorTable, 256);
    else
        kinds.transparent = true;
    mHasTrans = kinds.transparent;
    mHasAlpha = kinds.translucent;
    mBitsChanged = false;
}

void MemoryImage::FreeDisplayFormatData()
{
    // The same precaution as in FreeDerivedData, though here the alpha run lengths survive.
    if (!mBits && !mColorIndices)
        GetBits();
    FreeDisplayFormatCopies();
}

void MemoryImage::ClearBits()
{
    // GetBits also dissolves a palette, so the cleared pixels become the master form.
    uint32_t* bits = GetBits();
    std::fill(bits, bits + PixelCount(), 0u);
    OnBitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    // Clipped to the image, so a rectangle reaching outside never writes outside the pixels.
    Rect r = rect.Intersection(Rect(0, 0, mWidth, mHeight));
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
        std::fill(row + r.mX, row + r.mX + r.mWidth, 0u);
    }
    OnBitsChanged();
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool commitBits)
{
    // Passing the image's own pixels is a no-op and does not mark a change; after writing in
    // place, call OnBitsChanged.
    if (bits && bits == mBits)
        return;
    // The old indices no longer describe the picture about to be stored.
    FreePalette();
    // A buffer of the same size is reused, so pointers from GetBits stay valid in that case.
    if (width != mWidth || height != mHeight || !mBits) {
        FreeBitsAndResize(width, height);
        AllocateBits();
    }
    size_t count = PixelCount();
    if (bits)
        std::copy(bits, bits + count, mBits);
    else
        std::fill(mBits, mBits + count, 0u);
    mBits[count] = GuardWord;
    OnBitsChanged();
    if (commitBits)
        UpdateAlphaFlags();
}

// Takes over the array without copying. It needs room for width * height + 1 elements, because the
// guard word is written behind the last pixel. A null array gives a zeroed picture.
void MemoryImage::AdoptBits(std::unique_ptr<uint32_t[]> bits, int width, int height, bool commitBits)
{
    if (!bits) {
        SetBits(nullptr, width, height, commitBits);
        return;
    }
    FreeBitsAndResize(width, height);
    mBits = Keep(mBitsStore, std::move(bits));
    mBits[PixelCount()] = GuardWord;
    OnBitsChanged();
    if (commitBits)
        UpdateAlphaFlags();
}

// No pixels are allocated here; the first GetBits does that. Both alpha flags start as true and
// are replaced at the next UpdateAlphaFlags unless forced.
void MemoryImage::Create(int width, int height)
{
    FreeBitsAndResize(width, height);
    mHasTrans = true;
    mHasAlpha = true;
    OnBitsChanged();
}

void MemoryImage::SetAlphaFlags(bool hasTrans, bool hasAlpha)
{
    // From now on pixel changes no longer alter the flags.
    mForcedMode = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetDrawFromOwnBits(bool drawFromOwnBits) { mIsVolatile = drawFromOwnBits; }

bool MemoryImage::ConvertToPalette()
{
    // Done while the pixels are still there: unused palette entries are zero, and a scan of the
    // table would include them.
    UpdateAlphaFlags();
    if (mColorTable)
        return true;
    uint32_t* bits = GetBits();
    if (!bits)
        return false;

    size_t count = PixelCount();
    mColorIndices = Keep(mColorIndicesStore, NewArray<uint8_t>(std::max<size_t>(count, 1)));
    mColorTable = Keep(mColorTableStore, NewArray<uint32_t>(256));
    std::fill(mColorTable, mColorTable + 256, 0u);
    // Palette in order of first appearance; a value-sorted table finds indices.
    std::vector<std::pair<uint32_t, uint8_t>> sorted;
    sorted.reserve(256);
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = bits[i];
        auto it = std::lower_bound(sorted.begin(), sorted.end(), v,
            [](const std::pair<uint32_t, uint8_t>& e, uint32_t value) { return e.first < value; });
        if (it != sorted.end() && it->first == v) {
            mColorIndices[i] = it->second;
            continue;
        }
        // A 257th distinct value cannot be given a byte index, so the conversion fails.
        if (sorted.size() == 256) {
            ok = false;
            break;
        }
        // The index is the number of colours so far, while the lookup vector stays sorted by
        // value: pixels 9, 5, 9 give the table 9, 5 and the indices 0, 1, 0.
        uint8_t index = static_cast<uint8_t>(sorted.size());
        mColorTable[index] = v;
        sorted.insert(it, {v, index});
        mColorIndices[i] = index;
    }
    if (!ok) {
        FreePalette();
        // The pixels are still untouched at this point. Clearing the wish stops ReapplyMemoryModes
        // from repeating a conversion that failed.
        mWantPal = false;
        return false;
    }
    FreeBits();
    // These words were laid out per pixel, but with a palette they are expected per entry. The run
    // lengths stay valid, as no pixel changed its value.
    mNativeAlphaStore.Free();
    mNativeAlphaData = nullptr;
    mWantPal = true;
    return true;
}

} // namespace Engine
