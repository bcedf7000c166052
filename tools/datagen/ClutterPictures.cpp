// The pictures of the levels' clutter, of the things a task may ask for and of the twin halls'
// differences (tools/datagen/Clutter.h): the first small objects painted here, the others by the
// files tools/datagen/ClutterPainters.h gathers. Every kind is its own shape and colour; a
// difference alone may repeat the look of the scenery it changes.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Clutter.h"
#include "tools/datagen/ClutterPainters.h"
#include "tools/datagen/ObjectPictures.h"
#include "tools/datagen/SampleLevel.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace datagen {

namespace {

// A picture painted at most once, by whichever of its users asks first; the others wait for it.
struct Painted {
    // Run by Get() on the first request and not again once it has returned, so it must carry by
    // value whatever it needs: the function that set it may have ended by then.
    std::function<Canvas()> paint;
    std::once_flag once;
    Canvas canvas;

    // The reference points into this object, so the caller must keep the Painted alive while using
    // it. If paint throws, call_once leaves the flag unset and the next caller tries again.
    const Canvas& Get()
    {
        std::call_once(once, [this] { canvas = paint(); });
        return canvas;
    }
};

// A book lying flat: the cover spans y 90 to 118, so its underside is on the kind's junction_y of
// 118. Pages, spine and gilt line follow in that order because each is laid over what came before.
void Book(Painting& p, uint32_t cover, uint32_t spine, uint32_t seed)
{
    // SdBox takes the centre, then half the width and half the height, then the corner radius:
    // here x 20 to 108 and y 90 to 118.
    auto shape = [](float x, float y) { return SdBox(x, y, 64, 104, 44, 14, 3); };
    p.Shadow(shape, 3, 3, 0.5f);
    p.Shape(shape, Plain(cover, 4, seed, 0.3f));
    p.Shape([](float x, float y) { return SdBox(x, y, 66, 104, 38, 9, 1); }, Plain(0xEEE4C8, 2, seed + 1, 0.1f));
    p.Shape([](float x, float y) { return SdBox(x, y, 30, 104, 6, 14, 2); }, Plain(spine, 3, seed + 2, 0.3f));
    p.Shape([](float x, float y) { return SdBox(x, y, 30, 104, 6, 1.5f, 0.5f); }, Plain(0xD8B050, 1, seed + 3, 0.7f));
}

void Fruit(Painting& p, uint32_t light, uint32_t dark, bool pear, uint32_t seed)
{
    auto body = [pear](float x, float y) {
        if (pear)
            return SmoothMin(SdCircle(x, y, 64, 96, 20), SdCircle(x, y, 64, 70, 12), 10);
        return SmoothMin(SdCircle(x, y, 54, 92, 24), SdCircle(x, y, 74, 92, 24), 6);
    };
    p.Shadow(body, 3, 3, 0.5f);
    Material skin = Plain(light, 8, seed, 0.6f);
    // The shade runs across the fruit from light at x 40 to dark at x 100, with the even mix at x
    // 70; Clamp01 holds the end colours beyond that.
    skin.paint = [light, dark](float x, float) { return Mix(Hex(light), Hex(dark), Clamp01((x - 40) / 60)); };
    p.Shape(body, skin);
    // Where the stalk starts. The pear's upper circle is centred at y 70 with radius 12, so 58 is
    // the top of its skin; the stalk rises 14 from there and the leaf sits 12 above it.
    const float top = pear ? 58 : 72;
    p.Shape(
        [top](float x, float y) { return SdSegment(x, y, 64, top, 67, top - 14, 1.6f); }, Plain(0x4A2C14, 1, seed + 1));
    p.Shape(
        [top](float x, float y) { return SdEllipse(x, y, 76, top - 12, 9, 4); }, Plain(0x4C8A2C, 2, seed + 2, 0.4f));
}

void Bottle(Painting& p, uint32_t glass_colour, uint32_t seed)
{
    // The belly covers y 74 to 122 and the neck 38 to 78. They overlap by 4, and SmoothMin rounds
    // the join into shoulders where a plain minimum would leave a hard corner.
    auto body
        = [](float x, float y) { return SmoothMin(SdBox(x, y, 64, 98, 17, 24, 6), SdBox(x, y, 64, 58, 6, 20, 2), 6); };
    p.Shadow(body, 3, 3, 0.5f);
    Material glass = Plain(glass_colour, 8, seed, 0.9f);
    glass.base.a = 0.92f;
    p.Shape(body, glass);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 38, 6, 4, 1); }, Plain(0x8A6A44, 2, seed + 1, 0.2f));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 98, 13, 8, 1); }, Plain(0xE8DCB8, 2, seed + 2, 0.1f));
}

