#include "platform/Direct3DShade.h"

#include "platform/Direct3DShadeWide.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {
namespace {

// The coordinate in texels; wrapping keeps its fraction first.
float Scaled(float coordinate, int size, uint32_t address)
{
    if (address == D3DTADDRESS_WRAP)
        coordinate -= std::floor(coordinate);
    return coordinate * static_cast<float>(size);
}

// The four texels weighed by 8-bit fractions, rounded once: two channels a multiplication, each
// in 32 bits of its own (a sum stays below 2^24).
inline uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu, uint32_t fv)
{
    const uint64_t w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv, w11 = fu * fv;
    auto even = [](uint32_t t) { return uint64_t(t & 0xFFu) | uint64_t(t & 0xFF0000u) << 16; };
    auto odd = [](uint32_t t) { return uint64_t((t >> 8) & 0xFFu) | uint64_t((t >> 24) & 0xFFu) << 32; };
    constexpr uint64_t kHalf = 32768 | uint64_t(32768) << 32;
    const uint64_t e = even(t00) * w00 + even(t10) * w10 + even(t01) * w01 + even(t11) * w11 + kHalf;
    const uint64_t o = odd(t00) * w00 + odd(t10) * w10 + odd(t01) * w01 + odd(t11) * w11 + kHalf;
    return static_cast<uint32_t>(
        ((e >> 16) & 0xFFu) | ((e >> 48) & 0xFFu) << 16 | ((o >> 16) & 0xFFu) << 8 | ((o >> 48) & 0xFFu) << 24);
}

#if defined(__SSE2__)
// Bilinear of pixels k to end - 1 of a grid row, four at a time while four fit, as the grid's
// weights give them. Returns the first pixel not done.
inline int64_t GridPairs(
    const uint32_t* a, const uint32_t* b, uint32_t fu, uint32_t fv, int64_t k, int64_t end, uint32_t* out)
{
    const GridWeights weights(fu, fv);
    for (; k + 4 <= end; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), weights.Four(a + k, b + k));
    return k;
}
#endif

// Point sampling under any address modes.
uint32_t SamplePoint(const RasterSetup& s, float u, float v)
{
    const RasterTexture& tex = *s.texture;
    const float su = Scaled(u, tex.width, s.state.addressU);
    const float sv = Scaled(v, tex.height, s.state.addressV);
    const int x = ClampOrWrap(static_cast<int>(std::floor(su)), tex.width, s.state.addressU);
    const int y = ClampOrWrap(static_cast<int>(std::floor(sv)), tex.height, s.state.addressV);
    return tex.texels[static_cast<size_t>(y) * tex.width + x];
}

// Linear sampling under any address modes.
uint32_t SampleLinear(const RasterSetup& s, float u, float v)
{
    const RasterTexture& tex = *s.texture;
    const float fx = Scaled(u, tex.width, s.state.addressU) - 0.5f;
    const float fy = Scaled(v, tex.height, s.state.addressV) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const uint32_t fu = std::min(255u, static_cast<uint32_t>((fx - x0f) * 256.0f));
    const uint32_t fv = std::min(255u, static_cast<uint32_t>((fy - y0f) * 256.0f));
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const int xa = ClampOrWrap(x0, tex.width, s.state.addressU);
    const int xb = ClampOrWrap(x0 + 1, tex.width, s.state.addressU);
    const int ya = ClampOrWrap(y0, tex.height, s.state.addressV);
    const int yb = ClampOrWrap(y0 + 1, tex.height, s.state.addressV);
    const uint32_t* rowA = tex.texels + static_cast<size_t>(ya) * tex.width;
    const uint32_t* rowB = tex.texels + static_cast<size_t>(yb) * tex.width;
    return Bilinear(rowA[xa], rowA[xb], rowB[xa], rowB[xb], fu, fv);
}

// The texel floor(scaled) clamped to 0..size - 1; a coordinate outside the texture (or not a
// number) goes to its edge without passing through an integer it would not fit.
inline int ClampedTexel(float scaled, int size, float fsize)
{
    if (!(scaled >= 0.0f))
        return 0;
    return scaled >= fsize ? size - 1 : static_cast<int>(scaled);
}

