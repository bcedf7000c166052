#include "platform/Direct3DRaster.h"

#include "platform/Direct3DBlend.h"
#include "platform/Direct3DBlendWide.h"
#include "platform/Direct3DShade.h"
#include "platform/Direct3DShadeWide.h"
#include "platform/DirectDrawInternal.h"
#include "platform/SixteenBitReader.h"
#include "platform/SpriteAdditionLog.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {
namespace {

uint32_t ReadRaw(const uint8_t* p, int bytes)
{
    uint32_t raw = 0;
    if (bytes == 4) {
        std::memcpy(&raw, p, 4);
    } else if (bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        raw = v;
    } else if (bytes == 3) {
        raw = p[0] | p[1] << 8 | p[2] << 16;
    } else {
        raw = p[0];
    }
    return raw;
}

void WriteRaw(uint8_t* p, int bytes, uint32_t raw)
{
    if (bytes == 4) {
        std::memcpy(p, &raw, 4);
    } else if (bytes == 2) {
        uint16_t v = static_cast<uint16_t>(raw);
        std::memcpy(p, &v, 2);
    } else if (bytes == 3) {
        p[0] = raw & 0xFF;
        p[1] = (raw >> 8) & 0xFF;
        p[2] = (raw >> 16) & 0xFF;
    } else {
        p[0] = static_cast<uint8_t>(raw);
    }
}

// Packs 0xAARRGGBB words into a 16-bit format without alpha as PixelCodec::FromArgb does: each
// channel's top bits are moved into place by one shift and kept by the channel's mask.
struct SixteenBitPacker {
    int right[3] = {};
    uint32_t mask[3] = {};
    bool usable = false;

    explicit SixteenBitPacker(const PixelFormat& format)
    {
        int lowest[3], bits[3];
        usable = SixteenBitChannels(format, lowest, bits);
        for (int c = 0; c < 3 && usable; ++c) {
            // The channel's top `bits` bits start at bit 24 - 8 c - bits of the word.
            right[c] = 24 - 8 * c - bits[c] - lowest[c];
            mask[c] = ((1u << bits[c]) - 1) << lowest[c];
            usable = right[c] >= 0;
        }
    }

    uint16_t Pack(uint32_t argb) const
    {
        return static_cast<uint16_t>(
            ((argb >> right[0]) & mask[0]) | ((argb >> right[1]) & mask[1]) | ((argb >> right[2]) & mask[2]));
    }

#if defined(__SSE2__)
    // Each channel's shift and mask in every lane, for eight pixels at a time.
    struct Wide {
        __m128i s0, s1, s2, m0, m1, m2;
        explicit Wide(const SixteenBitPacker& p)
            : s0(_mm_cvtsi32_si128(p.right[0])), s1(_mm_cvtsi32_si128(p.right[1])), s2(_mm_cvtsi32_si128(p.right[2])),
              m0(_mm_set1_epi32(static_cast<int>(p.mask[0]))), m1(_mm_set1_epi32(static_cast<int>(p.mask[1]))),
              m2(_mm_set1_epi32(static_cast<int>(p.mask[2])))
        {
        }
        __m128i Four(__m128i v) const
        {
            const __m128i packed = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(_mm_srl_epi32(v, s0), m0), _mm_and_si128(_mm_srl_epi32(v, s1), m1)),
                _mm_and_si128(_mm_srl_epi32(v, s2), m2));
            // Sign-extended from 16 bits, so the saturating pack keeps every bit.
            return _mm_srai_epi32(_mm_slli_epi32(packed, 16), 16);
        }
        // Eight words, the first four in `low`, as eight 16-bit pixels.
        __m128i Eight(__m128i low, __m128i high) const { return _mm_packs_epi32(Four(low), Four(high)); }
    };
#endif

    void Write(const uint32_t* in, int count, uint8_t* to) const
    {
        int i = 0;
#if defined(__SSE2__)
        const Wide wide(*this);
        auto load = [](const uint32_t* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); };
        for (; i + 8 <= count; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), wide.Eight(load(in + i), load(in + i + 4)));
#endif
        for (; i < count; ++i) {
            const uint16_t raw = Pack(in[i]);
            std::memcpy(to + 2 * i, &raw, 2);
        }
    }
};

// Reads and writes target pixels as 0xAARRGGBB.
struct PixelAccess {
    const RasterTarget& t;
    int bytes;
    bool xrgb;
    PixelCodec codec;
    // A target whose pixels keep no alpha loses nothing when a row goes through 0x00RRGGBB words
    // and back, so its rows are blended by the loops of the 32-bit target.
    bool rowsAsXrgb;
    // Every pixel of a 16-bit target as 0xAARRGGBB, where reading a row is a look-up a pixel.
    const uint32_t* sixteen;
    SixteenBitPacker packer;
    SixteenBitReader reader;
    explicit PixelAccess(const RasterTarget& target)
        : t(target), bytes(BytesPerPixel(target.format)), xrgb(IsXrgb8888(target.format)), codec(target.format),
          rowsAsXrgb(!xrgb && !codec.HasAlpha() && (target.format.dwFlags & DDPF_PALETTEINDEXED8) == 0),
          sixteen(rowsAsXrgb && bytes == 2 ? SixteenBitArgb(target.format) : nullptr), packer(target.format),
          reader(target.format)
    {
    }
    uint8_t* At(int x, int y) const
    {
        return t.pixels + static_cast<size_t>(y) * t.pitch + static_cast<size_t>(x) * bytes;
    }
    uint32_t Get(int x, int y) const
    {
        uint32_t raw = ReadRaw(At(x, y), bytes);
        return xrgb ? (raw | 0xFF000000u) : codec.ToArgb(raw);
    }
    void Put(int x, int y, uint32_t argb) const
    {
        WriteRaw(At(x, y), bytes, xrgb ? (argb & 0x00FFFFFFu) : codec.FromArgb(argb));
    }
    void ReadRow(int x, int y, int count, uint32_t* out) const
    {
        const uint8_t* p = At(x, y);
        if (sixteen && reader.usable) {
            reader.Read(p, count, out, sixteen);
            return;
        }
        if (sixteen) {
            for (int i = 0; i < count; ++i, p += 2) {
                uint16_t raw;
                std::memcpy(&raw, p, 2);
                out[i] = sixteen[raw];
            }
            return;
        }
        for (int i = 0; i < count; ++i, p += bytes)
            out[i] = codec.ToArgb(ReadRaw(p, bytes));
    }
    void WriteRow(int x, int y, int count, const uint32_t* in) const
    {
        uint8_t* p = At(x, y);
        if (packer.usable) {
            packer.Write(in, count, p);
            return;
        }
        for (int i = 0; i < count; ++i, p += bytes)
            WriteRaw(p, bytes, codec.FromArgb(in[i]));
    }
};

// floor(coordinate * 16 + 0.5): a corner in sixteenths of a pixel. Made in place: a sprite snaps
// eight corners, and a call for each cost more than the work.
[[gnu::always_inline]] inline int32_t Snap(float coordinate)
{
    return static_cast<int32_t>(FloorOf(coordinate * 16.0f + 0.5f));
}

// a + dadx * (x - x0) + dady * (y - y0), the row term first.
struct Plane {
    float a0 = 0, dx = 0, dy = 0;
    float Row(float y, float y0) const { return a0 + dy * (y - y0); }
};

Plane MakePlane(float a0, float a1, float a2, float ex1, float ey1, float ex2, float ey2, float area)
{
    Plane p;
    p.a0 = a0;
    p.dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) / area;
    p.dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) / area;
    return p;
}

float ChannelOf(uint32_t color, int i) { return static_cast<float>((color >> (24 - 8 * i)) & 0xFF); }

// Of PlaneOnTexelGrid, the steps and the side alone.
[[gnu::always_inline]] inline bool StepsOnTexelGrid(const Plane& p, int size, bool alongX)
{
    // A power of two by its bits: the processor's bit count is not assumed, and a call for it
    // would be made for every sprite.
    if (size <= 0 || (size & (size - 1)) != 0)
        return false;
    const float fsize = static_cast<float>(size);
    const float along = alongX ? p.dx : p.dy, across = alongX ? p.dy : p.dx;
    return along == 1.0f / fsize && across == 0.0f;
}

// Of PlaneOnTexelGrid, the origin alone.
[[gnu::always_inline]] inline bool OriginOnTexelGrid(const Plane& p, int size, bool alongX, float x0, float y0)
{
    constexpr double kReach = 262144.0; // 2^18
    const double origin = static_cast<double>(p.a0) * size, start = alongX ? x0 : y0;
    if (!(std::fabs(origin) < kReach) || std::fabs(start) >= kReach)
        return false;
    const double sixteenths = (origin - start) * 16.0;
    return sixteenths == FloorOf(sixteenths) && static_cast<double>(static_cast<float>(origin)) == origin;
}

