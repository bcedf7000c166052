// The main-menu scene: a moonlit river valley at dusk. The background, the animated pieces that
// the menu lays over it (water, fog, lamps, owl eyes, spider and web), the corner pictures
// (bridge car, tree), the title's masks and star, and the skin values that place them.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Random.h"
#include "tools/datagen/SceneLayout.h"

#include <array>
#include <cmath>
#include <thread>

namespace datagen {

namespace scene {

// At t = 0 the river sits at x = 660; at t = 1 it has swung left to about 305 (660 - 300 + 78 *
// sin 5.5). The sine adds the meander, and its factor makes the bends grow towards the viewer. The
// bank tests, reeds, bushes and water cels all take their course from here, so a change moves them
// together.
float RiverCentre(float y)
{
    // A negative t would make the fractional powers below return NaN, so rows above the river's
    // start are held at its far end.
    float t = std::max(0.0f, RiverT(y));
    return 660 - 300 * std::pow(t, 1.2f) + 78 * std::sin(t * 5.5f) * std::pow(t, 0.75f);
}
// Runs from 4 px at t = 0 to 169 px at t = 1, so the river never narrows to nothing.
float RiverHalfWidth(float y) { return 4 + 165 * std::pow(std::max(0.0f, RiverT(y)), 1.1f); }

} // namespace scene

namespace {

using namespace scene;
constexpr float kPi = 3.14159265f;
const std::string kEffects = "gui/effects/mainmenu/";

// Besides the sky itself, the water in PaintBackground samples this for its reflection. Rows below
// the horizon clamp to the warm end colour.
Rgba SkyAt(float y)
{
    // Deep night at the top, violet and a last warm band just above the hills.
    float t = Clamp01(y / kHorizon);
    Rgba top = Hex(0x060920), mid = Hex(0x1C2350), low = Hex(0x4A4270), warm = Hex(0x8A6A7E);
    // Each band starts on the colour where the last one ended: at t = 0.55 the first gives mid,
    // and so does the start of the second. Move a limit in both places where it stands, or a hard
    // line appears across the sky.
    if (t < 0.55f)
        return Mix(top, mid, SmoothStep(0, 0.55f, t));
    if (t < 0.88f)
        return Mix(mid, low, SmoothStep(0.55f, 0.88f, t));
    return Mix(low, warm, SmoothStep(0.88f, 1.0f, t));
}

// Gives the y of a skyline at column x. The noise row is fixed at 0.5, so the result depends on x
// alone, and subtracting raises the crest because y grows downwards. A pixel belongs to the hill
// when its y is greater than this value.
float Ridge(float x, uint32_t seed, float base, float amplitude, float scale)
{
    return base - amplitude * Fbm(x / scale, 0.5f, seed, 5);
}

// Distance to the river's edge (negative on the water).
float RiverDistance(float x, float y)
{
    // A huge distance makes everything at or above the horizon count as dry land far from a bank,
    // so callers need no test of their own.
    if (y < kHorizon + 1)
        return 1e6f;
    // Measured along the row, not square to the bank: with the centre at 400 and a half width of
    // 50, x = 430 gives -20 and x = 470 gives 20.
    return std::fabs(x - RiverCentre(y)) - RiverHalfWidth(y);
}

// An anti-aliased stroke painted only over its own bounding box (for many small strokes).
void Stroke(Canvas& c, float ax, float ay, float bx, float by, float width, const Rgba& color)
{
    // The ends are ordered with min and max because a stroke may run in any direction. The margin
    // of width + 2 leaves room for the rounded ends and the soft edge.
    int x0 = int(std::min(ax, bx) - width - 2), x1 = int(std::max(ax, bx) + width + 2);
    int y0 = int(std::min(ay, by) - width - 2), y1 = int(std::max(ay, by) + width + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // SdSegment takes a radius, hence half the width. The distance is taken from the
            // pixel's centre.
            float d = SdSegment(x + 0.5f, y + 0.5f, ax, ay, bx, by, width / 2);
            // Turns distance into coverage over one pixel: 0.5 px inside gives 1, on the edge 0.5,
            // and 0.5 px outside gives 0.
            float cov = Clamp01(0.5f - d);
            if (cov > 0)
                c.Blend(x, y, color, cov);
        }
}

// Reeds along both banks, taller and darker towards the viewer.
void Reeds(Canvas& c)
{
    // The random numbers are drawn in sequence, so adding, removing or reordering a draw in the
    // loop changes every reed after it. The stream belongs to this painter alone, which keeps such
    // a change from moving trees, bushes or stars.
    Rng rng("gui/backgrounds/menu-title reeds");
    for (int i = 0; i < 420; ++i) {
        // The power of 0.8 pushes reeds towards the viewer: a draw of 0.5 becomes about 0.57 of
        // the way down. The 12 px offset keeps them off the horizon itself.
        float y = kHorizon + 12 + std::pow(rng.Uniform(), 0.8f) * (kHeight - kHorizon - 12);
        float t = RiverT(y);
        float side = rng.Uniform() < 0.5f ? -1 : 1;
        // The offset from the edge runs from -4 to 10, so some reeds stand in the shallows and
        // most on the bank. The factor 0.4 + t spreads them wider as they come closer.
        float x = RiverCentre(y) + side * (RiverHalfWidth(y) + rng.Range(-4, 10) * (0.4f + t));
        // At t = 0 a reed is 3 to 7 px tall, at t = 1 it is 20 to 48 px.
        float h = (6 + 34 * t) * rng.Range(0.5f, 1.2f);
        float lean = rng.Range(-0.35f, 0.35f) * h;
        Rgba col = Mix(Hex(0x1A2440), Hex(0x070B16), t);
        Stroke(c, x, y, x + lean, y - h, 0.6f + 1.6f * t, col);
        // The head sits at nine tenths of the stem and follows its lean. The stem is already
        // painted, so the head covers it.
        if (rng.Uniform() < 0.3f) {
            // A cattail head catching the moon on its right side.
            float hx = x + lean * 0.9f, hy = y - h * 0.9f;
            Stroke(c, hx, hy, hx + lean * 0.08f, hy - 3 - 6 * t, 1.6f + 2.4f * t, Mix(Hex(0x2A2230), Hex(0x120C14), t));
            Stroke(c, hx + 0.8f + t, hy - 1, hx + 0.8f + t, hy - 2 - 5 * t, 0.6f, Hex(0x7A88B8, 0.6f));
        }
    }
}

// Poplars and round trees along the horizon, dark against the haze.
void DistantTrees(Canvas& c)
{
    Rng rng("gui/backgrounds/menu-title trees");
    for (int i = 0; i < 34; ++i) {
        float x = rng.Range(0, 560);
        // The houses in PaintBackground, eaves included, reach from 160 - 18 = 142 to 252 + 13 =
        // 265. Tree centres stay out of that gap, so it has to follow if the houses move.
        if (x > 140 && x < 265)
            continue; // the hamlet
        float base = kHorizon + rng.Range(-3, 6), h = rng.Range(14, 38), w = h * rng.Range(0.18f, 0.4f);
        bool round = rng.Uniform() < 0.4f;
        for (int py = int(base - h - 2); py <= int(base + 1); ++py)
            for (int px = int(x - w - 2); px <= int(x + w + 2); ++px) {
                float fx = px + 0.5f, fy = py + 0.5f;
                // A round crown is a circle centred a little above mid-height; a poplar is an
                // ellipse as tall as the whole tree.
                float d = round ? SdCircle(fx, fy, x, base - h * 0.55f, w * 1.3f)
                                : SdEllipse(fx, fy, x, base - h / 2, w, h / 2);
                // Taking the minimum of two distances joins the shapes: this adds a thin trunk
                // over the lowest 30% of the height.
                d = std::min(d, SdSegment(fx, fy, x, base, x, base - h * 0.3f, 1.0f));
                float cov = Clamp01(0.5f - d);
                // Zero on the left half and up to 0.5 at the right, so the side facing the moon is
                // paler.
                float lit = Clamp01((fx - x) / w) * 0.5f;
                if (cov > 0)
                    c.Blend(px, py, Mix(Hex(0x0B1022), Hex(0x323C66), lit), cov);
            }
    }
}

// Dark bushes on the far bank, breaking the line where the valley meets the hills.
void Bushes(Canvas& c)
{
    Rng rng("gui/backgrounds/menu-title bushes");
    for (int i = 0; i < 46; ++i) {
        float x = rng.Range(250, 640), y = kHorizon + rng.Range(-2, 10);
        // Leaves out bushes that would stand in the water or within 6 px of it. The test comes
        // before the other draws, so a skipped bush uses up only two random numbers.
        if (std::fabs(x - RiverCentre(y)) < RiverHalfWidth(y) + 6)
            continue;
        float r = rng.Range(3, 9);
        // Four overlapping discs make one ragged clump. Their centres are lifted by up to r and
        // never lowered, so the clump rises from its base line.
        for (int k = 0; k < 4; ++k) {
            float cx = x + rng.Range(-r, r), cy = y - rng.Range(0, r);
            float rr = r * rng.Range(0.6f, 1.0f);
            for (int py = int(cy - rr - 1); py <= int(cy + rr + 1); ++py)
                for (int px = int(cx - rr - 1); px <= int(cx + rr + 1); ++px) {
                    float cov = Clamp01(0.5f - SdCircle(px + 0.5f, py + 0.5f, cx, cy, rr));
                    // The product is above zero only where a pixel lies both right of and above
                    // the disc's centre, which confines the moonlight to the upper right quarter.
                    float lit = Clamp01((px - cx) / rr) * Clamp01((cy - py) / rr);
                    if (cov > 0)
                        c.Blend(px, py, Mix(Hex(0x0E1428), Hex(0x3A4676), lit * 0.7f), cov);
                }
        }
    }
}

// Works from back to front. The first pass computes sky, clouds, hills, land and water for each
// pixel on its own; the later steps stamp objects over the result. Moving a step changes what
// covers what, as with the lantern that has to come after its post.
Canvas PaintBackground()
{
    Canvas c(kWidth, kHeight);
    const uint32_t cloudSeed = 11, hillSeed = 23, farSeed = 37, landSeed = 41;
    c.ForEach([&](int ix, int iy, Rgba& px) {
        float x = ix + 0.5f, y = iy + 0.5f;
        Rgba col = SkyAt(y);
        // Thin clouds, lit on the side facing the moon.
        float band = SmoothStep(110, 170, y) * (1 - SmoothStep(250, 300, y));
        // The noise is stretched far more across (260) than down (38), which draws the clouds out
        // into flat streaks.
        float cloud = Fbm(x / 260.0f, y / 38.0f, cloudSeed, 6);
        // The band fades clouds in between y = 110 and 170 and out again between 250 and 300, so
        // none touch the top of the sky.
        cloud = SmoothStep(0.48f, 0.78f, cloud) * band;
        // Falls off with distance from the moon: 1 at its centre and about 0.37 at 220 px.
        float moonLit = std::exp(-std::hypot(x - kMoonX, y - kMoonY) / 220.0f);
        col = Mix(col, Mix(Hex(0x2A2E55), Hex(0xA9B3D6), moonLit), cloud * 0.7f);
        // Far mountains, then nearer wooded hills, both fading into the haze at the horizon.
        float far = Ridge(x, farSeed, kHorizon - 6, 88, 210);
        if (y > far) {
            // Zero at the crest and one at the horizon, so the mountain dissolves downwards into
            // haze.
            float haze = SmoothStep(far, kHorizon, y);
            col = Mix(Hex(0x283058), Hex(0x463F6A), haze * 0.7f);
            col = Mix(col, Hex(0x3B4372), 0.25f * (1 - Fbm(x / 40.0f, y / 18.0f, farSeed + 1, 4)));
        }
        // The sine adds slow waves of 14 px to the noise, giving these hills a different rhythm
        // from the far range. Their colour replaces the mountains instead of mixing with them.
        float hill = Ridge(x, hillSeed, kHorizon + 2, 46, 120) + 14 * std::sin(x / 95.0f);
        if (y > hill) {
            float tex = Fbm(x / 9.0f, y / 7.0f, hillSeed + 3, 4);
            col = Mix(Hex(0x121A33), Hex(0x1E2A48), tex);
        }
        // The valley floor: dark meadows, lighter towards the water.
        if (y > kHorizon) {
            float t = RiverT(y);
            // The grain grows with t, from 14 by 6 px far away to 44 by 18 px at t = 1, which
            // gives the flat valley its perspective.
            float tex = Fbm(x / (14 + 30 * t), y / (6 + 12 * t), landSeed, 5);
            Rgba land = Mix(Hex(0x17223A), Hex(0x0B1222), SmoothStep(0, 1, t));
            land = Mix(land, Hex(0x24344E), tex * 0.55f);
            float bank = RiverDistance(x, y);
            land = Mix(land, Hex(0x2E3E5A), (1 - SmoothStep(0, 10 + 30 * t, bank)) * 0.6f);
            // Where the hill line dips below the horizon, the first 8 px keep what was painted
            // behind it. Farther down the land covers everything.
            if (y > hill || y > kHorizon + 8)
                col = land;
            if (bank < 0) {
                // Water mirrors the sky above the horizon and shivers with small ripples.
                float mirror = kHorizon - (y - kHorizon) * 1.2f;
                // The reflected row climbs 1.2 px for each px below the horizon, so 100 px down
                // shows the sky 120 px up. The clamp at 0 holds the top colour once the mirror
                // passes the picture's edge.
                Rgba water = Scale(SkyAt(std::max(0.0f, mirror)), 0.95f);
                // Ripples are much wider than tall, and their height grows from 1.5 to 6.5 px as
                // the water comes closer.
                float ripple = Fbm(x / 40.0f, y / (1.5f + 5 * t), landSeed + 9, 5);
                water = Mix(water, Hex(0x0C1230), 0.15f + 0.45f * ripple);
                // Streaks of the lit sky on the ripples, and the dark bank mirrored along the edges.
                water = Mix(water, Hex(0x8A8AB8), SmoothStep(0.62f, 0.8f, ripple) * 0.35f * (1 - t));
                water = Mix(water, Hex(0x060914),
                    (1 - SmoothStep(-RiverHalfWidth(y) * 0.5f, -2, bank)) * 0.0f
                        + SmoothStep(-8 - 20 * t, 0, bank) * 0.55f);
                // A column of light under the moon, widening from 14 to 74 px towards the viewer.
                // The ripple term breaks it into separate glints.
                float glint = std::exp(-std::pow((x - kMoonX) / (14 + 60 * t), 2.0f)) * SmoothStep(0.55f, 0.8f, ripple);
                water = Mix(water, Hex(0xD8E2FF), glint * 0.65f);
                // Over the last 3 px before the bank the water blends into the colour already in
                // col, which softens the shoreline. That is why col must receive the land first.
                float edge = SmoothStep(-3, 0, bank);
                col = Mix(water, col, edge);
            }
        }
        px = col;
    });
    // Far to near: trees on the horizon, then bushes, then the reeds in front of both.
    DistantTrees(c);
    Bushes(c);
    Reeds(c);
    // Stars in the upper sky.
    Rng rng("gui/backgrounds/menu-title stars");
    for (int i = 0; i < 260; ++i) {
        // Multiplying the height by a second random factor crowds the stars towards the top of the
        // sky.
        float x = rng.Range(0, kWidth), y = rng.Range(0, 250) * rng.Range(0.3f, 1.0f);
        float b = rng.Range(0.2f, 1.0f);
        // Squaring makes bright stars rare: 0.5 drops to 0.25 while 1 stays 1. Both the size and
        // the strength of the glow use the result.
        b *= b;
        // No star may show through the moon or its bright inner halo.
        if (std::hypot(x - kMoonX, y - kMoonY) < 70)
            continue;
        AddGlow(c, x, y, 1.2f + 2.2f * b, Hex(0xE8EEFF), 0.5f + 0.5f * b);
    }
    // The moon with its halo and faint seas.
    AddGlow(c, kMoonX, kMoonY, 240, Hex(0x6A78B8), 0.45f);
    AddGlow(c, kMoonX, kMoonY, 90, Hex(0xB8C4F0), 0.5f);
    Material moon;
    moon.paint = [](float x, float y) {
        float seas = Fbm(x / 16.0f, y / 16.0f, 5, 4);
        return Mix(Hex(0xF4F1E6), Hex(0xB9BCCB), SmoothStep(0.5f, 0.7f, seas));
    };
    moon.bevel = 40;
    moon.ambient = 0.8f;
    moon.rimStrength = 0.1f;
    moon.gloss = 0;
    DrawShape(
        c, [](float x, float y) { return SdCircle(x, y, kMoonX, kMoonY, kMoonRadius); }, moon);
    // The hamlet across the river: dark roofs, warm windows where the lamps glow.
    Material house;
    house.base = Hex(0x151B30);
    house.bevel = 2;
    house.rimStrength = 0.25f;
    house.gloss = 0;
    auto houses = [](float x, float y) {
        float d = 1e6f;
        const float xs[] = {160, 190, 226, 252};
        const float ws[] = {16, 13, 17, 11};
        for (int i = 0; i < 4; ++i) {
            // Every second house is 5 px taller, 23 instead of 18, so the roofs do not line up.
            float base = kHorizon - 2, top = base - 18 - (i % 2) * 5;
            float body = SdBox(x, y, xs[i], (base + top) / 2, ws[i], (base - top) / 2, 0.5f);
            // A pitched roof: a box cut by two slopes.
            float roofY = top - 9;
            float roof = std::max(
                {(y - top), (roofY - y) + std::fabs(x - xs[i]) * 0.8f - 0.0f, std::fabs(x - xs[i]) - ws[i] - 2});
            roof = std::max(roof, -(y - roofY - std::fabs(x - xs[i]) * 0.7f));
            d = std::min({d, body, roof});
        }
        return d;
    };
    DrawShape(c, houses, house);
    for (const Lamp& l : kLamps) {
        Material window;
        window.base = Hex(0xFFC978);
        window.ambient = 1;
        window.rimStrength = 0;
        window.gloss = 0;
        window.bevel = 1;
        // Only lamps left of x = 300 get a window pane, since the hamlet stands there. The glow
        // below is added for each lamp wherever it is.
        if (l.x < 300)
            DrawShape(
                c, [&](float x, float y) { return SdBox(x, y, l.x, l.y, 2.5f, 3.0f, 0.5f); }, window);
        AddGlow(c, l.x, l.y, 26 * l.scale + 6, Hex(0xFFB05A), 0.35f);
    }
    // The ferry landing: a post with its lantern on the near bank.
    Material post;
    post.base = Hex(0x2A2230);
    post.bevel = 2;
    // The index ties the landing to the fourth entry of kLamps, so reordering that table moves the
    // post and lantern. The post spans 1 to 25 px below the lamp's position, and the lantern,
    // drawn afterwards, covers its top.
    DrawShape(
        c, [](float x, float y) { return SdBox(x, y, kLamps[3].x, kLamps[3].y + 13, 1.6f, 12, 0.8f); }, post);
    Material lantern;
    lantern.base = Hex(0xFFD98A);
    lantern.ambient = 1;
    lantern.bevel = 2;
    DrawShape(
        c, [](float x, float y) { return SdBox(x, y, kLamps[3].x, kLamps[3].y, 3, 4, 1.5f); }, lantern);
    return c;
}

// The title, lit from the moon, with a dark halo that lifts it off the sky: a picture of its own
// over the scene, so the credits can lay their panel between the two.
Canvas PaintTitle(const Canvas& letters)
{
    // The mask must be kWidth wide, as the loops below read it up to that column. Its height
    // decides the height of the result.
    Canvas c(kWidth, letters.Height());
    Canvas halo = letters.Blurred(7);
    for (int y = 0; y < letters.Height(); ++y)
        for (int x = 0; x < kWidth; ++x)
            c.Blend(x, y, Hex(0x02030A), halo.At(x, y).a * 0.55f);
    // The blurred alpha serves as a height map: flat inside a stroke, sloping at its edges. The
    // sharp mask still supplies the outline, so the blur affects shading only.
    Canvas height = letters.Blurred(2.2f);
    // The outermost pixels are skipped because the slope is taken from the neighbours on both
    // sides.
    for (int y = 1; y + 1 < letters.Height(); ++y)
        for (int x = 1; x + 1 < kWidth; ++x) {
            float cov = letters.At(x, y).a;
            if (cov <= 0)
                continue;
            float hx = height.At(x + 1, y).a - height.At(x - 1, y).a;
            float hy = height.At(x, y + 1).a - height.At(x, y - 1).a;
            // The normal leans away from rising ground: at a letter's right edge the height falls,
            // hx is negative and nx becomes positive, towards the moon. The factor 3 sets how
            // steep the edges look.
            float nx = -hx * 3, ny = -hy * 3, nz = 1;
            float n = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= n, ny /= n, nz /= n;
            // The moon is up to the right of the letters.
            float diffuse = std::max(0.0f, nx * 0.5f + ny * -0.45f + nz * 0.74f);
            float rim = std::pow(std::max(0.0f, nx * 0.7f - ny * 0.3f), 2.0f);
            // Runs from 90 px above the baseline to 10 px below it. The colour stays silver for
            // the first 20% and then warms to gold.
            float t = Clamp01((y - (kTitleBaseline - 90)) / 100.0f);
            Rgba base = Mix(Hex(0xE9EEFF), Hex(0xC9954F), SmoothStep(0.2f, 1.0f, t));
            // A flat face has the normal (0, 0, 1), so diffuse is 0.74 and the base colour is
            // scaled by about 0.9. Slopes towards the moon go above that, those turned away sink
            // towards 0.35.
            Rgba lit = Scale(base, 0.35f + 0.75f * diffuse);
            lit = Mix(lit, Hex(0xFFFFFF), rim * 0.5f);
            float grain = Fbm(x / 3.0f, y / 3.0f, 77, 3);
            lit = Scale(lit, 0.92f + 0.16f * grain);
            // The colour goes in fully opaque and the mask's coverage alone shapes the soft edge.
            c.Blend(x, y, WithAlpha(lit, 1), cov);
        }
    return c;
}

// The white mask has two uses: PaintTitle shades it, and GenerateMenuScene stores it as
// title_letters_shape. Coming from one drawing, the two pictures line up pixel for pixel.
Canvas TitleLetters()
{
    Canvas mask(kWidth, kTitleMaskHeight);
    Face face(FaceName::SerifBold, kTitlePixels);
    std::u32string text = Utf8ToUtf32(kTitle);
    int w = TextWidth(face, text);
    // The halving is done in whole numbers, so the text starts on a full pixel.
    DrawText(mask, face, text, float((kWidth - w) / 2), float(kTitleBaseline), Hex(0xFFFFFF));
    return mask;
}

// Moonlight glinting on the river: cels of one seamless loop, only where the water is.
Canvas Water()
{
    std::vector<Canvas> cels;
    for (int k = 0; k < kWaterRows; ++k) {
        Canvas cel(kWaterW, kWaterH);
        // The cels share out one full turn, and the last stops a step short of it. Playback then
        // returns to cel 0 without showing the same picture twice.
        float angle = 2 * kPi * k / kWaterRows;
        cel.ForEach([&](int ix, int iy, Rgba& px) {
            // Converts the cel's pixel to scene coordinates, so the river's edge and the moon's
            // column fall where the background painted them.
            float x = kWaterX + ix + 0.5f, y = kWaterY + iy + 0.5f;
            float inside = 1 - SmoothStep(-6, 0, RiverDistance(x, y));
            // Dry pixels are left as the new canvas has them.
            if (inside <= 0)
                return;
            float t = RiverT(y);
            // The sample point travels round a circle of radius 1.5 in the noise, using its x and
            // z axes. Ending where it began is what makes the loop seamless; a straight path would
            // jump at the end.
            float n = Fbm3(x / 7.0f + 1.5f * std::cos(angle), y / (1.6f + 3 * t), 1.5f * std::sin(angle), 901, 3);
            float column = std::exp(-std::pow((x - kMoonX) / (10 + 55 * t), 2.0f));
            float glint = SmoothStep(0.56f, 0.72f, n) * column * inside;
            // Glints fade out over the 6 px next to the cel's border, so the picture's rectangle
            // does not show where it cuts the river.
            float edgeFade = SmoothStep(0, 6, float(std::min({ix, iy, kWaterW - 1 - ix, kWaterH - 1 - iy})));
            px = WithAlpha(Hex(0xE4ECFF), glint * 0.9f * edgeFade);
        });
        cels.push_back(std::move(cel));
    }
    return Canvas::Stack(cels);
}

// Mist over the valley floor, drawn additively: a slow seamless loop.
Canvas Fog()
{
    std::vector<Canvas> cels;
    for (int k = 0; k < kFogRows; ++k) {
        Canvas cel(kFogW, kFogH);
        float angle = 2 * kPi * k / kFogRows;
        cel.ForEach([&](int ix, int iy, Rgba& px) {
            float y = iy + 0.5f;
            // The mist gathers from the top of the cel down to y = 55, stays full to 85 and thins
            // out to nothing at the bottom edge.
            float envelope = SmoothStep(0, 55, y) * (1 - SmoothStep(85, kFogH, y));
            // The same circular path through the noise as in Water, with the smaller radius 0.8
            // for a calmer drift.
            float n = Fbm3(ix / 140.0f + 0.8f * std::cos(angle), y / 36.0f, 0.8f * std::sin(angle), 433, 5);
            float d = SmoothStep(0.35f, 0.75f, n) * envelope;
            // Fades the left and right 60 px, as the envelope does for top and bottom.
            float side = SmoothStep(0, 60, float(ix)) * SmoothStep(0, 60, float(kFogW - 1 - ix));
            px = WithAlpha(Hex(0x8C9AC8), d * 0.32f * side);
        });
        cels.push_back(std::move(cel));
    }
    return Canvas::Stack(cels);
}

// A lamp's warm glow; the rows flicker a little (the menu shows the first).
Canvas LampGlow()
{
    std::vector<Canvas> cels;
    // One strength per cel. Raising kLampRows without adding values here would fill the rest with
    // zeros and give dark cels.
    const float flicker[kLampRows] = {1.0f, 0.92f, 0.97f, 0.88f};
    for (int k = 0; k < kLampRows; ++k) {
        Canvas cel(kLampSize, kLampSize);
        float c = kLampSize / 2.0f;
        cel.ForEach([&](int x, int y, Rgba& px) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // Beyond the rim 1 - d is negative and its fractional power would be NaN, so this exit
            // has to come before the halo.
            if (d >= 1)
                return;
            float core = std::exp(-d * d * 40) * 0.9f;
            float halo = std::pow(1 - d, 2.2f) * 0.55f;
            // At the centre core and halo add up to 1.45, which stays above 1 even at the weakest
            // flicker of 0.88. The heart of the lamp therefore keeps its brightness and only the
            // halo wavers.
            float a = Clamp01((core + halo) * flicker[k]);
            px = WithAlpha(Mix(Hex(0xFF9A3C), Hex(0xFFF0C8), Clamp01(core * 1.3f)), a);
        });
        cels.push_back(std::move(cel));
    }
    return Canvas::Stack(cels);
}

// The owl's eyes opening, glowing and closing again: a blink played once from time to time.
Canvas OwlEyes()
{
    std::vector<Canvas> cels;
    // How far the lids are open in each cel. The repeated 1.0 holds the gaze for three cels before
    // it closes.
    const float open[kEyesRows] = {0.15f, 0.55f, 1.0f, 1.0f, 1.0f, 0.5f, 0.1f};
    for (int k = 0; k < kEyesRows; ++k) {
        // Drawn at three times the size and reduced later, which smooths the edges; hence the
        // factor 3 on each measure until then.
        Canvas cel(kEyesW * 3, kEyesH * 3);
        for (int side = 0; side < 2; ++side) {
            float cx = (side == 0 ? 13.0f : 31.0f) * 3, cy = 10.0f * 3;
            // Only the height shrinks. The iris and pupil below keep their size, so the lids seem
            // to close over them.
            float ry = 6.5f * 3 * open[k];
            Material eye;
            eye.paint = [&](float x, float y) {
                float r = std::hypot(x - cx - 2, y - cy) / (6.5f * 3);
                Rgba iris = Mix(Hex(0xFFE27A), Hex(0xE08A1E), Clamp01(r));
                return r < 0.38f ? Hex(0x120A04) : iris;
            };
            eye.bevel = 8;
            eye.ambient = 0.85f;
            eye.gloss = 0.6f;
            eye.rimStrength = 0.1f;
            DrawShape(
                cel, [&](float x, float y) { return SdEllipse(x, y, cx, cy, 7.0f * 3, std::max(0.8f, ry)); }, eye);
        }
        // The glow is added after the reduction, so its positions and radius are in final pixels,
        // without the factor 3.
        Canvas small = cel.Downsample(3);
        for (int side = 0; side < 2; ++side)
            AddGlow(small, side == 0 ? 13.0f : 31.0f, 10, 10, Hex(0xFFD060), 0.25f * open[k]);
        cels.push_back(std::move(small));
    }
    return Canvas::Stack(cels);
}

// The spider: a lit round body and eight legs; "up" and "down" raise and lower the legs.
Canvas Spider(float legLift)
{
    // Positions and sizes are given in final pixels and multiplied by s; Downsample at the end
    // brings the picture back to size.
    const int s = 3;
    Canvas c(kSpiderW * s, kSpiderH * s);
    float cx = kSpiderW / 2.0f * s, cy = 24.0f * s;
    auto legs = [&](float x, float y) {
        float d = 1e6f;
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 4; ++i) {
                // Four legs per side, at -50, -20, 10 and 40 degrees.
                float a = (-50 + i * 30) * kPi / 180;
                // A positive lift raises the knees by 3 px per unit.
                float kx = cx + side * (9 + 4 * std::cos(a)) * s, ky = cy + (std::sin(a) * 9 - 5 - legLift * 3) * s;
                // The lift spreads the feet: at 1 the four of a side move by -3, -1, 1 and 3 px
                // vertically, and at -1 the other way round. At 0 they rest.
                float fx = cx + side * (17 + 2 * std::cos(a)) * s,
                      fy = cy + (std::sin(a) * 14 + 4 + legLift * 2 * (i - 1.5f)) * s;
                d = std::min(d, SdSegment(x, y, cx + side * 3 * s, cy - 2 * s, kx, ky, 1.2f * s));
                d = std::min(d, SdSegment(x, y, kx, ky, fx, fy, 0.9f * s));
            }
        return d;
    };
    auto body = [&](float x, float y) {
        return SmoothMin(SdEllipse(x, y, cx, cy + 5 * s, 8.0f * s, 9.5f * s),
            SdEllipse(x, y, cx, cy - 6 * s, 5.0f * s, 4.5f * s), 2.0f * s);
    };
    Material leg;
    leg.base = Hex(0x2A2030);
    leg.bevel = 2 * s;
    leg.rim = Hex(0xAFC4FF);
    leg.rimStrength = 0.8f;
    // The legs go first so that the body hides the points where they join it.
    DrawShape(c, legs, leg);
    Material shell;
    shell.paint = [&](float, float y) {
        float stripe = std::sin((y - cy) / (2.4f * s)) * 0.5f + 0.5f;
        // The stripes fade in around the body's centre line, so they mark the abdomen and leave
        // the head plain.
        return Mix(Hex(0x3A2A3A), Hex(0x5A3A48), stripe * SmoothStep(cy - 2 * s, cy + 2 * s, y));
    };
    shell.bevel = 7 * s;
    shell.gloss = 0.45f;
    shell.rim = Hex(0xB8CCFF);
    DrawShape(c, body, shell);
    // Two tiny eyes catching the moon.
    AddGlow(c, cx - 2 * s, cy - 8 * s, 1.6f * s, Hex(0xFFFFFF), 0.9f);
    AddGlow(c, cx + 2 * s, cy - 8 * s, 1.6f * s, Hex(0xFFFFFF), 0.9f);
    return c.Downsample(s);
}

