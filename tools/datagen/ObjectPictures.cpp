// The pictures of the sample catalogue's presentations, each at the size the levels draw it: a
// place of a level is 128 x 128 field units unless the editor changed it, so every object that
// can stand on a place is painted on a 128 x 128 picture with clear surroundings (its catalogue
// junction point at the bottom middle, where it stands); the chest, which the game fits to its
// picture, has its own size; the candle's flame is an animation of four cels; the shadow is drawn
// at the size it lies under those objects.
#include "tools/datagen/ObjectPictures.h"

#include "tools/datagen/Painting.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

namespace {

// Parts are painted back to front: saucer, handle, body, then the drink. The handle's circle
// reaches left to x = 83 while the cup's wall stands near x = 90 at that height, so the body must
// come after it to hide the join.
void Teacup(Painting& p)
{
    auto saucer = [](float x, float y) { return SdEllipse(x, y, 64, 112, 50, 9); };
    auto body = [](float x, float y) { return SdPolygon(x, y, {30, 62, 90, 62, 82, 104, 38, 104}) - 3.0f; };
    auto handle = [](float x, float y) { return Ring(SdCircle(x, y, 94, 80, 11), 3.2f); };
    p.Shadow(saucer, 3, 3, 0.5f);
    p.Shape(saucer, Plain(0xE6EAF2, 5, 11, 0.4f));
    p.Shape(handle, Plain(0x5C8CD0, 2, 12, 0.5f));
    Material porcelain = Plain(0x5C8CD0, 7, 13, 0.45f);
    // The paint function gives the whole surface its colour, so it has to return the blue again
    // outside the light band, which runs from y = 76 to 84.
    porcelain.paint = [](float, float y) { return std::fabs(y - 80) < 4 ? Hex(0xF2F4FA) : Hex(0x5C8CD0); };
    p.Shape(body, porcelain);
    // The drink's ellipse spans y = 58 to 68 across the rim. Painted before the body, its lower
    // half would be covered.
    p.Shape([](float x, float y) { return SdEllipse(x, y, 60, 63, 29, 5); }, Plain(0x6B3A1E, 2, 14, 0.6f));
}

void Candlestick(Painting& p)
{
    auto base = [](float x, float y) {
        // SmoothMin melts the foot and the block above it into one outline with a small fillet; a
        // plain minimum would leave a hard crease where they meet.
        return SmoothMin(SdEllipse(x, y, 64, 116, 34, 7), SdBox(x, y, 64, 107, 22, 6, 3), 3);
    };
    auto stem = [](float x, float y) { return SmoothMin(SdBox(x, y, 64, 84, 5, 24, 2), SdCircle(x, y, 64, 82, 9), 3); };
    p.Shadow(base, 3, 3, 0.5f);
    p.Shape(stem, Plain(0xC8A040, 4, 21, 0.6f));
    // The base follows the stem because the stem runs down to y = 108, inside the base's block (y
    // = 101 to 113), and its end has to be hidden.
    p.Shape(base, Plain(0xC8A040, 5, 22, 0.6f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 58, 24, 5); }, Plain(0xB89030, 3, 23, 0.6f));
    // The candle covers y = 20 to 56, its foot overlapping the drip tray painted before it. No
    // flame is drawn here: that is a separate animated picture.
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 38, 8, 18, 2); }, Plain(0xF0E6CC, 4, 24, 0.2f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 20, 64, 16, 1.0f); }, Plain(0x2A2018, 1, 25));
}