// Three books standing upright side by side, leaning on one another, their spines towards us.
void StandingBooks(Painting& p)
{
    // Measures of one book: the middle of its foot, half its width, the y of its top edge, and how
    // far it moves sideways per unit of height above y 118.
    struct Spine {
        float cx, half, top, tilt;
        uint32_t colour;
    };
    // The feet touch without gaps: 42 + 10 = 63 - 11 = 52, and 63 + 11 = 86 - 12 = 74. Keep these
    // sums equal when changing a width.
    const Spine spines[] = {{42, 10, 52, 0.0f, 0x2E5A34}, {63, 11, 64, 0.0f, 0xB08A3A}, {86, 12, 46, -0.12f, 0x1E4A2A}};
    for (size_t i = 0; i < 3; ++i) {
        const Spine s = spines[i];
        auto book = [s](float x, float y) {
            // Slides each row sideways in proportion to its height above the foot, which stays
            // put. The third book, tilt -0.12 and top 46, moves 72 * -0.12 = -8.64 there, so its
            // top is centred near x 77 and it leans left over its neighbour.
            const float u = x - s.cx - (118 - y) * s.tilt;
            return SdBox(u, y, 0, (s.top + 118) / 2, s.half, (118 - s.top) / 2, 2);
        };
        // One shadow for the whole row, laid before the first book. A shadow for each book would
        // fall on the books already painted.
        if (i == 0)
            p.Shadow([](float x, float y) { return SdBox(x, y, 64, 86, 34, 32, 2); }, 3, 3, 0.5f);
        Material cloth = Plain(s.colour, 4, 591 + static_cast<uint32_t>(i), 0.3f);
        cloth.paint = [s](float, float y) {
            // Two gilt bands, each reaching 2 to either side of its middle: one 12 below the
            // book's own top, the other at y 108 on all three. For the first book, top 52, the
            // upper one is y 62 to 66.
            const bool band = std::fabs(y - (s.top + 12)) < 2.0f || std::fabs(y - 108) < 2.0f;
            return band ? Hex(0xD8B050) : Hex(s.colour);
        };
        p.Shape(book, cloth);
    }
}

// Two green apples, one before the other.
void TwoApples(Painting& p)
{
    // Builds an apple from two circles set 0.4 r to either side of cx. The inner function copies
    // cx, cy and r, because the outer call's parameters are gone when it is used.
    auto apple = [](float cx, float cy, float r) {
        return [cx, cy, r](float x, float y) {
            return SmoothMin(SdCircle(x, y, cx - r * 0.4f, cy, r), SdCircle(x, y, cx + r * 0.4f, cy, r), r * 0.25f);
        };
    };
    // The back apple ends at y 113 and the front one at 121, on either side of the kind's
    // junction_y of 116. The front one must be painted second to cover the back one.
    auto back = apple(80, 96, 17), front = apple(52, 102, 19);
    p.Shadow([&](float x, float y) { return std::min(back(x, y), front(x, y)); }, 3, 3, 0.5f);
    p.Shape(back, Sideways(0x8AB038, 0x3E6A1A, 60, 104, 7, 553, 0.6f));
    p.Shape(front, Sideways(0xA8C848, 0x4E7A20, 26, 78, 7, 554, 0.6f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 52, 84, 55, 72, 1.6f); }, Plain(0x4A2C14, 1, 555));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 63, 74, 8, 3.5f); }, Plain(0x4C8A2C, 2, 556, 0.4f));
}

// A round-bellied flask of amber glass with a long neck and a cork.
void Flask(Painting& p)
{
    // The neck runs from y 32 down to 80, well into the belly, whose top is at 70, so the two
    // blend with no gap. The cork, y 27 to 37, is painted afterwards over the mouth.
    auto body
        = [](float x, float y) { return SmoothMin(SdCircle(x, y, 64, 96, 26), SdBox(x, y, 64, 56, 5, 24, 2), 5); };
    p.Shadow(body, 3, 3, 0.5f);
    p.Shape(body, Glass(0xA85E16, 0.9f, 565));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 32, 5, 5, 1.5f); }, Plain(0x9A7A54, 2, 566, 0.2f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 50, 84, 48, 100, 2); }, Plain(0xF8E0B0, 1, 567, 0.3f));
}

