// The pictures of the small things of the study, the clock room, the parlour and the attic: what
// lies on a desk or a workbench, toys and trinkets, each its own shape and colour.
#include "tools/datagen/ClutterPainters.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace datagen {

namespace {

// A terrestrial globe on a brass meridian and a turned wooden foot.
void Globe(Painting& p)
{
    // The same outline function feeds both the shadow and the shape, so the two cannot drift
    // apart; painters below repeat this pattern. Distances are negative inside an outline, and y
    // grows downwards.
    auto foot = [](float x, float y) { return Union(SdEllipse(x, y, 64, 118, 22, 5), SdBox(x, y, 64, 106, 4, 12, 1)); };
    p.Shadow(foot, 3, 3, 0.5f);
    p.Shape(foot, Wood(0x6A3A1E, 1101, true, 3));
    Material earth = Plain(0x3A6AA0, 10, 1102, 0.4f);
    earth.paint = [](float x, float y) {
        const float land = Fbm(x / 14, y / 14, 1103, 4);
        // Only noise above 0.55 is land. It starts sandy at the coast and turns green inland: 0.6
        // gives (0.6 - 0.55) * 4 = 0.2 of the way, 0.8 the full green.
        return land > 0.55f ? Mix(Hex(0xC8B070), Hex(0x6A8A40), (land - 0.55f) * 4) : Hex(0x3A6AA0);
    };
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 60, 32); }, earth);
    // The ring has radius 37 against the globe's 32, so it stands clear of it; the x - 72 term
    // cuts away what lies further right and leaves the mount open there.
    p.Shape([](float x, float y) { return std::max(Ring(SdCircle(x, y, 64, 60, 37), 2.2f), x - 72); },
        Plain(0xC8A040, 2, 1104, 0.8f));
}

// A brass cogwheel stood on its edge: teeth all round, four spokes.
void Cogwheel(Painting& p)
{
    auto gear = [](float x, float y) {
        const float dx = x - 64, dy = y - 74, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // Twelve cosine periods give twelve teeth. A threshold just above zero makes each tooth
        // slightly narrower than the gap after it, and the rim's radius steps between 38 and 43.
        const float tooth = std::cos(a * 12) > 0.1f ? 5.0f : 0.0f;
        const float rim = r - (38 + tooth);
        const float hole = 30 - r;
        float spokes = 1e9f;
        for (int i = 0; i < 4; ++i) {
            // Each bar runs right across the wheel through its centre, so steps of 45 degrees over
            // half a turn are enough to fill the circle.
            const float b = static_cast<float>(i) * 0.7854f;
            spokes = std::min(spokes,
                SdSegment(x, y, 64 - 30 * std::cos(b), 74 - 30 * std::sin(b), 64 + 30 * std::cos(b),
                    74 + 30 * std::sin(b), 3.5f));
        }
        return Union(std::max(rim, hole), spokes, SdCircle(x, y, 64, 74, 8));
    };
    p.Shadow(gear, 3, 3, 0.5f);
    p.Shape(gear, Sideways(0xE0C070, 0x8A6A24, 24, 104, 3, 1111, 0.8f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 74, 3); }, Plain(0x2A2018, 1, 1112));
}

// An iron lantern: a ring on its cap, four panes of glass round a burning candle.
void Lantern(Painting& p)
{
    auto frame = [](float x, float y) {
        // Subtracting 1 from a polygon's distance pushes its edge out by one unit and rounds the
        // corners.
        return Union(SdPolygon(x, y, {40, 46, 88, 46, 76, 30, 52, 30}) - 1.0f, SdBox(x, y, 64, 116, 26, 6, 2),
            Union(SdBox(x, y, 40, 80, 3, 34, 1), SdBox(x, y, 88, 80, 3, 34, 1)));
    };
    p.Shadow(frame, 3, 3, 0.5f);
    p.Shape([](float x, float y) { return Ring(SdCircle(x, y, 64, 20, 10), 2.0f); }, Plain(0x2A2A30, 2, 1121, 0.6f));
    // Glow, candle and flame come before the tinted glass so that they are seen through it; the
    // iron frame follows and covers the pane's edges.
    p.Glow(64, 80, 30, Hex(0xFFB040), 0.5f);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 96, 6, 14, 1); }, Plain(0xF0E6CC, 3, 1122, 0.2f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 74, 3.5f, 8); }, Plain(0xFFE080, 2, 1123, 0.1f));
    Material glass = Glass(0xF8D890, 0.35f, 1124);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 80, 24, 34, 1); }, glass);
    p.Shape(frame, Plain(0x2E2E34, 3, 1125, 0.6f));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 80, 1.5f, 34, 0.5f); }, Plain(0x2E2E34, 1, 1126, 0.6f));
}

