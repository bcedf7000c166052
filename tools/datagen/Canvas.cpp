// Painting tools shared by every area of the generator.
#include "tools/datagen/Canvas.h"

#include "tools/datagen/Random.h"

#include <thread>

namespace datagen {

// Pixels hold straight alpha, so colours are weighted by alpha, summed and divided by the new
// alpha. Points off the canvas are ignored, which lets Draw place a picture partly outside.
// Half-opaque white over opaque black gives a = 0.5, k = 0.5, outA = 1 and a grey of 0.5.
void Canvas::Blend(int x, int y, const Rgba& c, float cover)
{
    if (!Inside(x, y))
        return;
    float a = Clamp01(c.a * cover);
    if (a <= 0)
        return;
    Rgba& d = At(x, y);
    float outA = a + d.a * (1 - a);
    if (outA <= 0)
        return;
    float k = d.a * (1 - a);
    d.r = (c.r * a + d.r * k) / outA;
    d.g = (c.g * a + d.g * k) / outA;
    d.b = (c.b * a + d.b * k) / outA;
    d.a = outA;
}

// Unlike Blend, the light already in the pixel is not dimmed by the new colour. On an opaque pixel
// wOld is 1, so the result is the old colour plus colour times k, capped at 1. On a clear pixel
// outA equals k and the pixel takes the added colour itself.
void Canvas::Add(int x, int y, const Rgba& c, float amount)
{
    if (!Inside(x, y))
        return;
    float k = Clamp01(c.a * amount);
    if (k <= 0)
        return;
    Rgba& d = At(x, y);
    // Light added over a translucent pixel also makes it more opaque, as a glow does.
    float outA = Clamp01(d.a + k * (1 - d.a));
    float wOld = d.a / std::max(outA, 1e-6f);
    d.r = std::min(1.0f, d.r * wOld + c.r * k / std::max(outA, 1e-6f));
    d.g = std::min(1.0f, d.g * wOld + c.g * k / std::max(outA, 1e-6f));
    d.b = std::min(1.0f, d.b * wOld + c.b * k / std::max(outA, 1e-6f));
    d.a = outA;
}

void Canvas::Draw(const Canvas& src, int x0, int y0, float opacity)
{
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            Blend(x0 + x, y0 + y, src.At(x, y), opacity);
}

// Thread t takes rows t, t + 4, t + 8 and so on, so no two threads share a pixel. `f` runs on
// several threads at once: it may write its own pixel freely, but shared state needs its own
// locking. All rows are finished on return.
void Canvas::ForEach(const std::function<void(int, int, Rgba&)>& f)
{
    const int threads = 4;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the thread runs.
        pool.emplace_back([&, t] {
            for (int y = t; y < mHeight; y += threads)
                for (int x = 0; x < mWidth; ++x)
                    f(x, y, At(x, y));
        });
    }
    for (auto& th : pool)
        th.join();
}

// The box must already lie within the canvas, as At does no range check; Grown with a margin of 0
// clips one. Whether `f` runs on this thread or on four depends on the box's area, so it must suit
// both.
void Canvas::ForEachIn(const PixelBox& box, const std::function<void(int, int, Rgba&)>& f)
{
    if (box.Empty())
        return;
    // A small box is done here: starting threads would cost more than they save.
    if ((box.x1 - box.x0) * (box.y1 - box.y0) < 128 * 128) {
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                f(x, y, At(x, y));
        return;
    }
    const int threads = 4;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int y = box.y0 + t; y < box.y1; y += threads)
                for (int x = box.x0; x < box.x1; ++x)
                    f(x, y, At(x, y));
        });
    }
    for (auto& th : pool)
        th.join();
}

// The threshold forgives rounding in earlier blends. A canvas without pixels counts as opaque.
bool Canvas::IsOpaque() const
{
    for (const Rgba& p : mPixels)
        if (p.a < 0.999f)
            return false;
    return true;
}

