#pragma once
// An object's picture painted supersampled, in the picture's own units, and the plain materials
// the object pictures are made of.
#include "tools/datagen/Canvas.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace datagen {

// A picture of w x h pixels being painted 3 x 3 supersampled, in the picture's own units. A
// painting `near` its shapes works each one out only about the part of the picture it covers (see
// ShapeBox): for shapes whose distance is never short by more than a few units.
class Painting {
public:
    static constexpr int kS = 3;
    // How far a near painting's distances may fall short, in picture units.
    static constexpr float kSlack = 4.0f;

    Painting(int width, int height, bool near = false) : mCanvas(width * kS, height * kS), mNear(near) { }

    // A lit shape; the material's bevel and painted colours are given in picture units.
    void Shape(const std::function<float(float, float)>& sdf, Material m)
    {
        m.bevel *= kS;
        if (m.paint) {
            auto paint = m.paint;
            m.paint = [paint](float x, float y) { return paint(x / kS, y / kS); };
        }
        const Sdf scaled = [&sdf](float x, float y) { return sdf(x / kS, y / kS) * kS; };
        DrawShapeWithin(mCanvas, scaled, m, Box(scaled));
    }
    void Shadow(const std::function<float(float, float)>& sdf, float dy, float blur, float opacity)
    {
        const Sdf scaled = [&sdf](float x, float y) { return sdf(x / kS, y / kS) * kS; };
        DrawShadowWithin(mCanvas, scaled, 0, dy * kS, blur * kS, opacity, Box(scaled));
    }
    void Glow(float cx, float cy, float radius, const Rgba& color, float strength)
    {
        AddGlow(mCanvas, cx * kS, cy * kS, radius * kS, color, strength);
    }
    Canvas Done() const { return mCanvas.Downsample(kS); }

private:
    PixelBox Box(const Sdf& scaled) const
    {
        return mNear ? ShapeBox(scaled, mCanvas.Width(), mCanvas.Height(), kSlack * kS) : mCanvas.Whole();
    }

    Canvas mCanvas;
    bool mNear;
};

inline Material Plain(uint32_t color, float bevel, uint32_t seed, float gloss = 0.25f)
{
    Material m;
    m.base = Hex(color);
    m.bevel = bevel;
    m.seed = seed;
    m.gloss = gloss;
    return m;
}

inline float Ring(float d, float half_width) { return std::fabs(d) - half_width; }

inline Canvas Paint(int width, int height, const std::function<void(Painting&)>& paint, bool near = false)
{
    Painting p(width, height, near);
    paint(p);
    return p.Done();
}

} // namespace datagen
