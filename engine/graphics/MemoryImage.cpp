#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/ApplicationSeam.h"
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
    store = std::move(array);
    return store.get();
}

template <typename T>
std::unique_ptr<T[]> NewArray(size_t count)
{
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
    MemoryImage& source = const_cast<MemoryImage&>(other);
    bool rebuilt = false;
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
    mNativeAlphaData
        = Keep(mNativeAlphaStore, CopyArray(source.mNativeAlphaData, source.mColorTable ? size_t(256) : count));
    mRLAlphaData = Keep(mRLAlphaStore, CopyArray(source.mRLAlphaData, count));
    mRLAdditiveData = Keep(mRLAdditiveStore, CopyArray(source.mRLAdditiveData, count));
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
    return static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
}

void MemoryImage::AllocateBits()
{
    size_t count = PixelCount();
    mBits = Keep(mBitsStore, NewArray<uint32_t>(count + 1));
    mBits[count] = GuardWord;
}

void MemoryImage::FreeBits() { mBits = Keep<uint32_t>(mBitsStore, nullptr); }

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

void MemoryImage::FreeDisplayFormatCopies()
{
    mNativeAlphaData = Keep<uint32_t>(mNativeAlphaStore, nullptr);
    mRLAdditiveData = Keep<uint8_t>(mRLAdditiveStore, nullptr);
}

void MemoryImage::FreeDerivedCopies()
{
    FreeDisplayFormatCopies();
    mRLAlphaData = Keep<uint8_t>(mRLAlphaStore, nullptr);
}

uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits;
    size_t count = PixelCount();
    AllocateBits();

    if (mColorTable) {
        for (size_t i = 0; i < count; ++i)
            mBits[i] = mColorTable[mColorIndices[i]];
        FreePalette();
        mNativeAlphaData = Keep<uint32_t>(mNativeAlphaStore, nullptr);
        return mBits;
    }

    if (mNativeAlphaData) {
        // Undo the premultiplication with the display's channel layout.
        const NativeDisplay* d = &DisplayOrDefault(nullptr, mApp);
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

    std::fill(mBits, mBits + count, 0u);
    return mBits;
}

uint32_t* MemoryImage::GetDisplayFormatBits(NativeDisplay* display)
{
    if (mNativeAlphaData)
        return mNativeAlphaData;
    UpdateAlphaFlags();
    const NativeDisplay& d = DisplayOrDefault(display, mApp);
    auto convert = [&d](uint32_t h) -> uint32_t {
        uint32_t a = h >> 24;
        auto channel = [a](uint32_t c, uint32_t mask, int bits, int shift) -> uint32_t {
            uint32_t premultiplied = (c * (a + 1u)) >> 8;
            return ((premultiplied >> (8 - bits)) << shift) & mask;
        };
        return (h & 0xFF000000u) | channel((h >> 16) & 0xFF, static_cast<uint32_t>(d.mRedMask), d.mRedBits, d.mRedShift)
            | channel((h >> 8) & 0xFF, static_cast<uint32_t>(d.mGreenMask), d.mGreenBits, d.mGreenShift)
            | channel(h & 0xFF, static_cast<uint32_t>(d.mBlueMask), d.mBlueBits, d.mBlueShift);
    };
    // Red, green and blue of 8 bits each, red highest or lowest: the channels are premultiplied
    // two at a time (each product fits its 16-bit lane), with the same results as one by one.
    bool eightBit = d.mRedBits == 8 && d.mGreenBits == 8 && d.mBlueBits == 8 && d.mGreenShift == 8
        && static_cast<uint32_t>(d.mGreenMask) == 0xFF00u && static_cast<uint32_t>(d.mRedMask) == (0xFFu << d.mRedShift)
        && static_cast<uint32_t>(d.mBlueMask) == (0xFFu << d.mBlueShift)
        && ((d.mRedShift == 16 && d.mBlueShift == 0) || (d.mRedShift == 0 && d.mBlueShift == 16));
    bool swapped = d.mRedShift == 0;
    auto convertEight = [swapped](uint32_t h) -> uint32_t {
        uint32_t k = (h >> 24) + 1u;
        uint32_t rb = (((h & 0xFF00FFu) * k) >> 8) & 0xFF00FFu;
        uint32_t g = (((h & 0xFF00u) * k) >> 8) & 0xFF00u;
        if (swapped)
            rb = ((rb & 0xFFu) << 16) | (rb >> 16);
        return (h & 0xFF000000u) | rb | g;
    };
    auto convertAll = [&](const uint32_t* from, uint32_t* to, size_t count) {
        if (eightBit) {
            for (size_t i = 0; i < count; ++i)
                to[i] = convertEight(from[i]);
        } else {
            for (size_t i = 0; i < count; ++i)
                to[i] = convert(from[i]);
        }
    };
    if (mColorTable) {
        mNativeAlphaData = Keep(mNativeAlphaStore, NewArray<uint32_t>(256));
        convertAll(mColorTable, mNativeAlphaData, 256);
    } else {
        uint32_t* bits = GetBits();
        size_t count = PixelCount();
        mNativeAlphaData = Keep(mNativeAlphaStore, NewArray<uint32_t>(std::max<size_t>(count, 1)));
        convertAll(bits, mNativeAlphaData, count);
    }
    return mNativeAlphaData;
}