// The result is w x h even where the rectangle leaves the picture; those pixels stay clear.
Canvas Canvas::Crop(int x0, int y0, int w, int h) const
{
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Inside(x0 + x, y0 + y))
                out.At(x, y) = At(x0 + x, y0 + y);
    return out;
}

// Colours are averaged by alpha, so clear pixels do not darken an edge: with a factor of 2, one
// opaque red pixel and three clear ones give pure red at alpha 0.25.
Canvas Canvas::Downsample(int f) const
{
    // Integer division drops an incomplete last block: a width of 10 reduced by 4 gives 2 columns,
    // and source columns 8 and 9 are not read.
    Canvas out(mWidth / f, mHeight / f);
    for (int y = 0; y < out.mHeight; ++y)
        for (int x = 0; x < out.mWidth; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    const Rgba& p = At(x * f + i, y * f + j);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            Rgba& o = out.At(x, y);
            if (a > 0)
                o = {r / a, g / a, b / a, a / float(f * f)};
        }
    return out;
}

Canvas Canvas::Resized(int w, int h) const
{
    // Area-weighted resampling: every source pixel spreads over the destination pixels it covers.
    Canvas out(w, h);
    // Five sums per destination pixel: three colours times alpha, alpha, and the area received.
    std::vector<float> acc(size_t(w) * h * 5, 0.0f);
    float sx = float(w) / mWidth, sy = float(h) / mHeight;
    for (int y = 0; y < mHeight; ++y) {
        float y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < mWidth; ++x) {
            // The span this source column covers in destination columns. Going from 3 columns to
            // 2, column 1 spans 0.67 to 1.33 and gives a third of a pixel to each side.
            float x0 = x * sx, x1 = (x + 1) * sx;
            const Rgba& p = At(x, y);
            for (int dy = int(y0); dy < h && dy < y1; ++dy) {
                float oy = std::min(y1, float(dy + 1)) - std::max(y0, float(dy));
                if (oy <= 0)
                    continue;
                for (int dx = int(x0); dx < w && dx < x1; ++dx) {
                    float ox = std::min(x1, float(dx + 1)) - std::max(x0, float(dx));
                    if (ox <= 0)
                        continue;
                    float wgt = ox * oy;
                    float* a = &acc[(size_t(dy) * w + dx) * 5];
                    a[0] += p.r * p.a * wgt;
                    a[1] += p.g * p.a * wgt;
                    a[2] += p.b * p.a * wgt;
                    a[3] += p.a * wgt;
                    a[4] += wgt;
                }
            }
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* a = &acc[(size_t(y) * w + x) * 5];
            // Colour is divided by summed alpha to make it straight again, alpha by summed area. A
            // pixel that received no alpha stays clear, which also avoids dividing by zero.
            if (a[3] > 0 && a[4] > 0)
                out.At(x, y) = {a[0] / a[3], a[1] / a[3], a[2] / a[3], a[3] / a[4]};
        }
    return out;
}

Canvas Canvas::Blurred(float sigma) const { return BlurredWithin(sigma, Whole()); }