void Plate(Painting& p)
{
    auto rim = [](float x, float y) { return SdEllipse(x, y, 64, 108, 48, 11); };
    p.Shadow(rim, 3, 3, 0.5f);
    p.Shape(rim, Plain(0xE8ECF4, 5, 401, 0.5f));
    // Ring turns the filled ellipse into an outline along its edge, which leaves the white of the
    // plate showing inside the blue line.
    p.Shape([](float x, float y) { return Ring(SdEllipse(x, y, 64, 107, 38, 8), 1.5f); }, Plain(0x5C8CD0, 1, 402));
}

void Coins(Painting& p)
{
    // Stacks from the bottom up, at y 112, 106, 100 and 94, so that a higher coin covers the back
    // of the one below. The x alternates between 60 and 63 to make the pile uneven, and the lowest
    // coin alone casts the shadow.
    for (int i = 0; i < 4; ++i) {
        const float cy = 112.0f - 6.0f * i, cx = 60.0f + 3.0f * (i % 2);
        auto coin = [cx, cy](float x, float y) { return SdEllipse(x, y, cx, cy, 16, 5); };
        if (i == 0)
            p.Shadow(coin, 2, 2, 0.5f);
        p.Shape(coin, Plain(0xC8A040, 2, 410 + static_cast<uint32_t>(i), 0.7f));
    }
    auto loose = [](float x, float y) { return SdEllipse(x, y, 92, 114, 13, 4); };
    p.Shape(loose, Plain(0xB89030, 2, 415, 0.7f));
}

void Thimble(Painting& p)
{
    auto body
        = [](float x, float y) { return SmoothMin(SdBox(x, y, 64, 104, 12, 14, 3), SdCircle(x, y, 64, 92, 12), 3); };
    p.Shadow(body, 3, 2, 0.5f);
    Material brass = Plain(0xC8A040, 4, 421, 0.7f);
    // Slanting grooves 4 apart and 1.2 wide. At (62, 100) the sum is 112, remainder 0, dark; at
    // (64, 100) it is 114, remainder 2, bright. fmod keeps the sign, so this pattern counts on x
    // and y not being negative.
    brass.paint = [](float x, float y) { return std::fmod(x + y * 0.5f, 4.0f) < 1.2f ? Hex(0x8A6A24) : Hex(0xC8A040); };
    p.Shape(body, brass);
}

// dx moves dish, stick and wick together, so a part added here must use it too. The scenery passes
// 0; CandleMoved passes its own shift.
void CandleStub(Painting& p, float dx)
{
    auto dish = [dx](float x, float y) { return SdEllipse(x, y, 64 + dx, 114, 24, 6); };
    p.Shadow(dish, 3, 3, 0.5f);
    p.Shape(dish, Plain(0xC8A040, 3, 431, 0.6f));
    p.Shape([dx](float x, float y) { return SdBox(x, y, 64 + dx, 96, 9, 16, 2); }, Plain(0xF0E6CC, 4, 432, 0.2f));
    p.Shape(
        [dx](float x, float y) { return SdSegment(x, y, 64 + dx, 80, 64 + dx, 75, 1.0f); }, Plain(0x2A2018, 1, 433));
}

void Vase(Painting& p, uint32_t light, uint32_t dark, uint32_t seed)
{
    auto body
        = [](float x, float y) { return SmoothMin(SdEllipse(x, y, 64, 96, 24, 26), SdBox(x, y, 64, 62, 9, 16, 3), 8); };
    p.Shadow(body, 3, 3, 0.5f);
    Material glaze = Plain(light, 8, seed, 0.7f);
    // A pale band from y 89 to 95 breaks a shade that runs from light at y 50 to dark at y 120.
    glaze.paint = [light, dark](float, float y) {
        return std::fabs(y - 92) < 3 ? Hex(0xF2E8D0) : Mix(Hex(light), Hex(dark), Clamp01((y - 50) / 70));
    };
    p.Shape(body, glaze);
}

