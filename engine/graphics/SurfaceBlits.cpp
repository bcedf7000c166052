// The blits of a surface image by draw mode: the normal blit (volatile, DirectDraw, keyed-copy
// and general forms), the additive and multiply blits, and their mirrored forms. Sources are
// read through the memory image's caches: the native alpha data and the run-length tables.
#include "engine/graphics/BlitClip.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/OpaqueCopy.h"
#include "engine/graphics/PixelKernels.h"
#include "engine/graphics/PixelRows.h"
#include "engine/graphics/SourceFetch.h"
#include "engine/graphics/SurfaceBlitKernels.h"
#include "engine/graphics/SurfacePixels.h"

#include <array>
#include <cstring>
#include <vector>

namespace Engine {

using namespace SurfaceKernels;
using PixelBlend::DirectFetch;
using PixelBlend::PaletteFetch;

namespace {

// One blit onto the locked surface: where the source rect lands, and the source's caches.
struct BlitJob {
    const SurfacePixels* mS;
    int mX, mY; // destination of the source rect's top-left pixel (its top-right when mirrored)
    Rect mSrc; // inside the source image
    int mSrcWidth; // row length of the source's arrays
    const uint32_t* mNative;
    const uint8_t* mIndices; // palette indices, or null
    const uint8_t* mRuns;
    Color mColor;
};

template <typename Pixel, bool Mirrored>
inline Pixel* DestRow(const BlitJob& job, int row)
{
    return job.mS->Row<Pixel>(job.mY + row) + job.mX;
}

// Column i of the destination row: left to right, or right to left from the row's last pixel.
template <bool Mirrored>
inline int Column(const BlitJob& job, int i)
{
    return Mirrored ? job.mSrc.mWidth - 1 - i : i;
}

// An opaque stretch of native alpha values onto a row: on 32-bit surfaces without their alpha
// byte, on 16-bit ones their low 16 bits.
inline void CopyNative(uint32_t* dest, const uint32_t* from, int count)
{
    PixelRows::CopyMasked32(dest, from, static_cast<size_t>(count), kChannels32);
}
inline void CopyNative(uint16_t* dest, const uint32_t* from, int count)
{
    PixelRows::CopyLow16(dest, from, static_cast<size_t>(count));
}

// The part of a source of native values and alpha runs (row length srcWidth) that lands at
// (x, y) on a 32-bit surface, as the pixel kernels take it.
PixelKernels::Rows32 Rows32Of(
    const SurfacePixels& s, int x, int y, const Rect& part, int srcWidth, const uint32_t* native, const uint8_t* runs)
{
    size_t first = static_cast<size_t>(part.mY) * srcWidth + part.mX;
    return {s.Row<uint32_t>(y) + x, s.mPitchBytes / 4, native + first, runs ? runs + first : nullptr, srcWidth,
        part.mWidth, part.mHeight};
}

// The same onto a 16-bit surface; its green width matters only to the blend.
PixelKernels::Rows16 Rows16Of(
    const SurfacePixels& s, int x, int y, const Rect& part, int srcWidth, const uint32_t* native, const uint8_t* runs)
{
    size_t first = static_cast<size_t>(part.mY) * srcWidth + part.mX;
    return {s.Row<uint16_t>(y) + x, s.mPitchBytes / 2, native + first, runs + first, srcWidth, part.mWidth,
        part.mHeight, s.mMask[1] == 0x07E0};
}

// Walks the runs of one source row: calls run(class pixel index, first column, length).
template <typename Run>
inline void WalkRuns(const BlitJob& job, size_t rowStart, Run run)
{
    int width = job.mSrc.mWidth;
    for (int i = 0; i < width;) {
        int length = std::min<int>(std::max<int>(job.mRuns[rowStart + i], 1), width - i);
        run(rowStart + i, i, length);
        i += length;
    }
}

// Walks the runs of every source row: calls run(destination row, class pixel index, first
// column, length).
template <typename Pixel, bool Mirrored, typename Run>
inline void WalkRows(const BlitJob& job, Run run)
{
    for (int row = 0; row < job.mSrc.mHeight; ++row) {
        Pixel* dest = DestRow<Pixel, Mirrored>(job, row);
        size_t rowStart = static_cast<size_t>(job.mSrc.mY + row) * job.mSrcWidth + job.mSrc.mX;
        WalkRuns(job, rowStart, [&](size_t first, int i, int length) { run(dest, first, i, length); });
    }
}

// The general form: transparent runs skipped, opaque runs copied or scaled, translucent ones blended.
template <typename Pixel, typename Kernel, typename Fetch, bool Mirrored>
void GeneralRows(const BlitJob& job, const Kernel& kernel, Fetch fetch)
{
    WalkRows<Pixel, Mirrored>(job, [&](Pixel* dest, size_t first, int i, int length) {
        uint32_t A = fetch(first) >> 24;
        if (A == 0)
            return;
        constexpr bool kRows = !Mirrored && std::is_same_v<Fetch, DirectFetch>;
        if (A == 255) {
            if constexpr (Kernel::kCopiesOpaque && kRows) {
                CopyNative(dest + i, job.mNative + first, length);
            } else {
                for (int k = 0; k < length; ++k) {
                    Pixel& p = dest[Column<Mirrored>(job, i + k)];
                    p = static_cast<Pixel>(kernel.Opaque(fetch(first + k), p));
                }
            }
            return;
        }
        for (int k = 0; k < length; ++k) {
            Pixel& p = dest[Column<Mirrored>(job, i + k)];
            p = static_cast<Pixel>(kernel.Blend(fetch(first + k), p));
        }
    });
}

// The forms of the general blit, by surface layout and tint.
enum GeneralForm {
    Copy16,
    Copy32,
    WhiteSpread16,
    WhiteChannels16,
    WhiteGroups32,
    GreySpread16,
    GreyGroups32,
    Channels16,
    Channels32,
    kGeneralForms
};

template <GeneralForm Form, typename Fetch, bool Mirrored>
void GeneralBlit(const BlitJob& job, Fetch fetch)
{
    const SurfacePixels& s = *job.mS;
    uint32_t spread = s.mMask[1] == 0x07E0 ? kSpread565 : kSpread555;
    uint32_t a = Component(job.mColor.mAlpha);
    std::array<uint32_t, 3> m = TintFactors(job.mColor);
    bool scales = a == 255;
    if constexpr (Form == Copy16)
        GeneralRows<uint16_t, Copy<0xFFFFu>, Fetch, Mirrored>(job, Copy<0xFFFFu>{}, fetch);
    else if constexpr (Form == Copy32)
        GeneralRows<uint32_t, Copy<kChannels32>, Fetch, Mirrored>(job, Copy<kChannels32>{}, fetch);
    else if constexpr (Form == WhiteSpread16)
        GeneralRows<uint16_t, WhiteSpread, Fetch, Mirrored>(job, WhiteSpread{spread}, fetch);
    else if constexpr (Form == WhiteChannels16)
        GeneralRows<uint16_t, WhiteGeneric16, Fetch, Mirrored>(
            job, WhiteGeneric16{{s.mMask[0], s.mMask[1], s.mMask[2]}}, fetch);
    else if constexpr (Form == WhiteGroups32)
        GeneralRows<uint32_t, White32, Fetch, Mirrored>(job, White32{}, fetch);
    else if constexpr (Form == GreySpread16)
        GeneralRows<uint16_t, GreySpread, Fetch, Mirrored>(job, GreySpread{spread, m[0] >> 3, a, scales}, fetch);
    else if constexpr (Form == GreyGroups32)
        GeneralRows<uint32_t, Grey32, Fetch, Mirrored>(job, Grey32{m[0], a, scales}, fetch);
    else {
        using Pixel = std::conditional_t<Form == Channels16, uint16_t, uint32_t>;
        PerChannel kernel{{s.mMask[0], s.mMask[1], s.mMask[2]}, {m[0], m[1], m[2]}, a, scales};
        GeneralRows<Pixel, PerChannel, Fetch, Mirrored>(job, kernel, fetch);
    }
}

using BlitRows = void (*)(const BlitJob&);

template <GeneralForm Form, bool Palette, bool Mirrored>
void GeneralEntry(const BlitJob& job)
{
    if constexpr (Palette)
        GeneralBlit<Form, PaletteFetch, Mirrored>(job, PaletteFetch{job.mNative, job.mIndices});
    else
        GeneralBlit<Form, DirectFetch, Mirrored>(job, DirectFetch{job.mNative});
}

// Every general form, indexed by form, palettised source and mirroring.
template <size_t... F>
constexpr auto MakeGeneralTable(std::index_sequence<F...>)
{
    return std::array<std::array<std::array<BlitRows, 2>, 2>, sizeof...(F)>{
        {{{{GeneralEntry<GeneralForm(F), false, false>, GeneralEntry<GeneralForm(F), false, true>},
            {GeneralEntry<GeneralForm(F), true, false>, GeneralEntry<GeneralForm(F), true, true>}}}...}};
}
constexpr auto kGeneralTable = MakeGeneralTable(std::make_index_sequence<kGeneralForms>());

GeneralForm ChooseGeneralForm(const SurfacePixels& s, const Color& color)
{
    bool sixteen = s.mBitCount == 16;
    bool spread = sixteen && (s.mMask[1] == 0x07E0 || s.mMask[1] == 0x03E0);
    if (color == Color::White)
        return !sixteen ? WhiteGroups32 : spread ? WhiteSpread16 : WhiteChannels16;
    auto [r, g, b] = TintFactors(color);
    bool grey = r == g && g == b;
    if (grey && spread)
        return GreySpread16;
    if (grey && !sixteen)
        return GreyGroups32;
    return sixteen ? Channels16 : Channels32;
}

// The additive and multiply blits: black colour runs skipped, every other pixel combined.
template <typename Pixel, typename Op, typename Fetch, bool Mirrored>
void ColorRunRows(const BlitJob& job, const Op& op, Fetch fetch)
{
    WalkRows<Pixel, Mirrored>(job, [&](Pixel* dest, size_t first, int i, int length) {
        if ((fetch(first) & 0xFFFFFFu) == 0)
            return;
        for (int k = 0; k < length; ++k) {
            Pixel& p = dest[Column<Mirrored>(job, i + k)];
            p = static_cast<Pixel>(op(fetch(first + k), p));
        }
    });
}

template <typename Op, bool Mirrored>
void ColorRunForm(const BlitJob& job, const Op& op)
{
    auto rows = [&](auto fetch) {
        if (job.mS->mBitCount == 16)
            ColorRunRows<uint16_t, Op, decltype(fetch), Mirrored>(job, op, fetch);
        else
            ColorRunRows<uint32_t, Op, decltype(fetch), Mirrored>(job, op, fetch);
    };
    if (job.mIndices)
        rows(PaletteFetch{job.mNative, job.mIndices});
    else
        rows(DirectFetch{job.mNative});
}

// The additive blit's factor for each byte of a surface pixel: its channel's tint factor, or
// 256 (the channel added whole) untinted.
PixelKernels::AddFactors AddFactorsOf(const SurfacePixels& s, const Color& color)
{
    std::array<uint32_t, 3> f = TintFactors(color);
    bool white = color == Color::White;
    PixelKernels::AddFactors factors{};
    for (int i = 0; i < 3; ++i)
        factors.mByte[s.mShift[i] / 8] = static_cast<uint16_t>(white ? 256 : f[i]);
    return factors;
}

// The additive blit onto byte channels, from native values or a palettised source's indices.
void AddRows(const SurfacePixels& s, int x, int y, const Rect& part, const MemoryImage& src, const uint32_t* native,
    const PixelKernels::AddFactors& factors)
{
    if (!src.mColorTable) {
        PixelKernels::Chosen().mAdd(Rows32Of(s, x, y, part, src.mWidth, native, nullptr), factors);
        return;
    }
    const uint8_t* indices = src.mColorIndices + static_cast<size_t>(part.mY) * src.mWidth + part.mX;
    PixelKernels::Chosen().mAddIndexed(
        {s.Row<uint32_t>(y) + x, s.mPitchBytes / 4, indices, native, src.mWidth, part.mWidth, part.mHeight}, factors);
}

// Whether each channel of the surface is the display's channel of its width at its shift: the
// add tables then only cap each channel's sum at its largest value.
bool ChannelsAtShifts(const SurfacePixels& s)
{
    for (int i = 0; i < 3; ++i)
        if (s.mBits[i] < 1 || s.mBits[i] > 8 || s.mShift[i] < 0 || s.mShift[i] > 15
            || s.mMask[i] != ((1u << s.mBits[i]) - 1) << s.mShift[i])
            return false;
    return true;
}

// Hands `rowDone(row, values)` each row of the source's part as native values, a palettised
// source's rows picked into a row of their own first.
template <class RowDone>
void ForEachSourceRow(const Rect& part, const MemoryImage& src, const uint32_t* native, RowDone rowDone)
{
    thread_local std::vector<uint32_t> picked;
    if (src.mColorTable)
        picked.resize(static_cast<size_t>(part.mWidth));
    for (int row = 0; row < part.mHeight; ++row) {
        size_t from = static_cast<size_t>(part.mY + row) * src.mWidth + part.mX;
        const uint32_t* values = native + from;
        if (src.mColorTable) {
            for (int i = 0; i < part.mWidth; ++i)
                picked[static_cast<size_t>(i)] = native[src.mColorIndices[from + i]];
            values = picked.data();
        }
        rowDone(row, values);
    }
}

// The untinted additive blit onto such a 16-bit surface (PixelRows::Add16 is AddWhite's pixel
// there), a palettised source's rows picked into a row of their own first.
void AddRows16(const SurfacePixels& s, int x, int y, const Rect& part, const MemoryImage& src, const uint32_t* native)
{
    ForEachSourceRow(part, src, native, [&](int row, const uint32_t* values) {
        PixelRows::AddRow16(s.Row<uint16_t>(y + row) + x, values, static_cast<size_t>(part.mWidth), s.mShift, s.mBits);
    });
}

// The tint of the per-channel form for a 16-bit surface whose channels are contiguous and at
// most 7 bits wide (PixelRows::Tinted16 is PerChannel's pixel there); false for any other.
bool TintOf16(const SurfacePixels& s, const Color& color, PixelRows::Tint16& tint)
{
    std::array<uint32_t, 3> m = TintFactors(color);
    tint.mA = Component(color.mAlpha);
    tint.mScalesOpaque = tint.mA == 255;
    for (int i = 0; i < 3; ++i) {
        uint32_t mask = s.mMask[i];
        if (mask == 0 || mask > 0xFFFFu)
            return false;
        int shift = 0;
        while (!((mask >> shift) & 1u))
            ++shift;
        uint32_t most = mask >> shift;
        if (most > 127 || (most & (most + 1)) != 0)
            return false;
        tint.mMask[i] = mask;
        tint.mShift[i] = shift;
        tint.mM[i] = m[i];
    }
    return true;
}

void TintedRows16(const SurfacePixels& s, int x, int y, const Rect& part, const MemoryImage& src,
    const uint32_t* native, const PixelRows::Tint16& tint)
{
    ForEachSourceRow(part, src, native, [&](int row, const uint32_t* values) {
        PixelRows::TintedRow16(s.Row<uint16_t>(y + row) + x, values, static_cast<size_t>(part.mWidth), tint);
    });
}

// The one-to-one destination of a blit inside the image, with the source part that lands
// there; when mirrored, a part cut off on one side of the destination is taken from the other
// side of the source. Callers clip; this keeps any other caller inside both images.
bool ClipOneToOne(const DDImage& image, const MemoryImage& src, int& x, int& y, Rect& srcRect, bool mirrored)
{
    // What the callers hand over: a non-empty part lying inside both.
    if (srcRect.mWidth > 0 && srcRect.mHeight > 0 && srcRect.mX >= 0 && srcRect.mY >= 0
        && srcRect.mWidth <= src.mWidth - srcRect.mX && srcRect.mHeight <= src.mHeight - srcRect.mY && x >= 0 && y >= 0
        && srcRect.mWidth <= image.mWidth - x && srcRect.mHeight <= image.mHeight - y)
        return true;
    Rect part = srcRect.Intersection(Rect(0, 0, src.mWidth, src.mHeight));
    if (mirrored)
        x += (srcRect.mX + srcRect.mWidth) - (part.mX + part.mWidth);
    else
        x += part.mX - srcRect.mX;
    y += part.mY - srcRect.mY;
    Rect dest = Rect(x, y, part.mWidth, part.mHeight).Intersection(Rect(0, 0, image.mWidth, image.mHeight));
    if (dest.mWidth <= 0 || dest.mHeight <= 0)
        return false;
    int cutLeft = dest.mX - x, cutRight = (x + part.mWidth) - (dest.mX + dest.mWidth);
    int srcX = mirrored ? part.mX + cutRight : part.mX + cutLeft;
    srcRect = Rect(srcX, part.mY + dest.mY - y, dest.mWidth, dest.mHeight);
    x = dest.mX;
    y = dest.mY;
    return true;
}

// Color::White, told without a call.
inline bool IsWhite(const Color& c) { return c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255; }

// The source of a normal blit, marked drawn, as a memory image with its alpha flags up to
// date (and, when they had to be, the forms the blit reads made in the same pass); null when it
// is none.
MemoryImage* NormalSource(Image* image, NativeDisplay* display)
{
    image->mDrawn = true;
    MemoryImage* src = AsMemoryImage(image);
    if (src)
        src->PrepareToDraw(display, !src->mIsVolatile, !src->mIsVolatile && PixelKernels::Chosen().mWalkReadsRuns);
    return src;
}

// The alpha runs the chosen walk onto a 32-bit surface reads: none where it goes without them.
const uint8_t* WalkRuns(MemoryImage& src)
{
    return PixelKernels::Chosen().mWalkReadsRuns ? src.GetAlphaRunLengths() : nullptr;
}

} // namespace

bool DDImage::BlitByDirectDraw(DDImage* src, int x, int y, const Rect& srcRect)
{
    platform::dd::DDRect to{x, y, x + srcRect.mWidth, y + srcRect.mHeight};
    platform::dd::DDRect from{srcRect.mX, srcRect.mY, srcRect.mX + srcRect.mWidth, srcRect.mY + srcRect.mHeight};
    return BltAroundLock(src, to, from);
}

bool DDImage::BltAroundLock(DDImage* src, const platform::dd::DDRect& to, const platform::dd::DDRect& from)
{
    using namespace platform::dd;
    if (mLockCount > 0 && mLockedDesc.lpSurface)
        mSurface->Unlock(nullptr);
    BltFx fx;
    fx.dwSize = 100;
    DDRect dest = to, source = from;
    mSurface->Blt(&dest, src->mSurface, &source, DDBLT_WAIT | (src->mHasTrans ? DDBLT_KEYSRC : 0), &fx);
    if (mLockCount > 0) {
        mLockedDesc = SurfaceDesc();
        mLockedDesc.dwSize = 108;
        if (Failed(mSurface->Lock(nullptr, &mLockedDesc, DDLOCK_WAIT, nullptr))) {
            mLockedDesc.lpSurface = nullptr;
            return false;
        }
    }
    return true;
}

bool DDImage::CopyOntoHeldLock(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    // Where the routing would take the draw elsewhere: the 3-D display, the memory image's own
    // drawing, no lock to draw in, another surface format or a tint.
    if (!mLockedDesc.lpSurface || !mSurface || mNoLock || mDrawToBits || mHasAlpha || (mHasTrans && !mFirstPixelKey)
        || mDisplayInterface->mIs3D || mLockedDesc.ddpfPixelFormat.dwRGBBitCount != 32 || !IsWhite(color))
        return false;
    // Where the normal blit would: a volatile source, one that DirectDraw copies, or a part
    // reaching past the source.
    MemoryImage* src = AsMemoryImage(image);
    if (!src || src->mIsVolatile || srcRect.mWidth <= 0 || srcRect.mHeight <= 0 || srcRect.mX < 0 || srcRect.mY < 0
        || srcRect.mWidth > src->mWidth - srcRect.mX || srcRect.mHeight > src->mHeight - srcRect.mY)
        return false;
    if (const DDImage* srcSurface = AsSurfaceImage(src); srcSurface && srcSurface->mSurface)
        return false;
    // As the routing and the normal blit do before they look at the source's pixels (this
    // image's alpha flags stay as they are while it has its surface).
    image->mDrawn = true;
    src->PrepareToDraw(mDisplayInterface, true, PixelKernels::Chosen().mWalkReadsRuns);
    if (src->mHasAlpha || src->mHasTrans || src->mColorTable)
        return false;
    const uint32_t* native
        = src->mNativeAlphaData ? src->mNativeAlphaData : src->GetDisplayFormatBits(mDisplayInterface);
    // A 32-bit surface's rows are whole pixels.
    const ptrdiff_t pitch = mLockedDesc.lPitch >> 2;
    OpaqueCopy::Chosen()({static_cast<uint32_t*>(mLockedDesc.lpSurface) + y * pitch + x, pitch,
        native + static_cast<size_t>(srcRect.mY) * src->mWidth + srcRect.mX, nullptr, src->mWidth, srcRect.mWidth,
        srcRect.mHeight});
    DropMemoryCopies();
    return true;
}

void DDImage::BlitNormal(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = NormalSource(image, mDisplayInterface);
    if (!src)
        return;
    DDImage* srcSurface = AsSurfaceImage(src);
    bool srcOwnsSurface = srcSurface && srcSurface->mSurface;
    bool white = IsWhite(color);
    Rect part = srcRect;
    if (!ClipOneToOne(*this, *src, x, y, part, false))
        return;

    if (src->mIsVolatile && !srcOwnsSurface && !mNoLock && white) {
        VolatileBlit(*src, x, y, part);
        return;
    }
    if (!src->mHasAlpha && white) {
        if (srcOwnsSurface && (mVideoMemory || !srcSurface->mVideoMemory)) {
            if (GetSurface())
                BlitByDirectDraw(srcSurface, x, y, part);
            return;
        }
        if (mNoLock)
            return;
        if (!src->mHasTrans && !src->mColorTable && mLockCount > 0 && mSurface && mLockedDesc.lpSurface
            && mLockedDesc.ddpfPixelFormat.dwRGBBitCount == 32) {
            // The widget manager holds the screen locked for the whole frame: an opaque picture
            // goes straight to the copy, without a lock of its own or the surface's description.
            const uint32_t* native = src->GetDisplayFormatBits(mDisplayInterface);
            const ptrdiff_t pitch = mLockedDesc.lPitch / 4;
            OpaqueCopy::Chosen()({static_cast<uint32_t*>(mLockedDesc.lpSurface) + y * pitch + x, pitch,
                native + static_cast<size_t>(part.mY) * src->mWidth + part.mX, nullptr, src->mWidth, part.mWidth,
                part.mHeight});
            return;
        }
        LockedPixels locked(*this);
        if (!locked)
            return;
        const SurfacePixels& s = *locked;
        const uint32_t* native = src->GetDisplayFormatBits(mDisplayInterface);
        const uint8_t* indices = src->mColorTable ? src->mColorIndices : nullptr;
        if (!src->mHasTrans) {
            // Opaque: every pixel copied, row by row.
            if (s.mBitCount == 32 && !indices) {
                OpaqueCopy::Chosen()(Rows32Of(s, x, y, part, src->mWidth, native, nullptr));
                return;
            }
            auto rows = [&](auto pixel) {
                using Pixel = decltype(pixel);
                for (int row = 0; row < part.mHeight; ++row) {
                    Pixel* dest = s.Row<Pixel>(y + row) + x;
                    size_t from = static_cast<size_t>(part.mY + row) * src->mWidth + part.mX;
                    if (!indices) {
                        CopyNative(dest, native + from, part.mWidth);
                        continue;
                    }
                    for (int i = 0; i < part.mWidth; ++i)
                        dest[i] = static_cast<Pixel>(
                            (indices ? native[indices[from + i]] : native[from + i]) & kChannels32);
                }
            };
            if (s.mBitCount == 16)
                rows(uint16_t());
            else
                rows(uint32_t());
            return;
        }
        // Keyed: the runs of transparent pixels are skipped, every other pixel copied.
        if (s.mBitCount == 32 && !indices) {
            PixelKernels::Chosen().mWalk(Rows32Of(s, x, y, part, src->mWidth, native, WalkRuns(*src)), false);
            return;
        }
        const uint8_t* runs = src->GetAlphaRunLengths();
        if (s.mBitCount == 16 && !indices) {
            PixelKernels::Chosen().mWalk16(Rows16Of(s, x, y, part, src->mWidth, native, runs), false);
            return;
        }
        BlitJob job{&s, x, y, part, src->mWidth, native, indices, runs, color};
        kGeneralTable[s.mBitCount == 16 ? Copy16 : Copy32][indices != nullptr][false](job);
        return;
    }
    GeneralNormal(*src, x, y, part, color, false);
}

void DDImage::GeneralNormal(MemoryImage& src, int x, int y, const Rect& part, const Color& color, bool mirrored)
{
    if (mNoLock)
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    const uint32_t* native = src.GetDisplayFormatBits(mDisplayInterface);
    GeneralForm form = ChooseGeneralForm(s, color);
    if (form == WhiteGroups32 && !src.mColorTable && !mirrored && s.ByteChannels()) {
        PixelKernels::Chosen().mWalk(Rows32Of(s, x, y, part, src.mWidth, native, WalkRuns(src)), true);
        return;
    }
    const uint8_t* runs = src.GetAlphaRunLengths();
    BlitJob job{&s, x, y, part, src.mWidth, native, src.mColorTable ? src.mColorIndices : nullptr, runs, color};
    if (form == WhiteSpread16 && !job.mIndices && !mirrored) {
        PixelKernels::Chosen().mWalk16(Rows16Of(s, x, y, part, src.mWidth, native, runs), true);
        return;
    }
    if ((form == GreyGroups32 || form == Channels32) && !mirrored && s.BytesAtShifts()) {
        // Each channel a byte: the grey and the per-channel forms are the same sum, byte by byte.
        std::array<uint32_t, 3> m = TintFactors(color);
        uint32_t a = Component(color.mAlpha);
        PixelKernels::Tinted32 rows{s.Row<uint32_t>(y) + x, s.mPitchBytes / 4, nullptr, nullptr, src.mWidth,
            part.mWidth, part.mHeight, {0, 0, 0, 0}, static_cast<uint16_t>(a), a == 255};
        const size_t first = static_cast<size_t>(part.mY) * src.mWidth + part.mX;
        if (job.mIndices) {
            rows.mNative = native;
            rows.mIndices = job.mIndices + first;
        } else {
            rows.mNative = native + first;
        }
        for (int i = 0; i < 3; ++i)
            rows.mFactor[s.mShift[i] / 8] = static_cast<uint16_t>(form == GreyGroups32 ? m[0] : m[i]);
        PixelKernels::Chosen().mTinted(rows);
        return;
    }
    if (form == Channels16 && !mirrored) {
        PixelRows::Tint16 tint{};
        if (TintOf16(s, color, tint)) {
            TintedRows16(s, x, y, part, src, native, tint);
            return;
        }
    }
    kGeneralTable[form][job.mIndices != nullptr][mirrored](job);
}

void DDImage::VolatileBlit(MemoryImage& src, int x, int y, const Rect& part)
{
    const uint32_t* bits = src.mColorTable ? nullptr : src.GetBits();
    if (!src.mColorTable && !bits)
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    auto rows = [&](auto fetch, auto pixel, auto blend) {
        using Pixel = decltype(pixel);
        for (int row = 0; row < part.mHeight; ++row) {
            Pixel* dest = s.Row<Pixel>(y + row) + x;
            size_t from = static_cast<size_t>(part.mY + row) * src.mWidth + part.mX;
            for (int i = 0; i < part.mWidth; ++i)
                dest[i] = static_cast<Pixel>(blend(fetch(from + i), dest[i]));
        }
    };
    auto withFetch = [&](auto pixel, auto blend) {
        if (src.mColorTable)
            rows(PaletteFetch{src.mColorTable, src.mColorIndices}, pixel, blend);
        else
            rows(DirectFetch{bits}, pixel, blend);
    };
    if (s.mBitCount == 16 && s.mRgbOrder && (s.mMask[1] == 0x07E0 || s.mMask[1] == 0x03E0)) {
        bool six = s.mMask[1] == 0x07E0;
        uint32_t mask = six ? kSpread565 : kSpread555;
        withFetch(uint16_t(), [six, mask](uint32_t p, uint32_t d) {
            uint32_t source = six ? SpreadColor565(p) : SpreadColor555(p);
            uint32_t old = Spread(d, mask);
            return Fold((old + (((source - old) * ((p >> 24) >> 3)) >> 5)) & mask);
        });
    } else if (s.mBitCount == 16) {
        withFetch(uint16_t(), [&s](uint32_t p, uint32_t d) {
            uint32_t A = p >> 24, c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}, sum = 0;
            for (int i = 0; i < 3; ++i) {
                uint32_t m = s.mMask[i];
                sum += (((d & m) * (256 - A) + (m >> 1) + ((c[i] * A * m) >> 8)) >> 8) & m;
            }
            return sum;
        });
    } else if (s.mRgbOrder) {
        withFetch(uint32_t(), [](uint32_t p, uint32_t d) {
            uint32_t A = p >> 24, out = 0;
            for (uint32_t m : {0x00FF00FFu, 0x0000FF00u})
                out |= ((d & m) + ((((p & m) - (d & m)) * A) >> 8)) & m;
            return out;
        });
    } else {
        withFetch(uint32_t(), [&s](uint32_t p, uint32_t d) {
            uint32_t A = p >> 24, c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}, sum = 0;
            for (int i = 0; i < 3; ++i) {
                uint32_t m = s.mMask[i];
                sum += (((d & m) * (256 - A) + (m >> 1) + ((c[i] * A) >> 8) * m) >> 8) & m;
            }
            return sum;
        });
    }
}