// One cel of the flame: a rounded tongue rising from the wick at (12, 37), leaning and
// stretching a little from cel to cel, its core nearly white.
Canvas FlameCel(int cel)
{
    // Both tables are indexed by cel, so cel must stay within 0 to 3; raising kFlameCels above 4
    // needs new entries here first.
    const float sway[] = {0.0f, 1.5f, -1.0f, 0.8f};
    const float height[] = {28.0f, 31.0f, 26.0f, 29.5f};
    constexpr int kS = Painting::kS;
    Canvas c(24 * kS, 40 * kS);
    c.ForEach([&](int ix, int iy, Rgba& px) {
        // Shapes are worked out in picture units on a canvas kS times larger each way. The half
        // pixel samples at the pixel's centre, and Downsample at the end averages the fine pixels
        // into smooth edges.
        const float x = (ix + 0.5f) / kS, y = (iy + 0.5f) / kS;
        // The foot stays at y = 37 and just the tip moves: the tallest cel, 31, puts it at y = 6
        // and the shortest, 26, at y = 11, both inside the 40 units of height.
        const float tip = 37.0f - height[cel];
        const float u = (y - tip) / height[cel]; // 0 at the tip, 1 at the wick
        // Besides skipping pixels above and below the flame, this keeps both square roots below
        // from getting a negative argument.
        if (u <= 0.0f || u >= 1.0f)
            return;
        // The lean grows with the square of the distance from the wick, so the foot never slides:
        // cel 1 is off by 3 units at the tip, 0.75 halfway down and 0 at the wick.
        const float cx = 12.0f + sway[cel] * (1.0f - u) * (1.0f - u) * 2.0f;
        // The half width grows as a square root to about 5.4 at u = 0.8, then closes to 0 at the
        // wick. Both branches agree at 0.8, where the second factor is 1, so the outline has no
        // step.
        const float half = 6.0f * std::sqrt(u) * (u < 0.8f ? 1.0f : std::sqrt((1.0f - u) / 0.2f));
        const float across = std::fabs(x - cx) / std::max(half, 0.01f);
        // (1 - across) * half is the distance in units to the flame's side, so the edge fades in
        // over roughly one unit, and points outside clamp to 0.
        const float inside = Clamp01((1.0f - across) * half * 0.9f);
        if (inside <= 0.0f)
            return;
        // The pale core ends at 1 / 1.6 = 0.625 of the half width and is absent in the top quarter
        // of the flame.
        const float core = Clamp01(1.0f - across * 1.6f) * SmoothStep(0.25f, 0.6f, u);
        Rgba colour = Mix(Hex(0xE04808), Hex(0xFFB030), SmoothStep(0.0f, 0.5f, u));
        colour = Mix(colour, Hex(0xFFF8E0), core);
        // Near the tip the flame is under half opaque (0.45) and becomes solid by mid-height, or
        // sooner where the core is strong; the edge fade multiplies all of it.
        colour.a = inside * (0.45f + 0.55f * std::max(core, SmoothStep(0.05f, 0.5f, u)));
        px = colour;
    });
    return c.Downsample(kS);
}

void BrassKey(Painting& p)
{
    // The key is one distance function, not separate shapes, so its parts take a single material
    // and shadow without seams.
    auto key = [](float x, float y) {
        float bow = Ring(SdCircle(x, y, 30, 78, 14), 5);
        float shaft = SdBox(x, y, 72, 78, 32, 3.5f, 2);
        // The two teeth start at y = 80 and 81, just inside the shaft, which ends at 81.5. A plain
        // minimum keeps the gap between them, x = 89 to 92.5, from being blended shut.
        float bit = std::min(SdBox(x, y, 96, 88, 3.5f, 8, 1), SdBox(x, y, 86, 86, 3, 5, 1));
        return SmoothMin(SmoothMin(bow, shaft, 2), bit, 1.5f);
    };
    p.Shadow(key, 3, 2.5f, 0.55f);
    p.Shape(key, Plain(0xC8A040, 3, 31, 0.7f));
}