// A decorated plate hung on the wall: a star whose one long ray shows which way it is turned.
void WallPlate(Painting& p)
{
    auto disc = [](float x, float y) { return SdCircle(x, y, 64, 64, 56); };
    p.Shadow(disc, 3, 3, 0.5f);
    p.Shape(disc, Plain(0xF0ECE0, 6, 441, 0.5f));
    p.Shape([](float x, float y) { return Ring(SdCircle(x, y, 64, 64, 48), 2.0f); }, Plain(0x2E5A9A, 1, 442));
    p.Shape(
        [](float x, float y) {
            // Starts larger than any distance in the picture, so the first ray replaces it and the
            // loop ends with the distance to the nearest of the five.
            float d = 1e9f;
            for (int i = 0; i < 5; ++i) {
                // Rays are 1.2566 radians apart, a fifth of a turn. y grows downwards, so starting
                // at -1.5708 points ray 0 straight up, from (64, 64) to (64, 24), while the others
                // are 22 long.
                const float a = static_cast<float>(i) * 1.2566f - 1.5708f, len = i == 0 ? 40.0f : 22.0f;
                d = std::min(d, SdSegment(x, y, 64, 64, 64 + len * std::cos(a), 64 + len * std::sin(a), 3.5f));
            }
            return d;
        },
        Plain(0xB8322A, 2, 443, 0.4f));
}

void Jar(Painting& p)
{
    auto body = [](float x, float y) { return SdBox(x, y, 64, 98, 20, 22, 8); };
    p.Shadow(body, 3, 3, 0.5f);
    Material honey = Plain(0xD89030, 8, 451, 0.8f);
    honey.base.a = 0.9f;
    p.Shape(body, honey);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 72, 22, 6, 2); }, Plain(0xE8DCC0, 3, 452, 0.1f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 44, 76, 84, 76, 1.0f); }, Plain(0x8A3020, 1, 453));
}

void Spool(Painting& p)
{
    // The two discs, y 108 to 116 and 72 to 80, are painted after the thread, which spans 78 to
    // 110, so they hide its ends.
    auto ends
        = [](float x, float y) { return std::min(SdBox(x, y, 64, 112, 20, 4, 2), SdBox(x, y, 64, 76, 20, 4, 2)); };
    p.Shadow(ends, 3, 3, 0.5f);
    Material thread = Plain(0xB02838, 6, 461, 0.3f);
    thread.paint = [](float, float y) { return std::fmod(y, 3.0f) < 1.0f ? Hex(0x801C28) : Hex(0xB02838); };
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 94, 15, 16, 3); }, thread);
    p.Shape(ends, Plain(0xA87A48, 3, 462, 0.3f));
}

void Bell(Painting& p)
{
    auto body = [](float x, float y) {
        // Subtracting 4 from a distance grows the shape by 4 all round and rounds its corners: the
        // polygon's lower edge at y 112 becomes a rim at 116.
        return SmoothMin(SdPolygon(x, y, {44, 112, 84, 112, 76, 74, 52, 74}) - 4.0f, SdCircle(x, y, 64, 74, 13), 6);
    };
    p.Shadow(body, 3, 3, 0.5f);
    p.Shape(body, Plain(0xD0A838, 6, 471, 0.8f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 60, 64, 40, 3.0f); }, Plain(0x5E3A1E, 2, 472, 0.3f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 37, 6); }, Plain(0x4A2C14, 3, 473, 0.3f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 116, 4); }, Plain(0x8A6A24, 2, 474, 0.6f));
}

void Mug(Painting& p)
{
    auto body = [](float x, float y) { return SdBox(x, y, 60, 96, 20, 24, 4); };
    p.Shadow(body, 3, 3, 0.5f);
    // The handle goes before the body, whose right edge at x 80 then hides the handle's inner
    // side.
    p.Shape([](float x, float y) { return Ring(SdEllipse(x, y, 84, 96, 10, 12), 3.0f); }, Plain(0x4E78B8, 2, 481));
    Material glaze = Plain(0x4E78B8, 6, 482, 0.5f);
    glaze.paint = [](float, float y) { return std::fabs(y - 86) < 3 ? Hex(0xE8ECF4) : Hex(0x4E78B8); };
    p.Shape(body, glaze);
}