// The web in the top-left corner and the thread that reaches down to the resting spider.
Canvas SpiderWeb()
{
    // Tall enough to reach 10 px below the spider's top, so the thread ends behind its body
    // whatever kSpiderY is.
    const int height = kSpiderY + 10 - kWebY;
    const int s = 2;
    Canvas c(kWebW * s, height * s);
    Rng rng("gui/effects/mainmenu/spider_web");
    // The spokes meet 6 px outside the canvas, which makes the web look fixed beyond the corner of
    // the screen.
    const float ox = -6 * s, oy = -6 * s;
    std::vector<float> spokes;
    // Spokes stand 10.5 degrees apart and shift by at most 3, so they stay in ascending order. The
    // rings rely on that when they join spoke i to spoke i + 1.
    for (int i = 0; i < 9; ++i)
        spokes.push_back((4 + i * 10.5f + rng.Range(-3, 3)) * kPi / 180);
    auto strand = [&](float x, float y) {
        float d = 1e6f;
        for (float a : spokes)
            d = std::min(d, SdSegment(x, y, ox, oy, ox + std::cos(a) * 175 * s, oy + std::sin(a) * 175 * s, 0.35f * s));
        for (int ring = 1; ring < 11; ++ring) {
            // The gaps widen outwards: ring 1 lies at 15.5 px, ring 2 at 32 and ring 5 at 87.5.
            float r = (ring * 15 + ring * ring * 0.5f) * s;
            for (size_t i = 0; i + 1 < spokes.size(); ++i) {
                // Pulls in the far end of each strand by 4% per ring, so the outer strands slant
                // more than the inner ones.
                float sag = 1 - 0.04f * ring;
                float a0 = spokes[i], a1 = spokes[i + 1];
                d = std::min(d,
                    SdSegment(x, y, ox + std::cos(a0) * r, oy + std::sin(a0) * r, ox + std::cos(a1) * r * sag,
                        oy + std::sin(a1) * r * sag, 0.3f * s));
            }
        }
        // The thread: from the web down to the spider's back.
        float tx = (kSpiderX + kSpiderW / 2.0f - kWebX) * s;
        // The thread hangs at the spider's middle, converted to the web's own coordinates, and
        // starts at 60 px, among the strands.
        d = std::min(d, SdSegment(x, y, tx, 60.0f * s, tx, float(height * s), 0.4f * s));
        return d;
    };
    c.ForEach([&](int x, int y, Rgba& px) {
        float cov = Coverage(strand, float(x), float(y));
        if (cov <= 0)
            return;
        float shine = 0.55f + 0.45f * ValueNoise(x / 9.0f, y / 9.0f, 5);
        px = WithAlpha(Mix(Hex(0x8896C0), Hex(0xF0F4FF), shine), cov * 0.8f);
    });
    return c.Downsample(s);
}

