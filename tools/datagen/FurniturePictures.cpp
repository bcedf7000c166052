// The pictures of the large things of the rooms: what stands on the floor (192 x 192, standing on
// (96, junction)), what leans against a wall (128 x 256) and what hangs on it, each its own shape
// and colour.
#include "tools/datagen/ClutterPainters.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace datagen {

namespace {

// A burlap sack of flour, tied at the neck, slumped on the floor.
void Sack(Painting& p)
{
    // Subtracting 6 grows the polygon outward and rounds its corners, so the base at 182 reaches
    // down to about 188. SmoothMin then melts the tuft above the neck into the body, where a plain
    // union would leave a crease at the tie.
    auto sack = [](float x, float y) {
        const float body = SdPolygon(x, y, {44, 182, 148, 182, 140, 96, 118, 62, 74, 62, 52, 96});
        return SmoothMin(body - 6.0f, SdEllipse(x, y, 96, 44, 18, 20), 10);
    };
    // The shadow goes down before any shape, so that the sack painted next covers all but the
    // offset edge. Both use the same outline; a change to one lambda moves the two together.
    p.Shadow(sack, 4, 4, 0.5f);
    Material burlap = Plain(0xC0A070, 10, 901, 0.1f);
    burlap.paint = [](float x, float y) {
        // Two-pixel checks: a pixel darkens when just one of its coordinates falls in the first
        // half of its four-pixel period. (1, 1) stays at 1.0, while (3, 1) drops to 0.9.
        const float weave = (std::fmod(x, 4.0f) < 2.0f) != (std::fmod(y, 4.0f) < 2.0f) ? 0.9f : 1.0f;
        return Scale(Hex(0xC0A070), weave);
    };
    p.Shape(sack, burlap);
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 66, 22, 4, 2); }, Plain(0x6A4A2A, 2, 902, 0.2f));
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 130, 26, 20, 3); }, Plain(0xE8DCC0, 2, 903, 0.05f));
    p.Shape([](float x, float y) { return Ring(SdCircle(x, y, 96, 130, 10), 2.0f); }, Plain(0x3A5A8A, 1, 904));
}

// An oak barrel with three iron hoops, its staves bulging in the middle.
void Barrel(Painting& p)
{
    auto barrel = [](float x, float y) {
        // t runs from -1 at the top (y = 52) to 1 at the bottom (y = 184), and 1.5708 is a quarter
        // turn, so the cosine is 0 at both ends and 1 in the middle. The half width is thus 46 at
        // the ends and 58 at y = 118.
        const float t = (y - 118) / 66.0f, half = 46 + 12 * std::cos(t * 1.5708f);
        return std::max(std::fabs(x - 96) - half, std::fabs(y - 118) - 66);
    };
    p.Shadow(barrel, 4, 4, 0.5f);
    Material staves = Plain(0x9A6030, 8, 911, 0.25f);
    staves.paint = [](float x, float y) {
        const float t = (y - 118) / 66.0f, half = 46 + 12 * std::cos(t * 1.5708f);
        // Dividing by the local half width makes the joints follow the bulge. u spans -4 to 4 and
        // a joint falls on each whole number, which gives eight staves, 14.5 pixels wide at the
        // middle and 11.5 at the ends. The half width must stay the same formula as in the
        // outline.
        const float u = (x - 96) / half * 4.0f;
        const float joint = std::fabs(u - std::round(u)) < 0.06f ? 0.6f : 1.0f;
        return Scale(Mix(Hex(0xB07038), Hex(0x5A3418), Clamp01(std::fabs(x - 96) / 60)), joint);
    };
    p.Shape(barrel, staves);
    // The hoops take their width from the barrel's curve at each y, not at the hoop's centre, so
    // their ends bend with the staves. The extra pixel on each side lets the iron stand proud of
    // the wood.
    for (float hy : {64.0f, 118.0f, 172.0f})
        p.Shape(
            [hy](float x, float y) {
                const float t = (y - 118) / 66.0f, half = 46 + 12 * std::cos(t * 1.5708f);
                return std::max(std::fabs(x - 96) - half - 1, std::fabs(y - hy) - 4);
            },
            Plain(0x3A3C40, 2, 912, 0.5f));
}