// An old iron key with a trefoil bow, lying aslant.
void OldKey(Painting& p)
{
    auto key = [](float x, float y) {
        float bow = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const float a = static_cast<float>(i) * 2.094f + 0.6f;
            bow = std::min(bow, Ring(SdCircle(x, y, 34 + 9 * std::cos(a), 62 + 9 * std::sin(a), 7), 2.5f));
        }
        const float shaft = SdSegment(x, y, 42, 72, 100, 104, 3.0f);
        const float bit = SdPolygon(x, y, {90, 98, 102, 104, 94, 118, 84, 112});
        return Union(bow, shaft, bit);
    };
    p.Shadow(key, 2, 2, 0.5f);
    p.Shape(key, Plain(0x5A5E64, 3, 1131, 0.5f));
}

// A white goose quill lying aslant, its nib dark with ink.
void Quill(Painting& p)
{
    // The feather runs from the nib at (20, 112) to its tip at (112, 24).
    auto along = [](float x, float y, float& t, float& across) {
        // Projects a point on the line from nib to tip. t runs from 0 at the nib to 1 at the tip,
        // and across is the signed distance from that line in picture units. The point (66, 68)
        // gives t = (46 * 92 + 44 * 88) / 16208 = 0.5 and across = 0.
        const float dx = 92, dy = -88, len2 = dx * dx + dy * dy;
        t = ((x - 20) * dx + (y - 112) * dy) / len2;
        across = ((x - 20) * dy - (y - 112) * dx) / std::sqrt(len2);
    };
    auto vane = [along](float x, float y) {
        float t = 0, across = 0;
        along(x, y, t, across);
        // Beyond the vane's two ends the result is not a true distance, just a positive value that
        // means outside.
        if (t < 0.3f || t > 1.0f)
            return 20.0f;
        // Half the vane's width: 1 at both ends, 13 in the middle at t = 0.65. The shift by 2 in
        // the next line sets the vane off centre from the shaft.
        const float half = 12.0f * std::sin((t - 0.3f) / 0.7f * 3.1416f) + 1.0f;
        return std::fabs(across - 2) - half;
    };
    auto shaft = [](float x, float y) { return SdSegment(x, y, 20, 112, 110, 26, 1.4f); };
    p.Shadow(vane, 2, 2, 0.4f);
    Material feather = Plain(0xF4F0E6, 4, 1141, 0.2f);
    feather.paint = [along](float x, float y) {
        float t = 0, across = 0;
        along(x, y, t, across);
        const float barb = 0.88f + 0.12f * std::sin((t * 130 + std::fabs(across) * 0.5f));
        // The grey-blue tint sets in at t = 0.75 and is complete at the tip, (1 - 0.75) * 4 = 1;
        // the barbs then darken the colour by up to 24 percent.
        return Scale(Mix(Hex(0xF4F0E6), Hex(0xA8B4C8), Clamp01((t - 0.75f) * 4)), barb);
    };
    p.Shape(vane, feather);
    p.Shape(shaft, Plain(0xE8DCC0, 1, 1142, 0.4f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 18, 114, 28, 104, 1.6f); }, Plain(0x1A1A2A, 1, 1143));
}

// An hourglass: two wooden discs on three posts, the glass between them, sand run half through.
void Hourglass(Painting& p)
{
    auto glass = [](float x, float y) {
        // A parabola shapes both bulbs at once: half the width is 4 at the neck, y 72, and 24 at y
        // 38 and y 106, where the second term below ends the glass.
        const float t = std::fabs(y - 72) / 34, half = 4 + 20 * t * t;
        return std::max(std::fabs(x - 64) - half, std::fabs(y - 72) - 34);
    };
    auto discs = [](float x, float y) { return Union(SdBox(x, y, 64, 34, 34, 5, 2), SdBox(x, y, 64, 112, 34, 5, 2)); };
    p.Shadow(discs, 3, 3, 0.5f);
    // Sand heaped in the lower bulb and left in the neck of the upper one.
    p.Shape([glass](float x, float y) { return std::max(glass(x, y), 90 - y + 0.02f * (x - 64) * (x - 64)); },
        Plain(0xE8B060, 3, 1151, 0.2f));
    // The upper sand lies flat between y 58 and the neck. The lower heap is curved by its squared
    // term: its surface is at y 90 in the middle and at 92 ten units to either side. Both come
    // before the glass, so they are seen through it.
    p.Shape([glass](float x, float y) { return std::max(glass(x, y), std::max(58 - y, y - 72)); },
        Plain(0xE8B060, 3, 1152, 0.2f));
    p.Shape(glass, Glass(0xDDEAF4, 0.3f, 1153));
    p.Shape(discs, Wood(0x5A2E14, 1154, false, 3));
    // The posts span y 37 to 109 and so reach 2 units into each disc, whose inner faces lie at 39
    // and 107; shorter posts would leave a gap.
    for (float px : {34.0f, 94.0f})
        p.Shape([px](float x, float y) { return SdBox(x, y, px, 73, 3, 36, 1); }, Wood(0x5A2E14, 1155, true, 2));
}