// The mantel clock's case and face; `open` swings its lower door aside.
void Clock(Painting& p, float dx, bool open, bool ringing)
{
    // dx shifts the case sideways, and the face, hands and bells below add the same dx, so the
    // ringing cels move as one piece.
    auto body = [dx](float x, float y) {
        return SmoothMin(SdBox(x, y, 64 + dx, 82, 38, 38, 6), SdCircle(x, y, 64 + dx, 48, 30), 4);
    };
    auto feet = [dx](float x, float y) {
        return std::min(SdBox(x, y, 40 + dx, 121, 6, 3, 1), SdBox(x, y, 88 + dx, 121, 6, 3, 1));
    };
    p.Shadow(body, 4, 3, 0.5f);
    p.Shape(feet, Plain(0x3A2414, 2, 41));
    Material wood = Plain(open ? 0xA0703C : 0x8C5A32, 6, 42, 0.3f);
    wood.paint = [dx, open](float x, float) {
        // The grain depends on x alone, so it runs up and down the case; it ranges from 0 to 1 and
        // darkens the wood by at most 35 percent.
        const float grain = 0.5f + 0.5f * std::sin((x - dx) * 0.9f + std::sin(x * 0.2f) * 2);
        return Mix(Hex(open ? 0xA0703C : 0x8C5A32), Hex(0x5E3A1E), grain * 0.35f);
    };
    p.Shape(body, wood);
    if (ringing) {
        for (float bx : {38.0f, 90.0f})
            p.Shape(
                [bx, dx](float x, float y) { return SdCircle(x, y, bx + dx, 22, 9); }, Plain(0xD8B040, 3, 43, 0.7f));
        for (float r : {20.0f, 27.0f}) {
            p.Shape(
                [r, dx](float x, float y) {
                    // The arcs have radii 38 and 45 round (64, 22). Their tops would lie above the
                    // picture, at y = -16 for the smaller, so what shows is a curved stroke on
                    // either side of the bells.
                    const float arc = Ring(SdCircle(x, y, 64 + dx, 22, r + 18), 1.2f);
                    // Below y = 24 a large distance counts as far outside the shape, which cuts
                    // the circles off there.
                    return y < 24 ? arc : 1e3f;
                },
                Plain(0xFFE890, 1, 44, 0.2f));
        }
    }
    p.Shape(
        [dx](float x, float y) { return Ring(SdCircle(x, y, 64 + dx, 52, 24), 2.5f); }, Plain(0xC8A040, 2, 45, 0.7f));
    p.Shape([dx](float x, float y) { return SdCircle(x, y, 64 + dx, 52, 21.5f); }, Plain(0xF2E8D0, 3, 46, 0.2f));
    // The long hand points to twelve and the short one near four. Their lengths, 15 and about 12,
    // stay inside the dial's radius of 21.5.
    auto hands = [dx](float x, float y) {
        return std::min(
            SdSegment(x, y, 64 + dx, 52, 64 + dx, 37, 1.6f), SdSegment(x, y, 64 + dx, 52, 75 + dx, 57, 1.8f));
    };
    p.Shape(hands, Plain(0x20160E, 1, 47));
    // These shapes do not follow dx: the open clock is painted with dx = 0. The dark opening goes
    // first, then the brass disc inside it, then the door at its right.
    if (open) {
        p.Shape([](float x, float y) { return SdBox(x, y, 64, 98, 22, 12, 2); }, Plain(0x1A1008, 2, 48, 0.05f));
        p.Shape([](float x, float y) { return SdCircle(x, y, 64, 103, 5); }, Plain(0xE0C050, 2, 49, 0.8f));
        p.Shape(
            [](float x, float y) {
                // The door's far edge is 32 units tall and the edge by the case 24, which makes it
                // look swung towards the viewer.
                return SdPolygon(x, y, {92, 86, 104, 82, 104, 114, 92, 110});
            },
            Plain(0x7A4A24, 2, 50));
    } else {
        // The closed door is an outline of the same box that the open clock fills with dark, so
        // the two states line up.
        p.Shape(
            [dx](float x, float y) { return Ring(SdBox(x, y, 64 + dx, 98, 22, 12, 2), 1.0f); }, Plain(0x5E3A1E, 1, 51));
    }
}

// The oil lamp: `oil` fills its glass, `lit` lights its wick.
void OilLamp(Painting& p, bool oil, bool lit)
{
    auto base = [](float x, float y) {
        return SmoothMin(SdEllipse(x, y, 64, 116, 30, 7), SdBox(x, y, 64, 110, 14, 8, 2), 3);
    };
    auto font = [](float x, float y) { return SdEllipse(x, y, 64, 88, 27, 17); };
    p.Shadow(base, 3, 3, 0.5f);
    p.Shape(base, Plain(0x707880, 4, 61, 0.5f));
    Material glass = Plain(oil ? 0xD09030 : 0xA8B8C8, 8, 62, 0.8f);
    // The glass is translucent in both states, more so when empty, letting what was painted before
    // it show through.
    glass.base.a = oil ? 0.85f : 0.45f;
    p.Shape(font, glass);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 68, 10, 4, 1); }, Plain(0x707880, 2, 63, 0.5f));
    // lit does not look at oil; the caller pairs them, and the lit picture asks for both. Glow and
    // flame must precede the chimney, whose thin glass (alpha 0.3) then lies over them.
    if (lit) {
        p.Glow(64, 44, 34, Hex(0xFFB040), 0.55f);
        p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 48, 4, 10); }, Plain(0xFFE6A0, 4, 64, 0.3f));
    }
    Material chimney = Plain(0xDDE6F0, 6, 65, 0.9f);
    chimney.base.a = 0.3f;
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 44, 12, 24, 8); }, chimney);
}