// A crate of pale pine planks with a brace across its front.
void Crate(Painting& p)
{
    auto crate = [](float x, float y) { return SdBox(x, y, 96, 126, 66, 58, 2); };
    p.Shadow(crate, 4, 4, 0.5f);
    Material planks = Wood(0xC8A060, 921, false);
    planks.paint = [](float x, float y) {
        // The crate spans y = 68 to 184, so counting from 68 in steps of 29 gives four equal
        // planks, each with a dark two-pixel gap at its top. Moving the box means moving the 68
        // too.
        const float row = std::fmod(y - 68, 29.0f) < 2.0f ? 0.55f : 1.0f;
        // The noise is stretched far more along x than along y, which draws it out into a
        // horizontal grain.
        return Scale(Mix(Hex(0xD0AA68), Hex(0xA8824A), Fbm(x / 60, y / 8, 921, 3)), row);
    };
    p.Shape(crate, planks);
    Material frame = Wood(0xA07840, 922, true, 3);
    for (float fx : {36.0f, 156.0f})
        p.Shape([fx](float x, float y) { return SdBox(x, y, fx, 126, 7, 58, 1); }, frame);
    // Painted after the uprights so that the brace's ends lie over them. The dark plate that
    // follows covers the brace where it crosses the centre, at about (96, 126).
    p.Shape([](float x, float y) { return SdSegment(x, y, 44, 176, 148, 76, 6); }, Wood(0xB08848, 923, false, 3));
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 124, 22, 8, 1); }, Plain(0x2A2A30, 1, 924, 0.05f));
}

// A wicker basket with a high arched handle.
void Basket(Painting& p)
{
    auto body = [](float x, float y) { return SdPolygon(x, y, {40, 110, 152, 110, 138, 182, 54, 182}) - 4.0f; };
    p.Shadow(body, 4, 4, 0.5f);
    // Taking the maximum with y - 112 keeps only the part of the ring above that line, an arch
    // rising to about y = 40. It is painted before the body, which hides the cut ends.
    p.Shape([](float x, float y) { return std::max(Ring(SdEllipse(x, y, 96, 110, 52, 70), 5), y - 112); },
        Plain(0x9A6A30, 3, 931, 0.3f));
    Material wicker = Plain(0xB88440, 6, 932, 0.3f);
    wicker.paint = [](float x, float y) {
        // Odd rows shift by 6, half of the 12-pixel period, so light and dark strands alternate
        // from row to row. At x = 0 an even row gives weave 1, the dark end, and an odd row gives
        // 0, the light end.
        const float row = std::floor(y / 8), shift = std::fmod(row, 2.0f) * 6;
        const float weave = std::fabs(std::fmod(x + shift, 12.0f) - 6.0f) / 6.0f;
        return Scale(Mix(Hex(0xD0A050), Hex(0x8A5A24), weave), std::fmod(y, 8.0f) < 1.2f ? 0.7f : 1.0f);
    };
    p.Shape(body, wicker);
    // The rim comes last, to cover both the body's top edge and the feet of the handle.
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 110, 58, 5, 3); }, Plain(0x8A5A24, 3, 933, 0.3f));
}

// A besom leaning to the right: a long handle and a bundle of straw bound with red twine.
void Broom(Painting& p)
{
    auto handle = [](float x, float y) { return SdSegment(x, y, 34, 8, 70, 178, 3.5f); };
    auto straw = [](float x, float y) { return SdPolygon(x, y, {62, 170, 80, 170, 104, 250, 40, 250}) - 2.0f; };
    p.Shadow(straw, 4, 4, 0.45f);
    p.Shape(handle, Wood(0x8A5A30, 941, true, 3));
    Material bristles = Plain(0xD8B860, 5, 942, 0.2f);
    bristles.paint = [](float x, float y) {
        // The slope from the point (72, 120) is constant along each ray, so the stripes spread
        // like straw. That point must stay above the bundle: the straw begins near y = 168, which
        // keeps the divisor well away from zero inside it.
        const float fan = (x - 72) / (y - 120);
        return Scale(Hex(0xD8B860), 0.8f + 0.2f * std::sin(fan * 60));
    };
    p.Shape(straw, bristles);
    // Each binding widens and drifts right with its height to match the flare of the straw: at 182
    // the half width is 13.4 round x = 73.2, at 196 it is 16.2 round 74.6.
    for (float by : {182.0f, 196.0f})
        p.Shape(
            [by](float x, float y) { return SdBox(x, y, 72 + (by - 170) * 0.1f, by, 11 + (by - 170) * 0.2f, 2.5f, 1); },
            Plain(0xB02A24, 2, 943, 0.3f));
}