// A gnarled willow in the bottom-right corner; the owl sits on its branch.
Canvas Tree()
{
    const int s = 2;
    Canvas c(kTreeW * s, kTreeH * s);
    Rng rng("gui/effects/mainmenu/tree");
    struct Limb {
        float ax, ay, bx, by, r;
    };
    // Start point, end point and radius in final pixels; wood applies the scale. The clumps of
    // leaves draw random numbers in this order, so inserting a limb also moves the foliage of
    // those after it.
    std::vector<Limb> limbs = {
        {190, 440, 175, 300, 30},
        {175, 300, 160, 210, 22},
        {160, 210, 150, 120, 15},
        {150, 120, 120, 40, 9},
        {165, 240, 90, 150, 10},
        {90, 150, 40, 120, 6},
        {160, 190, 230, 110, 10},
        {230, 110, 262, 80, 7},
        {175, 300, 90, 262, 11},
        {90, 262, 30, 250, 6},
        {150, 120, 175, 60, 6},
    };
    // SmoothMin welds the limbs together with rounded joints, where a plain minimum would leave
    // creases.
    auto wood = [&](float x, float y) {
        float d = 1e6f;
        for (const Limb& l : limbs)
            d = SmoothMin(d, SdSegment(x, y, l.ax * s, l.ay * s, l.bx * s, l.by * s, l.r * s), 6.0f * s);
        // Roots spreading at the foot.
        d = SmoothMin(d, SdEllipse(x, y, 190.0f * s, 440.0f * s, 60.0f * s, 22.0f * s), 10.0f * s);
        // Shifting the distance by noise roughens the outline. The noise is stretched downwards,
        // so the knots run along the trunk.
        d += (Fbm(x / (6.0f * s), y / (14.0f * s), 3, 3) - 0.5f) * 5 * s;
        return d;
    };
    // Willow fronds: clumps around the ends of the upper limbs.
    std::vector<std::array<float, 3>> clumps;
    for (const Limb& l : limbs) {
        // Leaves out the three thick trunk pieces (radii 30, 22 and 15). The other eight limbs
        // carry three clumps each, 24 in all.
        if (l.r > 12)
            continue;
        for (int k = 0; k < 3; ++k) {
            // Up to 1.1, so a clump may hang a little past the limb's end.
            float t = rng.Range(0.4f, 1.1f);
            clumps.push_back({l.ax + (l.bx - l.ax) * t + rng.Range(-10, 10),
                l.ay + (l.by - l.ay) * t + rng.Range(-6, 14), rng.Range(13, 22)});
        }
    }
    auto leaves = [&](float x, float y) {
        float d = 1e6f;
        for (auto& k : clumps)
            d = SmoothMin(d, SdEllipse(x, y, k[0] * s, k[1] * s, k[2] * 1.2f * s, k[2] * 0.75f * s), 6.0f * s);
        // Fine across and long down, this noise cuts the clumps into hanging strands.
        float strands = (Fbm(x / (2.5f * s), y / (30.0f * s), 9, 4) - 0.5f) * 22 * s;
        return d + strands;
    };
    Material leaf;
    leaf.paint = [&](float x, float y) {
        float n = Fbm(x / (5.0f * s), y / (9.0f * s), 12, 3);
        return Mix(Hex(0x0E1E24), Hex(0x24424A), n);
    };
    leaf.bevel = 10 * s;
    leaf.rim = Hex(0x9FC0FF);
    leaf.rimStrength = 0.55f;
    leaf.gloss = 0.05f;
    Material bark;
    bark.paint = [&](float x, float y) {
        float n = Fbm(x / (4.0f * s), y / (20.0f * s), 4, 4);
        return Mix(Hex(0x1A1520), Hex(0x3A3040), n);
    };
    bark.bevel = 14 * s;
    bark.rim = Hex(0xB0C8FF);
    bark.rimStrength = 0.7f;
    bark.gloss = 0.08f;
    // The foliage goes behind the wood, which keeps the branches and the owl's perch visible.
    DrawShape(c, leaves, leaf);
    DrawShape(c, wood, bark);
    // The owl on its branch, eyes shut until the menu opens them.
    float ox = kOwlX * s, oy = kOwlY * s;
    Material feathers;
    feathers.paint = [&](float x, float y) {
        float n = Fbm(x / (2.0f * s), y / (3.0f * s), 21, 3);
        float chest = SmoothStep(oy + 8 * s, oy + 30 * s, y);
        return Mix(Mix(Hex(0x3C3240), Hex(0x6A5A5E), n), Hex(0x8A7A70), chest * 0.4f);
    };
    feathers.bevel = 9 * s;
    feathers.rim = Hex(0xC0D2FF);
    feathers.rimStrength = 0.7f;
    auto owl = [&](float x, float y) {
        float body = SdEllipse(x, y, ox, oy + 24 * s, 15.0f * s, 21.0f * s);
        float head = SdEllipse(x, y, ox, oy, 16.0f * s, 12.0f * s);
        float earL = SdSegment(x, y, ox - 10 * s, oy - 8 * s, ox - 14 * s, oy - 17 * s, 2.5f * s);
        float earR = SdSegment(x, y, ox + 10 * s, oy - 8 * s, ox + 14 * s, oy - 17 * s, 2.5f * s);
        // The smooth join runs head into body, while the plain minimum keeps the ears pointed.
        return std::min(SmoothMin(body, head, 5.0f * s), std::min(earL, earR));
    };
    DrawShadow(c, owl, 3.0f * s, 4.0f * s, 4.0f * s, 0.6f);
    DrawShape(c, owl, feathers);
    Material lids;
    lids.base = Hex(0x2A2230);
    lids.bevel = 2 * s;
    // The closed lids sit 9 px either side of the middle, matching the eyes in OwlEyes, whose
    // centres at 13 and 31 are 18 px apart. Change both together.
    for (int side = -1; side <= 1; side += 2)
        DrawShape(
            c, [&](float x, float y) { return SdEllipse(x, y, ox + side * 9.0f * s, oy, 6.0f * s, 1.4f * s); }, lids);
    Material beak;
    beak.base = Hex(0xB08A50);
    beak.bevel = 2 * s;
    DrawShape(
        c, [&](float x, float y) { return SdEllipse(x, y, ox, oy + 6 * s, 2.0f * s, 3.5f * s); }, beak);
    return c.Downsample(s);
}

