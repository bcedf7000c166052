#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/PixelBlendSse2.h"
#include "engine/graphics/SourceFetch.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

using namespace PixelBlend;

namespace {

// Nearest pixel: destination column j of the clipped rect samples source column
// trunc(srcX + j * stepX); columns and rows are held inside the source image.
template <typename Fetch, typename Kernel>
void StretchNearest(uint32_t* dest, int destPitch, const Rect& clipped, Fetch fetch, int srcW, int srcH,
    const DoubleRect& src, const Kernel& kernel)
{
    double stepX = src.mWidth / clipped.mWidth, stepY = src.mHeight / clipped.mHeight;
    std::vector<int> columns(static_cast<size_t>(clipped.mWidth));
    for (int j = 0; j < clipped.mWidth; ++j)
        columns[static_cast<size_t>(j)] = std::clamp(static_cast<int>(src.mX + j * stepX), 0, srcW - 1);
    constexpr bool untinted = std::is_same_v<Kernel, WhiteKernel>;
    std::vector<uint32_t> sampled(untinted ? static_cast<size_t>(clipped.mWidth) : 0);
    for (int i = 0; i < clipped.mHeight; ++i) {
        int sy = std::clamp(static_cast<int>(src.mY + i * stepY), 0, srcH - 1);
        size_t srcRow = static_cast<size_t>(sy) * srcW;
        uint32_t* d = dest + static_cast<size_t>(clipped.mY + i) * destPitch + clipped.mX;
        if constexpr (untinted) {
            // Gather the row's samples, then blend them as one run, channel by channel.
            for (int j = 0; j < clipped.mWidth; ++j)
                sampled[static_cast<size_t>(j)] = fetch(srcRow + static_cast<size_t>(columns[static_cast<size_t>(j)]));
            BlendOverRunApart(sampled.data(), d, clipped.mWidth);
            continue;
        }
        for (int j = 0; j < clipped.mWidth; ++j) {
            uint32_t s = fetch(srcRow + static_cast<size_t>(columns[static_cast<size_t>(j)]));
            int m = kernel.EffectiveAlpha(s);
            if (m == 0)
                continue;
            d[j] = kernel.Blend(s, d[j], Compose(static_cast<int>(Alpha(d[j])), m));
        }
    }
}

// One accumulator cell of the filtered stretch.
struct Cell {
    int mB = 0, mG = 0, mR = 0, mA = 0;
    void Add(uint32_t p, int w)
    {
#if defined(__SSE2__)
        // The channels widened in the cell's own order (blue first, as the pixel's bytes lie)
        // and each multiplied by the weight, which fits 16 bits, in one multiply-add.
        const __m128i zero = _mm_setzero_si128();
        const __m128i channels
            = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero), zero);
        const __m128i weighted = _mm_madd_epi16(channels, _mm_set1_epi32(w));
        auto* sums = reinterpret_cast<__m128i*>(&mB);
        _mm_storeu_si128(sums, _mm_add_epi32(_mm_loadu_si128(sums), weighted));
#else
        mB += static_cast<int>(Blue(p)) * w;
        mG += static_cast<int>(Green(p)) * w;
        mR += static_cast<int>(Red(p)) * w;
        mA += static_cast<int>(Alpha(p)) * w;
#endif
    }
    void Add(const Cell& c, int w)
    {
        mB += c.mB * w;
        mG += c.mG * w;
        mR += c.mR * w;
        mA += c.mA * w;
    }
};
static_assert(sizeof(Cell) == 4 * sizeof(int), "the cell's sums are added as one vector");

double Fraction(double v) { return v - std::floor(v); }

// Resamples one line of `count` covered samples (get(k) for k in 0..count-1)
// into cells 1..outSize of out, enlarging or reducing; `unit` is the full weight
// (257 across, 256 down); `start` the covered line's first coordinate, `srcPos`
// and `srcSize` the exact source span.
template <typename Add>
void ResampleLine(int outSize, double srcPos, double srcSize, int coveredStart, int count, int unit, Add add)
{
    int limit = outSize + 3;
    if (outSize > srcSize) {
        double step = outSize == 1 ? srcSize / outSize : (srcSize - 1.0) / (outSize - 1);
        double origin = srcPos - coveredStart; // position relative to the covered start
        for (int i = 1; i <= outSize; ++i) {
            double m = step * (i - 1) + origin;
            int k = std::clamp(static_cast<int>(m), 0, count - 1);
            int next = std::min(k + 1, count - 1);
            int w = static_cast<int>((1.0 - Fraction(m)) * unit);
            add(i, k, w);
            add(i, next, unit - w);
        }
    } else {
        double scale = outSize / srcSize;
        for (int k = 0; k < count; ++k) {
            double m = 1.0 + scale * (coveredStart + k - srcPos);
            double end = m + scale;
            int first = std::clamp(static_cast<int>(std::floor(m)), 0, limit);
            int last = static_cast<int>(std::floor(end));
            if (static_cast<int>(std::floor(m)) == last) {
                add(first, k, static_cast<int>(scale * unit));
            } else {
                add(first, k, static_cast<int>((last - m) * unit));
                add(std::clamp(last, 0, limit), k, static_cast<int>(unit * (end - last)));
            }
        }
    }
}