void Jug(Painting& p)
{
    auto body = [](float x, float y) {
        return SmoothMin(SdEllipse(x, y, 62, 100, 24, 22), SdPolygon(x, y, {48, 54, 80, 54, 74, 84, 52, 84}), 8);
    };
    p.Shadow(body, 3, 3, 0.5f);
    p.Shape([](float x, float y) { return Ring(SdEllipse(x, y, 88, 82, 10, 18), 3.0f); }, Plain(0xB86A3A, 2, 491));
    p.Shape(body, Plain(0xB86A3A, 7, 492, 0.4f));
    // The spout comes last, in the body's own colour, so that it reads as part of the rim.
    p.Shape([](float x, float y) { return SdPolygon(x, y, {44, 56, 48, 50, 54, 56}) - 1.0f; }, Plain(0xB86A3A, 2, 493));
}

void Scroll(Painting& p)
{
    auto sheet = [](float x, float y) { return SdBox(x, y, 64, 104, 40, 10, 2); };
    p.Shadow(sheet, 3, 3, 0.5f);
    p.Shape(sheet, Plain(0xE8D8B0, 4, 501, 0.1f));
    // The rolled ends are centred on the sheet's two edges, 64 - 40 and 64 + 40, so a change to
    // the sheet's width must move them as well.
    for (float cx : {24.0f, 104.0f})
        p.Shape([cx](float x, float y) { return SdEllipse(x, y, cx, 104, 6, 12); }, Plain(0xD8C498, 4, 502, 0.1f));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 104, 4, 12, 1); }, Plain(0xA02828, 2, 503, 0.3f));
}

void Horseshoe(Painting& p)
{
    // A ring open at the top, between its two heels, as it is hung for luck.
    auto shoe = [](float x, float y) {
        // The larger of one distance and the negative of another keeps the ring except where the
        // box lies. The box, x 53 to 75 and y 42 to 70, spans the ring's top at y 56 and opens it
        // there.
        return std::max(Ring(SdCircle(x, y, 64, 82, 26), 6.0f), -SdBox(x, y, 64, 56, 11, 14, 2));
    };
    p.Shadow(shoe, 3, 3, 0.5f);
    p.Shape(shoe, Plain(0x6A6E78, 4, 511, 0.6f));
}

void Spoon(Painting& p)
{
    auto spoon = [](float x, float y) {
        return SmoothMin(SdEllipse(x, y, 36, 104, 14, 8), SdSegment(x, y, 46, 104, 104, 96, 3.0f), 3);
    };
    p.Shadow(spoon, 3, 2, 0.5f);
    p.Shape(spoon, Plain(0xC0C6D0, 3, 521, 0.9f));
}

void Magnifier(Painting& p)
{
    auto frame = [](float x, float y) { return Ring(SdCircle(x, y, 52, 84, 22), 3.5f); };
    auto handle = [](float x, float y) { return SdSegment(x, y, 68, 100, 100, 116, 5.0f); };
    p.Shadow(frame, 3, 3, 0.5f);
    // Handle, lens, frame, in this order: the frame hides both the handle's near end and the edge
    // of the lens, which at radius 19 stops inside the frame's 22.
    p.Shape(handle, Plain(0x5E3A1E, 4, 531, 0.3f));
    Material lens = Plain(0xC8DCF0, 8, 532, 0.9f);
    lens.base.a = 0.45f;
    p.Shape([](float x, float y) { return SdCircle(x, y, 52, 84, 19); }, lens);
    p.Shape(frame, Plain(0xC8A040, 3, 533, 0.7f));
}

// The twin halls' moved candle: the wall and floor behind the candle as the room shows them,
// which hide the candle where it stands in both pictures, and the candle again beside it.
Canvas CandleMoved()
{
    using namespace sample_level;
    const Canvas room = ModeBackdrop(kTwinHalls);
    // The backdrop pixel under this picture's top left corner. It puts kMovedCandle at (63, 120),
    // one column left of the usual 64; the + 1 in cx and the - 1 in the candle's shift below
    // account for the same column.
    const int left = kMovedCandle.x + 1 - 64, top = kMovedCandle.y - 120;
    Canvas c(kPlaceSize, kPlaceSize);
    for (int y = 0; y < kPlaceSize; ++y)
        for (int x = 0; x < kPlaceSize; ++x) {
            // The candle stands about (64, 120) of its picture: its dish, stick and wick lie
            // within 26 pixels to either side and 50 above.
            const int cx = x + 1;
            // Copies columns 35 to 91 from row 68 down, a little more than the old candle covers.
            // Inside skips pixels beyond the backdrop's edge, and those stay as the new canvas had
            // them.
            if (std::abs(cx - 64) <= 28 && y >= 68 && room.Inside(left + x, top + y))
                c.At(x, y) = room.At(left + x, top + y);
        }
    // Must follow the copying, which would otherwise overwrite the shifted candle wherever it
    // overlaps the patch.
    c.Draw(Paint(kPlaceSize, kPlaceSize, [](Painting& p) { CandleStub(p, kMovedCandleShift - 1.0f); }), 0, 0);
    return c;
}

} // namespace

