// Shared interface painting: plaques, panels, lettering, night skies.
#include "tools/datagen/Paint.h"

#include "tools/datagen/Random.h"

namespace datagen {

// Paints at twice the size and shrinks at the end, so every length given in final pixels is
// multiplied by s. The layers build up in order: shadow, halo, glass, then the silver line, which
// needs the glass already there to read its alpha.
Canvas Plaque(int width, int height, float radius, float glow, bool pressed, bool dim, uint32_t seed)
{
    const int s = 2;
    // Keeps the body 4 pixels in from the picture's edge, leaving room for the shadow and the
    // halo.
    const float margin = 4;
    Canvas c(width * s, height * s);
    float cx = width * s / 2.0f, cy = height * s / 2.0f;
    float hw = (width / 2.0f - margin) * s, hh = (height / 2.0f - margin) * s;
    auto body = [&](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, radius * s); };
    DrawShadow(c, body, 0, (pressed ? 1.0f : 2.5f) * s, 2.5f * s, 0.7f);
    if (glow > 0) {
        // The halo gets a layer of its own because its pixels are assigned, not blended; written
        // straight to c they would wipe out the shadow.
        Canvas halo(c.Width(), c.Height());
        halo.ForEach([&](int x, int y, Rgba& px) {
            float d = body(x + 0.5f, y + 0.5f);
            if (d > 0)
                px = WithAlpha(Hex(0xFFC46A), glow * 0.55f * std::exp(-d / (2.5f * s)));
        });
        c.Draw(halo, 0, 0);
    }
    Material glass;
    glass.paint = [&](float, float y) {
        // Runs from 0 at the body's top edge to 1 at its bottom. Pressed swaps the light end to
        // the bottom, so the plaque looks hollowed.
        float t = (y - (cy - hh)) / (2 * hh);
        Rgba top = pressed ? Hex(0x101630) : Hex(0x2A3566), bottom = pressed ? Hex(0x222C58) : Hex(0x0E132C);
        Rgba c0 = Mix(top, bottom, Clamp01(t));
        if (glow > 0)
            c0 = Mix(c0, Hex(0x5A4A3A), glow * 0.35f);
        // Comes after the glow's warming, so a plaque both dim and glowing still turns mostly
        // grey.
        if (dim)
            c0 = Mix(c0, Hex(0x30323C), 0.6f);
        return WithAlpha(c0, 0.86f);
    };
    glass.bevel = 3.0f * s;
    glass.rim = glow > 0 ? Hex(0xFFD89A) : Hex(0xB8C8F0);
    glass.rimStrength = dim ? 0.2f : 0.55f;
    glass.gloss = dim ? 0.05f : 0.35f;
    glass.ambient = 0.6f;
    glass.seed = seed;
    DrawShape(c, body, glass);
    // A fine silver line inside the edge.
    Rgba line = dim ? Hex(0x6A6E7A) : (glow > 0 ? Hex(0xF2CF8A) : Hex(0x9AA8D0));
    c.ForEach([&](int x, int y, Rgba& px) {
        // Distance to a ring 3 pixels inside the edge, 0.6 to either side. At body -6 the result
        // is -1.2, full cover; at body -4 it is 0.8, a cover of 0.2.
        float d = std::fabs(body(x + 0.5f, y + 0.5f) + 3.0f * s) - 0.6f * s;
        if (d < 1) {
            Rgba keep = px;
            float cov = Clamp01(1 - d);
            // Takes over the glass's own alpha, so the line stays as translucent as what it lies
            // on.
            px = Mix(keep, WithAlpha(line, keep.a), cov * 0.8f);
        }
    });
    return c.Downsample(s);
}