// A gilt frame round a painted landscape: a blue sky over a green hill.
void PictureFrame(Painting& p)
{
    auto frame = [](float x, float y) { return SdBox(x, y, 64, 74, 56, 46, 2); };
    p.Shadow(frame, 3, 3, 0.5f);
    // The gradient's limits, 8 and 120, are the frame's own left and right edges (64 less and plus
    // 56).
    p.Shape(frame, Sideways(0xE8C060, 0x8A6420, 8, 120, 6, 951, 0.7f));
    Material view = Plain(0x6A9AD0, 2, 952, 0.05f);
    view.paint = [](float x, float y) {
        // y grows downwards, so pixels with y above this value belong to the hill. The line swings
        // between 74 and 94, and at the sun's x of 88 it lies near 76, clear of the sun's lower
        // edge at 62.
        const float hill = 84 + 10 * std::sin(x * 0.06f);
        if (y > hill)
            return Mix(Hex(0x5A8A3A), Hex(0x2E5A24), Clamp01((y - hill) / 30));
        return Mix(Hex(0xA8C8E8), Hex(0x5A86C0), Clamp01((y - 40) / 50));
    };
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 74, 44, 34, 1); }, view);
    p.Shape([](float x, float y) { return SdCircle(x, y, 88, 56, 6); }, Plain(0xFFF0B0, 2, 953, 0.1f));
}

// An oval looking-glass in a dark frame, hung on a cord.
void Mirror(Painting& p)
{
    // The cord is painted first because its lower ends, at y = 30, just meet the oval's edge and
    // the frame must lie over them.
    p.Shape(
        [](float x, float y) { return Union(SdSegment(x, y, 64, 6, 44, 30, 1), SdSegment(x, y, 64, 6, 84, 30, 1)); },
        Plain(0x8A6A3A, 1, 961));
    auto frame = [](float x, float y) { return SdEllipse(x, y, 64, 72, 38, 50); };
    p.Shadow(frame, 3, 3, 0.5f);
    p.Shape(frame, Plain(0x3A2014, 6, 962, 0.5f));
    Material glass = Plain(0xB8C8D8, 3, 963, 0.9f);
    glass.paint = [](float x, float y) {
        // Zero along a slanting line through the centre of the glass, growing to either side,
        // which makes one diagonal gleam. At (64, 112) it is 24, so the colour is already four
        // fifths of the way to the dark tone.
        const float streak = std::fabs((x - 64) + (y - 72) * 0.6f);
        return Mix(Hex(0xDDE6F0), Hex(0x7A8CA4), Clamp01(streak / 30));
    };
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 72, 30, 42); }, glass);
}

// A dining chair seen from the front: high carved back, red seat, turned legs.
void Chair(Painting& p)
{
    auto legs = [](float x, float y) {
        return Union(SdBox(x, y, 54, 160, 5, 26, 2), SdBox(x, y, 138, 160, 5, 26, 2), SdBox(x, y, 96, 170, 44, 3, 1));
    };
    auto back = [](float x, float y) {
        return Union(SdBox(x, y, 58, 86, 6, 60, 2), SdBox(x, y, 134, 86, 6, 60, 2),
            Union(SdBox(x, y, 96, 34, 44, 8, 4), SdBox(x, y, 96, 76, 8, 36, 3)));
    };
    p.Shadow(legs, 4, 4, 0.5f);
    Material wood = Wood(0x6A3A1E, 971, true, 4);
    p.Shape(back, wood);
    p.Shape(legs, wood);
    // The seat covers y = 124 to 144 and so hides the tops of the legs, which start at 134. It has
    // to follow both wooden parts.
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 134, 50, 10, 5); }, Plain(0x9A2A2A, 7, 972, 0.3f));
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 144, 50, 3, 1); }, Wood(0x5A3018, 973, false, 2));
}