// Two one-dimensional passes replace a square kernel: across from `a` into `b`, then down from `b`
// back into `a`. Pixels outside `box` must be clear, since rows beyond it are not read as blur
// sources. Sigma must be above zero because the kernel divides by its square.
Canvas Canvas::BlurredWithin(float sigma, const PixelBox& box) const
{
    // Three sigmas hold nearly all of the curve's weight: sigma 2 gives radius 6 and 13 kernel
    // entries.
    int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that sum to 1 keep evenly filled areas at their brightness and alpha.
    for (float& k : kernel)
        k /= sum;
    // Premultiplied passes, so transparent pixels lend no colour.
    std::vector<Rgba> a(mPixels.size()), b(mPixels.size());
    for (size_t i = 0; i < mPixels.size(); ++i) {
        const Rgba& p = mPixels[i];
        a[i] = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
    }
    // Across, the rows of the box, as far as the blur reaches from it; then down, as far again.
    const PixelBox across = PixelBox{box.x0 - radius, box.y0, box.x1 + radius, box.y1}.Grown(0, mWidth, mHeight);
    // The first pass need not widen the rows, as those outside the box are clear and `b` starts
    // out zero there. The second pass reads these zeros when it spreads the blur up and down.
    const PixelBox reach = box.Grown(radius, mWidth, mHeight);
    // `in` and `out` must be different buffers, since neighbours are still read while results are
    // written. The threads write interleaved rows and are joined before the next pass starts.
    auto pass = [&](const std::vector<Rgba>& in, std::vector<Rgba>& out, bool horizontal, const PixelBox& area) {
        auto rows = [&](int first, int step) {
            for (int y = area.y0 + first; y < area.y1; y += step)
                for (int x = area.x0; x < area.x1; ++x) {
                    Rgba s{};
                    int lo = -radius, hi = radius;
                    if (horizontal) {
                        // Kernel entries beyond the picture are skipped without rescaling the
                        // rest, so outside counts as clear and an opaque picture fades towards its
                        // borders.
                        lo = std::max(lo, -x);
                        hi = std::min(hi, mWidth - 1 - x);
                    } else {
                        lo = std::max(lo, -y);
                        hi = std::min(hi, mHeight - 1 - y);
                    }
                    const Rgba* p0 = &in[size_t(y) * mWidth + x];
                    const ptrdiff_t stride = horizontal ? 1 : mWidth;
                    for (int i = lo; i <= hi; ++i) {
                        const Rgba& p = p0[i * stride];
                        float k = kernel[i + radius];
                        s.r += p.r * k;
                        s.g += p.g * k;
                        s.b += p.b * k;
                        s.a += p.a * k;
                    }
                    out[size_t(y) * mWidth + x] = s;
                }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < 4; ++t)
            pool.emplace_back(rows, t, 4);
        for (auto& th : pool)
            th.join();
    };
    pass(a, b, true, across);
    // Outside what the blur reaches the picture stays clear.
    if (reach.x0 > 0 || reach.y0 > 0 || reach.x1 < mWidth || reach.y1 < mHeight)
        std::fill(a.begin(), a.end(), Rgba{});
    pass(b, a, false, reach);
    Canvas out(mWidth, mHeight);
    for (size_t i = 0; i < a.size(); ++i) {
        const Rgba& p = a[i];
        // Back to straight alpha. Nearly clear pixels are left at zero instead of being divided by
        // a tiny number, and the cap removes rounding above 1.
        if (p.a > 1e-6f)
            out.mPixels[i] = {p.r / p.a, p.g / p.a, p.b / p.a, std::min(1.0f, p.a)};
    }
    return out;
}

// The list must not be empty, and the cels must share the first one's size, which fixes the
// result's. Three cels of 64 x 32 make a picture of 64 x 96, the first on top.
Canvas Canvas::Stack(const std::vector<Canvas>& cels)
{
    Canvas out(cels.front().Width(), cels.front().Height() * int(cels.size()));
    for (size_t i = 0; i < cels.size(); ++i)
        for (int y = 0; y < cels[i].Height(); ++y)
            for (int x = 0; x < cels[i].Width(); ++x)
                out.At(x, int(i) * cels[i].Height() + y) = cels[i].At(x, y);
    return out;
}

namespace {

// The shift leaves 24 bits of a 32-bit hash, which a float holds exactly, so the value stays below
// 1.
float Lattice(int x, int y, uint32_t seed) { return (HashInts(uint32_t(x), uint32_t(y), seed) >> 8) / float(1 << 24); }
// The third coordinate is folded into x before hashing; at z = 0 this equals Lattice.
float Lattice3(int x, int y, int z, uint32_t seed)
{
    return (HashInts(uint32_t(x) ^ (uint32_t(z) * 0x632BE5ABu), uint32_t(y), seed) >> 8) / float(1 << 24);
}
// The slope is zero at 0 and 1, so neighbouring lattice cells join without a crease.
float Fade(float t) { return t * t * (3 - 2 * t); }
// `%` keeps the sign of a negative value, hence the second step: -1 with period 4 gives -1, then
// 3. A period of 0 turns wrapping off.
int Wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }

} // namespace