// The texel pair and 8-bit fraction of linear sampling along one clamped axis: the pair is
// (floor(scaled - 0.5), the next) clamped. Off the texture both are the edge texel, and then the
// fraction has no effect.
inline void ClampedPair(float scaled, int size, float fsize, int& a, int& b, uint32_t& fraction)
{
    const float f = scaled - 0.5f;
    if (f >= -1.0f && f < fsize) {
        // floor(f) by truncation: f is at least -1 here.
        const int i = f >= 0.0f ? static_cast<int>(f) : -1;
        fraction = std::min(255u, static_cast<uint32_t>((f - static_cast<float>(i)) * 256.0f));
        a = std::max(i, 0);
        b = std::min(i + 1, size - 1);
    } else {
        a = b = f >= fsize ? size - 1 : 0;
        fraction = 0;
    }
}

// Linear sampling with both axes clamped.
inline uint32_t ClampedLinear(
    const uint32_t* texels, int width, int height, float fwidth, float fheight, float u, float v)
{
    int xa, xb, ya, yb;
    uint32_t fu, fv;
    ClampedPair(u * fwidth, width, fwidth, xa, xb, fu);
    ClampedPair(v * fheight, height, fheight, ya, yb, fv);
    const uint32_t* rowA = texels + static_cast<size_t>(ya) * width;
    const uint32_t* rowB = texels + static_cast<size_t>(yb) * width;
    return Bilinear(rowA[xa], rowA[xb], rowB[xa], rowB[xb], fu, fv);
}

enum class Sampling { None, Point, Linear, Grid };

// Whether both axes clamp (the renderer's setting) or either may wrap.
enum class Address { Clamp, Any };

template <Sampling S, Address A>
struct Sampler {
    const RasterSetup& s;
    const uint32_t* texels;
    int width, height;
    float fwidth, fheight;

    explicit Sampler(const RasterSetup& setup)
        : s(setup), texels(setup.texture ? setup.texture->texels : nullptr),
          width(setup.texture ? setup.texture->width : 0), height(setup.texture ? setup.texture->height : 0),
          fwidth(static_cast<float>(width)), fheight(static_cast<float>(height))
    {
    }

    uint32_t operator()(float u, float v) const
    {
        if constexpr (A == Address::Any) {
            return S == Sampling::Point ? SamplePoint(s, u, v) : SampleLinear(s, u, v);
        } else if constexpr (S == Sampling::Grid) {
            return ClampedLinear(texels, width, height, fwidth, fheight, u, v);
        } else if constexpr (S == Sampling::Point) {
            const int x = ClampedTexel(u * fwidth, width, fwidth);
            const int y = ClampedTexel(v * fheight, height, fheight);
            return texels[static_cast<size_t>(y) * width + x];
        } else {
            return ClampedLinear(texels, width, height, fwidth, fheight, u, v);
        }
    }
};

// The diffuse colour of pixel x + i of the row.
template <bool Gouraud>
inline uint32_t DiffuseAt(const SpanPlanes& p, float dxp)
{
    if constexpr (Gouraud) {
        float c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = p.c[k] + p.dc[k] * dxp;
        return PackDiffuse(c);
    } else {
        return p.flatColor;
    }
}

template <Sampling S, Address A, Combine C, bool Gouraud>
void ShadeSpanAs(const RasterSetup& s, const TexelOps& ops, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    if constexpr (S != Sampling::None && A == Address::Clamp) {
        // The samples of the whole row first, then their combination with the diffuse colour.
        if constexpr (S == Sampling::Grid)
            LinearGridRow(*s.texture, p, x, count, out);
        else if constexpr (S == Sampling::Linear)
            LinearClampRow(*s.texture, p, x, count, out);
        else
            PointClampRow(*s.texture, p, x, count, out);
        if constexpr (C != Combine::Texel || Gouraud) {
            for (int i = 0; i < count; ++i)
                out[i] = CombineAs<C>(ops, out[i], DiffuseAt<Gouraud>(p, static_cast<float>(x + i) - p.originX));
        }
        return;
    }
    const Sampler<S, A> sample(s);
    for (int i = 0; i < count; ++i) {
        const float dxp = static_cast<float>(x + i) - p.originX;
        const uint32_t diffuse = DiffuseAt<Gouraud>(p, dxp);
        if constexpr (S == Sampling::None)
            out[i] = diffuse;
        else
            out[i] = CombineAs<C>(ops, sample(p.u + p.du * dxp, p.v + p.dv * dxp), diffuse);
    }
}