namespace {

// One byte per pixel: the pixels from it to the end of its run (capped at 255),
// runs being maximal stretches of one class within a row.
template <typename ClassOf>
void BuildRunLengths(uint8_t* out, int width, int height, ClassOf classOf)
{
    for (int y = 0; y < height; ++y) {
        size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        // Each run is found going forward, then counted down to its end.
        for (int x = 0; x < width;) {
            int c = classOf(row + static_cast<size_t>(x));
            int end = x + 1;
            while (end < width && classOf(row + static_cast<size_t>(end)) == c)
                ++end;
            uint8_t* to = out + row;
            for (int i = x; i < end; ++i)
                to[i] = static_cast<uint8_t>(std::min(end - i, 255));
            x = end;
        }
    }
}

} // namespace

uint8_t* MemoryImage::GetAlphaRunLengths()
{
    if (mRLAlphaData)
        return mRLAlphaData;
    UpdateAlphaFlags();
    size_t count = PixelCount();
    mRLAlphaData = Keep(mRLAlphaStore, NewArray<uint8_t>(std::max<size_t>(count, 1)));
    const uint32_t* bits = nullptr;
    if (!mColorTable)
        bits = mNativeAlphaData ? mNativeAlphaData : GetBits();
    auto classOf = [](uint32_t a) { return static_cast<int>(a != 0) + static_cast<int>(a - 1u < 254u); };
    if (mColorTable)
        BuildRunLengths(
            mRLAlphaData, mWidth, mHeight, [&](size_t i) { return classOf(mColorTable[mColorIndices[i]] >> 24); });
    else
        BuildRunLengths(mRLAlphaData, mWidth, mHeight, [&](size_t i) { return classOf(bits[i] >> 24); });
    return mRLAlphaData;
}

uint8_t* MemoryImage::GetColorRunLengths(NativeDisplay* display)
{
    if (mRLAdditiveData)
        return mRLAdditiveData;
    const uint32_t* native = GetDisplayFormatBits(display);
    size_t count = PixelCount();
    mRLAdditiveData = Keep(mRLAdditiveStore, NewArray<uint8_t>(std::max<size_t>(count, 1)));
    auto colorClass = [&](size_t i) {
        uint32_t v = mColorTable ? native[mColorIndices[i]] : native[i];
        return (v & 0xFFFFFFu) != 0 ? 1 : 0;
    };
    BuildRunLengths(mRLAdditiveData, mWidth, mHeight, colorClass);
    return mRLAdditiveData;
}

void MemoryImage::DropBits()
{
    mPurgeBits = true;
    if (AppSeam::UsesHardware3D(mApp)) {
        if (!mD3DData)
            return;
    } else {
        if (!mBits && !mColorIndices)
            return;
        GetDisplayFormatBits(AppSeam::GetDisplay(mApp));
    }
    FreeBits();
    if (mD3DData)
        FreePalette();
}

void MemoryImage::FreeDerivedData()
{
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
    if (mWantPal)
        ConvertToPalette();
    if (mPurgeBits)
        DropBits();
}

void MemoryImage::OnBitsChanged()
{
    ++mBitsChangedCount;
    mBitsChanged = true;
    FreeDerivedCopies();
}

void MemoryImage::UpdateAlphaFlags()
{
    if (!mBitsChanged || mForcedMode)
        return;
    mHasAlpha = false;
    auto examine = [this](const uint32_t* words, size_t count) {
        // Counted without branches: a transparent pixel has alpha 0, a translucent one 1 to 254.
        uint32_t transparent = 0, translucent = 0;
        for (size_t i = 0; i < count; ++i) {
            uint32_t a = words[i] >> 24;
            transparent |= a == 0;
            translucent |= a - 1u < 254u;
        }
        mHasTrans = transparent != 0;
        mHasAlpha = mHasAlpha || translucent != 0;
    };
    if (mBits)
        examine(mBits, PixelCount());
    else if (mColorTable)
        examine(mColorTable, 256);
    else
        mHasTrans = true;
    mBitsChanged = false;
}

void MemoryImage::FreeDisplayFormatData()
{
    if (!mBits && !mColorIndices)
        GetBits();
    FreeDisplayFormatCopies();
}

void MemoryImage::ClearBits()
{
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
    if (bits && bits == mBits)
        return;
    FreePalette();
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

void MemoryImage::Create(int width, int height)
{
    FreeBitsAndResize(width, height);
    mHasTrans = true;
    mHasAlpha = true;
    OnBitsChanged();
}

void MemoryImage::SetAlphaFlags(bool hasTrans, bool hasAlpha)
{
    mForcedMode = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetDrawFromOwnBits(bool drawFromOwnBits) { mIsVolatile = drawFromOwnBits; }

bool MemoryImage::ConvertToPalette()
{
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
        if (sorted.size() == 256) {
            ok = false;
            break;
        }
        uint8_t index = static_cast<uint8_t>(sorted.size());
        mColorTable[index] = v;
        sorted.insert(it, {v, index});
        mColorIndices[i] = index;
    }
    if (!ok) {
        FreePalette();
        mWantPal = false;
        return false;
    }
    FreeBits();
    mNativeAlphaData = Keep<uint32_t>(mNativeAlphaStore, nullptr);
    mWantPal = true;
    return true;
}

} // namespace Engine