// An old cart on the end of the stone bridge, bottom-left, its lantern lit.
Canvas BridgeCar()
{
    const int s = 2;
    Canvas c(kBridgeW * s, kBridgeH * s);
    auto stone = [&](float x, float y) {
        float deck = SdBox(x, y, 130.0f * s, 178.0f * s, 190.0f * s, 36.0f * s, 4.0f * s);
        float arch = SdEllipse(x, y, 300.0f * s, 236.0f * s, 80.0f * s, 56.0f * s);
        float pier = SdBox(x, y, 60.0f * s, 200.0f * s, 70.0f * s, 40.0f * s, 6.0f * s);
        // The maximum with the negated arch cuts the opening out of the deck; the minimum then
        // adds the pier.
        return std::min(std::max(deck, -arch), pier);
    };
    Material masonry;
    masonry.paint = [&](float x, float y) {
        float row = std::floor(y / (12.0f * s));
        // Odd rows are shifted by 10 px of the 22 px stone length, so the upright joints do not
        // line up from row to row.
        float col = std::floor((x + (int(row) % 2) * 10.0f * s) / (22.0f * s));
        // Distance from the start of the row or of the stone, whichever is nearer. Below 1.5 px it
        // is painted as mortar.
        float joint = std::min(std::fmod(y, 12.0f * s), std::fmod(x + (int(row) % 2) * 10.0f * s, 22.0f * s));
        // The top byte of a hash of row and column gives each stone one tone between 0 and 1, the
        // same for all its pixels.
        float tone = (HashInts(uint32_t(row), uint32_t(col), 5) >> 24) / 255.0f;
        Rgba c0 = Mix(Hex(0x2A2C3E), Hex(0x444860), tone);
        return joint < 1.5f * s ? Hex(0x141622) : c0;
    };
    masonry.bevel = 6 * s;
    masonry.rim = Hex(0xA8BCF0);
    masonry.rimStrength = 0.4f;
    DrawShape(c, stone, masonry);
    // The cart: a box on two wheels, with a shaft and a lantern hung on a pole.
    float cx = 150 * s, cy = 118 * s;
    auto cart = [&](float x, float y) {
        float box = SdBox(x, y, cx, cy, 58.0f * s, 22.0f * s, 3.0f * s);
        float load = SdEllipse(x, y, cx - 6 * s, cy - 26 * s, 48.0f * s, 16.0f * s);
        float shaft = SdSegment(x, y, cx + 55 * s, cy + 12 * s, cx + 120 * s, cy + 24 * s, 3.0f * s);
        float pole = SdSegment(x, y, cx - 52 * s, cy - 10 * s, cx - 64 * s, cy - 70 * s, 2.2f * s);
        return std::min({box, load, shaft, pole});
    };
    Material planks;
    planks.paint = [&](float x, float y) {
        float plank = std::fmod(y, 8.0f * s) < 1.2f * s ? 0.3f : 1.0f;
        float grain = Fbm(x / (20.0f * s), y / (2.0f * s), 8, 3);
        return Scale(Mix(Hex(0x3A2A22), Hex(0x5E4634), grain), plank);
    };
    planks.bevel = 5 * s;
    planks.rim = Hex(0xB8C8FF);
    planks.rimStrength = 0.6f;
    // The shadow falls on the stone already painted and has to lie under the cart.
    DrawShadow(c, cart, 6.0f * s, 10.0f * s, 6.0f * s, 0.55f);
    DrawShape(c, cart, planks);
    for (int w = 0; w < 2; ++w) {
        float wx = cx + (w == 0 ? -34 : 34) * s, wy = cy + 26 * s;
        auto wheel = [&](float x, float y) {
            // The absolute value turns the circle into a band 3 px to either side of radius 17, a
            // rim from 14 to 20 px. The spokes are 16 px long and so end inside it.
            float ring = std::fabs(SdCircle(x, y, wx, wy, 17.0f * s)) - 3.0f * s;
            float spokes = 1e6f;
            for (int k = 0; k < 6; ++k) {
                float a = k * kPi / 3 + 0.3f;
                spokes = std::min(
                    spokes, SdSegment(x, y, wx, wy, wx + std::cos(a) * 16 * s, wy + std::sin(a) * 16 * s, 1.5f * s));
            }
            return std::min(ring, std::min(spokes, SdCircle(x, y, wx, wy, 4.0f * s)));
        };
        Material iron;
        iron.base = Hex(0x3A3440);
        iron.bevel = 3 * s;
        iron.gloss = 0.5f;
        iron.rim = Hex(0xC8D6FF);
        DrawShape(c, wheel, iron);
    }
    // Shares its x with the top of the pole. The lantern's centre ends up 50 px above the cart's,
    // 20 px below the pole's tip, so it seems to hang there.
    float lx = cx - 64 * s, ly = cy - 62 * s;
    Material glass;
    glass.base = Hex(0xFFD58A);
    glass.ambient = 1;
    glass.bevel = 4 * s;
    DrawShape(
        c, [&](float x, float y) { return SdBox(x, y, lx, ly + 12 * s, 6.0f * s, 8.0f * s, 2.0f * s); }, glass);
    // Added before the reduction, so the radius carries the factor s, unlike the glow in OwlEyes.
    AddGlow(c, lx, ly + 12 * s, 60.0f * s, Hex(0xFFB060), 0.55f);
    return c.Downsample(s);
}