// A fern in a terracotta pot: fronds arching out of it.
void PottedFern(Painting& p)
{
    auto pot = [](float x, float y) { return SdPolygon(x, y, {66, 124, 126, 124, 116, 184, 76, 184}) - 2.0f; };
    p.Shadow(pot, 4, 4, 0.5f);
    // Each pair is an angle from upright in radians, negative to the left, and a length in pixels.
    const float fronds[][2] = {{-1.3f, 70}, {-0.8f, 84}, {-0.35f, 92}, {0.1f, 96}, {0.55f, 88}, {1.0f, 80}, {1.4f, 66}};
    for (size_t i = 0; i < std::size(fronds); ++i) {
        const float a = fronds[i][0], len = fronds[i][1];
        // Sine goes to x and cosine to y because the angle is measured from the vertical; the
        // minus sign turns it upwards. The first frond, -1.3 and 70, ends at about (28.6, 105.1).
        const float ex = 96 + std::sin(a) * len, ey = 122 - std::cos(a) * len * 0.9f;
        const uint32_t seed = 981 + static_cast<uint32_t>(i);
        p.Shape(
            [ex, ey](float x, float y) { return SdSegment(x, y, 96, 122, ex, ey, 1.5f); }, Plain(0x3A5A20, 1, seed));
        // Dividing by 7 while k stops at 6 leaves the root and the tip bare. The leaves shrink
        // towards the tip, from a half width of about 8.2 to 4.4.
        for (int k = 1; k <= 6; ++k) {
            const float t = static_cast<float>(k) / 7.0f, w = 9.0f * (1.0f - t * 0.6f);
            const float lx = 96 + (ex - 96) * t, ly = 122 + (ey - 122) * t;
            // The seed adds 7 per leaf and there are seven fronds, so no two stems or leaves share
            // one. An eighth frond would need a larger step.
            p.Shape([lx, ly, w](float x, float y) { return SdEllipse(x, y, lx, ly, w, w * 0.45f); },
                Plain(k % 2 ? 0x4E8A34 : 0x3E7A2A, 2, seed + 7 * static_cast<uint32_t>(k), 0.15f));
        }
    }
    // The pot follows the fronds so that it covers their common root at (96, 122); the rim then
    // covers the pot's upper edge.
    p.Shape(pot, Sideways(0xD07A48, 0x8A3E1E, 66, 126, 5, 990, 0.2f));
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 126, 34, 6, 2); }, Plain(0xC06A3A, 3, 991, 0.2f));
}

// An octagonal wall clock with a short drop case below it, where its brass pendulum swings.
void WallClock(Painting& p)
{
    std::vector<float> octagon;
    for (int i = 0; i < 8; ++i) {
        // The half step turns the octagon by 22.5 degrees, so that it has flat sides at top and
        // bottom instead of corners. 0.7854 is an eighth of a turn.
        const float a = (static_cast<float>(i) + 0.5f) * 0.7854f;
        octagon.push_back(64 + 36 * std::cos(a));
        octagon.push_back(48 + 36 * std::sin(a));
    }
    // The octagon is held by reference, so it must outlive each use of this lambda and must not
    // change once the shapes are being painted.
    auto head = [&octagon](float x, float y) { return SdPolygon(x, y, octagon); };
    auto drop = [](float x, float y) { return SdPolygon(x, y, {44, 80, 84, 80, 74, 124, 54, 124}); };
    // One shadow for the joined outline: two separate ones would overlap where the head meets the
    // drop case.
    p.Shadow([&](float x, float y) { return Union(head(x, y), drop(x, y)); }, 3, 3, 0.5f);
    // The case starts at y = 80, just above the octagon's lower side at about 81.3, so the head
    // painted later closes the joint without a gap.
    p.Shape(drop, Wood(0x4A2814, 1001, true, 4));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 104, 10, 12, 2); }, Plain(0x1A100A, 2, 1002, 0.05f));
    p.Shape([](float x, float y) { return Union(SdSegment(x, y, 64, 92, 64, 108, 1), SdCircle(x, y, 64, 110, 4)); },
        Plain(0xD8B040, 2, 1003, 0.8f));
    p.Shape(head, Wood(0x5A3018, 1004, true, 5));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 48, 27); }, Plain(0xF6F0DE, 3, 1005, 0.2f));
    p.Shape(
        [](float x, float y) {
            // Starts larger than any distance in the picture, so the first tick replaces it. The
            // twelve ticks stand 30 degrees (0.5236) apart between radii 21 and 25, inside the
            // dial's 27.
            float d = 1e9f;
            for (int i = 0; i < 12; ++i) {
                const float a = static_cast<float>(i) * 0.5236f;
                d = std::min(d,
                    SdSegment(x, y, 64 + 21 * std::cos(a), 48 + 21 * std::sin(a), 64 + 25 * std::cos(a),
                        48 + 25 * std::sin(a), 1.0f));
            }
            // The long hand points straight up and the short one a little below the right, so the
            // clock reads about four.
            return Union(d, SdSegment(x, y, 64, 48, 64, 30, 1.5f), SdSegment(x, y, 64, 48, 76, 54, 1.8f));
        },
        Plain(0x181410, 1, 1006));
}