// Whether a plane of a texture coordinate keeps the samples of the pixel centres on the texel
// grid, exactly as the float arithmetic of the row loops computes them: the coordinate steps one
// texel a pixel along its own axis (`alongX` or down) and not at all along the other, on a side
// of a power of two, and at the origin (x0, y0) lies on a sixteenth of a texel. With the origin a
// multiple of 1/16 and every value below 2^18 texels, each sum and product is a multiple of
// 1/(16 size) well within a float's 24 bits: none rounds, so every pixel's sample lies the same
// fraction of a texel past a texel's centre. (Made in place, as its two parts are: a sprite asks
// it of four planes, and the compiler left them calls.)
[[gnu::always_inline]] inline bool PlaneOnTexelGrid(const Plane& p, int size, bool alongX, float x0, float y0)
{
    return StepsOnTexelGrid(p, size, alongX) && OriginOnTexelGrid(p, size, alongX, x0, y0);
}

TLVertex MovedOntoTarget(const RasterSetup& s, TLVertex v)
{
    if (s.faults.brokenClipEdge) {
        v.sx = std::max(v.sx, 0.0f);
        v.sy = std::max(v.sy, 0.0f);
    }
    return v;
}

// What a source does to its pixel under a blend: whether it leaves the pixel as it is, and
// whether it covers it wholly, so that the blend's result does not depend on the pixel.
struct SourceEffect {
    BlendKind kind;
    bool Keeps(uint32_t p) const
    {
        if (kind == BlendKind::AlphaInvAlpha)
            return (p >> 24) == 0;
        // min(255, d + (s * a + 127) / 255) adds nothing without alpha or without colour.
        if (kind == BlendKind::AlphaOne)
            return (p >> 24) == 0 || (p & blend::kRgb) == 0;
        return false;
    }
    bool Covers(uint32_t p) const
    {
        return kind == BlendKind::Replace || (kind == BlendKind::AlphaInvAlpha && (p >> 24) == 255);
    }
#if defined(__SSE2__)
    // The same of four sources at once, a bit a source.
    int KeepsFour(const uint32_t* p) const
    {
        if (kind != BlendKind::AlphaInvAlpha && kind != BlendKind::AlphaOne)
            return 0;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero = _mm_setzero_si128();
        __m128i keeps = _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), zero);
        if (kind == BlendKind::AlphaOne)
            keeps = _mm_or_si128(keeps, _mm_cmpeq_epi32(_mm_slli_epi32(v, 8), zero));
        return _mm_movemask_ps(_mm_castsi128_ps(keeps));
    }
    int CoversFour(const uint32_t* p) const
    {
        if (kind == BlendKind::Replace)
            return 0xF;
        if (kind != BlendKind::AlphaInvAlpha)
            return 0;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_set1_epi32(255))));
    }
#endif
};

// Kept (or covering) pixels fewer than this between others are converted along with them
// rather than splitting the run, where another call would cost more than they do.
constexpr int kRunGap = 8;

// The first pixel from `from` before `end` that is not `skipped`, or `end`.
template <class Skipped, class SkippedFour>
int SkipFrom(const uint32_t* sources, int from, int end, Skipped skipped, [[maybe_unused]] SkippedFour skippedFour)
{
#if defined(__SSE2__)
    // Sixteen at a time through long stretches, a branch for the four blocks.
    while (from + 16 <= end
        && (skippedFour(sources + from) & skippedFour(sources + from + 4) & skippedFour(sources + from + 8)
               & skippedFour(sources + from + 12))
            == 0xF)
        from += 16;
    while (from + 4 <= end && skippedFour(sources + from) == 0xF)
        from += 4;
#endif
    while (from < end && skipped(sources[from]))
        ++from;
    return from;
}

// The end of the run from `from`: past the last pixel before `end` that is not `skipped`, ending
// at the first stretch of kRunGap skipped pixels.
template <class Skipped, class SkippedFour>
int RunEnd(const uint32_t* sources, int from, int end, Skipped skipped, [[maybe_unused]] SkippedFour skippedFour)
{
    int last = from + 1, gap = 0;
    for (int k = from + 1; k < end;) {
#if defined(__SSE2__)
        if (k + 16 <= end
            && (skippedFour(sources + k) | skippedFour(sources + k + 4) | skippedFour(sources + k + 8)
                   | skippedFour(sources + k + 12))
                == 0) {
            k += 16;
            gap = 0;
            last = k;
            continue;
        }
        if (k + 4 <= end && skippedFour(sources + k) == 0) {
            k += 4;
            gap = 0;
            last = k;
            continue;
        }
#endif
        if (!skipped(sources[k])) {
            gap = 0;
            last = k + 1;
        } else if (++gap == kRunGap) {
            break;
        }
        ++k;
    }
    return last;
}

// Blends `count` sources onto the row of a target in a format of its own (one that keeps no
// alpha) from (x, y): the pixels the sources leave as they are are neither read nor written, and
// the ones they cover wholly are written without being read first. `row` holds `count` words
// with values in them; `blend(words, sources, n)` blends n sources onto n words.
template <class Blend>
void BlendOnConverted(const PixelAccess& pixels, BlendKind kind, int x, int y, int count, const uint32_t* sources,
    uint32_t* row, Blend&& blend)
{
    const SourceEffect effect{kind};
    const auto keeps = [&effect](uint32_t p) { return effect.Keeps(p); };
    const auto covers = [&effect](uint32_t p) { return effect.Covers(p); };
#if defined(__SSE2__)
    const auto keepFour = [&effect](const uint32_t* p) { return effect.KeepsFour(p); };
    const auto coverFour = [&effect](const uint32_t* p) { return effect.CoversFour(p); };
#else
    const auto keepFour = [](const uint32_t*) { return 0; };
    const auto coverFour = keepFour;
#endif
    int i = 0;
    while (i < count) {
        i = SkipFrom(sources, i, count, keeps, keepFour);
        if (i == count)
            return;
        const int end = RunEnd(sources, i, count, keeps, keepFour);
        for (int k = i; k < end;) {
            k = SkipFrom(sources, k, end, covers, coverFour);
            if (k == end)
                break;
            const int readEnd = RunEnd(sources, k, end, covers, coverFour);
            pixels.ReadRow(x + k, y, readEnd - k, row + k);
            k = readEnd;
        }
        blend(row + i, sources + i, end - i);
        pixels.WriteRow(x + i, y, end - i, row + i);
        i = end;
    }
}

// A 16-bit format without alpha whose every bit belongs to a colour channel.
bool FullSixteenBits(const PixelFormat& format)
{
    return format.dwRGBBitCount == 16 && (format.dwFlags & DDPF_PALETTEINDEXED8) == 0 && format.dwRGBAlphaBitMask == 0
        && (format.dwRBitMask | format.dwGBitMask | format.dwBBitMask) == 0xFFFFu;
}

// The planes of a triangle's attributes through its snapped corners, in float. Made in place, as
// is OnTexelGrid: a sprite's set-up is a few dozen steps, and calls were a good part of them.
struct TrianglePlanes {
    float fx[3], fy[3];
    Plane pu, pv, pc[4];
    bool flat;
    uint32_t color; // the first corner's
};

[[gnu::always_inline]] inline TrianglePlanes MakeTrianglePlanes(const TLVertex* v, const int64_t* x, const int64_t* y)
{
    TrianglePlanes t;
    for (int i = 0; i < 3; ++i) {
        t.fx[i] = static_cast<float>(x[i]) / 16.0f;
        t.fy[i] = static_cast<float>(y[i]) / 16.0f;
    }
    const float ex1 = t.fx[1] - t.fx[0], ey1 = t.fy[1] - t.fy[0], ex2 = t.fx[2] - t.fx[0], ey2 = t.fy[2] - t.fy[0];
    const float farea = ex1 * ey2 - ex2 * ey1;
    t.pu = MakePlane(v[0].tu, v[1].tu, v[2].tu, ex1, ey1, ex2, ey2, farea);
    t.pv = MakePlane(v[0].tv, v[1].tv, v[2].tv, ex1, ey1, ex2, ey2, farea);
    t.flat = v[0].color == v[1].color && v[0].color == v[2].color;
    // A flat shape's spans take its one colour (`color`): its colour planes are never read.
    if (!t.flat)
        for (int i = 0; i < 4; ++i)
            t.pc[i] = MakePlane(ChannelOf(v[0].color, i), ChannelOf(v[1].color, i), ChannelOf(v[2].color, i), ex1, ey1,
                ex2, ey2, farea);
    t.color = v[0].color;
    return t;
}

