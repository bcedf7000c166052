#pragma once

#include "engine/raster/BilinearSamples.h"
#include "engine/raster/FixedPoint.h"
#include "engine/raster/PixelFormats.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/raster/TexelFetch.h"
#include "engine/raster/TriangleSkeleton.h"

#include <array>
#include <cstdint>
#include <type_traits>

// The per-pixel work of the textured fillers for one destination format and one
// combination of options, all decided at compile time.
namespace Engine::Raster {

template <int Group, int Options>
struct TexturedKernel {
    static constexpr bool kTextured = true;
    static constexpr bool kBilinear = (Options & OptionBilinear) != 0;
    static constexpr bool kModulated = (Options & OptionColorModulated) != 0;
    static constexpr bool kVertexColoured = (Options & OptionVertexColored) != 0;
    static constexpr bool kBlended = (Options & OptionBlended) != 0;
    static constexpr bool kHasModulation = kModulated || kVertexColoured;
    static constexpr bool kWide = Group == GroupArgb8888 || Group == GroupRgb888;

    using Pixel = std::conditional_t<kWide, uint32_t, uint16_t>;
    using Layout = InterpolantLayout<true, kVertexColoured>;

    struct Context {
        TexelSource texels;
        uint32_t a = 0, r = 0, g = 0, b = 0; // the tint
    };

    static Context MakeContext(const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color)
    {
        Context context;
        context.texels = TexelSource::From(texture);
        if constexpr (kModulated) {
            context.a = static_cast<uint32_t>(color->a);
            context.r = static_cast<uint32_t>(color->r);
            context.g = static_cast<uint32_t>(color->g);
            context.b = static_cast<uint32_t>(color->b);
        }
        return context;
    }

    static void WriteOpaque(Pixel* p, uint32_t r, uint32_t g, uint32_t b)
    {
        if constexpr (kWide)
            *p = PackArgb(0xFF, r, g, b);
        else
            *p = Pack16<Group>(PackArgb(0, r, g, b));
    }

    static void Blend(Pixel* p, uint32_t r, uint32_t g, uint32_t b, uint32_t sa)
    {
        if constexpr (Group == GroupArgb8888) {
            BlendArgb8888Colour<kBilinear>(p, PackArgb(0, r, g, b), sa);
        } else if constexpr (Group == GroupRgb888) {
            if constexpr (kBilinear)
                BlendRgb888(p, r, g, b, sa);
            else
                BlendRgb888(p, (r * sa) >> 8, (g * sa) >> 8, (b * sa) >> 8, sa);
        } else {
            const uint32_t m = PackArgb(0, r, g, b);
            const uint16_t source = kBilinear ? Pack16<Group>(m) : NearestSourceTerm16<Group>(m, sa);
            *p = static_cast<uint16_t>(DestinationTerm16<Group>(*p, sa) + source);
        }
    }

    // Inside: every texel the sample reads is known to lie inside the texture.
    template <bool Inside = false>
    static void Shade(Pixel* p, const std::array<int32_t, Layout::kCount>& values, const Context& c)
    {
        const uint32_t t = kBilinear ? FetchBilinear<Inside>(c.texels, values[Layout::kU], values[Layout::kV])
                                     : FetchNearest<Inside>(c.texels, values[Layout::kU], values[Layout::kV]);
        ShadeTexel(p, t, values, c);
    }

    // The filtered blend without colours takes whole spans, several samples at a time.
    static constexpr bool kSpans = kBilinear && kBlended && !kHasModulation && kWide;

    // Spans of a triangle gathered until their samples fill the wide registers: a small
    // triangle's spans are short, and each taken alone would leave most of the last register of
    // samples unused.
    struct Batch {
        static constexpr int kLanes = 256;
        alignas(32) int32_t u[kLanes + 8];
        alignas(32) int32_t v[kLanes + 8];
        alignas(32) uint32_t samples[kLanes + 8];
        Pixel* to[kLanes + 8]; // each lane's pixel
        int lanes = 0;
        bool rowsApart = false; // every row's pixels before the next row's
    };