// A travelling trunk: a domed lid, canvas of deep green, leather straps and brass corners.
void Trunk(Painting& p)
{
    auto body = [](float x, float y) { return SdBox(x, y, 96, 146, 82, 38, 3); };
    // Only the upper half of the ellipse is kept. It ends at y = 110, two pixels below the body's
    // top at 108, so no gap opens between them; the dark band painted later hides the seam.
    auto lid = [](float x, float y) { return std::max(SdEllipse(x, y, 96, 110, 82, 34), y - 110); };
    p.Shadow(body, 4, 4, 0.5f);
    p.Shape(lid, Gradient(0x3E6A5A, 0x24463A, 76, 110, 8, 1011, 0.25f));
    p.Shape(body, Gradient(0x35604F, 0x1E3A30, 108, 184, 6, 1012, 0.2f));
    for (float sx : {50.0f, 142.0f})
        p.Shape([sx](float x,
                    float y) { return std::max(SdBox(x, y, sx, 132, 8, 54, 1), SdEllipse(x, y, 96, 110, 84, 36)); },
            Plain(0x7A4424, 3, 1013, 0.3f));
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 112, 86, 3, 1); }, Plain(0x2A2420, 2, 1014, 0.4f));
    for (float cx : {18.0f, 174.0f})
        p.Shape([cx](float x, float y) { return SdBox(x, y, cx, 176, 8, 8, 2); }, Plain(0xC8A040, 2, 1015, 0.7f));
    p.Shape([](float x, float y) { return SdBox(x, y, 96, 120, 9, 10, 2); }, Plain(0xC8A040, 2, 1016, 0.7f));
}

// A dappled rocking horse on red rockers, with a red saddle and a dark mane.
void RockingHorse(Painting& p)
{
    // The rocker is the lower arc of a large circle centred above the picture: 200 down from y =
    // -20 puts its lowest point near y = 180, and the cut keeps what lies below 150.
    auto rocker = [](float x, float y) { return std::max(Ring(SdCircle(x, y, 96, -20, 200), 4), 150 - y); };
    auto horse = [](float x, float y) {
        const float body = SdEllipse(x, y, 92, 104, 44, 22);
        const float neck = SdSegment(x, y, 126, 96, 142, 56, 11);
        const float head = SdSegment(x, y, 140, 54, 164, 66, 9);
        const float legs = Union(SdSegment(x, y, 62, 110, 46, 170, 5), SdSegment(x, y, 78, 114, 74, 172, 5),
            Union(SdSegment(x, y, 110, 114, 118, 172, 5), SdSegment(x, y, 124, 108, 146, 168, 5)));
        // Only the neck is blended into the body, for a smooth shoulder; the head and legs join
        // with plain unions and keep their shape.
        return Union(SmoothMin(body, neck, 8), head, legs);
    };
    p.Shadow(rocker, 4, 3, 0.5f);
    p.Shape(rocker, Plain(0xA02A22, 4, 1021, 0.4f));
    Material coat = Plain(0xEAE2D2, 8, 1022, 0.3f);
    coat.paint = [](float x, float y) {
        // Noise below 0.55 leaves the cream coat and above 0.7 gives full grey. The narrow range
        // between them makes separate dapples with soft edges rather than an even mixture.
        return Mix(Hex(0xEAE2D2), Hex(0x8A8A90), SmoothStep(0.55f, 0.7f, Fbm(x / 9, y / 9, 1023, 3)));
    };
    p.Shape(horse, coat);
    p.Shape([](float x, float y) { return SdSegment(x, y, 128, 50, 120, 92, 4); }, Plain(0x3A2418, 3, 1024, 0.2f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 48, 98, 34, 128, 4); }, Plain(0x3A2418, 3, 1025, 0.2f));
    // The cut at y = 92 keeps the top of the ellipse, a saddle with a flat lower edge lying across
    // the back, whose highest point is at y = 82.
    p.Shape([](float x, float y) { return std::max(SdEllipse(x, y, 94, 86, 20, 12), y - 92); },
        Plain(0xB0242A, 4, 1026, 0.4f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 150, 58, 2.5f); }, Plain(0x101010, 1, 1027));
}