// The planes of the second half of an upright rectangle, (right, top), (left, bottom) and (right,
// bottom), whose first half (left, top), (right, top) and (left, bottom) has the planes `first`
// (`v`: the first half's corners, then the second's). Where u follows the columns alone and v the
// rows alone, as on a sprite, and the first half's steps are finite, the second half's are the
// first's to the bit but for the sign of a zero: each of its edges and differences of corners'
// coordinates is the negative of the first's or zero, and a quotient of negatives is the quotient
// itself. Only other rectangles have theirs worked out.
// `stepsShared`: set where its steps are the first's.
TrianglePlanes SecondHalfPlanes(const TLVertex* v, const TrianglePlanes& first, int64_t left, int64_t top,
    int64_t right, int64_t bottom, bool& stepsShared)
{
    const TLVertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    const bool finite = std::isfinite(first.pu.dx) && std::isfinite(first.pu.dy) && std::isfinite(first.pv.dx)
        && std::isfinite(first.pv.dy);
    if (finite && a.tu == c.tu && b.tu == d.tu && a.tv == b.tv && c.tv == d.tv) {
        TrianglePlanes t = first;
        t.fx[0] = t.fx[2] = first.fx[1];
        t.fx[1] = first.fx[0];
        t.fy[0] = first.fy[0];
        t.fy[1] = t.fy[2] = first.fy[2];
        t.pu.a0 = b.tu;
        t.pv.a0 = b.tv;
        stepsShared = true;
        return t;
    }
    stepsShared = false;
    const int64_t x[3] = {right, left, right}, y[3] = {top, bottom, bottom};
    const TLVertex second[3] = {b, c, d};
    return MakeTrianglePlanes(second, x, y);
}

// Whether a sprite drawn upright one texel to a pixel weighs the same texels alike at every
// pixel (on whole pixels, its texels alone), so that its rows need no coordinates a pixel.
[[gnu::always_inline]] inline bool OnTexelGrid(const RasterSetup& s, const TrianglePlanes& t)
{
    return s.texture && s.state.magFilter == D3DTFG_LINEAR && s.state.addressU != D3DTADDRESS_WRAP
        && s.state.addressV != D3DTADDRESS_WRAP && PlaneOnTexelGrid(t.pu, s.texture->width, true, t.fx[0], t.fy[0])
        && PlaneOnTexelGrid(t.pv, s.texture->height, false, t.fx[0], t.fy[0]);
}

// OnTexelGrid of a shape whose steps are those of one on the grid (in the same state): its origin
// is all that is left to check.
bool OriginsOnTexelGrid(const RasterSetup& s, const TrianglePlanes& t)
{
    return OriginOnTexelGrid(t.pu, s.texture->width, true, t.fx[0], t.fy[0])
        && OriginOnTexelGrid(t.pv, s.texture->height, false, t.fx[0], t.fy[0]);
}

#if defined(__SSE2__)
// Adds the samples of a grid row (its texels as they are) onto a row of a 16-bit target whose
// every bit is colour, under a source alpha and one: pixels x to x + count - 1 of target row y,
// eight at a time, the bytes LinearGridRow, ReadRow, AlphaOneSpan and WriteRow give one after
// the other, without the words between them.
void AddGridRow(const RasterTexture& t, const GridRow& r, const PixelAccess& pixels, int x, int y, int count)
{
    const GridWeights weights(r.fu, r.fv);
    const SixteenBitReader::Lane red = pixels.reader.lanes[0], green = pixels.reader.lanes[1],
                                 blue = pixels.reader.lanes[2];
    const __m128i top = _mm_set1_epi16(static_cast<short>(255 << 8));
    const SixteenBitPacker::Wide packer(pixels.packer);
    uint8_t* to = pixels.At(x, y);
    // Eight pixels' samples onto the eight at `at`.
    auto add = [&](uint8_t* at, __m128i samplesLow, __m128i samplesHigh) {
        __m128i low, high;
        SixteenBitReader::EightWords(at, red, green, blue, top, low, high);
        low = blend::AlphaOneFour(samplesLow, low);
        high = blend::AlphaOneFour(samplesHigh, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), packer.Eight(low, high));
    };
    // The pixels whose texel pairs lie wholly on the texture weigh them in place.
    const int64_t first = x + r.shift;
    int k = 0;
    if (first >= 0) {
        const int inside = static_cast<int>(std::clamp<int64_t>(t.width - 1 - first, 0, count)) / 8 * 8;
        const uint32_t* a = r.rowA + first;
        const uint32_t* b = r.rowB + first;
        for (; k < inside; k += 8)
            add(to + 2 * k, weights.Four(a + k, b + k), weights.Four(a + k + 4, b + k + 4));
    }
    // The rest (at the texture's edges, or fewer than eight) a block at a time through words.
    for (; k < count; k += 8) {
        const int n = std::min(8, count - k);
        alignas(16) uint32_t samples[8] = {};
        LinearGridRow(t, r, x + k, n, samples);
        uint8_t block[16] = {};
        std::memcpy(block, to + 2 * k, 2 * static_cast<size_t>(n));
        add(block, _mm_load_si128(reinterpret_cast<const __m128i*>(samples)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(samples + 4)));
        std::memcpy(to + 2 * k, block, 2 * static_cast<size_t>(n));
    }
}
#endif

// The most pixels of a row shaded at a time.
constexpr int kChunk = 256;

#if defined(__SSE2__)
// The sample of a grid row's pixel, as LinearGridRow gives it, added onto a 32-bit XRGB pixel under
// a source alpha and one, as AlphaOneFour adds it, for four pixels at a time: pixel k weighs a[k],
// a[k + 1], b[k] and b[k + 1].
//
// On the grid every fraction is a whole number of sixteenths, fu = 16 i and fv = 16 j, so each
// weight of the sample's sum is 256 times a small one: the sum is 256 S, S = (16 - j) h0 + j h1
// with h = (16 - i) t0 + i t1, at most 255 x 256, and (256 S + 32768) >> 16 = (S + 128) >> 8. So
// the sample's channels are found in 16-bit lanes and added there, without being packed first.
struct SixteenthsAdder {
    __m128i u0, u1, v0, v1;
    SixteenthsAdder(uint32_t fu, uint32_t fv)
        : u0(_mm_set1_epi16(static_cast<short>(16 - fu / 16))), u1(_mm_set1_epi16(static_cast<short>(fu / 16))),
          v0(_mm_set1_epi16(static_cast<short>(16 - fv / 16))), v1(_mm_set1_epi16(static_cast<short>(fv / 16)))
    {
    }
    static bool Fits(uint32_t fu, uint32_t fv) { return fu % 16 == 0 && fv % 16 == 0 && fu < 256 && fv < 256; }
    __m128i Four(const uint32_t* a, const uint32_t* b, __m128i d) const
    {
        auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), half = _mm_set1_epi16(127),
                      round = _mm_set1_epi16(128);
        const __m128i a0 = load(a), a1 = load(a + 1), b0 = load(b), b1 = load(b + 1);
        auto channels = [&](__m128i ta0, __m128i ta1, __m128i tb0, __m128i tb1, __m128i dl) {
            const __m128i h0 = _mm_add_epi16(_mm_mullo_epi16(ta0, u0), _mm_mullo_epi16(ta1, u1));
            const __m128i h1 = _mm_add_epi16(_mm_mullo_epi16(tb0, u0), _mm_mullo_epi16(tb1, u1));
            const __m128i sl = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(h0, v0), _mm_mullo_epi16(h1, v1)), round), 8);
            const __m128i alpha
                = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i x = _mm_add_epi16(_mm_mullo_epi16(sl, alpha), half);
            return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), dl);
        };
        const __m128i low = channels(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(a1, zero),
            _mm_unpacklo_epi8(b0, zero), _mm_unpacklo_epi8(b1, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = channels(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(a1, zero),
            _mm_unpackhi_epi8(b0, zero), _mm_unpackhi_epi8(b1, zero), _mm_unpackhi_epi8(d, zero));
        return _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(blend::kRgb)));
    }
};