// A gold pocket watch lying with its chain curled beside it.
void PocketWatch(Painting& p)
{
    auto watchCase = [](float x, float y) { return SdCircle(x, y, 56, 80, 30); };
    p.Shadow(watchCase, 3, 3, 0.5f);
    p.Shape(
        [](float x, float y) {
            float d = 1e9f;
            for (int i = 0; i < 9; ++i) {
                const float a = -1.2f + static_cast<float>(i) * 0.35f;
                d = std::min(d, Ring(SdCircle(x, y, 96 + 14 * std::cos(a), 92 + 16 * std::sin(a), 3.2f), 1.0f));
            }
            return d;
        },
        Plain(0xD8B040, 1, 1161, 0.8f));
    p.Shape([](float x, float y) { return Union(Ring(SdCircle(x, y, 56, 40, 7), 2.0f), SdBox(x, y, 56, 48, 4, 4, 1)); },
        Plain(0xD8B040, 2, 1162, 0.8f));
    p.Shape(watchCase, Sideways(0xF0D070, 0x9A7424, 26, 86, 4, 1163, 0.9f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 56, 80, 23); }, Plain(0xFAF6EA, 2, 1164, 0.2f));
    p.Shape(
        [](float x, float y) {
            // Two hands and twelve hour marks. The angle is raised by a full turn because fmod
            // keeps the sign of its input, then folded into sectors of 30 degrees (0.5236). Its
            // offset from the sector's middle, times the radius 19, is a length, so each mark is
            // about 2 units wide; the maximum with the ring keeps the marks near the dial's edge.
            return Union(SdSegment(x, y, 56, 80, 56, 64, 1.0f), SdSegment(x, y, 56, 80, 66, 86, 1.2f),
                std::max(Ring(SdCircle(x, y, 56, 80, 19), 0.6f),
                    std::fabs(std::fmod(std::atan2(y - 80, x - 56) + 6.2832f, 0.5236f) - 0.26f) * 19 - 1));
        },
        Plain(0x202020, 1, 1165));
}

// Round wire spectacles, folded, lenses towards the viewer.
void Spectacles(Painting& p)
{
    auto rims = [](float x, float y) {
        // The bridge is a third ring cut off below y 92, so only its upper arc joins the two rims.
        return Union(Ring(SdCircle(x, y, 40, 96, 17), 2.2f), Ring(SdCircle(x, y, 88, 96, 17), 2.2f),
            std::max(Ring(SdCircle(x, y, 64, 96, 8), 2.0f), y - 92));
    };
    auto temples = [](float x, float y) {
        return Union(SdSegment(x, y, 23, 92, 60, 110, 1.6f), SdSegment(x, y, 105, 92, 70, 112, 1.6f));
    };
    p.Shadow(rims, 3, 2, 0.45f);
    // The temples go first and therefore show through the tinted lenses.
    p.Shape(temples, Plain(0xB89030, 1, 1171, 0.8f));
    Material lens = Glass(0xD8E8F4, 0.3f, 1172);
    p.Shape([](float x, float y) { return Union(SdCircle(x, y, 40, 96, 16), SdCircle(x, y, 88, 96, 16)); }, lens);
    p.Shape(rims, Plain(0xC8A040, 1.5f, 1173, 0.9f));
}

