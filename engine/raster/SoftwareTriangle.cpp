#include "engine/raster/SoftwareTriangle.h"

#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/raster/TriangleClipper.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace {

// value truncated toward zero into 32 bits; out-of-range values saturate.
int32_t ToFixed(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t ClampToRange(int32_t value, int64_t low, int64_t high)
{
    return value < low ? static_cast<int32_t>(low) : value > high ? static_cast<int32_t>(high) : value;
}

int FormatGroup(int pixelFormat)
{
    switch (pixelFormat) {
    case kPixelFormatRgb555:
        return 3;
    case kPixelFormatRgb565:
        return 2;
    case kPixelFormatRgb888:
        return 1;
    default:
        return 0;
    }
}

bool HasFinitePositions(const TexturedVertex* const triangle[3])
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(triangle[i]->mX) || !std::isfinite(triangle[i]->mY))
            return false;
    return true;
}

int32_t Channel(uint32_t color, int shift) { return static_cast<int32_t>(((color >> shift) & 0xFF) << 16); }

// A vertex as the fillers take it: positions held to the clip rectangle's bounds (in 16.16),
// texture coordinates in texels. Fields the chosen filler does not read are still given a
// value, so that copying a record never copies indeterminate values.
struct VertexConversion {
    int64_t mLowX, mHighX, mLowY, mHighY;
    int mTextureWidth, mTextureHeight;
    bool mTextured, mVertexColors;

    SoftwareTriangleVertex operator()(const TexturedVertex& v) const
    {
        SoftwareTriangleVertex f;
        f.x = ClampToRange(ToFixed(double(v.mX) * 65536.0), mLowX, mHighX);
        f.y = ClampToRange(ToFixed(double(v.mY) * 65536.0), mLowY, mHighY);
        f.u = mTextured ? ToFixed(double(v.mU) * mTextureWidth * 65536.0) : 0;
        f.v = mTextured ? ToFixed(double(v.mV) * mTextureHeight * 65536.0) : 0;
        f.a = mVertexColors ? Channel(v.mColor, 24) : 0;
        f.r = mVertexColors ? Channel(v.mColor, 16) : 0;
        f.g = mVertexColors ? Channel(v.mColor, 8) : 0;
        f.b = mVertexColors ? Channel(v.mColor, 0) : 0;
        return f;
    }

    // The same for a vertex inside a clip rectangle whose positions in 16.16 fit 32 bits: its
    // position needs neither the saturation nor the holding (a whole bound at or below a value
    // is at or below its truncation too), and its texture coordinates take both only where the
    // truncation, two at a time, comes out as the processor's mark for a value out of range.
    SoftwareTriangleVertex Inside(const TexturedVertex& v) const
    {
#if defined(__SSE2__)
        SoftwareTriangleVertex f;
        const __m128 xyuv = _mm_loadu_ps(&v.mX);
        const __m128i xy = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(xyuv), _mm_set1_pd(65536.0)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&f.x), xy);
        __m128i uv = _mm_setzero_si128();
        if (mTextured) {
            const __m128d scale = _mm_setr_pd(mTextureWidth * 65536.0, mTextureHeight * 65536.0);
            uv = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(xyuv, xyuv)), scale));
            if ((_mm_movemask_epi8(_mm_cmpeq_epi32(uv, _mm_set1_epi32(INT32_MIN))) & 0xFF) != 0) {
                const SoftwareTriangleVertex slow = (*this)(v);
                uv = _mm_setr_epi32(slow.u, slow.v, 0, 0);
            }
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&f.u), uv);
        f.a = mVertexColors ? Channel(v.mColor, 24) : 0;
        f.r = mVertexColors ? Channel(v.mColor, 16) : 0;
        f.g = mVertexColors ? Channel(v.mColor, 8) : 0;
        f.b = mVertexColors ? Channel(v.mColor, 0) : 0;
        return f;
#else
        return (*this)(v);
#endif
    }
};

// Whether every vertex lies inside the rectangle: a position that is not a number, or infinite,
// compares outside.
bool AllInside(const TexturedVertex* vertices, int count, float left, float top, float right, float bottom)
{
#if defined(__SSE2__)
    const __m128 low = _mm_setr_ps(left, top, 0, 0), high = _mm_setr_ps(right, bottom, 0, 0);
    __m128 inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int k = 0; k < count; ++k) {
        const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&vertices[k].mX)));
        inside = _mm_and_ps(inside, _mm_and_ps(_mm_cmpge_ps(xy, low), _mm_cmple_ps(xy, high)));
    }
    return _mm_movemask_ps(inside) == 0xF;
#else
    bool inside = true;
    for (int k = 0; k < count; ++k) {
        const TexturedVertex& v = vertices[k];
        inside = inside && std::isfinite(v.mX) && std::isfinite(v.mY) && !(v.mX < left) && !(v.mX > right)
            && !(v.mY < top) && !(v.mY > bottom);
    }
    return inside;