    // Takes the samples of the gathered spans and shades their pixels, four lanes at a time:
    // lanes of one span are written at once, the others one by one, where all four samples are
    // opaque enough (alpha 240 and more is written opaque).
    static void Flush(Batch& batch, const Context& c)
    {
        if (batch.lanes == 0)
            return;
        static const BilinearListFunction wide = WideBilinearList();
#if defined(__SSE2__)
        if (batch.lanes <= 4) {
            // A small triangle's few samples: four lanes.
            _mm_store_si128(
                reinterpret_cast<__m128i*>(batch.samples), FetchBilinear4(c.texels, batch.u, batch.v, batch.lanes));
        } else
#endif
            wide(c.texels, batch.u, batch.v, batch.lanes, batch.samples);
        const std::array<int32_t, Layout::kCount> none{};
        int k = 0;
#if defined(__SSE2__)
        for (; k + 4 <= batch.lanes; k += 4) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(batch.samples + k));
            Pixel* const* to = batch.to + k;
            // (Where each row's pixels lie before the next row's, the lanes' pixels go forward, so
            // that four lanes three pixels apart are four pixels side by side.)
            if (to[3] == to[0] + 3 && batch.rowsApart) {
                ShadeFour(to[0], t, c);
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpgt_epi32(_mm_srli_epi32(t, 24), _mm_set1_epi32(239))) == 0xFFFF) {
                for (int j = 0; j < 4; ++j)
                    *to[j] = (batch.samples[k + j] & 0x00FFFFFFu) | 0xFF000000u;
                continue;
            }
            for (int j = 0; j < 4; ++j)
                ShadeTexel(to[j], batch.samples[k + j], none, c);
        }