// Adds the samples of a row on the texel grid (its texels as they are, its fractions whole
// sixteenths) onto pixels 0 to count - 1 of a row of a 32-bit XRGB target under a source alpha and
// one: pixel k weighs a[k], a[k + 1], b[k] and b[k + 1] (count + 5 words of each are read), as
// LinearGridRow and AlphaOneSpan give them one after the other. Four pixels whose texels are all
// clear get nothing added: only their spare bytes are cleared, as the blend does.
void AddLaidRow(const uint32_t* a, const uint32_t* b, uint32_t fu, uint32_t fv, uint32_t* to, int count)
{
    const SixteenthsAdder adder(fu, fv);
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(blend::kRgb));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto add = [&](const uint32_t* at, const uint32_t* below, __m128i d) {
        const __m128i any
            = _mm_or_si128(_mm_or_si128(load(at), load(at + 1)), _mm_or_si128(load(below), load(below + 1)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alpha), _mm_setzero_si128())) == 0xFFFF)
            return _mm_and_si128(d, rgb);
        return adder.Four(at, below, d);
    };
    int k = 0;
    if (const AddSixteenthsFunction wide = WideAddSixteenths())
        k = wide(a, b, fu, fv, to, count);
    for (; k + 4 <= count; k += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(to + k);
        _mm_storeu_si128(at, add(a + k, b + k, _mm_loadu_si128(at)));
    }
    if (k < count) {
        // The last few through a block of their own, the target's row ending with them.
        const size_t bytes = 4 * static_cast<size_t>(count - k);
        alignas(16) uint32_t block[4] = {};
        std::memcpy(block, to + k, bytes);
        _mm_store_si128(reinterpret_cast<__m128i*>(block),
            add(a + k, b + k, _mm_load_si128(reinterpret_cast<const __m128i*>(block))));
        std::memcpy(to + k, block, bytes);
    }
}