Canvas Panel(int width, int height, uint32_t seed)
{
    const int s = 2;
    Canvas c(width * s, height * s);
    float cx = width * s / 2.0f, cy = height * s / 2.0f;
    auto slab = [&](float x, float y) {
        return SdBox(x, y, cx, cy, (width / 2.0f - 8) * s, (height / 2.0f - 8) * s, 14.0f * s);
    };
    DrawShadow(c, slab, 0, 4.0f * s, 5.0f * s, 0.75f);
    Material stone;
    stone.paint = [&](float x, float y) {
        float n = Fbm(x / (40.0f * s), y / (40.0f * s), seed, 5);
        float t = y / (height * s);
        Rgba c0 = Mix(Hex(0x222B52), Hex(0x10152E), t);
        c0 = Mix(c0, Hex(0x34406E), n * 0.45f);
        // Moonlight spreads from a point on the top edge, four fifths of the way across, and fades
        // with distance by the panel's width.
        float moon = std::exp(-std::hypot(x - width * s * 0.8f, y) / (width * s * 0.7f));
        return WithAlpha(Mix(c0, Hex(0x4A5690), moon * 0.35f), 0.94f);
    };
    stone.bevel = 10.0f * s;
    stone.rim = Hex(0xC8D6FF);
    stone.rimStrength = 0.45f;
    stone.gloss = 0.12f;
    stone.ambient = 0.65f;
    stone.seed = seed;
    DrawShape(c, slab, stone);
    // An engraved inner frame with small corner ornaments.
    auto frame = [&](float x, float y) {
        float d
            = std::fabs(SdBox(x, y, cx, cy, (width / 2.0f - 20) * s, (height / 2.0f - 20) * s, 8.0f * s)) - 0.9f * s;
        float ox = (width / 2.0f - 20) * s, oy = (height / 2.0f - 20) * s;
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i picks right over left, bit 1 lower over upper: i = 2 is the lower left
            // corner. The smaller distance joins each dot to the frame line as one shape.
            float px = cx + ((i & 1) ? ox : -ox), py = cy + ((i & 2) ? oy : -oy);
            d = std::min(d, SdCircle(x, y, px, py, 3.2f * s));
        }
        return d;
    };
    Material gilt;
    gilt.base = Hex(0xC8A060);
    gilt.bevel = 1.2f * s;
    gilt.gloss = 0.6f;
    gilt.rimStrength = 0.3f;
    DrawShape(c, frame, gilt);
    return c.Downsample(s);
}

void Lettering(Canvas& canvas, FaceName faceName, int pixels, const std::string& utf8, float cx, float baseline,
    const Rgba& color, float shadow)
{
    Face face(faceName, pixels);
    std::u32string text = Utf8ToUtf32(utf8);
    float x = cx - TextWidth(face, text) / 2.0f;
    if (shadow > 0) {
        // Blurred on a separate layer, so that what the canvas already holds stays sharp.
        Canvas layer(canvas.Width(), canvas.Height());
        DrawText(layer, face, text, x + pixels / 16.0f, baseline + pixels / 12.0f, Hex(0x000000));
        Canvas soft = layer.Blurred(std::max(1.0f, pixels / 14.0f));
        canvas.Draw(soft, 0, 0, shadow);
    }
    DrawText(canvas, face, text, x, baseline, color);
}

// Overwrites every pixel of the canvas, so it has to come before anything else painted there. The
// moon goes on last and covers the stars behind it.
void NightSky(Canvas& c, float moonX, float moonY, float moonRadius, uint32_t seed)
{
    float h = float(c.Height());
    c.ForEach([&](int ix, int iy, Rgba& px) {
        float x = ix + 0.5f, y = iy + 0.5f, t = y / h;
        Rgba col = Mix(Hex(0x050818), Hex(0x262B5C), SmoothStep(0.0f, 1.0f, t));
        col = Mix(col, Hex(0x5A4A72), SmoothStep(0.7f, 1.0f, t) * 0.7f);
        // The noise is stretched far more across than down, which draws the clouds out into flat
        // bands.
        float cloud = SmoothStep(0.5f, 0.8f, Fbm(x / 280.0f, y / 42.0f, seed, 6));
        float lit = std::exp(-std::hypot(x - moonX, y - moonY) / 240.0f);
        px = Mix(col, Mix(Hex(0x262A52), Hex(0xA0AAD0), lit), cloud * 0.6f);
    });
    Rng rng(seed);
    // One star to 2000 pixels: 240 on an 800 x 600 canvas. The order of the draws decides the sky
    // a seed gives.
    for (int i = 0; i < int(c.Width() * c.Height() / 2000); ++i) {
        float x = rng.Range(0, float(c.Width())), y = rng.Range(0, h * 0.7f);
        float b = rng.Range(0.1f, 1.0f);
        // Squaring b keeps most stars small and faint: 0.5 gives a radius of 1.7, 1.0 one of 3.2.
        AddGlow(c, x, y, 1.2f + 2 * b * b, Hex(0xE8EEFF), 0.4f + 0.5f * b * b);
    }
    AddGlow(c, moonX, moonY, moonRadius * 7, Hex(0x6A78B8), 0.4f);
    Material moon;
    moon.paint = [](float x, float y) {
        return Mix(Hex(0xF4F1E6), Hex(0xB9BCCB), SmoothStep(0.5f, 0.7f, Fbm(x / 16, y / 16, 5, 4)));
    };
    // A bevel as wide as the radius reaches the centre, shading the disc as a ball.
    moon.bevel = moonRadius;
    moon.ambient = 0.8f;
    moon.rimStrength = 0.1f;
    moon.gloss = 0;
    DrawShape(
        c, [&](float x, float y) { return SdCircle(x, y, moonX, moonY, moonRadius); }, moon);
}

} // namespace datagen