#endif
        for (; k < batch.lanes; ++k)
            ShadeTexel(batch.to[k], batch.samples[k], none, c);
        batch.lanes = 0;
    }

    // What gathers the spans of one half of a triangle into the batch: the count of lanes is
    // carried in a variable of its own, which stores of coordinates into the batch cannot
    // change (it is written back before the batch is shaded), and the steps across a span's
    // first four pixels are set once. A span of up to four pixels goes into the batch in one
    // step, its four lanes of coordinates at once (the lanes past its end are written over by the
    // next span's): where spans are one or two pixels long, as in thin strips, the span's own
    // cost is most of it.
    class Gatherer {
    public:
        Gatherer(Batch& batch, const Context& c, int32_t du, int32_t dv)
            : mBatch(batch), mContext(c), mLanes(batch.lanes), mDu(du), mDv(dv)
        {
#if defined(__SSE2__)
            const uint32_t su = static_cast<uint32_t>(du), sv = static_cast<uint32_t>(dv);
            mUSteps = _mm_setr_epi32(0, int(su), int(2 * su), int(3 * su));
            mVSteps = _mm_setr_epi32(0, int(sv), int(2 * sv), int(3 * sv));
            mWide = WideBilinearList() != nullptr;
#endif
        }
        Gatherer(const Gatherer&) = delete;
        Gatherer& operator=(const Gatherer&) = delete;
        ~Gatherer() { mBatch.lanes = mLanes; }

        // Whether AddShort takes a span of n pixels now.
        [[gnu::always_inline]] bool TakesShort(int64_t n) const
        {
#if defined(__SSE2__)
            return n <= 4 && mWide && mLanes <= Batch::kLanes - 4;
#else
            return false;
#endif
        }

        // A span that TakesShort, without a call.
        [[gnu::always_inline]] void AddShort(Pixel* p, int64_t n, int32_t u, int32_t v)
        {
#if defined(__SSE2__)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(mBatch.u + mLanes), _mm_add_epi32(_mm_set1_epi32(u), mUSteps));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(mBatch.v + mLanes), _mm_add_epi32(_mm_set1_epi32(v), mVSteps));
            Pixel** to = mBatch.to + mLanes;
            to[0] = p;
            to[1] = p + 1;
            to[2] = p + 2;
            to[3] = p + 3;
            mLanes += static_cast<int>(n);
#else
            Add(p, n, u, v);
#endif
        }

        // Any span.
        void Add(Pixel* p, int64_t n, int32_t u, int32_t v)
        {
#if defined(__SSE2__)
            if (n <= 4 && mWide) {
                if (mLanes > Batch::kLanes - 4) {
                    mBatch.lanes = mLanes;
                    Flush(mBatch, mContext);
                    mLanes = 0;
                }
                AddShort(p, n, u, v);
                return;
            }
#endif
            mBatch.lanes = mLanes;
            ShadeLongSpan(p, n, u, v, mDu, mDv, mContext, mBatch);
            mLanes = mBatch.lanes;
        }

    private:
        Batch& mBatch;
        const Context& mContext;
        int mLanes;
        int32_t mDu, mDv;
#if defined(__SSE2__)
        __m128i mUSteps, mVSteps;
        bool mWide = false;
#endif
    };

    // Spans from this long on are sampled in place, in pieces of at most kDirectPiece pixels.
    static constexpr int64_t kDirectSpan = 16;
    static constexpr int kDirectPiece = 256;

    static void ShadeLongSpan(
        Pixel* p, int64_t n, int32_t u, int32_t v, int32_t du, int32_t dv, const Context& c, Batch& batch)
    {
        const std::array<int32_t, Layout::kCount> none{};
        int64_t i = 0;
#if defined(__SSE2__)
        static const BilinearSpanFunction span = WideBilinearSpan();
        if (span && n >= kDirectSpan) {
            // A long span is sampled in place, its opaque eights written on the way: set down in
            // the batch, each of its pixels would cost a pointer and two coordinates stored and
            // read back.
            alignas(32) uint32_t samples[kDirectPiece + 8];
            while (i < n) {
                const int count = static_cast<int>(n - i < kDirectPiece ? n - i : kDirectPiece);
                if (!span(c.texels, u, v, du, dv, count, p + i, samples))
                    for (int k = 0; k < count; k += 4) {
                        const __m128i t = _mm_load_si128(reinterpret_cast<const __m128i*>(samples + k));
                        if (count - k >= 4)
                            ShadeFour(p + i + k, t, c);
                        else
                            for (int j = k; j < count; ++j)
                                ShadeTexel(p + i + j, samples[j], none, c);
                    }
                u = Fixed::Add(u, static_cast<int32_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(du)));
                v = Fixed::Add(v, static_cast<int32_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(dv)));
                i += count;
            }
            return;
        }
        static const bool wide = WideBilinearList() != nullptr;
        if (wide) {
            // The span's coordinates are set down in the batch (long spans in pieces), four at a
            // time: the lanes past a span's end are written over by the next one's.
            const uint32_t su = static_cast<uint32_t>(du), sv = static_cast<uint32_t>(dv);
            // The texels under the span's ends are asked for now, to be there when the batch
            // is shaded: a short span's texels lie between them.
            const uint32_t last = static_cast<uint32_t>(n - 1);
            PrefetchSquare(c.texels, static_cast<uint32_t>(u), static_cast<uint32_t>(v));
            PrefetchSquare(c.texels, static_cast<uint32_t>(u) + last * su, static_cast<uint32_t>(v) + last * sv);
            const __m128i du4 = _mm_set1_epi32(static_cast<int>(4u * su)),
                          dv4 = _mm_set1_epi32(static_cast<int>(4u * sv));
            __m128i us = _mm_add_epi32(_mm_set1_epi32(u), _mm_setr_epi32(0, int(su), int(2 * su), int(3 * su)));
            __m128i vs = _mm_add_epi32(_mm_set1_epi32(v), _mm_setr_epi32(0, int(sv), int(2 * sv), int(3 * sv)));
            while (i < n) {
                if (batch.lanes == Batch::kLanes)
                    Flush(batch, c);
                const int count
                    = static_cast<int>(n - i < Batch::kLanes - batch.lanes ? n - i : Batch::kLanes - batch.lanes);
                int32_t* bu = batch.u + batch.lanes;
                int32_t* bv = batch.v + batch.lanes;
                Pixel** to = batch.to + batch.lanes;
                // Each lane's pixel, two to a register.
                const long long first = reinterpret_cast<long long>(p + i);
                __m128i pointers = _mm_set_epi64x(first + static_cast<long long>(sizeof(Pixel)), first);
                __m128i further = _mm_add_epi64(pointers, _mm_set1_epi64x(2 * sizeof(Pixel)));
                const __m128i pointerStep = _mm_set1_epi64x(4 * sizeof(Pixel));
                for (int k = 0; k < count; k += 4) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(bu + k), us);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(bv + k), vs);
                    us = _mm_add_epi32(us, du4);
                    vs = _mm_add_epi32(vs, dv4);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), pointers);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 2), further);
                    pointers = _mm_add_epi64(pointers, pointerStep);
                    further = _mm_add_epi64(further, pointerStep);
                }
                // The next piece starts where this one ends, not on the next four.
                const int over = (4 - count % 4) % 4;
                if (over != 0) {
                    const __m128i back = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(over) * su));
                    const __m128i backV = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(over) * sv));
                    us = _mm_sub_epi32(us, back);
                    vs = _mm_sub_epi32(vs, backV);
                }
                batch.lanes += count;
                i += count;
            }
            return;
        }
        auto lanes = [](int32_t start, int32_t step) {
            const uint32_t s = static_cast<uint32_t>(start), d = static_cast<uint32_t>(step);
            return _mm_setr_epi32(
                static_cast<int>(s), static_cast<int>(s + d), static_cast<int>(s + 2 * d), static_cast<int>(s + 3 * d));
        };
        __m128i us = lanes(u, du), vs = lanes(v, dv);
        const __m128i du4 = _mm_set1_epi32(static_cast<int>(4u * static_cast<uint32_t>(du)));
        const __m128i dv4 = _mm_set1_epi32(static_cast<int>(4u * static_cast<uint32_t>(dv)));
        // The samples a few steps ahead are asked for while these are worked on.
        constexpr uint32_t kAhead = 48;
        uint32_t uAhead = static_cast<uint32_t>(u) + kAhead * static_cast<uint32_t>(du);
        uint32_t vAhead = static_cast<uint32_t>(v) + kAhead * static_cast<uint32_t>(dv);
        const TexelSource& texels = c.texels;
        for (; i + 4 <= n; i += 4) {
            PrefetchSquare(texels, uAhead, vAhead);
            uAhead += 4u * static_cast<uint32_t>(du);
            vAhead += 4u * static_cast<uint32_t>(dv);
            ShadeFour(p + i, FetchBilinear4(c.texels, us, vs), c);
            us = _mm_add_epi32(us, du4);
            vs = _mm_add_epi32(vs, dv4);
        }
        if (i < n) {
            // The last one to three pixels take four samples too, the ones past the span unused.
            alignas(16) uint32_t samples[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(samples), FetchBilinear4(c.texels, us, vs));
            for (int k = 0; i < n; ++k, ++i)
                ShadeTexel(p + i, samples[k], none, c);
        }