void Chest(Painting& p, bool open)
{
    auto body = [](float x, float y) { return SdBox(x, y, 88, 96, 80, 34, 4); };
    Material wood = Plain(open ? 0x8C5A2E : 0x7A4A24, 6, 71, 0.25f);
    wood.paint = [open](float, float y) {
        // A seam darkens the wood within 0.9 units of each multiple of 17: around y = 68, for
        // example, from 67.1 to 68.9.
        const float plank = std::fabs(std::fmod(y, 17.0f) - 8.5f) > 7.6f ? 0.55f : 1.0f;
        return Scale(Hex(open ? 0x8C5A2E : 0x7A4A24), plank);
    };
    p.Shadow(body, 4, 4, 0.55f);
    if (open) {
        // The lid stands open behind the body: its inside faces us, darker.
        Material lid = wood;
        // The lid is a copy of the wood with its paint replaced; the shade brightens from 0.8 at y
        // = 20 to full at y = 60.
        lid.paint = [](float, float y) { return Scale(Hex(0x5E381A), 0.8f + 0.2f * Clamp01((y - 20) / 40)); };
        p.Shape([](float x, float y) { return SdPolygon(x, y, {12, 64, 164, 64, 154, 14, 22, 14}) - 3.0f; }, lid);
        p.Shape([](float x, float y) { return SdBox(x, y, 88, 66, 76, 6, 2); }, Plain(0x1C1008, 2, 72, 0.05f));
        // The fmod sets the gold discs at uneven heights: x = 54 gives a centre at y = 60, x = 70
        // gives 64. The body, painted next, starts at y = 62 and covers their lower parts, so they
        // seem to lie inside.
        for (float cx : {54.0f, 70.0f, 86.0f, 102.0f, 118.0f})
            p.Shape([cx](float x, float y) { return SdEllipse(x, y, cx, 64 - std::fmod(cx, 5.0f), 8, 4); },
                Plain(0xE8C040, 2, 73, 0.9f));
        p.Shape(body, wood);
    } else {
        // The closed lid reaches y = 66, 4 units below the body's top edge; painting the body
        // second hides that overlap.
        p.Shape([](float x, float y) { return SdBox(x, y, 88, 50, 80, 16, 10); }, wood);
        p.Shape(body, wood);
    }
    // The bands and the lock come after both branches, so they lie over the body at the same spots
    // whether the chest is open or closed.
    for (float bx : {30.0f, 146.0f})
        p.Shape([bx](float x, float y) { return SdBox(x, y, bx, 96, 5, 34, 1); }, Plain(0x34302C, 2, 74, 0.4f));
    p.Shape([](float x, float y) { return SdBox(x, y, 88, 76, 11, 13, 2); }, Plain(0xC8A040, 2, 75, 0.7f));
    p.Shape([](float x, float y) { return std::min(SdCircle(x, y, 88, 73, 2.5f), SdBox(x, y, 88, 79, 1, 4, 0.5f)); },
        Plain(0x14100C, 1, 76));
}