// Gathers painters by picture name, then walks the catalogue and hands the area a function for
// each picture. A kind added to kKinds without a painter stops the run with an exception; a
// painter that no kind names is passed over silently.
void PaintClutterPictures(Area& area)
{
    // Keys must match Kind::picture exactly. A difference that should look just like its scenery
    // repeats the seed as well as the colours, as loose_book does with book_blue.
    Painters painters = {
        {"book_green", StandingBooks},
        {"book_blue", [](Painting& p) { Book(p, 0x2E4A7A, 0x1E3058, 545); }},
        {"loose_book", [](Painting& p) { Book(p, 0x2E4A7A, 0x1E3058, 545); }},
        {"apple_green", TwoApples},
        {"bottle_green", [](Painting& p) { Bottle(p, 0x2E6A3A, 561); }},
        {"bottle_grown", [](Painting& p) { Bottle(p, 0x2E6A3A, 561); }},
        {"bottle_amber", Flask},
        {"plate", Plate},
        {"coins", Coins},
        {"thimble", Thimble},
        {"candle_stub", [](Painting& p) { CandleStub(p, 0); }},
        {"vase", [](Painting& p) { Vase(p, 0x4E78C0, 0x243C6A, 571); }},
        {"vase_red", [](Painting& p) { Vase(p, 0xC84A3A, 0x6A1E16, 575); }},
        {"wall_plate", WallPlate},
        {"plate_turned", WallPlate},
        {"jar", Jar},
        {"spool", Spool},
        {"bell", Bell},
        {"pear", [](Painting& p) { Fruit(p, 0xD8C040, 0x8A7A20, true, 581); }},
        {"mug", Mug},
        {"jug", Jug},
        {"scroll", Scroll},
        {"horseshoe", Horseshoe},
        {"spoon", Spoon},
        {"magnifier", Magnifier},
    };
    AddKitchenPainters(painters);
    AddFurniturePainters(painters);
    AddDeskPainters(painters);
    for (const clutter::Kind& kind : clutter::kKinds) {
        // The moved candle is painted below, the loose apple with the study's apple (ObjectPictures.cpp).
        if (std::string_view(kind.picture) == "candle_moved" || std::string_view(kind.picture) == "loose_apple")
            continue;
        // find leaves the map as it is, whereas indexing would add an empty painter for a missing
        // name and hide the mistake.
        const auto painter = painters.find(kind.picture);
        if (painter == painters.end())
            throw std::logic_error(std::string("no painter for the catalogue's \"") + kind.picture + "\"");
        // A copy, since the map is local to this function and the picture's function may be called
        // after it has returned.
        const Painter paint = painter->second;
        // The picture is painted once, near its shapes: the icon a search by image shows is made from it.
        auto painted = std::make_shared<Painted>();
        painted->paint = [paint, w = kind.Width(), h = kind.Height()] { return Paint(w, h, paint, true); };
        // Shares ownership of the Painted with the icon's function below, so whichever runs first
        // does the painting. The lambda returns a Canvas by value, so the caller gets a copy and
        // the kept one stays unchanged.
        area.Picture(std::string("gui/objects/") + kind.picture, [painted] { return painted->Get(); });
        // The further tasks of a search by image are drawn from these.
        if (kind.randomable)
            area.Picture(TaskIconPath(kind.picture), [painted] { return TaskIcon(painted->Get()); });
    }
    // Registered apart from the table because it needs the room's backdrop and not just a
    // Painting. Nothing is kept here: every call paints it afresh.
    area.Picture("gui/objects/candle_moved", [] { return CandleMoved(); });
}

} // namespace datagen