// A closed umbrella leaning against the wall: a furled plum canopy, a crooked cane handle.
void Umbrella(Painting& p)
{
    auto canopy = [](float x, float y) { return SdPolygon(x, y, {60, 60, 72, 60, 70, 212, 64, 226, 58, 212}) - 5.0f; };
    p.Shadow(canopy, 4, 4, 0.45f);
    // The rod and the tip run a little way into the canopy's outline and are painted before it, so
    // their inner ends stay hidden.
    p.Shape([](float x,
                float y) { return Union(SdSegment(x, y, 66, 20, 66, 62, 3), SdSegment(x, y, 64, 226, 64, 250, 2)); },
        Plain(0x2A2A2A, 2, 1031, 0.6f));
    // The hook is the upper half of a ring of radius 12 round x = 54, so its right end comes down
    // at x = 66, exactly where the rod begins.
    p.Shape([](float x, float y) { return std::max(Ring(SdCircle(x, y, 54, 22, 12), 4), y - 24); },
        Wood(0x7A4424, 1032, false, 3));
    p.Shape(canopy, Sideways(0x7A3A6A, 0x2E1028, 54, 78, 6, 1033, 0.45f));
    p.Shape([](float x, float y) { return SdBox(x, y, 66, 150, 9, 3, 1); }, Plain(0x2A1828, 2, 1034, 0.3f));
}

// A longcase clock: a hood with a round brass-ringed dial, a narrow trunk with a window on its
// pendulum, a wide plinth.
void LongcaseClock(Painting& p)
{
    auto cabinet = [](float x, float y) {
        // Hood, trunk and plinth overlap, by 10 and 4 pixels, so that the union is one unbroken
        // cabinet with one shadow.
        return Union(SdBox(x, y, 64, 58, 40, 46, 4), SdBox(x, y, 64, 150, 28, 56, 2), SdBox(x, y, 64, 226, 38, 24, 2));
    };
    p.Shadow(cabinet, 4, 4, 0.5f);
    p.Shape(cabinet, Wood(0x6A2E14, 1041, true, 5));
    p.Shape(
        [](float x, float y) {
            return SdPolygon(x, y, {20, 14, 108, 14, 92, 2, 36, 2}) - 1.0f;
        },
        Wood(0x5A2610, 1042, false, 3));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 56, 30); }, Plain(0xC8A040, 3, 1043, 0.7f));
    // Five pixels smaller in radius than the brass disc beneath, which is what leaves the ring
    // showing.
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 56, 25); }, Plain(0xF4EEDC, 3, 1044, 0.2f));
    p.Shape(
        [](float x, float y) {
            return Union(SdSegment(x, y, 64, 56, 64, 38, 1.6f), SdSegment(x, y, 64, 56, 50, 64, 1.8f));
        },
        Plain(0x181410, 1, 1045));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 150, 16, 40, 8); }, Plain(0x1E1008, 2, 1046, 0.1f));
    // The bob reaches down to y = 179 and the window to 190, so the pendulum stays within the dark
    // opening. Keep the two in step when moving either.
    p.Shape([](float x, float y) { return Union(SdSegment(x, y, 64, 116, 64, 166, 1), SdCircle(x, y, 64, 170, 9)); },
        Plain(0xD8B040, 3, 1047, 0.8f));
}

// A design of 128 x 256 drawn at half its size on a picture of 128 x 128, standing where it stood:
// the design's (x, y) is the picture's (64 + (x - 64) / 2, y / 2).
template <typename Distance>
auto Half(Distance d)
{
    // Doubling the coordinates also doubles the distances, so the result is halved to be in
    // picture pixels again; otherwise edges and outlines would be measured at the wrong scale.
    // Picture point (72, 64) asks the design about (80, 128). The distance is captured by value
    // because the parameter is gone once Half returns.
    return [d](float x, float y) { return d(64 + (x - 64) * 2, y * 2) * 0.5f; };
}