// A brass pocket compass, its lid open behind it, its red needle pointing north.
void Compass(Painting& p)
{
    auto lid = [](float x, float y) { return SdEllipse(x, y, 64, 56, 30, 24); };
    auto box = [](float x, float y) { return SdEllipse(x, y, 64, 96, 34, 20); };
    p.Shadow(box, 3, 3, 0.5f);
    // The lid goes before the box, which covers its lower edge where the two ellipses overlap, y
    // 76 to 80.
    p.Shape(lid, Sideways(0xB08A34, 0x6A5020, 34, 94, 4, 1181, 0.6f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 56, 22, 17); }, Plain(0x3A2A1A, 2, 1182, 0.2f));
    p.Shape(box, Sideways(0xE8C868, 0x8A6A24, 30, 98, 4, 1183, 0.8f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 95, 26, 14); }, Plain(0xF2ECDA, 2, 1184, 0.2f));
    // Both halves of the needle share the base from x 60 to 68 at y 95, the dial's centre, and
    // each tip lies 11 units from it. Moving the dial means moving both.
    p.Shape([](float x, float y) { return SdPolygon(x, y, {64, 84, 68, 95, 60, 95}); }, Plain(0xC02020, 1, 1185));
    p.Shape([](float x, float y) { return SdPolygon(x, y, {64, 106, 68, 95, 60, 95}); }, Plain(0x283850, 1, 1186));
}

// A folding fan spread open: painted red paper on dark ribs, pinned at the bottom.
void Fan(Painting& p)
{
    auto paper = [](float x, float y) {
        const float r = std::hypot(x - 64, y - 114), a = std::atan2(y - 114, x - 64);
        // Straight up is -1.5708 radians, so the fan opens 1.05 radians (60 degrees) to either
        // side, between radius 26 and 70. Multiplying the angle by r turns it into an arc length
        // that can be compared with the radial distances.
        return std::max(std::max(r - 70, 26 - r), std::fabs(a + 1.5708f) * r - 1.05f * r);
    };
    p.Shadow(paper, 3, 3, 0.45f);
    Material silk = Plain(0xC8283A, 3, 1191, 0.3f);
    silk.paint = [](float x, float y) {
        const float a = std::atan2(y - 114, x - 64), r = std::hypot(x - 64, y - 114);
        const float pleat = 0.85f + 0.15f * std::cos(a * 48);
        Rgba c = r > 58 ? Hex(0xE8C060) : Hex(0xC8283A);
        if (std::fabs(r - 44) < 6 && std::cos(a * 8) > 0.6f)
            c = Hex(0xF4E4D0);
        return Scale(c, pleat);
    };
    p.Shape(paper, silk);
    p.Shape(
        [](float x, float y) {
            float d = 1e9f;
            // The two outer ribs lie 1.03 radians from straight up, just within the paper's sides
            // at 1.05, and reach radius 72, 2 units beyond the paper.
            for (float a : {-2.6f, -0.54f})
                d = std::min(d, SdSegment(x, y, 64, 114, 64 + 72 * std::cos(a), 114 + 72 * std::sin(a), 2));
            return Union(d, SdCircle(x, y, 64, 114, 5));
        },
        Plain(0x2A1A10, 2, 1192, 0.5f));
}

// A porcelain doll: golden curls, a blue dress, a white collar.
void Doll(Painting& p)
{
    auto dress = [](float x, float y) { return SdPolygon(x, y, {56, 58, 72, 58, 90, 118, 38, 118}) - 3.0f; };
    p.Shadow(dress, 3, 3, 0.5f);
    p.Shape(
        [](float x, float y) {
            // The arms come before the dress so that it covers their shoulder ends.
            return Union(SdSegment(x, y, 56, 64, 42, 86, 3.5f), SdSegment(x, y, 72, 64, 86, 86, 3.5f));
        },
        Plain(0xF2D8C4, 2, 1201, 0.3f));
    p.Shape(dress, Gradient(0x4A6AC8, 0x243A80, 56, 118, 6, 1202, 0.3f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 60, 12, 5); }, Plain(0xF8F4EC, 2, 1203, 0.2f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 40, 17); }, Plain(0xE8B840, 5, 1204, 0.4f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 44, 11, 13); }, Plain(0xF6DECC, 5, 1205, 0.4f));
    for (float ex : {59.0f, 69.0f})
        p.Shape([ex](float x, float y) { return SdCircle(x, y, ex, 42, 1.6f); }, Plain(0x2A4A8A, 1, 1206));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 50, 2.5f, 1.2f); }, Plain(0xC03030, 1, 1207));
}