// Every span, by sampling, address modes, combination and flat or interpolated colour.
constexpr int kCombines = 3;
constexpr size_t SpanIndex(Sampling s, Address a, Combine c, bool gouraud)
{
    return ((static_cast<size_t>(s) * 2 + static_cast<size_t>(a)) * kCombines + static_cast<size_t>(c)) * 2
        + (gouraud ? 1 : 0);
}

template <size_t I>
constexpr ShadeSpan SpanAt()
{
    constexpr size_t gouraud = I % 2, combine = I / 2 % kCombines, address = I / 2 / kCombines % 2,
                     sampling = I / 2 / kCombines / 2;
    return &ShadeSpanAs<Sampling(sampling), Address(address), Combine(combine), gouraud == 1>;
}

template <size_t... I>
constexpr std::array<ShadeSpan, sizeof...(I)> MakeSpanTable(std::index_sequence<I...>)
{
    return {SpanAt<I>()...};
}

constexpr auto kSpans = MakeSpanTable(std::make_index_sequence<4 * 2 * kCombines * 2>());

} // namespace

int ClampOrWrap(int i, int size, uint32_t address)
{
    if (address == D3DTADDRESS_WRAP) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

TexelOps EffectiveOps(const RasterSetup& s)
{
    TexelOps ops{s.state.colorOp, s.state.alphaOp};
    if (s.faults.brokenModulatedAlpha && ops.alpha == D3DTOP_MODULATE)
        ops.alpha = D3DTOP_SELECTARG1;
    return ops;
}

Combine CombineOf(const TexelOps& ops, bool white)
{
    if (white && ops.color != D3DTOP_SELECTARG2 && ops.alpha != D3DTOP_SELECTARG2)
        return Combine::Texel;
    if (ops.color != D3DTOP_SELECTARG1 && ops.color != D3DTOP_SELECTARG2 && ops.alpha == D3DTOP_MODULATE)
        return Combine::Modulate;
    return Combine::General;
}

uint32_t CombineGeneral(const TexelOps& ops, uint32_t t, uint32_t diffuse)
{
    uint32_t rgb;
    switch (ops.color) {
    case D3DTOP_SELECTARG1:
        rgb = t & 0xFFFFFF;
        break;
    case D3DTOP_SELECTARG2:
        rgb = diffuse & 0xFFFFFF;
        break;
    default:
        rgb = ModulateChannel(Channel(t, 16), Channel(diffuse, 16)) << 16
            | ModulateChannel(Channel(t, 8), Channel(diffuse, 8)) << 8
            | ModulateChannel(Channel(t, 0), Channel(diffuse, 0));
    }
    uint32_t alpha;
    switch (ops.alpha) {
    case D3DTOP_MODULATE:
        alpha = ModulateChannel(t >> 24, diffuse >> 24);
        break;
    case D3DTOP_SELECTARG2:
        alpha = diffuse >> 24;
        break;
    default:
        alpha = t >> 24;
    }
    return alpha << 24 | rgb;
}

uint32_t ShadePixel(const RasterSetup& s, float u, float v, uint32_t diffuse)
{
    if (!s.texture)
        return diffuse;
    const uint32_t t = s.state.magFilter == D3DTFG_LINEAR ? SampleLinear(s, u, v) : SamplePoint(s, u, v);
    return CombineGeneral(EffectiveOps(s), t, diffuse);
}

namespace {

// A row through the wide form where there is one and the texture's offsets fit it, else a
// sample at a time.
void ClampRow(LinearClampRowFunction wide, uint32_t (*sample)(const RasterTexture&, float, float),
    const RasterTexture& t, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    if (wide && static_cast<int64_t>(t.width) * t.height <= INT32_MAX) {
        wide(t.texels, t.width, t.height, p, x, count, out);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float dxp = static_cast<float>(x + i) - p.originX;
        out[i] = sample(t, p.u + p.du * dxp, p.v + p.dv * dxp);
    }
}

} // namespace

void LinearClampRow(const RasterTexture& t, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    static const LinearClampRowFunction wide = WideLinearClampRow();
    ClampRow(wide, &LinearClampSample, t, p, x, count, out);
}

void PointClampRow(const RasterTexture& t, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    static const PointClampRowFunction wide = WidePointClampRow();
    ClampRow(wide, &PointClampSample, t, p, x, count, out);
}

uint32_t PointClampSample(const RasterTexture& t, float u, float v)
{
    const float fwidth = static_cast<float>(t.width), fheight = static_cast<float>(t.height);
    const int x = ClampedTexel(u * fwidth, t.width, fwidth);
    const int y = ClampedTexel(v * fheight, t.height, fheight);
    return t.texels[static_cast<size_t>(y) * t.width + x];
}

GridRow GridRowOf(const RasterTexture& t, const SpanPlanes& p) { return GridRowOf(t, p.originX, p.u, p.v); }

void LinearGridRow(const RasterTexture& t, const GridRow& r, int x, int count, uint32_t* out)
{
    const int width = t.width;
    const uint32_t *rowA = r.rowA, *rowB = r.rowB;
    const uint32_t fu = r.fu, fv = r.fv;
    const int64_t first = x + r.shift;
    auto column = [width](int64_t c) { return c < 0 ? 0 : c >= width - 1 ? width - 1 : static_cast<int>(c); };
    // The pixels whose pair lies wholly on the texture: columns first + k and first + k + 1.
    const int64_t insideFrom = std::clamp<int64_t>(-first, 0, count);
    const int64_t insideTo = std::clamp<int64_t>(width - 1 - first, insideFrom, count);
    auto edge = [&](int64_t k) {
        const int a = column(first + k), b = column(first + k + 1);
        out[k] = Bilinear(rowA[a], rowA[b], rowB[a], rowB[b], fu, fv);
    };
    for (int64_t k = 0; k < insideFrom; ++k)
        edge(k);
    const uint32_t* a = rowA + first;
    const uint32_t* b = rowB + first;
    if (fu == 0 && fv == 0) {
        // Texel centres: the texels themselves.
        std::copy(a + insideFrom, a + insideTo, out + insideFrom);
    } else {
        int64_t k = insideFrom;
#if defined(__SSE2__)
        k = GridPairs(a, b, fu, fv, k, insideTo, out);
#endif
        for (; k < insideTo; ++k)
            out[k] = Bilinear(a[k], a[k + 1], b[k], b[k + 1], fu, fv);
    }
    for (int64_t k = insideTo; k < count; ++k)
        edge(k);
}

void LinearGridRow(const RasterTexture& t, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    LinearGridRow(t, GridRowOf(t, p), x, count, out);
}

namespace {

// The groups of eight texels of a row with a texel of some alpha (see RasterTexture::rowGroups)
// into `groups`, all of whose bits are clear; the row's texels of some alpha lie from `low` to
// `high`.
void FindGroups(const uint32_t* row, int low, int high, uint64_t* groups)
{
    for (int g = low / 8; g <= high / 8 && high >= 0; ++g) {
        const int from = std::max(8 * g, low), to = std::min(8 * g + 8, high + 1);
        bool any = false;
        for (int c = from; c < to && !any; ++c)
            any = (row[c] >> 24) != 0;
        if (any)
            groups[g / 64] |= uint64_t(1) << (g % 64);
    }
}

// The first and last column of texture row `r` with a texel of some alpha (first == width, last
// == -1 where there is none), scanned once for as long as the texture keeps the reaches it knows.
void RowReach(const RasterTexture& t, int r, int& low, int& high)
{
    int32_t* known = t.rowReach ? t.rowReach + 2 * static_cast<size_t>(r) : nullptr;
    if (known && known[0] >= 0) {
        low = known[0];
        high = known[1];
        return;
    }
    const int width = t.width;
    const uint32_t* row = t.texels + static_cast<size_t>(r) * width;
    low = 0;
#if defined(__SSE2__)
    auto clearFour = [row](int c) {
        const __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c)), 24);
        return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
    };
    while (low + 4 <= width && clearFour(low))
        low += 4;
