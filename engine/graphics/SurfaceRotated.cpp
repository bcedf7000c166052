// The rotated blit of a surface image: the memory image's geometry and bilinear samples,
// written into the locked surface in one of the forms below, chosen once per call.
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/PixelKernels.h"
#include "engine/graphics/RotatedGeometry.h"
#include "engine/graphics/SourceFetch.h"
#include "engine/graphics/SurfacePixels.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace Engine {

using PixelBlend::DirectFetch;
using PixelBlend::PaletteFetch;
using Rotated::Sample;

namespace {

struct RotateJob {
    const SurfacePixels* mS;
    const Rotated::Setup* mSetup;
    size_t mBase; // index of the source part's top-left pixel
    int mSrcWidth;
    const uint32_t* mBits; // ARGB pixels, or the palette
    const uint8_t* mIndices; // palette indices, or null
    uint32_t mTint[4]; // red, green, blue, alpha of the colour, 0..255
};

// The colour of the summed channels, 0x00RRGGBB.
inline uint32_t SampleColor(const Sample& s)
{
    return (((s.mSumR + s.mSumB) >> 8) & 0x00FF00FFu) | ((s.mSumG >> 8) & 0x0000FF00u);
}

template <uint32_t SpreadMask>
struct SpreadForm {
    using Pixel = uint16_t;
    explicit SpreadForm(const RotateJob&) { }
    uint32_t operator()(const Sample& s, uint32_t d) const
    {
        uint32_t keep = 256 - s.mT;
        uint32_t c = SampleColor(s);
        uint32_t colour = SpreadMask == kSpread565 ? SpreadColor565(c) : SpreadColor555(c);
        // The colour sits in spread position too, so the whole sum is folded.
        return Fold(((((keep >> 3) * Spread(d, SpreadMask)) >> 5) & SpreadMask) + colour);
    }
};

// The generic forms: each channel's sum moved to its place, plus the kept part of d.
template <typename PixelType, bool Tinted>
struct GenericForm {
    using Pixel = PixelType;
    const SurfacePixels& mS;
    uint32_t mA, mPlus[3];
    explicit GenericForm(const RotateJob& job)
        : mS(*job.mS), mA(job.mTint[3]), mPlus{job.mTint[0] + 1, job.mTint[1] + 1, job.mTint[2] + 1}
    {
    }
    uint32_t operator()(Sample s, uint32_t d) const
    {
        if constexpr (Tinted) {
            // The weights take the colour's alpha first.
            s.mT = s.mSumR = s.mSumG = s.mSumB = 0;
            for (int i = 0; i < 4; ++i) {
                uint32_t k = (mA * s.mK[i]) >> 8;
                s.mT += k;
                s.mSumR += (s.mP[i] & 0xFF0000u) * k;
                s.mSumG += (s.mP[i] & 0xFF00u) * k;
                s.mSumB += (s.mP[i] & 0xFFu) * k;
            }
            s.mSumR = (s.mSumR >> 8) * mPlus[0];
            s.mSumG = (s.mSumG >> 8) * mPlus[1];
            s.mSumB = (s.mSumB >> 8) * mPlus[2];
        }
        uint32_t keep = 256 - s.mT;
        const uint32_t* m = mS.mMask;
        uint32_t red = ((s.mSumR >> (32 - mS.mBits[0])) << mS.mShift[0]) + ((((d & m[0]) * keep) >> 8) & m[0]);
        uint32_t green = ((s.mSumG >> (24 - mS.mBits[1])) << mS.mShift[1]) + ((((d & m[1]) * keep) >> 8) & m[1]);
        uint32_t blue = ((s.mSumB >> (16 - mS.mBits[2])) << mS.mShift[2]) + ((((d & m[2]) * keep) >> 8) & m[2]);
        return red | green | blue;
    }
};

struct GroupsForm {
    using Pixel = uint32_t;
    explicit GroupsForm(const RotateJob&) { }
    uint32_t operator()(const Sample& s, uint32_t d) const
    {
        uint32_t keep = 256 - s.mT;
        return (((s.mSumR + s.mSumB + (d & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu)
            | (((s.mSumG + (d & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u);
    }
};

template <typename PixelType>
struct AdditiveForm {
    using Pixel = PixelType;
    const SurfacePixels& mS;
    uint32_t mF[3];
    explicit AdditiveForm(const RotateJob& job)
        : mS(*job.mS), mF{job.mTint[0] * job.mTint[3] / 255, job.mTint[1] * job.mTint[3] / 255,
                           job.mTint[2] * job.mTint[3] / 255}
    {
    }
    uint32_t operator()(const Sample& s, uint32_t d) const
    {
        uint32_t add[3] = {((s.mSumR >> (32 - mS.mBits[0])) * mF[0]) >> 8, (s.mSumG * mF[1]) >> (24 - mS.mBits[1] + 8),
            (s.mSumB * mF[2]) >> (16 - mS.mBits[2] + 8)};
        return mS.AddToChannels(d, add);
    }
};

// A row whose samples fall on whole source pixels one to one (no turn, no scaling, a whole
// position): each sample's weights are then (65534 * A) >> 16 for its top-left pixel and 0 for
// the three others, so that pixel alone gives the sample.
inline bool OneToOne(int32_t u, int32_t v, int32_t du, int32_t dv)
{
    return du == 65536 && dv == 0 && ((u | v) & 0xFFFE) == 0;
}

inline size_t TopLeft(const RotateJob& job, int32_t u, int32_t v)
{
    return job.mBase + static_cast<size_t>(v >> 16) * job.mSrcWidth + static_cast<size_t>(u >> 16);
}

// The bilinear sample of a one-to-one row's pixel: that of its top-left pixel alone.
template <typename Fetch>
inline Sample OneToOneSample(Fetch fetch, size_t index)
{
    Sample s{};
    uint32_t p = fetch(index);
    uint32_t k = (65534u * PixelBlend::Alpha(p)) >> 16;
    s.mP[0] = p;
    s.mK[0] = k;
    s.mT = k;
    s.mSumR = PixelBlend::R(p) * k;
    s.mSumG = PixelBlend::G(p) * k;
    s.mSumB = PixelBlend::B(p) * k;
    return s;
}

// The one row loop of every variant: one-to-one rows through oneToOne(destination, index of
// the row's first source pixel, count), when given; rows without a turn or scaling on a position
// between pixels through shifted(destination, u, v, count), when given; else pixel by pixel
// from their own pixels.
template <typename Form, typename Fetch, typename OneToOneRow = std::nullptr_t, typename ShiftedRow = std::nullptr_t>
void RotateRows(const RotateJob& job, Fetch fetch, OneToOneRow oneToOne = nullptr, ShiftedRow shifted = nullptr)
{
    Form form(job);
    using Pixel = typename Form::Pixel;
    job.mSetup->ForEachRow([&](int row, int x, int32_t u, int32_t v, int32_t du, int32_t dv, int count) {
        Pixel* d = job.mS->Row<Pixel>(row) + x;
        if constexpr (!std::is_same_v<ShiftedRow, std::nullptr_t>) {
            if (du == 65536 && dv == 0 && !OneToOne(u, v, du, dv)) {
                shifted(d, u, v, count);
                return;
            }
        }
        if (OneToOne(u, v, du, dv)) {
            size_t first = TopLeft(job, u, v);
            if constexpr (std::is_same_v<OneToOneRow, std::nullptr_t>) {
                for (int col = 0; col < count; ++col)
                    d[col] = static_cast<Pixel>(form(OneToOneSample(fetch, first + col), d[col]));
            } else {
                oneToOne(d, first, count);
            }
            return;
        }
        for (int col = 0; col < count; ++col) {
            Sample sample = Rotated::BilinearSample(fetch, job.mBase, job.mSrcWidth, u, v);
            d[col] = static_cast<Pixel>(form(sample, d[col]));
            u += du;
            v += dv;
        }
    });
}

template <typename Form, bool Palette>
void RotateEntry(const RotateJob& job)
{
    if constexpr (Palette)
        RotateRows<Form>(job, PaletteFetch{job.mBits, job.mIndices});
    else
        RotateRows<Form>(job, DirectFetch{job.mBits});
}

// The tinted form on a surface of byte channels (SurfacePixels::BytesAtShifts) with green in
// the middle byte, from straight ARGB pixels, its one-to-one rows a vector at a time.
void TintedBytes(const RotateJob& job)
{
    const PixelKernels::OverTint tint{static_cast<uint16_t>(job.mTint[3]),
        {static_cast<uint16_t>(job.mTint[2] + 1), static_cast<uint16_t>(job.mTint[1] + 1),
            static_cast<uint16_t>(job.mTint[0] + 1), 0},
        job.mS->mShift[0] == 0};
    const auto over = PixelKernels::Chosen().mTintedOver;
    const auto overShifted = PixelKernels::Chosen().mTintedOverShifted;
    // A row that moves one source pixel a surface pixel samples every pixel with the same
    // weights: those of Rotated::BilinearSample.
    const auto shifted = [&](uint32_t* d, int32_t u, int32_t v, int count) {
        const uint64_t fu = static_cast<uint32_t>((u & 0xFFFE) | 1), fv = static_cast<uint32_t>((v & 0xFFFE) | 1);
        const uint64_t gu = 65536 - fu, gv = 65536 - fv;
        const PixelKernels::ShiftWeights w{
            {static_cast<uint16_t>(gu * gv / 65536), static_cast<uint16_t>(fu * gv / 65536),
                static_cast<uint16_t>(gu * fv / 65536), static_cast<uint16_t>(fu * fv / 65536)}};
        const uint32_t* top = job.mBits + TopLeft(job, u, v);
        overShifted(d, top, top + job.mSrcWidth, count, w, tint);
    };
    RotateRows<GenericForm<uint32_t, true>>(
        job, DirectFetch{job.mBits},
        [&](uint32_t* d, size_t first, int count) { over(d, job.mBits + first, count, tint); }, shifted);
}

enum RotateForm {
    Spread565,
    Spread555,
    Generic16,
    Tinted16,
    Groups32,
    Generic32,
    Tinted32,
    Additive16,
    Additive32,
    kRotateForms
};

using RotateFn = void (*)(const RotateJob&);

template <bool Palette>
constexpr std::array<RotateFn, kRotateForms> RotateRow()
{
    return {RotateEntry<SpreadForm<kSpread565>, Palette>, RotateEntry<SpreadForm<kSpread555>, Palette>,
        RotateEntry<GenericForm<uint16_t, false>, Palette>, RotateEntry<GenericForm<uint16_t, true>, Palette>,
        RotateEntry<GroupsForm, Palette>, RotateEntry<GenericForm<uint32_t, false>, Palette>,
        RotateEntry<GenericForm<uint32_t, true>, Palette>, RotateEntry<AdditiveForm<uint16_t>, Palette>,
        RotateEntry<AdditiveForm<uint32_t>, Palette>};
}

// Indexed by palettised source, then form.
constexpr std::array<std::array<RotateFn, kRotateForms>, 2> kRotateTable = {RotateRow<false>(), RotateRow<true>()};

RotateForm ChooseRotateForm(const SurfacePixels& s, const Color& color, int drawMode)
{
    bool sixteen = s.mBitCount == 16;
    if (drawMode != DRAWMODE_NORMAL)
        return sixteen ? Additive16 : Additive32;
    if (color != Color::White)
        return sixteen ? Tinted16 : Tinted32;
    if (!sixteen)
        return s.mRgbOrder ? Groups32 : Generic32;
    if (s.mRgbOrder && s.mMask[1] == 0x07E0)
        return Spread565;
    if (s.mRgbOrder && s.mMask[1] == 0x03E0)
        return Spread555;
    return Generic16;
}

} // namespace

void DDImage::BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
    int drawMode, double angle, float rotCenterX, float rotCenterY)
{
    image->mDrawn = true;
    if (mNoLock)
        return;
    UpdateAlphaFlags();
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->BltRotated(
            image, x, y, &clipRect, color, drawMode, angle, rotCenterX, rotCenterY, srcRect);
        return;
    }
    if (UsesMemoryPath(true)) {
        MemoryImage::BlitRotated(image, x, y, srcRect, clipRect, color, drawMode, angle, rotCenterX, rotCenterY);
        return;
    }
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    Rotated::Setup setup;
    if (!setup.Compute(
            srcRect, image->mWidth, image->mHeight, x, y, angle, rotCenterX, rotCenterY, clipRect, mWidth, mHeight))
        return;
    if (src)
        RotatedOntoSurface(*src, setup, color, drawMode);
    DropMemoryCopies();
}

void DDImage::RotatedOntoSurface(MemoryImage& src, const Rotated::Setup& setup, const Color& color, int drawMode)
{
    src.UpdateAlphaFlags();
    const uint32_t* bits = src.mColorTable ? src.mColorTable : src.GetBits();
    if (!bits)
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    if (drawMode != DRAWMODE_NORMAL && !s.HasTables())
        return;
    const Rect& part = setup.mSrcPart;
    RotateJob job{&s, &setup, static_cast<size_t>(part.mY) * src.mWidth + part.mX, src.mWidth, bits,
        src.mColorTable ? src.mColorIndices : nullptr,
        {Component(color.mRed), Component(color.mGreen), Component(color.mBlue), Component(color.mAlpha)}};
    RotateForm form = ChooseRotateForm(s, color, drawMode);
    // The vector rows keep green in the middle byte and may only exchange red and blue.
    if (form == Tinted32 && !job.mIndices && s.BytesAtShifts() && s.mShift[1] == 8)
        TintedBytes(job);
    else
        kRotateTable[job.mIndices != nullptr][form](job);
}

} // namespace Engine