float ValueNoise(float x, float y, uint32_t seed, int period)
{
    // Floor, not a plain cast, keeps cells even below zero: -0.3 lies in cell -1 at fraction 0.7.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = Fade(x - xi), fy = Fade(y - yi);
    // Only the columns wrap. With period 4, cell 3 blends columns 3 and 0, so the right edge meets
    // the left.
    int x0 = Wrap(xi, period), x1 = Wrap(xi + 1, period);
    float a = Lattice(x0, yi, seed), b = Lattice(x1, yi, seed);
    float c = Lattice(x0, yi + 1, seed), d = Lattice(x1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Blends two flat noise planes, at zi and zi + 1, by the faded fraction of z, so a slow change of
// z alters the pattern smoothly.
float ValueNoise3(float x, float y, float z, uint32_t seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y)), zi = int(std::floor(z));
    float fx = Fade(x - xi), fy = Fade(y - yi), fz = Fade(z - zi);
    auto plane = [&](int zz) {
        float a = Lattice3(xi, yi, zz, seed), b = Lattice3(xi + 1, yi, zz, seed);
        float c = Lattice3(xi, yi + 1, zz, seed), d = Lattice3(xi + 1, yi + 1, zz, seed);
        float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
        return top + (bottom - top) * fy;
    };
    float p0 = plane(zi), p1 = plane(zi + 1);
    return p0 + (p1 - p0) * fz;
}

// Each octave has twice the detail and half the weight of the one before. Dividing by the weights'
// sum (0.875 for three octaves) keeps ValueNoise's range. At least one octave is needed, or the
// division is 0 by 0.
float Fbm(float x, float y, uint32_t seed, int octaves, int period)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // A seed of its own keeps an octave from repeating the same lattice at a smaller scale.
        sum += amp * ValueNoise(x, y, seed + uint32_t(o) * 101u, period);
        norm += amp;
        x *= 2;
        y *= 2;
        // The period doubles with x, so every octave still repeats over the same original width.
        if (period > 0)
            period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

float Fbm3(float x, float y, float z, uint32_t seed, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise3(x, y, z, seed + uint32_t(o) * 101u);
        norm += amp;
        x *= 2;
        y *= 2;
        z *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

float SdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// For radii 10 and 5 and a point 20 to the right of the centre, k = 2 and g = 0.2, giving (2 - 1)
// * 2 / 0.2 = 10.
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    // Scaled circle distance, corrected by the gradient length: close enough for painting.
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    float gx = dx / rx, gy = dy / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    // At the centre both k and g are zero; the nearest edge lies one shorter radius away.
    if (g < 1e-6f)
        return -std::min(rx, ry);
    return (k - 1) * k / g;
}