// Texture row `row` from column `first` on, `n` words with the edge texels repeated past the
// texture's sides, into `laid`.
void LayRow(const uint32_t* row, int width, int64_t first, int n, uint32_t* laid)
{
    const int before = static_cast<int>(std::clamp<int64_t>(-first, 0, n));
    const int on = static_cast<int>(std::clamp<int64_t>(width - first, before, n)) - before;
    std::fill(laid, laid + before, row[0]);
    if (on > 0) {
        // A few dozen words a row, four at a time in place: a call to copy them costs as much.
        const uint32_t* from = row + first + before;
        uint32_t* to = laid + before;
        int k = 0;
        for (; k + 4 <= on; k += 4)
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(to + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
        for (; k < on; ++k)
            to[k] = from[k];
    }
    std::fill(laid + before + on, laid + n, row[width - 1]);
}

// AddLaidRow of a grid row's pixels x to x + count - 1 (at most kChunk). Pixel k weighs columns
// first + k and first + k + 1 of both rows, each clamped onto the texture: where some lie off it
// (or past the last block of four), the rows are laid out with the edge texels repeated.
void AddGridRowXrgb(const RasterTexture& t, const GridRow& r, uint32_t* to, int x, int count)
{
    const int64_t first = x + r.shift;
    if (first >= 0 && first + count + 5 <= t.width) {
        AddLaidRow(r.rowA + first, r.rowB + first, r.fu, r.fv, to, count);
        return;
    }
    uint32_t laidA[kChunk + 5], laidB[kChunk + 5];
    LayRow(r.rowA, t.width, first, count + 5, laidA);
    LayRow(r.rowB, t.width, first, count + 5, laidB);
    AddLaidRow(laidA, laidB, r.fu, r.fv, to, count);
}

// A sprite's rectangle, pixels x0 to xEnd - 1 of rows y0 to yEnd - 1, on the texel grid with the
// planes `t`, added onto a 32-bit XRGB target as DrawRows adds it a row at a time: each texture row
// it weighs is laid out once, for the two rows of pixels that weigh it. False (nothing drawn) where
// it is not so added.
// `q`: what the caller found of the state.
bool AddSpriteXrgb(
    const RasterSetup& s, const SpriteQuadState& q, const TrianglePlanes& t, int x0, int xEnd, int y0, int yEnd)
{
    const int count = xEnd - x0, rows = yEnd - y0;
    if (!q.xrgbAlphaOne || !t.flat || count > kChunk || !q.texelsAlike[t.color == 0xFFFFFFFFu ? 1 : 0])
        return false;
    const RasterTexture& texture = *s.texture;
    const GridRow top = GridRowOf(
        texture, t.fx[0], t.pu.Row(static_cast<float>(y0), t.fy[0]), t.pv.Row(static_cast<float>(y0), t.fy[0]));
    if (!SixteenthsAdder::Fits(top.fu, top.fv))
        return false;
    const int64_t first = x0 + top.shift;
    const int n = count + 5;
    const bool inside = first >= 0 && first + n <= texture.width;
    auto rowOf = [&](int i) {
        const int64_t j = std::clamp<int64_t>(top.j + i, 0, texture.height - 1);
        return texture.texels + static_cast<size_t>(j) * static_cast<size_t>(texture.width);
    };
    auto rowTo = [&](int i) {
        return reinterpret_cast<uint32_t*>(s.target.pixels + static_cast<size_t>(y0 + i) * s.target.pitch) + x0;
    };
    // The texture's own rows weighed, the columns clamped where the sprite reaches past its sides
    // (one whose every column is drawn does), each once for two rows of pixels; the last few
    // pixels of a row from rows laid out.
    const AddSpriteSixteenthsFunction sprite = WideAddSpriteSixteenths();
    if (sprite && texture.width >= 8 && first >= -kChunk && first <= texture.width
        && std::abs(top.j) <= texture.height) {
        if (std::vector<SpriteAddition>* log = SpriteAdditionsLog())
            log->push_back({texture.texels, texture.width, texture.height, static_cast<int>(top.j), rows,
                static_cast<int>(first), top.fu, top.fv, x0, y0, count});
        const int k = sprite(texture.texels, texture.width, texture.height, static_cast<int>(top.j), rows,
            static_cast<int>(first), top.fu, top.fv, reinterpret_cast<uint8_t*>(rowTo(0)), s.target.pitch, count);
        for (int i = 0; i < rows && k < count; ++i) {
            const uint32_t *a = rowOf(i), *b = rowOf(i + 1);
            uint32_t laidA[13], laidB[13];
            LayRow(a, texture.width, first + k, count - k + 5, laidA);
            LayRow(b, texture.width, first + k, count - k + 5, laidB);
            AddLaidRow(laidA, laidB, top.fu, top.fv, rowTo(i) + k, count - k);
        }
        return true;
    }
    // Rows of the texture as the rows of pixels weigh them, j + i clamped for laid row i.
    thread_local std::vector<uint32_t> laid;
    laid.resize(static_cast<size_t>(rows + 1) * static_cast<size_t>(n));
    auto laidRow = [&](int i) {
        return inside ? rowOf(i) + first : laid.data() + static_cast<size_t>(i) * static_cast<size_t>(n);
    };
    if (!inside)
        for (int i = 0; i <= rows; ++i)
            LayRow(rowOf(i), texture.width, first, n, laid.data() + static_cast<size_t>(i) * static_cast<size_t>(n));
    for (int i = 0; i < rows; ++i)
        AddLaidRow(laidRow(i), laidRow(i + 1), top.fu, top.fv, rowTo(i), count);
    return true;
}
#endif

// Draws rows top to bottom of a shape with the planes `t`: `runs(py, start, end)` is asked for
// every row in turn and gives the row's covered pixels from start to end (inclusive), false
// for none.
template <class Runs>
void DrawRows(const RasterSetup& s, const TrianglePlanes& t, int64_t top, int64_t bottom, Runs&& runs)
{
    // The state is looked at once a shape: each row is shaded by the span made for it, a chunk
    // at a time, and blended by the loop made for the blend factors.
    const TexelOps ops = EffectiveOps(s);
    const bool onTexelGrid = OnTexelGrid(s, t);
    const ShadeSpan shade = ChooseShadeSpan(s, ops, t.flat, t.color, onTexelGrid);
    // Its texels as they are, where it keeps them: its samples are those of the grid row alone,
    // found once a row, and rows on texel centres are read from the texture in place.
    const bool gridTexels = onTexelGrid && t.flat && CombineOf(ops, t.color == 0xFFFFFFFFu) == Combine::Texel;
    const BlendKind blendKind = BlendKindOf(s);
    PixelAccess pixels(s.target);
    const bool xrgb = pixels.xrgb;
    // A clear texel gives a clear source unless the alpha is the diffuse colour's; under these
    // blends a clear source leaves its pixel as it is, and the rows of a target of another format
    // leave such pixels at the ends of a run unread and unwritten. So a row of a sprite with clear
    // margins is drawn from its first pixel with some alpha to its last, in the same chunks.
    const bool clearKept = onTexelGrid && ops.alpha != D3DTOP_SELECTARG2 && pixels.rowsAsXrgb
        && (blendKind == BlendKind::AlphaInvAlpha || blendKind == BlendKind::AlphaOne);
    // On a 16-bit target whose every bit is colour a pixel comes back from a word as it was: a
    // short run is read, blended and written whole, for less than finding the pixels it leaves
    // as they are would cost.
    constexpr int kShortRun = 32;
    const bool wholeShortRuns = pixels.rowsAsXrgb && FullSixteenBits(s.target.format);
    // Sparkles added onto such a target: sampled, blended and packed in registers.
    [[maybe_unused]] const bool addGrid = gridTexels && wholeShortRuns && blendKind == BlendKind::AlphaOne
        && pixels.reader.usable && pixels.packer.usable;
    // The same onto a 32-bit target.
    [[maybe_unused]] const bool addGridXrgb = gridTexels && xrgb && blendKind == BlendKind::AlphaOne;
    // Sprites between whole pixels over a 32-bit target under their alphas: sampled and blended in
    // one pass, in the blocks the row's blend takes.
    [[maybe_unused]] const OverSixteenthsFunction overGrid
        = gridTexels && xrgb && blendKind == BlendKind::AlphaInvAlpha ? WideOverSixteenths() : nullptr;
    // Point samples over a 32-bit target under their alphas: sampled and blended in one pass, in
    // the blocks the row's blend takes. So are linear ones off the texel grid (a sprite that a clip
    // cuts, whose cut corners' coordinates stray by a rounding), clear blocks left unweighed.
    PointOverRowFunction pointOver = nullptr;
    if (xrgb && blendKind == BlendKind::AlphaInvAlpha && s.texture
        && static_cast<int64_t>(s.texture->width) * s.texture->height <= INT32_MAX
        && blend::AlphaInvAlphaTexelsRow() == WideAlphaInvAlphaTexels())
        pointOver = shade == PointClampTexelSpan() ? WidePointOverRow()
            : shade == LinearClampTexelSpan()      ? WideLinearOverRow()
                                                   : nullptr;
    const bool linearOver = pointOver && shade == LinearClampTexelSpan();
    SpanPlanes planes;
    planes.originX = t.fx[0];
    planes.du = t.pu.dx;
    planes.dv = t.pv.dx;
    for (int i = 0; i < 4; ++i)
        planes.dc[i] = t.pc[i].dx;
    planes.flatColor = t.color;
    uint32_t sources[kChunk];
    // A row of a target of another format in 32-bit words; pixels covered wholly are blended on
    // whatever the words hold, so they hold values from the start.
    thread_local uint32_t converted[kChunk] = {};
    GridRow gridFirst;
    int64_t gridTop = 0;
    bool gridKnown = false;
    for (int64_t py = top; py <= bottom; ++py) {
        int64_t runStart = 0, runEnd = 0;
        if (!runs(py, runStart, runEnd))
            continue;
        const float fpy = static_cast<float>(py);
        planes.u = t.pu.Row(fpy, t.fy[0]);
        planes.v = t.pv.Row(fpy, t.fy[0]);
        if (!t.flat)
            for (int i = 0; i < 4; ++i)
                planes.c[i] = t.pc[i].Row(fpy, t.fy[0]);
        // On the grid the first row drawn gives every other.
        if (onTexelGrid && !gridKnown) {
            gridFirst = GridRowOf(*s.texture, planes);
            gridTop = py;
            gridKnown = true;
        }
        const GridRow grid = onTexelGrid ? GridRowBelow(*s.texture, gridFirst, py - gridTop) : GridRow();
        const int iy = static_cast<int>(py), chunks = static_cast<int>(runStart);
        int start = chunks, end = static_cast<int>(runEnd) + 1;
        if (clearKept) {
            int from = 0, to = 0;
            GridRowReach(*s.texture, grid, start, end - start, from, to);
            if (from == to)
                continue;
            end = start + to;
            start += from;
        }
        if (linearOver && py < bottom && t.pv.dx == 0.0f) {
            // Rows lie far apart: the next row's pixels, and the texture row it weighs that this
            // one does not, are asked for while this one is drawn (from the texel of its first
            // pixel, as far as the row reaches).
            const RasterTexture& texture = *s.texture;
            const float next = t.pv.Row(fpy + 1.0f, t.fy[0]) * static_cast<float>(texture.height) + 0.5f;
            const float column = (planes.u + planes.du * (static_cast<float>(start) - planes.originX))
                    * static_cast<float>(texture.width)
                - 0.5f;
            if (next >= 0.0f && next < static_cast<float>(texture.height) && column > -1.0f
                && column < static_cast<float>(texture.width)) {
                const int c = std::max(static_cast<int>(column), 0);
                const uint32_t* nextTexels
                    = texture.texels + static_cast<size_t>(static_cast<int>(next)) * texture.width + c;
                const int texelsLeft = texture.width - c;
                const uint8_t* nextPixels = pixels.At(start, iy + 1);
                for (int i = 0; i < end - start; i += 16) {
                    __builtin_prefetch(nextPixels + 4 * i);
                    if (i < texelsLeft)
                        __builtin_prefetch(nextTexels + i);
                }
            }
        }
#if defined(__SSE2__)
        if (overGrid && py < bottom) {
            // Rows lie far apart: the next row's pixels and the texels it adds are asked for while
            // this one is drawn, or each row would begin by waiting for memory.
            const uint8_t* nextPixels = pixels.At(start, iy + 1);
            const int64_t column = std::clamp<int64_t>(start + grid.shift, 0, s.texture->width - 1);
            const int below = std::min(grid.b + 1, s.texture->height - 1);
            const uint32_t* nextTexels = s.texture->texels + static_cast<size_t>(below) * s.texture->width + column;
            const int texelsLeft = static_cast<int>(s.texture->width - column);
            for (int i = 0; i < end - start; i += 16) {
                __builtin_prefetch(nextPixels + 4 * i);
                if (i < texelsLeft)
                    __builtin_prefetch(nextTexels + i);
            }
        }
#endif
        for (int ix = start; ix < end;) {
            const int count = std::min(chunks + ((ix - chunks) / kChunk + 1) * kChunk, end) - ix;
#if defined(__SSE2__)
            if (addGrid) {
                AddGridRow(*s.texture, grid, pixels, ix, iy, count);
                ix += count;
                continue;
            }
            if (addGridXrgb && SixteenthsAdder::Fits(grid.fu, grid.fv)) {
                AddGridRowXrgb(*s.texture, grid, reinterpret_cast<uint32_t*>(pixels.At(ix, iy)), ix, count);
                ix += count;
                continue;
            }
            if (overGrid && (grid.fu != 0 || grid.fv != 0) && SixteenthsAdder::Fits(grid.fu, grid.fv)) {
                overGrid(grid.rowA, grid.rowB, KnownRowGroups(*s.texture, grid.a), KnownRowGroups(*s.texture, grid.b),
                    s.texture->width, ix + grid.shift, grid.fu, grid.fv, reinterpret_cast<uint32_t*>(pixels.At(ix, iy)),
                    count);
                ix += count;
                continue;
            }
#endif
            if (pointOver) {
                pointOver(s.texture->texels, s.texture->width, s.texture->height, planes, ix, count,
                    reinterpret_cast<uint32_t*>(pixels.At(ix, iy)));
                ix += count;
                continue;
            }
            const uint32_t* made = sources;
            if (!gridTexels)
                shade(s, ops, planes, ix, count, sources);
            else if (const uint32_t* inPlace = GridCentreTexels(*s.texture, grid, ix, count))
                made = inPlace;
            else
                LinearGridRow(*s.texture, grid, ix, count, sources);
            if (xrgb) {
                BlendSources(s, blendKind, reinterpret_cast<uint32_t*>(pixels.At(ix, iy)), count, made);
            } else if (wholeShortRuns && count <= kShortRun) {
                pixels.ReadRow(ix, iy, count, converted);
                BlendSources(s, blendKind, converted, count, made);
                pixels.WriteRow(ix, iy, count, converted);
            } else if (pixels.rowsAsXrgb) {
                BlendOnConverted(pixels, blendKind, ix, iy, count, made, converted,
                    [&](uint32_t* words, const uint32_t* from, int n) { BlendSources(s, blendKind, words, n, from); });
            } else {
                for (int i = 0; i < count; ++i) {
                    const uint32_t source = made[i];
                    pixels.Put(ix + i, iy, s.state.alphaBlend ? BlendPixel(s, source, pixels.Get(ix + i, iy)) : source);
                }
            }
            ix += count;
        }
    }
}

int64_t CeilDiv16(int64_t value) { return value >= 0 ? (value + 15) / 16 : -((-value) / 16); }
int64_t FloorDiv16(int64_t value) { return value >= 0 ? value / 16 : -((-value + 15) / 16); }

// A triangle's snapped corners, planes and covered pixels, as RasterTriangle draws it: Row gives
// the covered run of each row from `top` to `bottom` in turn.
struct TriangleCover {
    TrianglePlanes planes;
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    // Each edge passes where c - 16 * dy * x >= 0, c depending on the row only: the covered run
    // of a row is where all three pass. Its bound floor(c / (16 |dy|)) is carried from row to
    // row as a quotient and a remainder, c growing by 16 dx a row, rather than divided anew.
    struct EdgeWalk {
        int64_t c, step; // c at the row, and its growth a row
        int64_t divisor, quotient, remainder, quotientStep, remainderStep; // of c by 16 |dy|
        int sign; // of dy
    } walks[3];

    // The next row's run from runStart to runEnd (inclusive); false where it covers nothing.
    [[gnu::always_inline]] bool Row(int64_t& runStart, int64_t& runEnd)
    {
        runStart = left;
        runEnd = right;
        for (EdgeWalk& w : walks) {
            if (w.sign == 0) {
                if (w.c < 0)
                    runEnd = runStart - 1;
                w.c += w.step;
                continue;
            }
            if (w.sign > 0)
                runEnd = std::min(runEnd, w.quotient);
            else
                runStart = std::max(runStart, -w.quotient);
            w.quotient += w.quotientStep;
            w.remainder += w.remainderStep;
            if (w.remainder >= w.divisor) {
                w.remainder -= w.divisor;
                ++w.quotient;
            }
        }
        return runStart <= runEnd;
    }
};

// The cover of a triangle; false where it draws nothing at all (no area, culled, or wholly
// outside the clip).
[[gnu::always_inline]] inline bool CoverTriangle(
    const RasterSetup& s, const TLVertex& va, const TLVertex& vb, const TLVertex& vc, TriangleCover& cover)
{
    const TLVertex v[3] = {MovedOntoTarget(s, va), MovedOntoTarget(s, vb), MovedOntoTarget(s, vc)};
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = Snap(v[i].sx);
        y[i] = Snap(v[i].sy);
    }
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0)
        return false;
    if (s.state.cullMode == D3DCULL_CW && area > 0)
        return false;
    if (s.state.cullMode == D3DCULL_CCW && area < 0)
        return false;

    // Coverage on the snapped positions, turned so that the inside is positive.
    int order[3] = {0, 1, 2};
    if (area < 0)
        std::swap(order[1], order[2]);
    struct Edge {
        int64_t ax, ay, dx, dy, bias;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        int a = order[i], b = order[(i + 1) % 3];
        Edge& e = edges[i];
        e.ax = x[a];
        e.ay = y[a];
        e.dx = x[b] - x[a];
        e.dy = y[b] - y[a];
        bool topLeft = (e.dy == 0 && e.dx > 0) || e.dy < 0;
        e.bias = topLeft ? 0 : -1;
    }

    cover.planes = MakeTrianglePlanes(v, x, y);
    int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    cover.left = std::max<int64_t>(CeilDiv16(minX), s.clip.left);
    cover.right = std::min<int64_t>(FloorDiv16(maxX), s.clip.right - 1);
    cover.top = std::max<int64_t>(CeilDiv16(minY), s.clip.top);
    cover.bottom = std::min<int64_t>(FloorDiv16(maxY), s.clip.bottom - 1);
    if (cover.left > cover.right || cover.top > cover.bottom)
        return false;

    auto floorDiv = [](int64_t n, int64_t d) {
        int64_t q = n / d;
        return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
    };
    for (int i = 0; i < 3; ++i) {
        const Edge& e = edges[i];
        TriangleCover::EdgeWalk& w = cover.walks[i];
        w.c = e.dx * (cover.top * 16 - e.ay) + e.dy * e.ax + e.bias;
        w.step = 16 * e.dx;
        w.sign = e.dy > 0 ? 1 : e.dy < 0 ? -1 : 0;
        w.divisor = 16 * (e.dy < 0 ? -e.dy : e.dy);
        w.quotient = w.remainder = w.quotientStep = w.remainderStep = 0;
        if (w.sign != 0) {
            w.quotient = floorDiv(w.c, w.divisor);
            w.remainder = w.c - w.quotient * w.divisor;
            w.quotientStep = floorDiv(w.step, w.divisor);
            w.remainderStep = w.step - w.quotientStep * w.divisor;
        }
    }
    return true;
}

} // namespace