// A wooden spinning top striped red and yellow, on its point.
void SpinningTop(Painting& p)
{
    auto top = [](float x, float y) {
        return SmoothMin(SdEllipse(x, y, 64, 80, 34, 18), SdPolygon(x, y, {36, 84, 92, 84, 64, 120}), 6);
    };
    p.Shadow(top, 3, 2, 0.5f);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 56, 4, 12, 2); }, Wood(0x8A5A30, 1211, true, 2));
    Material paint = Plain(0xC83020, 8, 1212, 0.5f);
    paint.paint = [](float, float y) {
        // Stripes 8 units high: y 70 gives floor(10 / 8) = 1, yellow. The floor matters above y
        // 60, where a bare cast would round towards zero and give two neighbouring stripes the
        // same colour.
        const int band = static_cast<int>(std::floor((y - 60) / 8));
        return band % 2 ? Hex(0xE8C030) : Hex(0xC83020);
    };
    p.Shape(top, paint);
}

// A pair of scissors lying open: steel blades, black handle loops.
void Scissors(Painting& p)
{
    auto blades = [](float x, float y) {
        // The two blades cross near (65, 89), where the screw is painted at the end, so blades and
        // screw have to move together.
        return Union(SdPolygon(x, y, {62, 86, 68, 92, 114, 60, 112, 56}) - 1.5f,
            SdPolygon(x, y, {62, 92, 68, 86, 116, 104, 114, 108}) - 1.5f);
    };
    auto loops = [](float x, float y) {
        return Union(Ring(SdEllipse(x, y, 40, 74, 14, 10), 3), Ring(SdEllipse(x, y, 40, 106, 14, 10), 3),
            Union(SdSegment(x, y, 52, 80, 64, 88, 3), SdSegment(x, y, 52, 100, 64, 90, 3)));
    };
    p.Shadow([&](float x, float y) { return Union(blades(x, y), loops(x, y)); }, 2, 2, 0.5f);
    p.Shape(blades, Gradient(0xE8ECF0, 0x8A9098, 56, 108, 2, 1221, 0.9f));
    p.Shape(loops, Plain(0x202024, 3, 1222, 0.5f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 65, 89, 2.5f); }, Plain(0xC8A040, 1, 1223, 0.8f));
}

// A claw hammer lying aslant: an ash handle, a dark iron head.
void Hammer(Painting& p)
{
    auto handle = [](float x, float y) { return SdSegment(x, y, 38, 62, 104, 110, 4.5f); };
    auto head = [](float x, float y) {
        return Union(SdPolygon(x, y, {20, 60, 40, 34, 50, 42, 30, 68}) - 1.0f,
            SdPolygon(x, y, {40, 34, 56, 22, 62, 28, 50, 42}) - 1.0f);
    };
    p.Shadow([&](float x, float y) { return Union(handle(x, y), head(x, y)); }, 2, 2, 0.5f);
    p.Shape(handle, Wood(0xD0A868, 1231, false, 3));
    p.Shape(head, Plain(0x3A3E46, 3, 1232, 0.6f));
}

// A red oil can with a long brass spout and a thumb pump.
void OilCan(Painting& p)
{
    auto body = [](float x, float y) {
        return SmoothMin(SdEllipse(x, y, 54, 104, 28, 16), SdPolygon(x, y, {44, 92, 64, 92, 58, 74, 50, 74}), 6);
    };
    p.Shadow(body, 3, 3, 0.5f);
    // The spout and the handle ring come before the body, which hides where they join it.
    p.Shape([](float x, float y) { return SdSegment(x, y, 58, 76, 116, 40, 2.2f); }, Plain(0xD8B040, 2, 1241, 0.8f));
    p.Shape(
        [](float x, float y) { return Ring(SdEllipse(x, y, 24, 94, 8, 12), 2.5f); }, Plain(0x8A1A14, 2, 1242, 0.5f));
    p.Shape(body, Sideways(0xD84030, 0x7A160E, 26, 82, 7, 1243, 0.7f));
    p.Shape([](float x, float y) { return SdBox(x, y, 54, 70, 6, 4, 1); }, Plain(0xD8B040, 2, 1244, 0.8f));
}

// A brass padlock: a steel shackle over a round-bottomed body with a keyhole.
void Padlock(Painting& p)
{
    auto body
        = [](float x, float y) { return SmoothMin(SdBox(x, y, 64, 92, 26, 22, 4), SdCircle(x, y, 64, 98, 24), 6); };
    p.Shadow(body, 3, 3, 0.5f);
    // Only the ring's upper part is kept, down to y 72; the short legs painted next stand at 64 -
    // 17 and 64 + 17 to meet its ends, and the body then covers their feet.
    p.Shape([](float x, float y) { return std::max(Ring(SdCircle(x, y, 64, 62, 17), 4), y - 72); },
        Plain(0x9AA0AA, 3, 1251, 0.8f));
    p.Shape([](float x, float y) { return Union(SdBox(x, y, 47, 72, 4, 6, 1), SdBox(x, y, 81, 72, 4, 6, 1)); },
        Plain(0x9AA0AA, 3, 1252, 0.8f));
    p.Shape(body, Sideways(0xE8C050, 0x8A6418, 38, 90, 6, 1253, 0.8f));
    p.Shape(
        [](float x, float y) {
            return Union(SdCircle(x, y, 64, 92, 4), SdPolygon(x, y, {62, 92, 66, 92, 68, 106, 60, 106}));
        },
        Plain(0x1A1208, 1, 1254));
}