// A violin stood on its end: its varnished body, black fingerboard, scroll at the top. Small
// enough to stand wherever a thing is looked for.
void Violin(Painting& p)
{
    auto body = Half([](float x, float y) {
        // Two ellipses make the upper and lower bouts, and the narrower box between them forms the
        // waist; the blends round off the corners where they meet.
        return SmoothMin(SmoothMin(SdEllipse(x, y, 64, 208, 34, 38), SdEllipse(x, y, 64, 140, 28, 32), 12),
            SdBox(x, y, 64, 174, 18, 20, 6), 6);
    });
    p.Shadow(body, 2, 2, 0.5f);
    p.Shape(Half([](float x, float y) { return Union(SdBox(x, y, 64, 72, 5, 40, 2), SdCircle(x, y, 64, 24, 8)); }),
        Wood(0x8A3A14, 1051, true, 1.5f));
    // Limits passed outside Half are in picture pixels: the lower bout's design edges, 30 and 98,
    // become 47 and 81.
    p.Shape(body, Sideways(0xC8641E, 0x6A220A, 47, 81, 4, 1052, 0.6f));
    p.Shape(Half([](float x, float y) { return SdBox(x, y, 64, 116, 5, 60, 2); }), Plain(0x141010, 1, 1053, 0.6f));
    // The lower ends lean outwards, from 48 to 46 on the left and from 80 to 82 on the right,
    // making the two holes mirror images.
    for (float fx : {48.0f, 80.0f})
        p.Shape(Half([fx](float x, float y) { return SdSegment(x, y, fx, 162, fx + (fx < 64 ? -2 : 2), 188, 1.3f); }),
            Plain(0x1A0A04, 0.5f, 1054));
    p.Shape(Half([](float x, float y) { return SdBox(x, y, 64, 186, 12, 2, 1); }), Plain(0xE0C890, 0.5f, 1055));
    p.Shape(Half([](float x, float y) {
        return SdPolygon(x, y, {56, 236, 72, 236, 66, 250, 62, 250});
    }),
        Plain(0x141010, 0.5f, 1056));
}

// A walking stick leaning against the wall: a crook handle, a silver collar, a dark shaft; small
// enough to stand wherever a thing is looked for.
void WalkingStick(Painting& p)
{
    auto shaft = Half([](float x, float y) { return SdSegment(x, y, 56, 40, 70, 246, 3.5f); });
    p.Shadow(shaft, 2, 1.5f, 0.4f);
    // The crook is the upper half of a ring round x = 74 with radius 18, so its left end falls at
    // x = 56, on the top of the shaft. The collar painted later covers the joint.
    p.Shape(Half([](float x, float y) { return std::max(Ring(SdCircle(x, y, 74, 40, 18), 4.5f), y - 42); }),
        Wood(0x3A1E0E, 1061, false, 1.5f));
    p.Shape(shaft, Wood(0x3A1E0E, 1062, true, 1.5f));
    p.Shape(Half([](float x, float y) { return SdSegment(x, y, 55, 40, 56, 52, 5); }), Plain(0xC8CED8, 1, 1063, 0.9f));
    p.Shape(Half([](float x, float y) { return SdSegment(x, y, 69.6f, 238, 70, 248, 4.5f); }),
        Plain(0xC8CED8, 1, 1064, 0.9f));
}

// A galvanised pail with ribs round it and a wire handle.
void Bucket(Painting& p)
{
    auto pail = [](float x, float y) { return SdPolygon(x, y, {50, 96, 142, 96, 130, 182, 62, 182}) - 3.0f; };
    p.Shadow(pail, 4, 4, 0.5f);
    p.Shape([](float x, float y) { return std::max(Ring(SdEllipse(x, y, 96, 96, 46, 60), 2.5f), y - 96); },
        Plain(0x7A8088, 2, 1071, 0.7f));
    Material zinc = Sideways(0xC8D0D8, 0x5A626C, 50, 142, 6, 1072, 0.7f);
    zinc.grain = 0.2f;
    p.Shape(pail, zinc);
    // The pail narrows from a half width of 46 to 34 over 86 pixels, about 0.14 a pixel, and the
    // ribs shrink at the same rate to follow its sides: 41.8 at the upper rib, 34.5 at the lower.
    for (float ry : {112.0f, 164.0f})
        p.Shape([ry](float x, float y) { return SdBox(x, y, 96, ry, 44 - (ry - 96) * 0.14f, 2.5f, 1); },
            Plain(0x8A929C, 2, 1073, 0.7f));
    // The dark mouth comes last, over the pail's top edge and the ends of the handle.
    p.Shape([](float x, float y) { return SdEllipse(x, y, 96, 96, 46, 7); }, Plain(0x3A4048, 3, 1074, 0.3f));
}