#endif
}

} // namespace

void SoftwareDrawTriangleStrip(const TexturedVertex* vertices, int vertexCount, const TextureView* texture,
    const Color& color, int /*drawMode*/, const Rect& clipRect, void* destBits, uint32_t destPitch, int pixelFormat,
    bool blend, bool vertexColors)
{
    const int clipRight = clipRect.mX + clipRect.mWidth - 1;
    const int clipBottom = clipRect.mY + clipRect.mHeight - 1;
    const float left = static_cast<float>(clipRect.mX);
    const float top = static_cast<float>(clipRect.mY);
    const float right = static_cast<float>(clipRight);
    const float bottom = static_cast<float>(clipBottom);

    const SoftwareTriangleColor colorRecord{color.mAlpha, color.mRed, color.mGreen, color.mBlue};
    const bool modulated = color != Color::White;
    const bool textured = texture != nullptr;
    bool blended = false;
    if (textured)
        blended = (texture->mFlags & (TextureView::kHasAlpha | TextureView::kHasTrans)) != 0 || blend;
    if (vertexCount < 3)
        return;

    const int options = (blend ? OptionBilinear : 0) | (modulated ? OptionColorModulated : 0)
        | (vertexColors ? OptionVertexColored : 0) | (blended ? OptionBlended : 0) | (textured ? OptionTextured : 0);
    const int index = FormatGroup(pixelFormat) * 32 + options;

    // Rounding in the clipper can leave a cut vertex a hair outside a bound; the
    // fillers rely on every vertex lying inside, so positions are held to it.
    const int64_t lowX = int64_t(clipRect.mX) * 65536, highX = int64_t(clipRight) * 65536;
    const int64_t lowY = int64_t(clipRect.mY) * 65536, highY = int64_t(clipBottom) * 65536;

    SoftwareTriangleTexture textureRecord{};
    if (textured) {
        // A texture the fillers cannot read draws nothing.
        if (!texture->mBits || texture->mPitch != texture->mWidth)
            return;
        textureRecord.bits = texture->mBits;
        textureRecord.width = texture->mWidth;
        textureRecord.size = static_cast<uint32_t>(texture->mWidth) * static_cast<uint32_t>(texture->mHeight);
    }
    const SoftwareTriangleFiller filler = gSoftwareTriangleFillers[index];
    if (!filler)
        return;

    const VertexConversion convert{lowX, highX, lowY, highY, textured ? texture->mWidth : 0,
        textured ? texture->mHeight : 0, textured, vertexColors};

    // A short strip lying wholly inside the clip rectangle (as the cells of a mesh do) has each
    // vertex converted once, and its triangles, which the clipper would pass unchanged, are
    // drawn straight from them.
    constexpr int kShortStrip = 16;
    if (vertexCount <= kShortStrip && AllInside(vertices, vertexCount, left, top, right, bottom)) {
        SoftwareTriangleVertex strip[kShortStrip];
        const bool fits = lowX >= INT32_MIN && highX <= INT32_MAX && lowY >= INT32_MIN && highY <= INT32_MAX;
        for (int k = 0; k < vertexCount; ++k)
            strip[k] = fits ? convert.Inside(vertices[k]) : convert(vertices[k]);
        for (int j = 0; j + 2 < vertexCount; ++j) {
            if (j % 2 == 0) {
                filler(&strip[j], destBits, destPitch, &textureRecord, &colorRecord);
            } else {
                const SoftwareTriangleVertex turned[3] = {strip[j], strip[j + 2], strip[j + 1]};
                filler(turned, destBits, destPitch, &textureRecord, &colorRecord);
            }
        }
        return;
    }

    TriangleClipPool pool;
    const TexturedVertex* polygon[kClipListSize];
    SoftwareTriangleVertex fixed[kClipListSize];
    for (int j = 0; j + 2 < vertexCount; ++j) {
        const TexturedVertex* triangle[3] = {&vertices[j], &vertices[j + 1], &vertices[j + 2]};
        if (j % 2 != 0) {
            triangle[1] = &vertices[j + 2];
            triangle[2] = &vertices[j + 1];
        }
        if (!HasFinitePositions(triangle))
            continue;
        const int n = ClipTriangleToRect(triangle, polygon, left, right, top, bottom, pool);
        if (n == 0)
            continue;
        for (int i = 0; i < n; ++i)
            fixed[i] = convert(*polygon[i]);
        filler(&fixed[0], destBits, destPitch, &textureRecord, &colorRecord);
        for (int k = 3; k < n; ++k) {
            SoftwareTriangleVertex fan[3] = {fixed[0], fixed[k - 1], fixed[k]};
            filler(fan, destBits, destPitch, &textureRecord, &colorRecord);
        }
    }
}

} // namespace Engine