// The first level's clutter: a book lying open, an apple, an inkwell and, for the valley behind
// the study's window, a pine.
void Book(Painting& p)
{
    auto cover = [](float x, float y) { return SdPolygon(x, y, {12, 114, 116, 114, 112, 100, 16, 100}) - 1.5f; };
    p.Shadow(cover, 3, 3, 0.5f);
    p.Shape(cover, Plain(0x7A2430, 3, 81, 0.3f));
    Material paper = Plain(0xEEE4C8, 3, 82, 0.1f);
    // The writing repeats every 4 units and rises 3.2 units from the gutter outwards, following
    // the slant of the pages. The gutter is darkened to 0.8 and clears within 10 units.
    paper.paint = [](float x, float y) {
        // Lines of writing across each page, the gutter shaded.
        const float line
            = std::fmod(y + std::fabs(x - 64) * 0.1f, 4.0f) < 1.0f && std::fabs(x - 64) > 8 && std::fabs(x - 64) < 40
            ? 0.75f
            : 1.0f;
        return Scale(Hex(0xEEE4C8), line * (0.8f + 0.2f * Clamp01(std::fabs(x - 64) / 10)));
    };
    // The two pages share the edge at x = 64, and growing both by 1 unit makes them overlap there,
    // so no cover shows through the gutter.
    p.Shape([](float x, float y) { return SdPolygon(x, y, {18, 104, 64, 108, 64, 92, 22, 84}) - 1.0f; }, paper);
    p.Shape([](float x, float y) { return SdPolygon(x, y, {64, 108, 110, 104, 106, 84, 64, 92}) - 1.0f; }, paper);
    p.Shape([](float x, float y) { return SdSegment(x, y, 66, 100, 70, 118, 1.5f); }, Plain(0xC8A040, 1, 83, 0.5f));
}

void Apple(Painting& p)
{
    // Two circles 20 units apart meet in a shallow dip at the top and bottom, softened by the
    // blend; the stem starts at y = 72, in the upper dip.
    auto body = [](float x, float y) { return SmoothMin(SdCircle(x, y, 54, 92, 24), SdCircle(x, y, 74, 92, 24), 6); };
    p.Shadow(body, 3, 3, 0.5f);
    Material skin = Plain(0xC0302A, 8, 91, 0.6f);
    // The shading runs from x = 40 to 100 while the apple spans about 30 to 98, so its left edge
    // stays fully light and its right edge is nearly the darkest tone.
    skin.paint = [](float x, float) { return Mix(Hex(0xD84A30), Hex(0x8A2018), Clamp01((x - 40) / 60)); };
    p.Shape(body, skin);
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 72, 67, 58, 1.6f); }, Plain(0x4A2C14, 1, 92));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 76, 60, 9, 4); }, Plain(0x4C8A2C, 2, 93, 0.4f));
}

void Inkwell(Painting& p)
{
    auto pot
        = [](float x, float y) { return SmoothMin(SdBox(x, y, 64, 100, 26, 18, 8), SdBox(x, y, 64, 78, 10, 6, 2), 3); };
    Material glass = Plain(0x203048, 7, 101, 0.9f);
    glass.base.a = 0.9f;
    p.Shadow(pot, 3, 3, 0.5f);
    p.Shape(pot, glass);
    // The quill is painted over the glass, its lower end within the neck (y = 72 to 84) so that it
    // seems to stand in the pot.
    p.Shape([](float x, float y) { return SdSegment(x, y, 66, 74, 92, 18, 1.5f); }, Plain(0xE8E0D0, 1, 102, 0.2f));
    p.Shape(
        [](float x, float y) {
            return SdPolygon(x, y, {80, 44, 98, 14, 100, 22, 86, 48});
        },
        Plain(0xF4EEE0, 2, 103, 0.2f));
}

void Pine(Painting& p)
{
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 112, 5, 12, 1); }, Plain(0x4A2E18, 2, 111));
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers start at y = 14, 40 and 66 and are 44 tall, so neighbours overlap by 18 units
        // and a lower tier covers the hem of the one above. The trunk, painted first, shows just
        // below the last.
        const float top = 14.0f + tier * 26.0f, half = 22.0f + tier * 9.0f, bottom = top + 44.0f;
        p.Shape(
            [=](float x, float y) {
                return SdPolygon(x, y, {64, top, 64 + half, bottom, 64 - half, bottom}) - 2.0f;
            },
            Plain(0x2E5A34, 4, 112 + static_cast<uint32_t>(tier), 0.2f));
    }
}

// The torch a new player carries: a wooden handle, a wrapped head and its flame.
void Torch(Painting& p)
{
    auto handle = [](float x, float y) { return SdSegment(x, y, 64, 124, 64, 52, 5.0f); };
    p.Shape(handle, Plain(0x6A4526, 3, 121, 0.2f));
    // The head spans y = 40 to 60 and hides the handle's top end; the flame, reaching down to y =
    // 46, is painted later so that it licks over the head.
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 50, 11, 10, 3); }, Plain(0x4A3A2A, 3, 122, 0.1f));
    p.Glow(64, 30, 26, Hex(0xFFB040), 0.7f);
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 30, 10, 16); }, Plain(0xFFB030, 4, 123, 0.1f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 34, 5, 9); }, Plain(0xFFF0C0, 2, 124, 0.1f));
}

} // namespace