// A heater shield quartered red and gold within a dark border.
void Shield(Painting& p)
{
    auto shape = [](float x, float y) {
        return SmoothMin(SdBox(x, y, 64, 40, 44, 30, 4), SdPolygon(x, y, {20, 50, 108, 50, 64, 122}), 4);
    };
    p.Shadow(shape, 3, 3, 0.5f);
    p.Shape(shape, Plain(0x3A3430, 6, 1081, 0.5f));
    Material field = Plain(0xB02A24, 4, 1082, 0.4f);
    // Red where both tests agree, gold where they differ: upper left and lower right are red, the
    // other two quarters gold.
    field.paint = [](float x, float y) { return (x < 64) == (y < 56) ? Hex(0xB02A24) : Hex(0xE0B840); };
    // Adding 5 to the distance shrinks the outline by that much all round, so the dark shield
    // beneath shows as an even border.
    p.Shape([shape](float x, float y) { return shape(x, y) + 5.0f; }, field);
}

// A cuckoo clock: a carved wooden house with a steep roof, a little dial, two pine-cone weights
// hanging on chains below it.
void CuckooClock(Painting& p)
{
    auto house = [](float x, float y) {
        return Union(SdBox(x, y, 64, 56, 26, 24, 2), SdPolygon(x, y, {28, 36, 64, 6, 100, 36, 96, 40, 64, 14, 32, 40}));
    };
    p.Shadow(house, 3, 3, 0.5f);
    for (float cx : {54.0f, 74.0f}) {
        // The weights hang at different heights, the left one 12 pixels lower. Each chain stops at
        // bottom - 10, inside its weight, whose top is at bottom - 13.
        const float bottom = cx < 64 ? 112.0f : 100.0f;
        p.Shape([cx, bottom](float x, float y) { return SdSegment(x, y, cx, 80, cx, bottom - 10, 0.8f); },
            Plain(0xC8A040, 1, 1091, 0.7f));
        p.Shape([cx, bottom](float x, float y) { return SdEllipse(x, y, cx, bottom - 4, 4, 9); },
            Plain(0x5A3418, 3, 1092, 0.3f));
    }
    p.Shape(house, Wood(0x7A4A24, 1093, true, 4));
    p.Shape(
        [](float x, float y) {
            // The same points as the roof within the house outline, painted again in darker wood.
            // The two lists must stay equal, or the lighter wood shows past the roof's edge.
            return SdPolygon(x, y, {28, 36, 64, 6, 100, 36, 96, 40, 64, 14, 32, 40});
        },
        Wood(0x4A2A14, 1094, false, 3));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 62, 12); }, Plain(0xF2ECDA, 2, 1095, 0.2f));
    p.Shape([](float x,
                float y) { return Union(SdSegment(x, y, 64, 62, 64, 53, 1), SdSegment(x, y, 64, 62, 70, 65, 1.2f)); },
        Plain(0x181410, 1, 1096));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 36, 5, 5, 1); }, Plain(0x1A1008, 2, 1097, 0.05f));
}

} // namespace

void AddFurniturePainters(Painters& painters)
{
    // The painters above have internal linkage, so this table is their only way out of the file: a
    // new one cannot be reached by name until it has an entry here.
    painters.insert({{"sack", Sack}, {"barrel", Barrel}, {"crate", Crate}, {"basket", Basket}, {"broom", Broom},
        {"picture_frame", PictureFrame}, {"mirror", Mirror}, {"chair", Chair}, {"potted_fern", PottedFern},
        {"wall_clock", WallClock}, {"trunk", Trunk}, {"rocking_horse", RockingHorse}, {"umbrella", Umbrella},
        {"longcase_clock", LongcaseClock}, {"violin", Violin}, {"walking_stick", WalkingStick}, {"bucket", Bucket},
        {"shield", Shield}, {"cuckoo_clock", CuckooClock}});
}

} // namespace datagen