#endif
    while (low < width && (row[low] >> 24) == 0)
        ++low;
    high = width - 1;
    if (low == width) {
        high = -1;
    } else {
#if defined(__SSE2__)
        while (high - 3 > low && clearFour(high - 3))
            high -= 4;
#endif
        while ((row[high] >> 24) == 0)
            --high;
    }
    if (known) {
        known[0] = low;
        known[1] = high;
        if (t.rowGroups)
            FindGroups(row, low, high, t.rowGroups + static_cast<size_t>(r) * GroupWords(width));
    }
}

} // namespace

const uint64_t* RowGroups(const RasterTexture& t, int r)
{
    if (!t.rowReach || !t.rowGroups)
        return nullptr;
    int low = 0, high = 0;
    RowReach(t, r, low, high);
    return t.rowGroups + static_cast<size_t>(r) * GroupWords(t.width);
}

void GridRowReach(const RasterTexture& t, const GridRow& r, int x, int count, int& from, int& to)
{
    // The first and last columns of the two rows with a texel of some alpha.
    const int width = t.width;
    int lowA, highA, lowB, highB;
    RowReach(t, r.a, lowA, highA);
    RowReach(t, r.b, lowB, highB);
    const int low = std::min(lowA, lowB), high = std::max(highA, highB);
    if (low == width) {
        from = to = 0;
        return;
    }
    // Pixel k weighs columns first + k and first + k + 1, each clamped onto the texture: clear
    // ones alone left of column `low` (unless that is the first) and right of `high` (unless the
    // last).
    const int64_t first = x + r.shift;
    from = low == 0 ? 0 : static_cast<int>(std::clamp<int64_t>(low - 1 - first, 0, count));
    to = high == width - 1 ? count : static_cast<int>(std::clamp<int64_t>(high + 1 - first, 0, count));
    if (from >= to)
        from = to = 0;
}