void RasterTriangle(const RasterSetup& s, const TLVertex& va, const TLVertex& vb, const TLVertex& vc)
{
    TriangleCover cover;
    if (!CoverTriangle(s, va, vb, vc, cover))
        return;
    DrawRows(s, cover.planes, cover.top, cover.bottom,
        [&cover](int64_t, int64_t& runStart, int64_t& runEnd) { return cover.Row(runStart, runEnd); });
}

bool RasterSpriteStrip(const RasterSetup& s, const TLVertex* v)
{
#if defined(__SSE2__)
    // The halves are the strip's triangles as the device draws them, (0, 1, 2) and (2, 1, 3), each
    // covering its own pixels. Taken together only where each half is one DrawRows would sample
    // and blend a row at a time in one pass (a flat sprite on the texel grid, its texels as they
    // are, between whole pixels, over a 32-bit target under its alphas) and both weigh the same
    // texels at each row: then a row's texture rows, groups and next row are found once for both
    // halves, and each half's runs are blended as its own (the blend leaves clear blocks counted
    // from a run's start unwritten).
    if (!s.texture || s.faults.brokenClipEdge || !IsXrgb8888(s.target.format)
        || BlendKindOf(s) != BlendKind::AlphaInvAlpha)
        return false;
    const OverSixteenthsFunction over = WideOverSixteenths();
    if (!over)
        return false;
    const TexelOps ops = EffectiveOps(s);
    const RasterTexture& texture = *s.texture;
    TriangleCover halves[2];
    bool drawn[2] = {CoverTriangle(s, v[0], v[1], v[2], halves[0]), CoverTriangle(s, v[2], v[1], v[3], halves[1])};
    // Each half's grid row at the first row it draws, as DrawRows finds it.
    GridRow grids[2];
    int64_t gridTops[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (!drawn[i])
            continue;
        const TrianglePlanes& t = halves[i].planes;
        if (!t.flat || !OnTexelGrid(s, t) || CombineOf(ops, t.color == 0xFFFFFFFFu) != Combine::Texel)
            return false;
        TriangleCover rows = halves[i];
        int64_t py = rows.top, runStart = 0, runEnd = 0;
        while (py <= rows.bottom && !rows.Row(runStart, runEnd))
            ++py;
        if (py > rows.bottom) {
            drawn[i] = false;
            continue;
        }
        const float fpy = static_cast<float>(py);
        grids[i] = GridRowOf(texture, t.fx[0], t.pu.Row(fpy, t.fy[0]), t.pv.Row(fpy, t.fy[0]));
        gridTops[i] = py;
        if ((grids[i].fu == 0 && grids[i].fv == 0) || !SixteenthsAdder::Fits(grids[i].fu, grids[i].fv))
            return false;
    }
    if (drawn[0] && drawn[1]
        && (grids[0].shift != grids[1].shift || grids[0].fu != grids[1].fu || grids[0].fv != grids[1].fv
            || grids[0].j - gridTops[0] != grids[1].j - gridTops[1]))
        return false;
    if (!drawn[0] && !drawn[1])
        return true;
    const int base = drawn[0] ? 0 : 1;
    const int64_t top = drawn[0] && drawn[1] ? std::min(halves[0].top, halves[1].top) : halves[base].top;
    const int64_t bottom = drawn[0] && drawn[1] ? std::max(halves[0].bottom, halves[1].bottom) : halves[base].bottom;
    const PixelAccess pixels(s.target);
    for (int64_t py = top; py <= bottom; ++py) {
        int64_t runs[2][2] = {};
        bool has[2] = {false, false};
        for (int i = 0; i < 2; ++i)
            has[i] = drawn[i] && py >= halves[i].top && py <= halves[i].bottom && halves[i].Row(runs[i][0], runs[i][1]);
        if (!has[0] && !has[1])
            continue;
        const GridRow grid = GridRowBelow(texture, grids[base], py - gridTops[base]);
        const uint64_t* groupsA = KnownRowGroups(texture, grid.a);
        const uint64_t* groupsB = KnownRowGroups(texture, grid.b);
        const int iy = static_cast<int>(py);
        const int64_t from = has[0] ? runs[0][0] : runs[1][0], to = has[1] ? runs[1][1] : runs[0][1];
        if (py < bottom) {
            // Rows lie far apart: the next row's pixels and the texels it adds are asked for while
            // this one is drawn, or each row would begin by waiting for memory.
            const uint8_t* nextPixels = pixels.At(static_cast<int>(from), iy + 1);
            const int64_t column = std::clamp<int64_t>(from + grid.shift, 0, texture.width - 1);
            const int below = std::min(grid.b + 1, texture.height - 1);
            const uint32_t* nextTexels = texture.texels + static_cast<size_t>(below) * texture.width + column;
            const int texelsLeft = static_cast<int>(texture.width - column);
            for (int i = 0; i <= to - from; i += 16) {
                __builtin_prefetch(nextPixels + 4 * i);
                if (i < texelsLeft)
                    __builtin_prefetch(nextTexels + i);
            }
        }
        for (int h = 0; h < 2; ++h) {
            if (!has[h])
                continue;
            // A half's run in the chunks DrawRows takes, counted from its start.
            const int chunks = static_cast<int>(runs[h][0]), end = static_cast<int>(runs[h][1]) + 1;
            for (int ix = chunks; ix < end;) {
                const int count = std::min(chunks + ((ix - chunks) / kChunk + 1) * kChunk, end) - ix;
                over(grid.rowA, grid.rowB, groupsA, groupsB, texture.width, ix + grid.shift, grid.fu, grid.fv,
                    reinterpret_cast<uint32_t*>(pixels.At(ix, iy)), count);
                ix += count;
            }
        }
    }
    return true;
#else
    (void)s;
    (void)v;
    return false;
#endif
}