// A four-pointed sparkle that swells and fades over the cels (drawn additively).
Canvas TitleStar()
{
    std::vector<Canvas> cels;
    for (int k = 0; k < kStarRows; ++k) {
        // Taken at the middle of each cel, so life never reaches 0 or 1 and no cel is wasted on an
        // invisible star.
        float life = (k + 0.5f) / kStarRows;
        float bright = std::sin(life * kPi);
        Canvas cel(kStarSize, kStarSize);
        float c = kStarSize / 2.0f, rot = life * 0.8f;
        cel.ForEach([&](int x, int y, Rgba& px) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            // Turns the pixel into the star's own axes; over its life the star rotates by almost
            // 0.8 radians.
            float rx = dx * std::cos(rot) - dy * std::sin(rot), ry = dx * std::sin(rot) + dy * std::cos(rot);
            float r = std::hypot(dx, dy);
            // Each ray falls off quickly across its axis and slowly along it, with a reach of 7
            // px. Two of them at right angles give the four points.
            float rays = std::exp(-std::fabs(rx) * 1.3f) * std::exp(-std::fabs(ry) / 7)
                + std::exp(-std::fabs(ry) * 1.3f) * std::exp(-std::fabs(rx) / 7);
            float core = std::exp(-r * r / 6);
            // The last 3 px before the cel's edge fade to zero, so no ray is cut off by the
            // border.
            float a = Clamp01((rays * 0.8f + core) * bright) * (1 - SmoothStep(c - 3, c, r));
            px = WithAlpha(Mix(Hex(0xFFD88A), Hex(0xFFFFFF), core), a);
        });
        cels.push_back(std::move(cel));
    }
    return Canvas::Stack(cels);
}