template <typename Fetch>
void StretchFiltered(uint32_t* dest, int destPitch, const Rect& clipped, Fetch fetch, int srcW, int srcH,
    const DoubleRect& src, const Color& color)
{
    int left = std::max(static_cast<int>(std::floor(src.mX)), 0);
    int top = std::max(static_cast<int>(std::floor(src.mY)), 0);
    int width = std::min(static_cast<int>(std::ceil(src.mX - left + src.mWidth)), srcW - left);
    int height = std::min(static_cast<int>(std::ceil(src.mY - top + src.mHeight)), srcH - top);
    if (width < 1 || height < 1)
        return;
    int dw = clipped.mWidth, dh = clipped.mHeight;
    size_t across = static_cast<size_t>(dw + 4);

    // The two cell buffers are kept per thread between calls: a frame-sized
    // stretch would otherwise map and fault in megabytes every time.
    thread_local std::vector<Cell> rows, cells;
    // Across: each covered row into dw + 4 cells. Every row takes the same samples into the same
    // cells with the same weights: those are worked out once, in the order they are added.
    struct Term {
        int cell, sample, weight;
    };
    thread_local std::vector<Term> terms;
    terms.clear();
    ResampleLine(dw, src.mX, src.mWidth, left, width, 257, [&](int cell, int k, int w) {
        terms.push_back({cell, k, w});
    });
    rows.assign(across * static_cast<size_t>(height), Cell{});
    for (int r = 0; r < height; ++r) {
        Cell* out = &rows[across * static_cast<size_t>(r)];
        size_t srcRow = static_cast<size_t>(top + r) * srcW + left;
        for (const Term& term : terms)
            out[term.cell].Add(fetch(srcRow + static_cast<size_t>(term.sample)), term.weight);
    }
    // Down: those rows into dh + 4 rows.
    cells.assign(across * static_cast<size_t>(dh + 4), Cell{});
    ResampleLine(dh, src.mY, src.mHeight, top, height, 256, [&](int outRow, int r, int w) {
        Cell* out = &cells[across * static_cast<size_t>(outRow)];
        const Cell* in = &rows[across * static_cast<size_t>(r)];
        for (size_t j = 0; j < across; ++j)
            out[j].Add(in[j], w);
    });

    // A tint scales the coverage by its alpha and each channel by its own part.
    bool tinted = color != Color::White;
    for (int i = 0; i < dh; ++i) {
        const Cell* in = &cells[across * static_cast<size_t>(i + 1) + 1];
        uint32_t* d = dest + static_cast<size_t>(clipped.mY + i) * destPitch + clipped.mX;
        for (int j = 0; j < dw; ++j) {
            int t = in[j].mA >> 16;
            int r = in[j].mR >> 16, g = in[j].mG >> 16, b = in[j].mB >> 16;
            if (tinted) {
                t = t * color.mAlpha / 255;
                r = r * color.mRed / 255;
                g = g * color.mGreen / 255;
                b = b * color.mBlue / 255;
            }
            if (t <= 0)
                continue;
            t = std::min(t, 255);
            uint32_t dp = d[j];
            uint32_t ut = static_cast<uint32_t>(t), k = 256u - ut;
            uint32_t nr = (((Red(dp) * k) >> 8) + ((static_cast<uint32_t>(r) * ut) >> 8)) & 0xFF;
            uint32_t ng = (((Green(dp) * k) >> 8) + ((static_cast<uint32_t>(g) * ut) >> 8)) & 0xFF;
            uint32_t nb = (((Blue(dp) * k) >> 8) + ((static_cast<uint32_t>(b) * ut) >> 8)) & 0xFF;
            uint32_t na = Alpha(dp) + ((255 - Alpha(dp)) * ut) / 255;
            d[j] = Pack(na, nr, ng, nb);
        }
    }
}

} // namespace

void MemoryImage::BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int, bool fastStretch)
{
    image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* dest = GetBits();
    Rect clip = clipRect.Intersection(Rect(0, 0, mWidth, mHeight));
    Rect clipped = destRect.Intersection(clip);
    if (src && src->mWidth > 0 && src->mHeight > 0 && clipped.mWidth > 0 && clipped.mHeight > 0 && destRect.mWidth > 0
        && destRect.mHeight > 0) {
        double sx = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
        double sy = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
        DoubleRect part(srcRect.mX + (clipped.mX - destRect.mX) * sx, srcRect.mY + (clipped.mY - destRect.mY) * sy,
            srcRect.mWidth + (clipped.mWidth - destRect.mWidth) * sx,
            srcRect.mHeight + (clipped.mHeight - destRect.mHeight) * sy);
        if (part.mWidth > 0 && part.mHeight > 0) {
            WithSourceFetch(*src, [&](auto fetch) {
                if (fastStretch)
                    WithNormalKernel(color, [&](const auto& kernel) {
                        StretchNearest(dest, mWidth, clipped, fetch, src->mWidth, src->mHeight, part, kernel);
                    });
                else
                    StretchFiltered(dest, mWidth, clipped, fetch, src->mWidth, src->mHeight, part, color);
            });
        }
    }
    OnBitsChanged();
}

} // namespace Engine