// A black silk top hat with a dark red band.
void TopHat(Painting& p)
{
    auto hat = [](float x, float y) {
        return Union(SdPolygon(x, y, {40, 32, 88, 32, 84, 106, 44, 106}) - 2.0f, SdEllipse(x, y, 64, 108, 48, 10));
    };
    p.Shadow(hat, 3, 3, 0.5f);
    p.Shape(hat, Sideways(0x3A3A44, 0x08080C, 30, 98, 5, 1261, 0.6f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 32, 24, 5); }, Plain(0x24242C, 3, 1262, 0.5f));
    p.Shape(
        [](float x, float y) {
            // The corners follow the crown's taper: at y 88 its left side has moved in from x 40
            // to 43. A change to the crown has to be repeated here.
            return SdPolygon(x, y, {43, 88, 85, 88, 84, 100, 44, 100});
        },
        Plain(0x8A1A24, 2, 1263, 0.4f));
}

// A black chess knight: a horse's head on a round turned base.
void ChessKnight(Painting& p)
{
    auto piece = [](float x, float y) {
        // A single closed outline, its last point joined back to the first along y 94, where the
        // box of the base begins.
        const float head
            = SdPolygon(x, y, {46, 94, 48, 62, 58, 30, 66, 26, 70, 34, 88, 50, 90, 62, 80, 62, 70, 58, 72, 70, 84, 94})
            - 2.0f;
        const float base = Union(SdEllipse(x, y, 64, 114, 28, 6), SdBox(x, y, 64, 102, 22, 8, 3));
        return Union(head, base);
    };
    p.Shadow(piece, 3, 3, 0.5f);
    p.Shape(piece, Sideways(0x4A4450, 0x101014, 40, 90, 5, 1271, 0.8f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 70, 44, 2); }, Plain(0xD8D0C0, 1, 1272));
}

// A letter in its envelope, sealed with red wax.
void Envelope(Painting& p)
{
    auto paper = [](float x, float y) { return SdBox(x, y, 64, 98, 48, 18, 1.5f); };
    p.Shadow(paper, 2, 2, 0.45f);
    p.Shape(paper, Plain(0xF0E6CC, 2, 1281, 0.1f));
    p.Shape(
        [](float x, float y) {
            // The flap starts at the paper's own upper corners and ends at (64, 104), under the
            // seal. Ring keeps only the triangle's outline, so it reads as a crease.
            return Ring(SdPolygon(x, y, {16, 80, 112, 80, 64, 104}), 0.8f);
        },
        Plain(0xC8B890, 1, 1282));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 102, 7); }, Plain(0xB01818, 3, 1283, 0.5f));
    p.Shape([](float x, float y) { return SdBox(x, y, 92, 108, 10, 3, 0.5f); }, Plain(0x4A5A8A, 1, 1284));
}

// A silver candelabrum: three white candles on curved arms above a round foot.
void Candelabrum(Painting& p)
{
    auto metal = [](float x, float y) {
        // The second term keeps only the part below y 52, which turns the ellipse into a U whose
        // ends, at x 34 and 94, carry the outer cups.
        const float arms = std::max(Ring(SdEllipse(x, y, 64, 52, 30, 26), 2.5f), 52 - y);
        return Union(Union(arms, SdBox(x, y, 64, 86, 3.5f, 34, 1), SdEllipse(x, y, 64, 118, 22, 5)),
            Union(SdEllipse(x, y, 34, 52, 8, 3), SdEllipse(x, y, 94, 52, 8, 3), SdEllipse(x, y, 64, 40, 8, 3)));
    };
    p.Shadow(metal, 3, 3, 0.5f);
    p.Shape(metal, Sideways(0xE0E4EA, 0x6A727E, 30, 98, 3, 1291, 0.9f));
    // Candle positions as x and foot: each foot is 2 units above the centre of its cup in the
    // metal outline, so the two sets of numbers must agree.
    for (const auto& c : {std::pair{34.0f, 50.0f}, std::pair{94.0f, 50.0f}, std::pair{64.0f, 38.0f}}) {
        const float cx = c.first, base = c.second;
        p.Shape([cx, base](float x, float y) { return SdBox(x, y, cx, base - 12, 4, 12, 1); },
            Plain(0xF4EEDC, 3, 1292, 0.2f));
        p.Shape([cx, base](float x, float y) { return SdSegment(x, y, cx, base - 24, cx, base - 28, 0.8f); },
            Plain(0x2A2018, 1, 1293));
    }
}