// How high the stars rise over a letter, across its width (only the opaque profile counts).
Canvas TopShape()
{
    Canvas c(kTopShapeW, kTopShapeH);
    for (int x = 0; x < kTopShapeW; ++x) {
        float t = (x + 0.5f) / kTopShapeW;
        // The profile starts at about 35% of the height at the sides and climbs to the full height
        // in the middle. The pixels from there down to the bottom are filled.
        float h = kTopShapeH * (0.35f + 0.65f * std::pow(std::sin(t * kPi), 1.5f));
        for (int y = 0; y < kTopShapeH; ++y)
            if (y >= kTopShapeH - h)
                c.At(x, y) = WithAlpha(Hex(0xFFFFFF), 0.6f + 0.4f * (y / float(kTopShapeH)));
    }
    return c;
}

} // namespace

// Paints all pictures, hands them to the area, builds a preview of the first view and writes the
// skin values. Pictures, preview and skin share the same layout constants and row counts, so a
// change in the layout reaches all three.
void GenerateMenuScene(Area& area)
{
    // Made before the threads start, because the title job reads it. From then on it is only read.
    Canvas letters = TitleLetters();
    std::vector<std::thread> jobs;
    // The pictures are independent: paint them side by side, write them in a fixed order.
    Canvas background, title, water, fog, lamp, eyes, spiderNormal, spiderUp, spiderDown, web, tree, bridge, star, top;
    // Each job writes only to canvases no other job touches, so no lock is needed. The title is
    // painted in the same job as the background but does not depend on it.
    jobs.emplace_back([&] {
        background = PaintBackground();
        title = PaintTitle(letters);
    });
    jobs.emplace_back([&] {
        water = Water();
        fog = Fog();
    });
    jobs.emplace_back([&] {
        lamp = LampGlow();
        eyes = OwlEyes();
        star = TitleStar();
        top = TopShape();
    });
    jobs.emplace_back([&] {
        spiderNormal = Spider(0);
        spiderUp = Spider(1);
        spiderDown = Spider(-1);
        web = SpiderWeb();
    });
    jobs.emplace_back([&] { tree = Tree(); });
    jobs.emplace_back([&] { bridge = BridgeCar(); });
    // All jobs must end before the canvases are read below. A std::thread destroyed while still
    // joinable would also end the program.
    for (auto& j : jobs)
        j.join();

    // The main/background-image path in the skin repeats this name, so rename both together.
    area.Picture("gui/backgrounds/menu-scene", background);
    area.Picture("gui/backgrounds/menu-title", title);
    area.Picture(kEffects + "water", water);
    area.Picture(kEffects + "fog", fog);
    area.Picture(kEffects + "lamp_lighting", lamp);
    area.Picture(kEffects + "owl_eyes", eyes);
    area.Picture(kEffects + "spider_normal", spiderNormal);
    area.Picture(kEffects + "spider_up", spiderUp);
    area.Picture(kEffects + "spider_down", spiderDown);
    area.Picture(kEffects + "spider_web", web);
    area.Picture(kEffects + "bridge_car", bridge);
    area.Picture(kEffects + "tree", tree);
    area.Picture(kEffects + "title_letters_shape", letters);
    area.Picture(kEffects + "title_fair_top_shape", top);
    area.Picture(kEffects + "title_star", star);

    // The scene as the menu first shows it, for the contact sheet.
    Canvas preview = background;
    preview.Draw(title, 0, 0);
    // The cels are stacked from top to bottom, so the first is the top part of the picture. The
    // row count passed in must be the one the strip was built with.
    auto firstCel = [](const Canvas& c, int rows) { return c.Crop(0, 0, c.Width(), c.Height() / rows); };
    preview.Draw(firstCel(water, kWaterRows), kWaterX, kWaterY);
    for (const Lamp& l : kLamps) {
        Canvas glow = firstCel(lamp, kLampRows).Resized(int(kLampSize * l.scale), int(kLampSize * l.scale));
        // The glow is added pixel by pixel, centred on the lamp, with the lamp's scale as its
        // strength as well as its size.
        for (int y = 0; y < glow.Height(); ++y)
            for (int x = 0; x < glow.Width(); ++x)
                preview.Add(int(l.x) - glow.Width() / 2 + x, int(l.y) - glow.Height() / 2 + y, glow.At(x, y), l.scale);
    }
    // Anchored to the bottom-left corner by the picture's own height; the tree is anchored to the
    // bottom right in the same way.
    preview.Draw(bridge, 0, kHeight - bridge.Height());
    Canvas fogCel = firstCel(fog, kFogRows);
    for (int y = 0; y < fogCel.Height(); ++y)
        for (int x = 0; x < fogCel.Width(); ++x)
            preview.Add(kFogX + x, kFogY + y, fogCel.At(x, y));
    preview.Draw(tree, kWidth - tree.Width(), kHeight - tree.Height());
    // The position repeats the formula of eyesX and eyesY below. Keep the two equal, or the
    // preview will differ from the menu.
    preview.Draw(firstCel(eyes, kEyesRows).Crop(0, 0, kEyesW, kEyesH), kWidth - kTreeW + kOwlX - kEyesW / 2,
        kHeight - kTreeH + kOwlY - kEyesH / 2);
    preview.Draw(web, kWebX, kWebY);
    preview.Draw(spiderNormal, kSpiderX, kSpiderY);
    area.previews.push_back(preview);

    // The skin values that place the effects, from the table above.
    XmlNode& skin = area.skin;
    const std::string e = "main/effects/";
    // The row count comes from the constant that built the strip, so the skin and the picture
    // cannot disagree about the number of cels.
    skin.Set(e + "water", "animation_rows", std::to_string(kWaterRows));
    skin.Set(e + "water", "animation_time", "2.4");
    skin.Set(e + "water", "position", Pair(kWaterX, kWaterY));
    skin.Set(e + "fog", "animation_rows", std::to_string(kFogRows));
    skin.Set(e + "fog", "animation_time", "9");
    skin.Set(e + "fog", "position", Pair(kFogX, kFogY));
    skin.Set(e + "fog", "additive_draw_mode", "true");
    skin.Set(e + "lamps/animation", "rows", std::to_string(kLampRows));
    skin.Set(e + "lamps/animation", "time", "1.2");
    // The entries are named lamp0, lamp1 and so on in table order, one for each lamp in kLamps.
    for (size_t i = 0; i < std::size(kLamps); ++i) {
        skin.Set(e + "lamps/lamp" + std::to_string(i), "position", Pair(int(kLamps[i].x), int(kLamps[i].y)));
        skin.Set(e + "lamps/lamp" + std::to_string(i), "scale", Number(kLamps[i].scale));
    }
    // The tree's top-left corner, plus the owl's place in the tree, minus half an eye cel, so that
    // the cel is centred on the owl's head.
    int eyesX = kWidth - kTreeW + kOwlX - kEyesW / 2, eyesY = kHeight - kTreeH + kOwlY - kEyesH / 2;
    skin.Set(e + "owl", "animation_rows", std::to_string(kEyesRows));
    skin.Set(e + "owl", "animation_time", "0.9");
    skin.Set(e + "owl", "position", Pair(eyesX, eyesY));
    skin.Set(e + "owl", "animation_interval", "4; 11");
    skin.Set(e + "spider/spider", "position", Pair(kSpiderX, kSpiderY));
    skin.Set(e + "spider/spider", "speed", "70");
    skin.Set(e + "spider/spider", "animation_interval", "3; 8");
    skin.Set(e + "spider/spider", "animation_dt", "0.12");
    skin.Set(e + "spider/spider_web", "position", Pair(kWebX, kWebY));
    // The scene is the menu's own picture; the title is drawn over it.
    skin.Set("main/background-image", "path", "gui/backgrounds/menu-scene");

    // The title's wind, sparkle and star settings go into the common skin; the values that place
    // the scene's effects went into the area's own skin.
    XmlNode& common = area.commonSkin;
    const std::string t = "main/effects/title/";
    common.Set(t + "wind", "speed_x", "0.4; 1.2");
    common.Set(t + "wind", "time", "1.2; 2.8");
    common.Set(t + "wind", "dtime", "2.5; 6");
    common.Set(t + "wind", "impulse_abs", "18; 46");
    common.Set(t + "wind", "width", "0.3; 0.7");
    common.Set(t + "fair", "stars_per_sec_per_pixel", "0.3");
    common.Set(t + "star", "animation_rows", std::to_string(kStarRows));
    common.Set(t + "star", "animation_time", "1.6");
}

} // namespace datagen