// Measures to a box shrunk by `radius`, then takes `radius` off, which rounds the corners; `hw`
// and `hh` are thus the full half sizes. With 10, 5 and radius 2, a point 13 to the right has qx =
// 5, qy = -3 and distance 3.
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius)
{
    float qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r)
{
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping to the ends makes round caps. When both ends coincide t is 0 and the shape is a
    // circle.
    float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0;
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// One call at the pixel's centre settles pixels well away from the edge; the 1.5 limit is about
// twice a pixel's half diagonal. Nearer ones count 16 samples, so 8 inside give 0.5.
float Coverage(const Sdf& sdf, float px, float py)
{
    float d = sdf(px + 0.5f, py + 0.5f);
    if (d > 1.5f)
        return 0;
    if (d < -1.5f)
        return 1;
    int inside = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (sdf(px + (i + 0.5f) / 4, py + (j + 0.5f) / 4) < 0)
                ++inside;
    return inside / 16.0f;
}

void DrawShape(Canvas& canvas, const Sdf& sdf, const Material& m) { DrawShapeWithin(canvas, sdf, m, canvas.Whole()); }

// Distance becomes height, height differences become a normal, and the normal drives three lights.
// `sdf` and `m.paint` may be called from several threads at once, and the box must lie within the
// canvas.
void DrawShapeWithin(Canvas& canvas, const Sdf& sdf, const Material& m, const PixelBox& box)
{
    // Light from the moon, upper left and in front; the rim light comes from behind on the right.
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    // Height rises along a quarter round and is flat beyond the bevel: with bevel 6, a depth of 3
    // gives t = 0.5 and a height of about 5.2.
    auto height = [&](float x, float y) {
        float d = -sdf(x, y);
        if (d <= 0)
            return 0.0f;
        float t = std::min(1.0f, d / m.bevel);
        return std::sqrt(t * (2 - t)) * m.bevel; // a rounded bevel
    };
    canvas.ForEachIn(box, [&](int x, int y, Rgba& px) {
        float cov = Coverage(sdf, float(x), float(y));
        if (cov <= 0)
            return;
        float cx = x + 0.5f, cy = y + 0.5f;
        float hx = height(cx + 0.75f, cy) - height(cx - 0.75f, cy);
        float hy = height(cx, cy + 0.75f) - height(cx, cy - 0.75f);
        // The samples lie 1.5 pixels apart, hence the division. The minus signs tilt the normal
        // downhill; on the flat middle it points straight at the viewer.
        float nx = -hx / 1.5f, ny = -hy / 1.5f, nz = 1.0f;
        float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= nl;
        ny /= nl;
        nz /= nl;
        // The light direction is close enough to unit length to be used as it is. A flat middle
        // gets 0.7.
        float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
        // Only slopes facing right catch this light; the flat middle, with nx and ny at zero, gets
        // none.
        float rim = std::pow(std::max(0.0f, nx * 0.8f + ny * -0.2f), 2.0f) * (1 - nz * 0.5f);
        float hxh = lx, hyh = ly, hzh = lz + 1; // half vector towards a viewer straight ahead
        float hn = std::sqrt(hxh * hxh + hyh * hyh + hzh * hzh);
        float spec = std::pow(std::max(0.0f, (nx * hxh + ny * hyh + nz * hzh) / hn), 24.0f);
        Rgba base = m.paint ? m.paint(cx, cy) : m.base;
        float grain = 1 + m.grain * (ValueNoise(cx * 0.35f, cy * 0.35f, m.seed) - 0.5f) * 2;
        // Ambient is the floor and diffuse fills the rest: 0.45 and 0.7 give 0.835 before grain.
        float light = (m.ambient + (1 - m.ambient) * diffuse) * grain;
        Rgba c{base.r * light, base.g * light, base.b * light, base.a};
        c.r = std::min(1.0f, c.r + m.rim.r * rim * m.rimStrength + spec * m.gloss);
        c.g = std::min(1.0f, c.g + m.rim.g * rim * m.rimStrength + spec * m.gloss);
        c.b = std::min(1.0f, c.b + m.rim.b * rim * m.rimStrength + spec * m.gloss);
        Rgba& d = px;
        // The same source-over sum as Blend, done directly on the pixel ForEachIn hands over.
        float a = Clamp01(c.a * cov);
        float outA = a + d.a * (1 - a);
        if (outA <= 0)
            return;
        float k = d.a * (1 - a);
        d = {(c.r * a + d.r * k) / outA, (c.g * a + d.g * k) / outA, (c.b * a + d.b * k) / outA, outA};
    });
}

void DrawShadow(Canvas& canvas, const Sdf& sdf, float dx, float dy, float blur, float opacity, Rgba color)
{
    DrawShadowWithin(canvas, sdf, dx, dy, blur, opacity, canvas.Whole(), color);
}

void DrawShadowWithin(
    Canvas& canvas, const Sdf& sdf, float dx, float dy, float blur, float opacity, const PixelBox& box, Rgba color)
{
    // The mask is the shape moved by the offset: its box moves with it, by a pixel more either way.
    const int mx = int(std::floor(dx)), my = int(std::floor(dy));
    // The whole canvas is kept unmoved, since shifting it would leave out a strip where a shape
    // crossing the border can still cast shadow.
    const PixelBox moved = box == canvas.Whole()
        ? box
        : PixelBox{box.x0 + mx - 1, box.y0 + my - 1, box.x1 + mx + 2, box.y1 + my + 2}.Grown(
            0, canvas.Width(), canvas.Height());
    Canvas mask(canvas.Width(), canvas.Height());
    mask.ForEachIn(moved, [&](int x, int y, Rgba& px) {
        // Sampling at the position minus the offset moves the shape by plus the offset.
        float cov = Coverage(sdf, x - dx, y - dy);
        if (cov > 0)
            px = WithAlpha(color, cov);
    });
    Canvas soft = mask.BlurredWithin(blur, moved);
    // Under what is already there: the shadow goes behind the canvas' content.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba s = soft.At(x, y);
            s.a *= opacity;
            Rgba top = canvas.At(x, y);
            // The shadow replaces the pixel and the saved content is blended back over it, so
            // `top` has to be a copy. Shadows can therefore be drawn after the shape.
            canvas.At(x, y) = s;
            canvas.Blend(x, y, top);
        }
}