// A domed birdcage of brass wire with a yellow bird on its perch.
void Birdcage(Painting& p)
{
    auto cage = [](float x, float y) {
        // A half disc above y 64 on a box of the same half width, 34, so the dome runs into the
        // walls without a step.
        return Union(std::max(SdCircle(x, y, 64, 64, 34), y - 64), SdBox(x, y, 64, 90, 34, 26, 1));
    };
    p.Shadow([](float x, float y) { return SdBox(x, y, 64, 116, 38, 5, 2); }, 3, 3, 0.5f);
    p.Shape([](float x, float y) { return SdSegment(x, y, 40, 92, 88, 92, 1.5f); }, Plain(0x6A4A2A, 1, 1301));
    p.Shape([](float x, float y) { return SmoothMin(SdEllipse(x, y, 64, 82, 9, 7), SdCircle(x, y, 71, 74, 5), 3); },
        Plain(0xF0D030, 4, 1302, 0.4f));
    p.Shape([](float x, float y) { return SdPolygon(x, y, {75, 72, 81, 74, 75, 76}); }, Plain(0xE07020, 1, 1303));
    p.Shape(
        [cage](float x, float y) {
            const float bars = std::fabs(std::fmod(x - 64 + 200.0f, 9.0f) - 4.5f) - 3.7f;
            return Union(Ring(cage(x, y), 1.2f), std::max(cage(x, y), bars));
        },
        Plain(0xC8A040, 1, 1304, 0.8f));
    p.Shape([](float x, float y) { return Union(SdBox(x, y, 64, 116, 38, 5, 2), SdCircle(x, y, 64, 26, 5)); },
        Plain(0xB89030, 3, 1305, 0.7f));
}

// A tin alarm clock: a teal drum on two feet, two bells and a hammer on top.
void AlarmClock(Painting& p)
{
    auto drum = [](float x, float y) { return SdCircle(x, y, 64, 80, 30); };
    p.Shadow(drum, 3, 3, 0.5f);
    // Each foot starts at 0.7 of its distance from the middle, so the one at 44 starts at 50 and
    // splays outwards. The drum is painted later and hides the upper ends.
    for (float fx : {44.0f, 84.0f})
        p.Shape([fx](float x, float y) { return SdSegment(x, y, 64 + (fx - 64) * 0.7f, 104, fx, 118, 3); },
            Plain(0x2A3A3A, 2, 1311, 0.5f));
    for (float bx : {42.0f, 86.0f})
        p.Shape([bx](float x, float y) { return std::max(SdCircle(x, y, bx, 52, 13), y - 54); },
            Plain(0xD8B040, 3, 1312, 0.8f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 50, 64, 40, 2); }, Plain(0x2A3A3A, 1, 1313, 0.5f));
    p.Shape(drum, Sideways(0x3A9A98, 0x1A4A4A, 34, 94, 6, 1314, 0.7f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 80, 23); }, Plain(0xF6F2E4, 2, 1315, 0.2f));
    p.Shape(
        [](float x, float y) {
            return Union(SdSegment(x, y, 64, 80, 64, 64, 1.2f), SdSegment(x, y, 64, 80, 52, 86, 1.5f));
        },
        Plain(0x181410, 1, 1316));
}

// A screwdriver lying aslant: a red fluted handle, a steel shaft.
void Screwdriver(Painting& p)
{
    auto handle = [](float x, float y) { return SdSegment(x, y, 20, 92, 56, 100, 7); };
    p.Shadow(
        [handle](float x, float y) { return Union(handle(x, y), SdSegment(x, y, 56, 100, 112, 112, 2)); }, 2, 2, 0.5f);
    p.Shape([](float x,
                float y) { return Union(SdSegment(x, y, 56, 100, 110, 112, 2), SdBox(x, y, 112, 112, 2, 3, 0.5f)); },
        Gradient(0xE0E4EA, 0x707880, 96, 114, 2, 1321, 0.9f));
    Material red = Plain(0xC82A2A, 5, 1322, 0.5f);
    // Grooves repeat every 6 units along x, the first 1.5 of them dark: x 19 leaves 1 and is dark,
    // x 20 leaves 2 and is red.
    red.paint = [](float x, float) { return std::fmod(x, 6.0f) < 1.5f ? Hex(0x8A1818) : Hex(0xC82A2A); };
    p.Shape(handle, red);
}