void DDImage::ColorRunBlit(
    Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode, bool mirrored)
{
    image->mDrawn = true;
    MemoryImage* src = AsMemoryImage(image);
    if (!src || mNoLock)
        return;
    Rect part = srcRect;
    if (!ClipOneToOne(*this, *src, x, y, part, mirrored))
        return;
    SurfaceLockHolder lock(*this);
    if (!lock)
        return;
    src->PrepareToDraw(mDisplayInterface, true, false);
    const uint32_t* native = src->GetDisplayFormatBits(mDisplayInterface);
    src->UpdateAlphaFlags();
    // The colour runs are read under a second lock, as the caches may be rebuilt meanwhile.
    SurfaceLockHolder second(*this);
    if (!second)
        return;
    if (drawMode != DRAWMODE_MULTIPLY && !mirrored) {
        // Byte channels: whole rows at once, black pixels left alone as the skipped runs are.
        SurfacePixels s(*this);
        if (s.Drawable() && s.HasTables() && s.BytesAtShifts()) {
            AddRows(s, x, y, part, *src, native, AddFactorsOf(s, color));
            return;
        }
    }
    if (drawMode == DRAWMODE_ADDITIVE && !mirrored && color == Color::White) {
        // 16-bit channels at the display's shifts: whole rows at once, a vector at a time.
        SurfacePixels s(*this);
        if (s.Drawable() && s.HasTables() && s.mBitCount == 16 && ChannelsAtShifts(s)) {
            AddRows16(s, x, y, part, *src, native);
            return;
        }
    }
    const uint8_t* runs = src->GetColorRunLengths(mDisplayInterface);
    SurfacePixels s(*this);
    if (!s.Drawable() || !s.HasTables())
        return;
    BlitJob job{&s, x, y, part, src->mWidth, native, src->mColorTable ? src->mColorIndices : nullptr, runs, color};
    auto run = [&](const auto& op) {
        if (mirrored)
            ColorRunForm<std::decay_t<decltype(op)>, true>(job, op);
        else
            ColorRunForm<std::decay_t<decltype(op)>, false>(job, op);
    };
    if (drawMode == DRAWMODE_MULTIPLY) {
        run(Multiply{s});
    } else if (color == Color::White) {
        run(AddWhite{s});
    } else {
        std::array<uint32_t, 3> f = TintFactors(color);
        run(SurfaceKernels::AddTinted{s, {f[0], f[1], f[2]}});
    }
}

void DDImage::BlitAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    ColorRunBlit(image, x, y, srcRect, color, DRAWMODE_ADDITIVE, false);
}

void DDImage::BlitMultiply(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    ColorRunBlit(image, x, y, srcRect, color, DRAWMODE_MULTIPLY, false);
}

void DDImage::BlitMirroredNormal(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = NormalSource(image, mDisplayInterface);
    if (!src)
        return;
    Rect part = srcRect;
    if (!ClipOneToOne(*this, *src, x, y, part, true))
        return;
    GeneralNormal(*src, x, y, part, color, true);
}

void DDImage::BlitMirroredAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    ColorRunBlit(image, x, y, srcRect, color, DRAWMODE_ADDITIVE, true);
}

} // namespace Engine