PixelBox ShapeBox(const Sdf& sdf, int w, int h, float slack)
{
    constexpr int kCell = 8;
    // Half a cell's diagonal plus the 1.5 pixels at which Coverage gives up, doubled for distances
    // that grow too fast: about 14.3 before `slack`.
    const float clear = 2.0f * (kCell * 0.7072f + 1.5f) + slack;
    // Starts inside out, so the first cell kept sets all four sides; if none is kept it still
    // counts as empty.
    PixelBox found{w, h, 0, 0};
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            const int x1 = std::min(w, x + kCell), y1 = std::min(h, y + kCell);
            if (sdf((x + x1) * 0.5f, (y + y1) * 0.5f) >= clear)
                continue;
            found = {std::min(found.x0, x), std::min(found.y0, y), std::max(found.x1, x1), std::max(found.y1, y1)};
        }
    return found.Empty() ? PixelBox{} : found;
}

void AddGlow(Canvas& canvas, float cx, float cy, float radius, const Rgba& color, float strength)
{
    int x0 = std::max(0, int(cx - radius)), x1 = std::min(canvas.Width() - 1, int(cx + radius));
    int y0 = std::max(0, int(cy - radius)), y1 = std::min(canvas.Height() - 1, int(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1)
                continue;
            float f = (1 - d) * (1 - d);
            // A mix of a steep and a gentler falloff, for a bright core with a wide halo. Halfway
            // out, f goes from 0.25 to 0.1375.
            f = f * f * 0.6f + f * 0.4f;
            canvas.Add(x, y, color, f * strength);
        }
}

} // namespace datagen

namespace datagen {

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign starts
// positive, outside, and flips at each edge crossed on one side of the point, so the winding
// direction does not matter.
float SdPolygon(float x, float y, const std::vector<float>& v)
{
    size_t n = v.size() / 2;
    float d = (x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]);
    float s = 1;
    // `j` trails `i` and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[2 * j] - v[2 * i], ey = v[2 * j + 1] - v[2 * i + 1];
        float wx = x - v[2 * i], wy = y - v[2 * i + 1];
        float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // One end counts at its own height and the other does not, so a corner shared by two edges
        // is not crossed twice.
        bool c1 = y >= v[2 * i + 1], c2 = y<v[2 * j + 1], c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

} // namespace datagen
