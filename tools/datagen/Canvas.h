#pragma once
// A picture being painted: floating-point colours with straight alpha, plus the painting tools
// every area shares (noise, gradients, soft light, shaded shapes with supersampled edges).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace datagen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Hex(uint32_t rgb, float a = 1.0f)
{
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
inline Rgba Mix(const Rgba& x, const Rgba& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba Scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Rgba WithAlpha(Rgba c, float a)
{
    c.a = a;
    return c;
}
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A rectangle of pixels: columns [x0, x1), rows [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
    // Grown by `margin` on every side, then kept within a w x h picture.
    PixelBox Grown(int margin, int w, int h) const
    {
        return {std::max(0, x0 - margin), std::max(0, y0 - margin), std::min(w, x1 + margin), std::min(h, y1 + margin)};
    }
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {})
        : mWidth(width), mHeight(height), mPixels(size_t(width) * height, fill)
    {
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Rgba& At(int x, int y) { return mPixels[size_t(y) * mWidth + x]; }
    const Rgba& At(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }

    // Source-over blend of a colour with its own alpha times `cover`.
    void Blend(int x, int y, const Rgba& c, float cover = 1.0f);
    // Adds light: colour times alpha times `amount`, alpha raised towards opaque by the same share.
    void Add(int x, int y, const Rgba& c, float amount = 1.0f);
    // Draws another canvas at (x, y), source over.
    void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    // Runs `f(x, y)` for every pixel, rows split over a few threads.
    void ForEach(const std::function<void(int x, int y, Rgba& px)>& f);
    // The same for the pixels of a box only.
    void ForEachIn(const PixelBox& box, const std::function<void(int x, int y, Rgba& px)>& f);
    PixelBox Whole() const { return {0, 0, mWidth, mHeight}; }

    bool IsOpaque() const;
    // A picture of the rows [y, y + h) and columns [x, x + w).
    Canvas Crop(int x, int y, int w, int h) const;
    // Box-filtered reduction by an integer factor (supersampled pictures end here).
    Canvas Downsample(int factor) const;
    // Smooth resize to any size (used for thumbnails and scaled copies).
    Canvas Resized(int w, int h) const;
    // Separable Gaussian blur of all four channels (alpha-weighted colours).
    Canvas Blurred(float sigma) const;
    // The same, for a picture that is clear outside `box`: only what the blur reaches is worked out.
    Canvas BlurredWithin(float sigma, const PixelBox& box) const;
    // Stacks pictures of one size top to bottom: the cel rows of an animation.
    static Canvas Stack(const std::vector<Canvas>& cels);

private:
    int mWidth = 0, mHeight = 0;
    std::vector<Rgba> mPixels;
};

// Value noise on an integer lattice; `period` > 0 makes it tile along x with that period.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
float ValueNoise3(float x, float y, float z, uint32_t seed);
// Fractal sums in [0, 1).
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);
float Fbm3(float x, float y, float z, uint32_t seed, int octaves);

// A shape given by its signed distance (negative inside, in pixels of the canvas).
using Sdf = std::function<float(float x, float y)>;

// Lighting of a shaded shape: moonlight from the upper left, a rim from behind on the right.
struct Material {
    Rgba base = Hex(0x808080);
    Rgba rim = Hex(0xBFD4FF);
    float bevel = 6.0f; // distance over which the surface rises to its full height
    float rimStrength = 0.6f;
    float gloss = 0.25f; // strength of the specular highlight
    float ambient = 0.45f;
    float grain = 0.08f; // noise in the colour
    uint32_t seed = 1;
    // Optional colour per point (the shape's painted surface); replaces `base` when set.
    std::function<Rgba(float x, float y)> paint;
};

// Paints a shape as a lit height field, edges supersampled 4 x 4.
void DrawShape(Canvas& canvas, const Sdf& sdf, const Material& material);
// The same, within a box that holds every pixel the shape covers.
void DrawShapeWithin(Canvas& canvas, const Sdf& sdf, const Material& material, const PixelBox& box);
// A soft drop shadow of a shape (blurred, offset, translucent).
void DrawShadow(
    Canvas& canvas, const Sdf& sdf, float dx, float dy, float blur, float opacity, Rgba color = Hex(0x05060C));
// The same, for a shape whose pixels (before the offset) lie within `box`.
void DrawShadowWithin(Canvas& canvas, const Sdf& sdf, float dx, float dy, float blur, float opacity,
    const PixelBox& box, Rgba color = Hex(0x05060C));
// The box holding every pixel a shape may cover in a w x h picture, found on a coarse grid: a
// cell is left out when the distance at its middle clears it by `slack` besides its half
// diagonal. Right for a distance that may be short by up to `slack` or grow up to twice as fast
// as the true one over a cell; empty when the shape covers nothing.
PixelBox ShapeBox(const Sdf& sdf, int w, int h, float slack);
// A radial glow: colour added with a smooth falloff to `radius`.
void AddGlow(Canvas& canvas, float cx, float cy, float radius, const Rgba& color, float strength = 1.0f);
// Coverage of a shape at one pixel, supersampled at its edge.
float Coverage(const Sdf& sdf, float px, float py);

// Shapes.
float SdCircle(float x, float y, float cx, float cy, float r);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);
inline float SmoothMin(float a, float b, float k)
{
    float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1 - h);
}

} // namespace datagen

namespace datagen {
// Signed distance to a closed polygon given as x, y pairs.
float SdPolygon(float x, float y, const std::vector<float>& points);
} // namespace datagen