// A scallop shell, cream and pink, its ribs fanning from the hinge.
void Seashell(Painting& p)
{
    auto shell = [](float x, float y) {
        // Measured from the hinge at (64, 112) with the arguments swapped, so 0 is straight up and
        // positive angles lean right.
        const float r = std::hypot(x - 64, y - 112), a = std::atan2(x - 64, 112 - y);
        const float scallop = 2.0f * std::fabs(std::sin(a * 9));
        // The sides lie 1.2 * 0.75 = 0.9 radians from the middle; the factor r makes the angle a
        // length. The scallop moves the outer edge between radius 42 and 44.
        return std::max(r - 44 + scallop, std::fabs(a) * r - 1.2f * r * 0.75f);
    };
    p.Shadow(shell, 3, 3, 0.5f);
    Material m = Plain(0xF0C8B0, 5, 1331, 0.5f);
    m.paint = [](float x, float y) {
        const float a = std::atan2(x - 64, 112 - y);
        // 18 is twice the 9 of the scalloped edge, so each rib is pinkest where the edge reaches
        // furthest out. Change one and the other must follow.
        const float rib = 0.5f + 0.5f * std::cos(a * 18);
        // At most 60 percent pink, fading to plain cream at the hinge: the last factor is 0 at y
        // 112 and 1 from y 72 up.
        return Mix(Hex(0xF4DCC8), Hex(0xD87A78), rib * 0.6f * Clamp01((112 - y) / 40));
    };
    p.Shape(shell, m);
    p.Shape(
        [](float x, float y) {
            return SdPolygon(x, y, {52, 116, 76, 116, 70, 106, 58, 106}) - 1.0f;
        },
        Plain(0xE8B8A0, 2, 1332, 0.4f));
}

// A tin soldier: a tall black bearskin, a red coat, blue trousers, a musket at his shoulder, on a
// round green base.
void TinSoldier(Painting& p)
{
    auto base = [](float x, float y) { return SdEllipse(x, y, 64, 118, 16, 4); };
    p.Shadow(base, 3, 2, 0.5f);
    p.Shape(base, Plain(0x3A6A3A, 2, 1341, 0.5f));
    p.Shape(
        [](float x, float y) { return Union(SdBox(x, y, 59, 100, 3.5f, 16, 1), SdBox(x, y, 69, 100, 3.5f, 16, 1)); },
        Plain(0x2A3A7A, 3, 1342, 0.5f));
    p.Shape([](float x, float y) { return SdSegment(x, y, 78, 98, 80, 34, 1.6f); }, Plain(0x6A6E78, 1, 1343, 0.7f));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 72, 10, 14, 3); }, Plain(0xC02A24, 4, 1344, 0.5f));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 72, 10, 1.5f, 0.5f); }, Plain(0xF4F0E0, 1, 1345));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 52, 6); }, Plain(0xF0C8A8, 3, 1346, 0.4f));
    // The bearskin reaches down to y 49 and the head begins at 46, so it has to be painted after
    // the face to sit over the brow.
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 38, 7, 11, 5); }, Plain(0x14141A, 4, 1347, 0.5f));
}

} // namespace

void AddDeskPainters(Painters& painters)
{
    // The painters sit in an unnamed namespace, so other code reaches them through this table,
    // each under the name beside it.
    painters.insert(
        {{"globe", Globe}, {"cogwheel", Cogwheel}, {"lantern", Lantern}, {"old_key", OldKey}, {"quill", Quill},
            {"hourglass", Hourglass}, {"pocket_watch", PocketWatch}, {"spectacles", Spectacles}, {"compass", Compass},
            {"fan", Fan}, {"doll", Doll}, {"spinning_top", SpinningTop}, {"scissors", Scissors}, {"hammer", Hammer},
            {"oil_can", OilCan}, {"padlock", Padlock}, {"top_hat", TopHat}, {"chess_knight", ChessKnight},
            {"envelope", Envelope}, {"candelabrum", Candelabrum}, {"birdcage", Birdcage}, {"alarm_clock", AlarmClock},
            {"screwdriver", Screwdriver}, {"seashell", Seashell}, {"tin_soldier", TinSoldier}});
}

} // namespace datagen
