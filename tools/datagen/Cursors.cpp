// The thirteen mouse cursors, each a small lit object with its hot spot written to the skin.
#include "tools/datagen/Areas.h"

#include <cmath>

namespace datagen {

namespace {

// Draws the skin's mouse cursors in code and registers each as a picture together with its hot
// spot. A table pairs a name and a hot spot with a drawing function; the generator walks it, gives
// each function a canvas at three times the final size and shrinks the result, which smooths the
// edges. The drawing functions build outlines from distance functions, where negative means
// inside, and paint them back to front. Paired states such as the open and closed lock share one
// outline function.
constexpr int kSize = 40, kS = 3; // drawn 3 x 3 supersampled
constexpr float kPi = 3.14159265f;

struct Cursor {
    const char* kind;
    // In pixels of the finished 40 x 40 picture, so these are not passed through S.
    int hotX, hotY;
    void (*draw)(Canvas&);
};

// Turns cursor units into canvas pixels: S(20) is 60, the middle of the 120-pixel canvas. Radii,
// bevels and blend widths need it as much as positions do, since distances are measured on the
// large canvas.
float S(float v) { return v * kS; }

Material Metal(uint32_t rgb, uint32_t rim = 0xFFF0C8)
{
    Material m;
    m.base = Hex(rgb);
    m.rim = Hex(rim);
    m.bevel = S(2.2f);
    m.gloss = 0.55f;
    m.rimStrength = 0.5f;
    return m;
}

// The shadow must come first or it would darken the shape. Details laid on top, such as the
// match's head, call DrawShape directly and so cast none.
void Shape(Canvas& c, const Sdf& sdf, const Material& m)
{
    DrawShadow(c, sdf, S(1.5f), S(2), S(1.5f), 0.55f);
    DrawShape(c, sdf, m);
}

void Pointer(Canvas& c)
{
    std::vector<float> arrow
        = {S(3), S(3), S(3), S(30), S(10), S(23), S(15), S(34), S(20), S(32), S(15), S(21), S(24), S(21)};
    Shape(
        c, [&](float x, float y) { return SdPolygon(x, y, arrow) - S(0.6f); }, Metal(0xDCE4F8, 0xFFE0A0));
}

void Candle(Canvas& c)
{
    Shape(
        c, [](float x, float y) { return SdBox(x, y, S(20), S(27), S(5), S(11), S(1.5f)); }, Metal(0xEDE4D0, 0xFFD08A));
    Shape(
        c, [](float x, float y) { return SdEllipse(x, y, S(20), S(37), S(10), S(2.5f)); }, Metal(0xB8914A));
    Material flame;
    // Pale yellow at y 14 and fully orange from y 4 upwards: (14 - 4) / 10 = 1.
    flame.paint = [](float, float y) { return Mix(Hex(0xFFF6C0), Hex(0xFF8A20), Clamp01((S(14) - y) / S(10))); };
    flame.ambient = 1;
    flame.bevel = S(2);
    DrawShape(
        c,
        [](float x, float y) {
            return SmoothMin(
                SdCircle(x, y, S(20), S(12), S(3)), SdSegment(x, y, S(20), S(12), S(20), S(3), S(0.4f)), S(3));
        },
        flame);
    AddGlow(c, S(20), S(10), S(14), Hex(0xFFB050), 0.5f);
}

void Match(Canvas& c)
{
    Material wood = Metal(0xD8B07A, 0xFFE8C0);
    wood.gloss = 0.1f;
    Shape(
        c, [](float x, float y) { return SdSegment(x, y, S(8), S(8), S(32), S(32), S(2)); }, wood);
    Material head = Metal(0xB8302A, 0xFFB0A0);
    head.gloss = 0.3f;
    DrawShape(
        c, [](float x, float y) { return SdEllipse(x, y, S(8), S(8), S(4), S(4.5f)); }, head);
}

Sdf Padlock(bool open)
{
    return [open](float x, float y) {
        float body = SdBox(x, y, S(20), S(26), S(11), S(9), S(2.5f));
        float lift = open ? S(5) : 0;
        float shackle = std::fabs(SdCircle(x, y, S(20), S(15) - lift, S(7))) - S(1.8f);
        shackle = std::max(shackle, y - (S(17) - lift));
        float legL = SdSegment(x, y, S(13), S(15) - lift, S(13), S(18) - lift * 0.0f, S(1.8f));
        // A huge distance loses to the other parts in the final min, so the open lock simply has
        // no right leg, while the left one stretches to stay in the body.
        float legR = open ? 1e6f : SdSegment(x, y, S(27), S(15), S(27), S(18), S(1.8f));
        float hole = SdCircle(x, y, S(20), S(25), S(2));
        return std::min({std::max(body, -hole), shackle, legL, legR});
    };
}

void Lock(Canvas& c) { Shape(c, Padlock(false), Metal(0xC89A48)); }
void LockOpen(Canvas& c) { Shape(c, Padlock(true), Metal(0xC89A48)); }

void Magnify(Canvas& c)
{
    Shape(
        c,
        [](float x, float y) {
            float ring = std::fabs(SdCircle(x, y, S(16), S(16), S(10))) - S(2.2f);
            float handle = SdSegment(x, y, S(23), S(23), S(34), S(34), S(3));
            return std::min(ring, handle);
        },
        Metal(0xC8CCD8));
    Material glass;
    glass.base = Hex(0x9FC4FF, 0.35f);
    glass.gloss = 0.9f;
    glass.bevel = S(6);
    DrawShape(
        c, [](float x, float y) { return SdCircle(x, y, S(16), S(16), S(8.5f)); }, glass);
}

void Attach(Canvas& c)
{
    // A hook on a short chain.
    Shape(
        c,
        [](float x, float y) {
            float hook = std::fabs(SdCircle(x, y, S(20), S(26), S(7))) - S(1.8f);
            // Cuts a square notch into the ring's right side, which leaves the hook's opening.
            hook = std::max(hook, -(SdBox(x, y, S(27), S(22), S(4), S(4), 0)));
            float shank = SdSegment(x, y, S(13), S(26), S(13), S(12), S(1.8f));
            float link1 = std::fabs(SdEllipse(x, y, S(13), S(8), S(3), S(4.5f))) - S(1.2f);
            return std::min({hook, shank, link1});
        },
        Metal(0xB8BCC8, 0xE8F0FF));
}

Sdf Crank()
{
    return [](float x, float y) {
        float arc = std::fabs(SdCircle(x, y, S(20), S(20), S(12))) - S(2);
        float a = std::atan2(y - S(20), x - S(20));
        // Angles grow clockwise because y points down, so this range lies at the lower left, where
        // the arrowhead is.
        if (a > 1.9f && a < 2.9f)
            arc = 1e6f; // the gap where the arrow points
        std::vector<float> head = {S(4), S(22), S(14), S(22), S(9), S(30)};
        return std::min(arc, SdPolygon(x, y, head));
    };
}

void TurnOn(Canvas& c)
{
    AddGlow(c, S(20), S(20), S(18), Hex(0xFFC060), 0.6f);
    Shape(c, Crank(), Metal(0xFFD070));
}

void TurnOff(Canvas& c) { Shape(c, Crank(), Metal(0x6A7090, 0xB0C0F0)); }

Sdf GhostShape()
{
    return [](float x, float y) {
        float head = SdCircle(x, y, S(20), S(15), S(10));
        float body = SdBox(x, y, S(20), S(24), S(10), S(9), S(2));
        // Three full waves over the body's 20 units, each swinging 1.6 up and down. The box
        // reaches down to y 33, so the cut, between 29.4 and 32.6, falls inside it and gives the
        // hem.
        float wave = std::sin((x - S(10)) / S(20) * 3 * 2 * kPi) * S(1.6f);
        body = std::max(body, y - (S(31) + wave));
        return std::min(head, body);
    };
}

// Both ghosts share body and eyes; the flag chooses between a glow, laid down first to stay
// behind, and a metal ring drawn last.
void Ghost(Canvas& c, bool inside)
{
    if (inside)
        AddGlow(c, S(20), S(20), S(19), Hex(0x9FD8FF), 0.5f);
    Material m;
    m.paint = [](float, float y) { return WithAlpha(Mix(Hex(0xF4F8FF), Hex(0xA8C0E8), Clamp01(y / S(34))), 0.88f); };
    m.bevel = S(5);
    m.gloss = 0.3f;
    m.rim = Hex(0x9FD8FF);
    DrawShape(c, GhostShape(), m);
    Material eyes;
    eyes.base = Hex(0x1A2040);
    eyes.bevel = S(1);
    DrawShape(
        c,
        [](float x, float y) {
            return std::min(SdEllipse(x, y, S(16), S(15), S(2), S(3)), SdEllipse(x, y, S(24), S(15), S(2), S(3)));
        },
        eyes);
    if (!inside) {
        Material ring = Metal(0xC89A48);
        DrawShape(
            c, [](float x, float y) { return std::fabs(SdCircle(x, y, S(20), S(20), S(17.5f))) - S(1.2f); }, ring);
    }
}

void GhostInside(Canvas& c) { Ghost(c, true); }
void GhostOutside(Canvas& c) { Ghost(c, false); }

Sdf HandShape(bool closed)
{
    return [closed](float x, float y) {
        float palm = SdBox(x, y, S(20), S(27), S(8), S(8), S(4));
        float d = palm;
        const float fx[] = {S(13.5f), S(18), S(22.5f), S(27)};
        for (int i = 0; i < 4; ++i) {
            // Open fingertips stand at y 6, 10, 11 and 12; closed ones all stand at 19, the palm's
            // upper edge, so only their round ends show above it.
            float top = closed ? S(19) : (i == 0 ? S(6) : S(9 + i));
            d = SmoothMin(d, SdSegment(x, y, fx[i], S(21), fx[i], top, S(2.3f)), S(1.5f));
        }
        float thumb = closed ? SdSegment(x, y, S(12), S(28), S(16), S(22), S(2.4f))
                             : SdSegment(x, y, S(12), S(29), S(5), S(21), S(2.4f));
        return SmoothMin(d, thumb, S(1.5f));
    };
}

void Hand(Canvas& c)
{
    Material skin = Metal(0xF0D2B0, 0xFFF0E0);
    skin.gloss = 0.2f;
    Shape(c, HandShape(false), skin);
}

void Dragging(Canvas& c)
{
    Material skin = Metal(0xF0D2B0, 0xFFF0E0);
    skin.gloss = 0.2f;
    Shape(c, HandShape(true), skin);
}

// Hot spots follow the drawings: the pointer's is the arrow's first corner, the magnifier's its
// lens centre, the hook's the bottom of its curve (26 + 7 = 33). Moving a shape means moving its
// entry here.
const Cursor kCursors[] = {
    {"pointer", 3, 3, Pointer},
    {"candle", 20, 4, Candle},
    {"match", 7, 7, Match},
    {"lock_open", 20, 26, LockOpen},
    {"lock", 20, 26, Lock},
    {"magnify", 16, 16, Magnify},
    {"attach", 20, 33, Attach},
    {"turn_on", 20, 20, TurnOn},
    {"turn_off", 20, 20, TurnOff},
    {"ghost_inside", 20, 20, GhostInside},
    {"ghost_outside", 20, 20, GhostOutside},
    {"hand", 13, 6, Hand},
    {"dragging", 20, 20, Dragging},
};

} // namespace

void GenerateCursors(Area& area)
{
    for (const Cursor& cursor : kCursors) {
        // The callback gets its own copy of the function pointer, so it holds no reference to the
        // loop variable and may run later.
        auto draw = cursor.draw;
        area.Picture(std::string("gui/cursors/") + cursor.kind, [draw] {
            Canvas c(kSize * kS, kSize * kS);
            draw(c);
            return c.Downsample(kS);
        });
        area.skin.Set(std::string("cursors/") + cursor.kind, "offset", Pair(cursor.hotX, cursor.hotY));
    }
}

} // namespace datagen
