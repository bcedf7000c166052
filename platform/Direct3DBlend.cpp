#include "platform/Direct3DBlend.h"

#include <algorithm>

namespace platform::dd {
namespace {

constexpr uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

uint32_t Factor(uint32_t blend, uint32_t source, int shift)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_ONE:
        return 255;
    case D3DBLEND_SRCCOLOR:
        return Channel(source, shift);
    case D3DBLEND_INVSRCCOLOR:
        return 255 - Channel(source, shift);
    case D3DBLEND_SRCALPHA:
        return source >> 24;
    case D3DBLEND_INVSRCALPHA:
        return 255 - (source >> 24);
    default:
        return 255;
    }
}

} // namespace

// The blend factors in effect after the device's faults.
void EffectiveFactors(const RasterSetup& s, uint32_t& src, uint32_t& dest)
{
    src = s.state.srcBlend;
    dest = s.state.destBlend;
    if (s.faults.brokenAlphaBlend && src == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA) {
        src = D3DBLEND_ONE;
        dest = D3DBLEND_ZERO;
    }
    if (s.faults.brokenAdditiveBlend && src == D3DBLEND_ONE && dest == D3DBLEND_ONE)
        dest = D3DBLEND_ZERO;
    if (s.faults.brokenAlphaAddBlend && src == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE)
        dest = D3DBLEND_ZERO;
}

BlendKind BlendKindOf(const RasterSetup& s)
{
    if (!s.state.alphaBlend)
        return BlendKind::Replace;
    uint32_t src, dest;
    EffectiveFactors(s, src, dest);
    if (src == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA)
        return BlendKind::AlphaInvAlpha;
    if (src == D3DBLEND_ONE && dest == D3DBLEND_ZERO)
        return BlendKind::Replace;
    if (src == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE)
        return BlendKind::AlphaOne;
    if (src == D3DBLEND_ZERO && dest == D3DBLEND_SRCCOLOR)
        return BlendKind::ZeroSrcColor;
    return BlendKind::Other;
}

uint32_t BlendPixel(const RasterSetup& s, uint32_t source, uint32_t dest)
{
    if (!s.state.alphaBlend)
        return source;
    uint32_t srcBlend, destBlend;
    EffectiveFactors(s, srcBlend, destBlend);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = (Channel(source, shift) * Factor(srcBlend, source, shift)
                         + Channel(dest, shift) * Factor(destBlend, source, shift) + 127)
            / 255;
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

// Out of line, where the rows' not overlapping lets the loop copy several pixels at once.
void blend::CopyRgb(uint32_t* __restrict to, const uint32_t* __restrict from, int count)
{
    for (int k = 0; k < count; ++k)
        to[k] = from[k] & kRgb;
}

void MakeTexelRuns(const uint32_t* texels, int width, int height, uint8_t* runs)
{
    // Each run is found by scanning forward and then numbered from its end, so no texel waits
    // for the one after it.
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = texels + static_cast<size_t>(y) * width;
        uint8_t* out = runs + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            const uint32_t alpha = row[x] >> 24;
            int end = x + 1;
            // Clear and opaque runs, often long, are crossed four texels a step first.
            if (alpha == 0) {
                while (end + 4 <= width && ((row[end] | row[end + 1] | row[end + 2] | row[end + 3]) >> 24) == 0)
                    end += 4;
                while (end < width && (row[end] >> 24) == 0)
                    ++end;
            } else if (alpha == 255) {
                while (end + 4 <= width && ((row[end] & row[end + 1] & row[end + 2] & row[end + 3]) >> 24) == 255)
                    end += 4;
                while (end < width && (row[end] >> 24) == 255)
                    ++end;
            } else {
                while (end < width && (row[end] >> 24) - 1 < 254)
                    ++end;
            }
            for (int k = x; k < end; ++k)
                out[k] = static_cast<uint8_t>(std::min(end - k, 255));
            x = end;
        }
    }
}

} // namespace platform::dd