// The painters use fixed coordinates, so a picture's size and its painter must change together.
// The lambdas return finished canvases, and variants of one object share a painter with different
// flags.
void PaintObjectPictures(Area& area)
{
    // Being constexpr, n can be used in the lambdas below without a capture.
    constexpr int n = kPlaceSize;
    area.Picture("gui/objects/teacup", [] { return Paint(n, n, Teacup, true); });
    area.Picture("gui/objects/candlestick", [] { return Paint(n, n, Candlestick, true); });
    // What every search by image asks for.
    area.Picture(TaskIconPath("teacup"), [] { return TaskIcon(Paint(n, n, Teacup, true)); });
    // The icon is made from a fresh painting by the same painter, so a change to the candlestick
    // reaches both its picture and its icon.
    area.Picture(TaskIconPath("candlestick"), [] { return TaskIcon(Paint(n, n, Candlestick, true)); });
    area.Picture("gui/objects/candle_flame", [] {
        std::vector<Canvas> cels;
        for (int i = 0; i < kFlameCels; ++i)
            cels.push_back(FlameCel(i));
        return Canvas::Stack(cels);
    });
    area.Picture("gui/objects/brass_key", [] { return Paint(n, n, BrassKey, true); });
    area.Picture("gui/objects/clock_closed", [] {
        return Paint(
            n, n, [](Painting& p) { Clock(p, 0, false, false); }, true);
    });
    area.Picture("gui/objects/clock_open", [] {
        return Paint(
            n, n, [](Painting& p) { Clock(p, 0, true, false); }, true);
    });
    // Two cels, the clock 3 units left and then 3 units right of its place, make the shaking.
    area.Picture("gui/objects/clock_ringing", [] {
        return Canvas::Stack({Paint(
                                  n, n, [](Painting& p) { Clock(p, -3, false, true); }, true),
            Paint(
                n, n, [](Painting& p) { Clock(p, 3, false, true); }, true)});
    });
    area.Picture("gui/objects/oil_lamp_empty", [] {
        return Paint(
            n, n, [](Painting& p) { OilLamp(p, false, false); }, true);
    });
    area.Picture("gui/objects/oil_lamp_filled", [] {
        return Paint(
            n, n, [](Painting& p) { OilLamp(p, true, false); }, true);
    });
    area.Picture("gui/objects/oil_lamp_lit", [] {
        return Paint(
            n, n, [](Painting& p) { OilLamp(p, true, true); }, true);
    });
    // The chest's body reaches x = 168 and y = 130, so a picture of kPlaceSize would cut it off.
    area.Picture("gui/objects/chest_closed", [] {
        return Paint(
            kChestWidth, kChestHeight, [](Painting& p) { Chest(p, false); }, true);
    });
    area.Picture("gui/objects/chest_open", [] {
        return Paint(
            kChestWidth, kChestHeight, [](Painting& p) { Chest(p, true); }, true);
    });
    area.Picture("gui/objects/book", [] { return Paint(n, n, Book, true); });
    area.Picture("gui/objects/apple", [] { return Paint(n, n, Apple, true); });
    // The twin halls' loose apple: the apple's look, on a picture of its own.
    area.Picture("gui/objects/loose_apple", [] { return Paint(n, n, Apple, true); });
    area.Picture("gui/objects/inkwell", [] { return Paint(n, n, Inkwell, true); });
    area.Picture("gui/objects/pine", [] { return Paint(n, n, Pine, true); });
    area.Picture("gui/objects/torch", [] { return Paint(n, n, Torch, true); });
    // This picture is a shadow with no object over it, so it uses a Painting directly. The ellipse
    // leaves 8 units at the sides and 5 above and below for the soft edge.
    area.Picture("gui/objects/shadows/round_shadow", [] {
        Painting p(96, 24);
        p.Shadow([](float x, float y) { return SdEllipse(x, y, 48, 12, 40, 7); }, 0, 3, 0.65f);
        return p.Done();
    });
}

} // namespace datagen