SpriteQuadState SpriteQuadStateOf(const RasterSetup& s)
{
    // The target's format and the blend, the texture stage's combination under either diffuse
    // colour: the same for every sprite of a list.
    SpriteQuadState q;
    const bool xrgb = IsXrgb8888(s.target.format);
    const BlendKind blendKind = xrgb ? BlendKindOf(s) : BlendKind::Other;
    const bool xrgbRuns = xrgb && blendKind != BlendKind::AlphaInvAlpha;
    q.drawable = (FullSixteenBits(s.target.format) || xrgbRuns) && !s.faults.brokenClipEdge
        && s.state.cullMode == D3DCULL_NONE && s.texture;
    q.xrgbAlphaOne = xrgb && blendKind == BlendKind::AlphaOne;
    const TexelOps ops = EffectiveOps(s);
    for (int white = 0; white < 2; ++white)
        q.texelsAlike[white] = CombineOf(ops, white == 1) == Combine::Texel;
    return q;
}

bool RasterSpriteQuad(const RasterSetup& s, const TLVertex* v) { return RasterSpriteQuad(s, SpriteQuadStateOf(s), v); }

bool RasterSpriteQuad(const RasterSetup& s, const SpriteQuadState& q, const TLVertex* v)
{
    // The halves of an upright rectangle, (left, top), (right, top), (left, bottom) and (right,
    // top), (left, bottom), (right, bottom), as a renderer lists a sprite's: the first half keeps
    // its top and left edges and the second its right and bottom ones, and the diagonal falls to
    // the second, so every pixel centre of the rectangle is drawn once.
    //
    // Drawn in one pass only where the two halves give every pixel the same colour and the rows
    // of the target need not be cut where the halves meet: both halves on the texel grid, one
    // texel to a pixel at the same offset, and either a 16-bit target whose every bit is colour,
    // whose pixels come back from 32-bit words as they were wherever a row's runs begin and end,
    // or a 32-bit one under a blend that writes every pixel of a run alike (source-alpha blending
    // leaves blocks of clear sources unwritten, blocks that begin where the run does).
    if (!q.drawable)
        return false;
    auto same = [](const TLVertex& a, const TLVertex& b) { return std::memcmp(&a, &b, sizeof(TLVertex)) == 0; };
    const TLVertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    if (!same(v[3], b) || !same(v[4], c))
        return false;
    if (a.color != b.color || a.color != c.color || a.color != d.color)
        return false;
    const int64_t left = Snap(a.sx), top = Snap(a.sy), right = Snap(b.sx), bottom = Snap(c.sy);
    if (Snap(c.sx) != left || Snap(b.sy) != top || Snap(d.sx) != right || Snap(d.sy) != bottom || left >= right
        || top >= bottom)
        return false;
    const int64_t x1[3] = {left, right, left}, y1[3] = {top, top, bottom};
    const TrianglePlanes first = MakeTrianglePlanes(v, x1, y1);
    if (a.tv != b.tv || !OnTexelGrid(s, first))
        return false;
    bool stepsShared = false;
    const TrianglePlanes other = SecondHalfPlanes(v, first, left, top, right, bottom, stepsShared);
    if (!(stepsShared ? OriginsOnTexelGrid(s, other) : OnTexelGrid(s, other)))
        return false;
    // u in texels less x is the same along both halves (every term exact on the grid).
    const double width = s.texture->width;
    if (static_cast<double>(a.tu) * width - first.fx[0] != static_cast<double>(b.tu) * width - other.fx[0])
        return false;
    const int64_t x0 = std::max<int64_t>(CeilDiv16(left), s.clip.left);
    const int64_t xEnd = std::min<int64_t>(CeilDiv16(right), s.clip.right);
    const int64_t y0 = std::max<int64_t>(CeilDiv16(top), s.clip.top);
    const int64_t yEnd = std::min<int64_t>(CeilDiv16(bottom), s.clip.bottom);
    if (x0 >= xEnd || y0 >= yEnd)
        return true;
#if defined(__SSE2__)
    if (AddSpriteXrgb(
            s, q, first, static_cast<int>(x0), static_cast<int>(xEnd), static_cast<int>(y0), static_cast<int>(yEnd)))
        return true;
#endif
    DrawRows(s, first, y0, yEnd - 1, [x0, xEnd](int64_t, int64_t& runStart, int64_t& runEnd) {
        runStart = x0;
        runEnd = xEnd - 1;
        return true;
    });
    return true;
}