void GridRowReach(const RasterTexture& t, const SpanPlanes& p, int x, int count, int& from, int& to)
{
    GridRowReach(t, GridRowOf(t, p), x, count, from, to);
}

const uint32_t* GridCentreTexels(const RasterTexture& t, const GridRow& r, int x, int count)
{
    // On the grid a fraction is a multiple of 1/16: naught on the centres.
    const int64_t first = x + r.shift;
    if (r.fu != 0 || r.fv != 0 || !r.rowOnTexture || first < 0 || first + count > t.width)
        return nullptr;
    return r.rowA + first;
}

const uint32_t* GridCentreTexels(const RasterTexture& t, const SpanPlanes& p, int x, int count)
{
    return GridCentreTexels(t, GridRowOf(t, p), x, count);
}

uint32_t LinearClampSample(const RasterTexture& t, float u, float v)
{
    return ClampedLinear(t.texels, t.width, t.height, static_cast<float>(t.width), static_cast<float>(t.height), u, v);
}

ShadeSpan ChooseShadeSpan(const RasterSetup& s, const TexelOps& ops, bool flat, uint32_t flatColor, bool onTexelGrid)
{
    const Address address
        = s.state.addressU != D3DTADDRESS_WRAP && s.state.addressV != D3DTADDRESS_WRAP ? Address::Clamp : Address::Any;
    const bool linear = s.state.magFilter == D3DTFG_LINEAR;
    const Sampling sampling = !s.texture                     ? Sampling::None
        : linear && onTexelGrid && address == Address::Clamp ? Sampling::Grid
        : linear                                             ? Sampling::Linear
                                                             : Sampling::Point;
    const Combine combine = CombineOf(ops, flat && flatColor == 0xFFFFFFFFu);
    return kSpans[SpanIndex(sampling, address, combine, !flat)];
}

ShadeSpan PointClampTexelSpan() { return kSpans[SpanIndex(Sampling::Point, Address::Clamp, Combine::Texel, false)]; }

ShadeSpan LinearClampTexelSpan() { return kSpans[SpanIndex(Sampling::Linear, Address::Clamp, Combine::Texel, false)]; }

} // namespace platform::dd