#endif
        for (; i < n; ++i) {
            ShadeTexel(p + i, FetchBilinear(c.texels, u, v), none, c);
            u = Fixed::Add(u, du);
            v = Fixed::Add(v, dv);
        }
    }

#if defined(__SSE2__)
    // Four pixels from their samples: written at once where all four are opaque enough (alpha
    // 240 and more is written opaque), else one by one.
    [[gnu::always_inline]] static void ShadeFour(Pixel* p, __m128i t, const Context& c)
    {
        if (_mm_movemask_epi8(_mm_cmpgt_epi32(_mm_srli_epi32(t, 24), _mm_set1_epi32(239))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                _mm_or_si128(
                    _mm_and_si128(t, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
            return;
        }
        // (Four clear samples, as those written in place leave behind, change nothing.)
        if (kBlended && _mm_movemask_epi8(_mm_cmpgt_epi32(_mm_srli_epi32(t, 24), _mm_set1_epi32(8))) == 0)
            return;
        const std::array<int32_t, Layout::kCount> none{};
        alignas(16) uint32_t samples[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(samples), t);
        for (int k = 0; k < 4; ++k)
            ShadeTexel(p + k, samples[k], none, c);
    }
#endif

    // The pixel from its texel (or sample) t.
    static void ShadeTexel(Pixel* p, uint32_t t, const std::array<int32_t, Layout::kCount>& values, const Context& c)
    {
        const uint32_t ta = t >> 24;
        if constexpr (kBlended) {
            if (ta <= 8)
                return;
        }
        uint32_t r = (t >> 16) & 0xFF;
        uint32_t g = (t >> 8) & 0xFF;
        uint32_t b = t & 0xFF;
        uint32_t sa;
        if constexpr (kHasModulation) {
            uint32_t ka, kr, kg, kb;
            if constexpr (kModulated && kVertexColoured) {
                ka = (c.a * static_cast<uint32_t>(values[Layout::kA])) >> 24;
                kr = (c.r * static_cast<uint32_t>(values[Layout::kR])) >> 24;
                kg = (c.g * static_cast<uint32_t>(values[Layout::kG])) >> 24;
                kb = (c.b * static_cast<uint32_t>(values[Layout::kB])) >> 24;
            } else if constexpr (kModulated) {
                ka = c.a;
                kr = c.r;
                kg = c.g;
                kb = c.b;
            } else {
                ka = static_cast<uint32_t>(values[Layout::kA]) >> 16;
                kr = static_cast<uint32_t>(values[Layout::kR]) >> 16;
                kg = static_cast<uint32_t>(values[Layout::kG]) >> 16;
                kb = static_cast<uint32_t>(values[Layout::kB]) >> 16;
            }
            r = ((r * kr) >> 8) & 0xFF;
            g = ((g * kg) >> 8) & 0xFF;
            b = ((b * kb) >> 8) & 0xFF;
            if constexpr (kBilinear) {
                r = ((r * ka) >> 8) & 0xFF;
                g = ((g * ka) >> 8) & 0xFF;
                b = ((b * ka) >> 8) & 0xFF;
            }
            sa = kBlended ? (ka * ta) >> 8 : (ka * 255) >> 8;
        } else if constexpr (kBlended) {
            sa = ta;
        } else {
            WriteOpaque(p, r, g, b);
            return;
        }
        if (sa >= 240) {
            WriteOpaque(p, r, g, b);
            return;
        }
        Blend(p, r, g, b, sa);
    }
};

} // namespace Engine::Raster