bool RasterAxisQuad(const RasterSetup& s, const TLVertex* v)
{
    const Device3DConfig& f = s.faults;
    const PixelAccess pixels(s.target);
    if ((!pixels.xrgb && !pixels.rowsAsXrgb) || f.brokenClipEdge || s.state.cullMode != D3DCULL_NONE)
        return false;
    if (v[0].color != v[1].color || v[0].color != v[2].color || v[0].color != v[3].color)
        return false;
    const int32_t left = Snap(v[0].sx), right = Snap(v[2].sx), top = Snap(v[0].sy), bottom = Snap(v[1].sy);
    if (Snap(v[1].sx) != left || Snap(v[3].sx) != right || Snap(v[2].sy) != top || Snap(v[3].sy) != bottom
        || left >= right || top >= bottom)
        return false;
    // Pixel centres from the left edge (inclusive) to the right one (exclusive), likewise down.
    auto firstCentre = [](int32_t edge16) { return edge16 >= 0 ? (edge16 + 15) / 16 : -((-edge16) / 16); };
    const int x0 = std::max(firstCentre(left), s.clip.left), x1 = std::min(firstCentre(right), s.clip.right);
    const int y0 = std::max(firstCentre(top), s.clip.top), y1 = std::min(firstCentre(bottom), s.clip.bottom);
    const uint32_t diffuse = v[0].color;
    const BlendKind blendKind = BlendKindOf(s);
    auto targetRow = [&s, x0](int y) {
        return reinterpret_cast<uint32_t*>(s.target.pixels + static_cast<size_t>(y) * s.target.pitch) + x0;
    };
    // A row is drawn on the target's own words, or, on a target that keeps no alpha, on its
    // pixels read into 32-bit words and written back.
    thread_local std::vector<uint32_t> converted;
    auto drawRow = [&](int y, auto&& draw) {
        if (pixels.xrgb) {
            draw(targetRow(y));
            return;
        }
        converted.resize(static_cast<size_t>(x1 - x0));
        if (blendKind != BlendKind::Replace)
            pixels.ReadRow(x0, y, x1 - x0, converted.data());
        draw(converted.data());
        pixels.WriteRow(x0, y, x1 - x0, converted.data());
    };
    if (!s.texture) {
        for (int y = y0; y < y1 && x0 < x1; ++y) {
            drawRow(y, [&](uint32_t* row) {
                if (blendKind == BlendKind::AlphaInvAlpha)
                    blend::AlphaInvAlphaFill(row, x1 - x0, diffuse);
                else
                    BlendRow(s, blendKind, row, x1 - x0, [diffuse](int) { return diffuse; });
            });
        }
        return true;
    }
    // Texels one to one, each pixel centre half a texel from a texel edge: u * W at the centre of
    // pixel x is x + du exactly, du + 0.5 a whole number. Linear sampling lands on texel centres
    // there, where it weighs the one texel alone: it gives what point sampling gives. The
    // triangles reach those centres exactly only on sides of powers of two (as the renderer
    // makes its textures); elsewhere their coordinates may stray by a rounding.
    const RasterTexture& t = *s.texture;
    const bool sampled = s.state.magFilter == D3DTFG_POINT
        || (s.state.magFilter == D3DTFG_LINEAR && std::has_single_bit(static_cast<unsigned>(t.width))
            && std::has_single_bit(static_cast<unsigned>(t.height)));
    if (!sampled || v[0].tu != v[1].tu || v[2].tu != v[3].tu || v[0].tv != v[2].tv || v[1].tv != v[3].tv)
        return false;
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const float fl = static_cast<float>(left) / 16.0f, fr = static_cast<float>(right) / 16.0f;
    const float ft = static_cast<float>(top) / 16.0f, fb = static_cast<float>(bottom) / 16.0f;
    if ((v[2].tu - v[0].tu) * w != fr - fl || (v[1].tv - v[0].tv) * h != fb - ft)
        return false;
    const float du = v[0].tu * w - fl, dv = v[0].tv * h - ft;
    if (du + 0.5f != FloorOf(du + 0.5f) || dv + 0.5f != FloorOf(dv + 0.5f) || std::fabs(du) > 65536.0f
        || std::fabs(dv) > 65536.0f)
        return false;
    const int tx = static_cast<int>(du - 0.5f), ty = static_cast<int>(dv - 0.5f);
    if (x0 >= x1)
        return true;
    // The texel of a pixel is the texel it lies on, so point sampling needs no coordinates.
    const TexelOps ops = EffectiveOps(s);
    const bool inside = x0 + tx >= 0 && x1 - 1 + tx < t.width;
    auto rows = [&](auto combination) {
        constexpr Combine C = decltype(combination)::value;
        if (C == Combine::Texel && blendKind == BlendKind::AlphaInvAlpha && pixels.xrgb && inside && y0 + ty >= 0
            && y1 - 1 + ty < t.height) {
            // Texels as they are over a 32-bit target, every row within the texture (so that no
            // address mode applies): the sprites of a frame, row after row at the two pitches.
            const int count = x1 - x0;
            const blend::TexelsRow blendRow = blend::AlphaInvAlphaTexelsRow();
            const uint32_t* from = t.texels + static_cast<size_t>(y0 + ty) * t.width + x0 + tx;
            for (int y = y0; y < y1; ++y, from += t.width) {
                uint32_t* to = targetRow(y);
                // The next row is asked for while this one is drawn, or each would begin by
                // waiting for memory.
                if (y + 1 < y1) {
                    const uint32_t* nextTo = targetRow(y + 1);
                    for (int i = 0; i < count; i += 16) {
                        __builtin_prefetch(nextTo + i);
                        __builtin_prefetch(from + t.width + i);
                    }
                }
                blendRow(to, from, count);
            }
            return;
        }
        if (!pixels.xrgb) {
            // On a target of another format a row's sources are made first, so that the pixels
            // they leave as they are, or cover wholly, are not converted for nothing.
            const int count = x1 - x0;
            thread_local std::vector<uint32_t> made;
            converted.resize(static_cast<size_t>(count));
            made.resize(static_cast<size_t>(count));
            for (int y = y0; y < y1; ++y) {
                const uint32_t* texels
                    = t.texels + static_cast<size_t>(ClampOrWrap(y + ty, t.height, s.state.addressV)) * t.width;
                const uint32_t* sources = made.data();
                if (inside && C == Combine::Texel)
                    sources = texels + x0 + tx;
                else if (inside)
                    for (int i = 0; i < count; ++i)
                        made[static_cast<size_t>(i)] = CombineAs<C>(ops, texels[x0 + i + tx], diffuse);
                else
                    for (int i = 0; i < count; ++i)
                        made[static_cast<size_t>(i)]
                            = CombineAs<C>(ops, texels[ClampOrWrap(x0 + i + tx, t.width, s.state.addressU)], diffuse);
                BlendOnConverted(pixels, blendKind, x0, y, count, sources, converted.data(),
                    [&](uint32_t* words, const uint32_t* from, int n) { BlendSources(s, blendKind, words, n, from); });
            }
            return;
        }
        for (int y = y0; y < y1; ++y) {
            const int texelY = ClampOrWrap(y + ty, t.height, s.state.addressV);
            const uint32_t* texels = t.texels + static_cast<size_t>(texelY) * t.width;
            if (inside) {
                const uint32_t* from = texels + x0 + tx;
                // Rows lie far apart: the next one is asked for while this one is drawn, or
                // each row would begin by waiting for memory.
                if (pixels.xrgb && y + 1 < y1 && texelY + 1 < t.height) {
                    const uint32_t* nextRow = targetRow(y + 1);
                    const uint32_t* nextTexels = from + t.width;
                    for (int i = 0; i < x1 - x0; i += 16) {
                        __builtin_prefetch(nextRow + i);
                        __builtin_prefetch(nextTexels + i);
                    }
                }
                drawRow(y, [&](uint32_t* row) {
                    if (C == Combine::Texel && blendKind == BlendKind::AlphaInvAlpha)
                        blend::AlphaInvAlphaTexels(row, from, x1 - x0);
                    else if (C == Combine::Texel && blendKind == BlendKind::ZeroSrcColor)
                        blend::ZeroSrcColorSpan(row, from, x1 - x0);
                    else if (C == Combine::Texel && blendKind == BlendKind::AlphaOne)
                        blend::AlphaOneSpan(row, from, x1 - x0);
                    else
                        BlendRow(
                            s, blendKind, row, x1 - x0, [&](int i) { return CombineAs<C>(ops, from[i], diffuse); });
                });
            } else {
                drawRow(y, [&](uint32_t* row) {
                    BlendRow(s, blendKind, row, x1 - x0, [&](int i) {
                        return CombineAs<C>(ops, texels[ClampOrWrap(x0 + i + tx, t.width, s.state.addressU)], diffuse);
                    });
                });
            }
        }
    };
    switch (CombineOf(ops, diffuse == 0xFFFFFFFFu)) {
    case Combine::Texel:
        rows(std::integral_constant<Combine, Combine::Texel>());
        break;
    case Combine::Modulate:
        rows(std::integral_constant<Combine, Combine::Modulate>());
        break;
    case Combine::General:
        rows(std::integral_constant<Combine, Combine::General>());
        break;
    }
    return true;
}

void RasterLine(const RasterSetup& s, const TLVertex& va, const TLVertex& vb)
{
    const TLVertex a = MovedOntoTarget(s, va), b = MovedOntoTarget(s, vb);
    const int64_t x0 = static_cast<int64_t>(std::floor(a.sx + 0.5f)),
                  y0 = static_cast<int64_t>(std::floor(a.sy + 0.5f));
    const int64_t x1 = static_cast<int64_t>(std::floor(b.sx + 0.5f)),
                  y1 = static_cast<int64_t>(std::floor(b.sy + 0.5f));
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0)
        return;
    // floor((2 * i * d + steps) / (2 * steps)): the minor coordinate rounded half up.
    auto minor = [steps](int64_t i, int64_t d) {
        int64_t num = 2 * i * d + steps, den = 2 * steps;
        return num >= 0 ? num / den : -((-num + den - 1) / den);
    };
    PixelAccess pixels(s.target);
    for (int64_t i = 0; i < steps; ++i) {
        int64_t px = std::llabs(dx) >= std::llabs(dy) ? x0 + (dx > 0 ? i : -i) : x0 + minor(i, dx);
        int64_t py = std::llabs(dx) >= std::llabs(dy) ? y0 + minor(i, dy) : y0 + (dy > 0 ? i : -i);
        if (px < s.clip.left || px >= s.clip.right || py < s.clip.top || py >= s.clip.bottom)
            continue;
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        uint32_t diffuse = a.color;
        if (a.color != b.color) {
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = ChannelOf(a.color, k) + (ChannelOf(b.color, k) - ChannelOf(a.color, k)) * t;
            diffuse = PackDiffuse(c);
        }
        const uint32_t source = ShadePixel(s, a.tu + (b.tu - a.tu) * t, a.tv + (b.tv - a.tv) * t, diffuse);
        const int ix = static_cast<int>(px), iy = static_cast<int>(py);
        pixels.Put(ix, iy, s.state.alphaBlend ? BlendPixel(s, source, pixels.Get(ix, iy)) : source);
    }
}

void RasterFill(const RasterTarget& target, const RasterClip& clip, uint32_t argb)
{
    PixelAccess pixels(target);
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int x = clip.left; x < clip.right; ++x)
            pixels.Put(x, y, argb);
}

} // namespace platform::dd
