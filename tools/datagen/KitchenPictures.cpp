// The pictures of the pantry's and the dining room's things: food, the things it is served with
// and what hangs on a kitchen's wall, each its own shape and colour.
#include "tools/datagen/ClutterPainters.h"

#include <cmath>
#include <iterator>

namespace datagen {

namespace {

// A wedge of cheese lying on its side: the cut face pale with holes, the rind along its top.
void Cheese(Painting& p)
{
    auto wedge = [](float x, float y) { return SdPolygon(x, y, {22, 118, 106, 118, 106, 78, 30, 100}) - 2.0f; };
    p.Shadow(wedge, 3, 3, 0.5f);
    p.Shape(wedge, Gradient(0xF2D060, 0xD8A838, 80, 118, 5, 701, 0.3f));
    p.Shape(
        [](float x, float y) {
            return SdPolygon(x, y, {30, 100, 106, 78, 106, 84, 32, 104}) - 1.0f;
        },
        Plain(0xD87A28, 2, 702, 0.3f));
    const float holes[][3] = {{52, 108, 4.0f}, {70, 100, 5.5f}, {88, 110, 3.5f}, {94, 94, 4.5f}, {40, 113, 2.5f}};
    for (const auto& h : holes)
        p.Shape([h](float x, float y) { return SdEllipse(x, y, h[0], h[1], h[2], h[2] * 0.8f); },
            Plain(0xA8782A, 1.5f, 703, 0.05f));
}

// A round loaf with three slashes across its crust.
void Bread(Painting& p)
{
    auto crust = [](float x, float y) { return std::max(SdEllipse(x, y, 64, 112, 48, 34), y - 118); };
    p.Shadow(crust, 3, 3, 0.5f);
    p.Shape(crust, Gradient(0xC88A40, 0x7A4418, 80, 118, 10, 711, 0.35f));
    for (int i = 0; i < 3; ++i) {
        const float cx = 44.0f + 20.0f * i;
        p.Shape([cx](float x, float y) { return SdSegment(x, y, cx - 6, 98, cx + 6, 86, 2.5f); },
            Plain(0xF0D8A0, 2, 712 + static_cast<uint32_t>(i), 0.1f));
    }
}

// A string of onions hung from a nail, plaited at the top.
void OnionString(Painting& p)
{
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 6, 64, 110, 2.0f); }, Plain(0xB89A60, 1, 721, 0.1f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 6, 3.5f); }, Plain(0x3A3A3A, 2, 722, 0.5f));
    const float onions[][3] = {{56, 34, 11}, {74, 44, 12}, {54, 58, 13}, {76, 70, 13}, {58, 84, 14}, {72, 102, 14}};
    for (size_t i = 0; i < std::size(onions); ++i) {
        const float cx = onions[i][0], cy = onions[i][1], r = onions[i][2];
        auto onion = [cx, cy, r](float x, float y) {
            return SmoothMin(SdCircle(x, y, cx, cy, r),
                SdPolygon(x, y, {cx - 3, cy - r + 2, cx, cy - r - 9, cx + 3, cy - r + 2}), 4);
        };
        if (i == 0)
            p.Shadow(onion, 3, 3, 0.4f);
        Material skin = Sideways(0xE0A050, 0x8A4A1A, cx - r, cx + r, r * 0.7f, 723 + static_cast<uint32_t>(i), 0.5f);
        p.Shape(onion, skin);
        p.Shape(
            [cx, cy, r](float x, float y) {
                return SdSegment(x, y, cx - r * 0.3f, cy - r * 0.6f, cx - r * 0.1f, cy + r * 0.6f, 0.6f);
            },
            Plain(0xF4D8A0, 0.5f, 730, 0.1f));
    }
}

// A bunch of herbs hung upside down to dry: its stems tied at the top, leaves fanning below.
void HerbBunch(Painting& p)
{
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 4, 64, 24, 1.2f); }, Plain(0x6A4A2A, 1, 741));
    const float angles[] = {-0.42f, -0.26f, -0.1f, 0.06f, 0.22f, 0.38f};
    for (size_t i = 0; i < std::size(angles); ++i) {
        const float a = angles[i], len = 88.0f + 8.0f * static_cast<float>(i % 3);
        const float ex = 64 + std::sin(a) * len, ey = 22 + std::cos(a) * len;
        const uint32_t seed = 742 + static_cast<uint32_t>(i);
        p.Shape([ex, ey](float x, float y) { return SdSegment(x, y, 64, 22, ex, ey, 1.2f); }, Plain(0x5A5A2A, 1, seed));
        for (int k = 1; k <= 4; ++k) {
            const float t = 0.3f + 0.17f * static_cast<float>(k);
            const float lx = 64 + (ex - 64) * t, ly = 22 + (ey - 22) * t, side = (k % 2 ? 1.0f : -1.0f) * 5.0f;
            p.Shape([lx, ly, side](float x, float y) { return SdEllipse(x, y, lx + side, ly, 5, 8); },
                Plain(i % 2 ? 0x6E8A3A : 0x88A050, 2, seed + 10 * static_cast<uint32_t>(k), 0.15f));
        }
    }
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 26, 7, 4, 1.5f); }, Plain(0xB03A2A, 2, 760, 0.3f));
}

// A round brown teapot with its spout to the left, its handle to the right and a knob on its lid.
void Teapot(Painting& p)
{
    auto body = [](float x, float y) { return SdEllipse(x, y, 64, 96, 32, 24); };
    p.Shadow(body, 3, 3, 0.5f);
    p.Shape([](float x, float y) { return SdSegment(x, y, 38, 100, 16, 74, 4.5f); }, Plain(0x6A3018, 3, 771, 0.6f));
    p.Shape(
        [](float x, float y) { return Ring(SdEllipse(x, y, 98, 94, 12, 14), 3.5f); }, Plain(0x6A3018, 3, 772, 0.6f));
    p.Shape(body, Sideways(0x8A4424, 0x4A1E0C, 34, 96, 12, 773, 0.7f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 73, 20, 5); }, Plain(0x7A3A1C, 3, 774, 0.6f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 66, 5); }, Plain(0x7A3A1C, 3, 775, 0.6f));
    p.Shape([](float x, float y) { return std::max(Ring(SdEllipse(x, y, 64, 100, 32, 18), 1.2f), y - 108); },
        Plain(0xE0B050, 1, 776, 0.8f));
}

// A pewter goblet: a deep bowl on a knopped stem and a round foot.
void Goblet(Painting& p)
{
    auto cup = [](float x, float y) {
        const float bowl = std::max(SdEllipse(x, y, 64, 44, 24, 32), y - 60);
        const float stem = SmoothMin(SdBox(x, y, 64, 88, 4, 28, 1), SdCircle(x, y, 64, 82, 7), 3);
        return Union(bowl, stem, SdEllipse(x, y, 64, 116, 22, 6));
    };
    p.Shadow(cup, 3, 3, 0.5f);
    p.Shape(cup, Sideways(0xD8DEE6, 0x6A727E, 40, 88, 6, 781, 0.9f));
    p.Shape([](float x, float y) { return SdEllipse(x, y, 64, 14, 23, 4); }, Plain(0x4A525C, 2, 782, 0.6f));
    p.Shape([](float x, float y) { return std::max(Ring(SdEllipse(x, y, 64, 40, 24, 10), 1.5f), 34 - y); },
        Plain(0xB09040, 1, 783, 0.8f));
}

// A fork lying aslant, its four tines to the upper left.
void Fork(Painting& p)
{
    auto fork = [](float x, float y) {
        float d = SdSegment(x, y, 50, 92, 108, 112, 3.0f);
        d = SmoothMin(d, SdEllipse(x, y, 46, 90, 9, 6), 3);
        for (int i = 0; i < 4; ++i) {
            const float o = (static_cast<float>(i) - 1.5f) * 4.0f;
            d = Union(d, SdSegment(x, y, 42 + o * 0.3f, 90 + o, 16 + o * 0.3f, 82 + o, 1.2f));
        }
        return d;
    };
    p.Shadow(fork, 2, 2, 0.5f);
    p.Shape(fork, Plain(0xC8CED8, 2, 791, 0.9f));
}

// A table knife: a bone handle with brass rivets and a long steel blade.
void Knife(Painting& p)
{
    auto blade = [](float x, float y) { return SdPolygon(x, y, {14, 106, 70, 98, 70, 106, 22, 110}) - 1.0f; };
    auto handle = [](float x, float y) { return SdSegment(x, y, 74, 102, 114, 108, 5.0f); };
    p.Shadow([&](float x, float y) { return Union(blade(x, y), handle(x, y)); }, 2, 2, 0.5f);
    p.Shape(blade, Gradient(0xE4E8EE, 0x8A9098, 98, 110, 2, 801, 0.9f));
    p.Shape(handle, Plain(0xE8DCC0, 4, 802, 0.3f));
    for (float rx : {84.0f, 100.0f})
        p.Shape([rx](float x, float y) { return SdCircle(x, y, rx, 103.5f + (rx - 74) * 0.15f, 1.8f); },
            Plain(0xC8A040, 1, 803, 0.8f));
}

// A brown hen's egg standing in a blue egg cup.
void Egg(Painting& p)
{
    auto cup = [](float x, float y) {
        return Union(std::max(SdEllipse(x, y, 64, 96, 18, 16), 92 - y), SdBox(x, y, 64, 112, 5, 8, 1),
            SdEllipse(x, y, 64, 118, 14, 4));
    };
    auto egg = [](float x, float y) {
        const float ry = y < 80 ? 24.0f : 18.0f;
        return SdEllipse(x, y, 64, 80, 15, ry);
    };
    p.Shadow(cup, 3, 3, 0.5f);
    p.Shape(egg, Sideways(0xE8C8A0, 0xA87A52, 50, 80, 8, 811, 0.4f));
    p.Shape(cup, Sideways(0x5A8AD0, 0x24407A, 46, 82, 5, 812, 0.7f));
}

// A bunch of black grapes under its stalk and a vine leaf.
void Grapes(Painting& p)
{
    const float berries[][2] = {{52, 56}, {66, 54}, {80, 58}, {46, 70}, {60, 70}, {74, 70}, {86, 72}, {52, 84},
        {66, 84}, {80, 86}, {58, 98}, {72, 98}, {64, 110}};
    auto bunch = [&berries](float x, float y) {
        float d = 1e9f;
        for (const auto& b : berries)
            d = std::min(d, SdCircle(x, y, b[0], b[1], 8));
        return d;
    };
    p.Shadow(bunch, 3, 3, 0.5f);
    p.Shape([](float x, float y) { return SdSegment(x, y, 66, 48, 70, 30, 2.0f); }, Plain(0x5A4020, 1, 821));
    p.Shape(
        [](float x, float y) {
            return SdPolygon(x, y, {70, 36, 98, 22, 104, 40, 88, 50}) - 2.0f;
        },
        Plain(0x5A8A30, 3, 822, 0.2f));
    for (size_t i = 0; i < std::size(berries); ++i) {
        const float cx = berries[i][0], cy = berries[i][1];
        p.Shape([cx, cy](float x, float y) { return SdCircle(x, y, cx, cy, 8); },
            Sideways(0x7A4A8A, 0x2E1840, cx - 8, cx + 8, 6, 823 + static_cast<uint32_t>(i), 0.7f));
    }
}

// A lemon lying down, pointed at both ends.
void Lemon(Painting& p)
{
    auto lemon = [](float x, float y) {
        return SmoothMin(
            SdEllipse(x, y, 64, 100, 30, 18), Union(SdCircle(x, y, 32, 100, 4), SdCircle(x, y, 96, 100, 4)), 10);
    };
    p.Shadow(lemon, 3, 3, 0.5f);
    Material peel = Gradient(0xFFE45A, 0xC8A010, 82, 118, 10, 841, 0.5f);
    peel.grain = 0.2f;
    p.Shape(lemon, peel);
}

// A copper ladle hung by the hole in its handle.
void Ladle(Painting& p)
{
    auto ladle = [](float x, float y) {
        const float bowl = std::max(SdCircle(x, y, 64, 100, 20), 96 - y);
        return Union(Cut(SdSegment(x, y, 64, 12, 64, 98, 3.5f), SdCircle(x, y, 64, 18, 2.5f)), bowl,
            SdBox(x, y, 64, 97, 20, 2, 1));
    };
    p.Shadow(ladle, 3, 3, 0.45f);
    p.Shape(ladle, Sideways(0xE09060, 0x8A4020, 44, 84, 4, 851, 0.8f));
}

// A wine glass: a clear tulip bowl half filled with red wine, a thin stem and a round foot.
void WineGlass(Painting& p)
{
    auto bowl = [](float x, float y) { return std::max(SdEllipse(x, y, 64, 50, 18, 26), y - 68); };
    auto stem
        = [](float x, float y) { return Union(SdBox(x, y, 64, 92, 1.8f, 26, 0.5f), SdEllipse(x, y, 64, 120, 18, 3)); };
    p.Shadow(stem, 3, 2, 0.4f);
    p.Shape(stem, Glass(0xDDE8F0, 0.55f, 861));
    p.Shape([](float x, float y) { return std::max(SdEllipse(x, y, 64, 50, 17, 25), Union(y - 68, 52 - y)); },
        Plain(0x8A1024, 5, 862, 0.7f));
    p.Shape(bowl, Glass(0xDDE8F0, 0.3f, 863));
    p.Shape([](float x, float y) { return SdSegment(x, y, 54, 38, 52, 54, 1.5f); }, Plain(0xFFFFFF, 1, 864, 0.3f));
}

// A ribbed orange pumpkin with a curled green stalk.
void Pumpkin(Painting& p)
{
    auto body = [](float x, float y) { return SdEllipse(x, y, 64, 94, 46, 26); };
    p.Shadow(body, 3, 3, 0.5f);
    Material rind = Plain(0xE07820, 10, 871, 0.4f);
    rind.paint = [](float x, float) {
        const float rib = std::fabs(std::sin((x - 64) / 46 * 2.6f));
        return Mix(Hex(0xF09030), Hex(0xA04A10), 0.25f + 0.45f * (1 - rib) + 0.3f * Clamp01((x - 40) / 80));
    };
    p.Shape(body, rind);
    p.Shape([](float x, float y) { return SdSegment(x, y, 64, 70, 70, 56, 4); }, Plain(0x4E6A24, 3, 872, 0.2f));
    p.Shape([](float x, float y) { return std::max(Ring(SdCircle(x, y, 78, 56, 7), 1.3f), y - 58); },
        Plain(0x5E7A2A, 1, 873, 0.2f));
}

// A white soup tureen: a wide bowl on a foot, handles either side, a domed lid with a knob and a
// blue rim.
void Tureen(Painting& p)
{
    auto bowl = [](float x, float y) {
        return Union(std::max(SdEllipse(x, y, 64, 84, 40, 28), 84 - y), SdBox(x, y, 64, 84, 40, 4, 2),
            SdEllipse(x, y, 64, 114, 22, 5));
    };
    p.Shadow(bowl, 3, 3, 0.5f);
    for (float hx : {22.0f, 106.0f})
        p.Shape([hx](float x, float y) { return Ring(SdEllipse(x, y, hx, 90, 7, 6), 2.2f); },
            Plain(0xE8ECF2, 2, 881, 0.6f));
    p.Shape(bowl, Sideways(0xF4F6FA, 0xA8B0C0, 24, 104, 6, 882, 0.6f));
    p.Shape([](float x, float y) { return std::max(SdEllipse(x, y, 64, 80, 36, 18), y - 80); },
        Sideways(0xF4F6FA, 0xA8B0C0, 28, 100, 6, 883, 0.6f));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 60, 5); }, Plain(0x3A5AA8, 2, 884, 0.6f));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 85, 40, 1.5f, 0.5f); }, Plain(0x3A5AA8, 1, 885, 0.6f));
}

// A square crystal decanter of ruby port with a round stopper.
void Decanter(Painting& p)
{
    auto body
        = [](float x, float y) { return SmoothMin(SdBox(x, y, 64, 96, 22, 26, 5), SdBox(x, y, 64, 62, 6, 12, 2), 6); };
    p.Shadow(body, 3, 3, 0.5f);
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 104, 20, 17, 4); }, Plain(0x7A1028, 5, 891, 0.6f));
    p.Shape(body, Glass(0xDDE8F4, 0.35f, 892));
    p.Shape([](float x, float y) { return SdCircle(x, y, 64, 42, 9); }, Glass(0xDDE8F4, 0.7f, 893));
    for (float fx : {50.0f, 78.0f})
        p.Shape(
            [fx](float x, float y) { return SdSegment(x, y, fx, 76, fx, 116, 0.8f); }, Plain(0xFFFFFF, 1, 894, 0.5f));
}

// A rolling pin of pale beech with turned handles.
void RollingPin(Painting& p)
{
    auto pin = [](float x, float y) {
        return Union(SdBox(x, y, 64, 104, 34, 9, 4), SdSegment(x, y, 14, 104, 30, 104, 4),
            SdSegment(x, y, 98, 104, 114, 104, 4));
    };
    p.Shadow(pin, 3, 2, 0.5f);
    p.Shape(pin, Gradient(0xE8C890, 0xA07840, 95, 113, 5, 901, 0.3f));
}

// A carrot lying aslant with its green top.
void Carrot(Painting& p)
{
    auto root = [](float x, float y) { return SdPolygon(x, y, {30, 86, 40, 100, 110, 112}) - 3.0f; };
    p.Shadow(root, 3, 2, 0.5f);
    for (int i = 0; i < 4; ++i) {
        const float a = -2.4f + 0.35f * static_cast<float>(i);
        p.Shape([a](float x,
                    float y) { return SdSegment(x, y, 34, 92, 34 + 30 * std::cos(a), 92 + 30 * std::sin(a), 2.2f); },
            Plain(0x4E8A2A, 2, 911 + static_cast<uint32_t>(i), 0.2f));
    }
    Material skin = Gradient(0xF08A28, 0xB05010, 86, 112, 6, 915, 0.4f);
    skin.paint = [](float x, float y) {
        const float ring = std::fmod(x, 9.0f) < 1.0f ? 0.8f : 1.0f;
        return Scale(Mix(Hex(0xF08A28), Hex(0xB05010), Clamp01((y - 86) / 26)), ring);
    };
    p.Shape(root, skin);
}

// A glass salt cellar full of white salt under a silver cap.
void SaltCellar(Painting& p)
{
    auto body = [](float x, float y) { return SdPolygon(x, y, {50, 66, 78, 66, 84, 120, 44, 120}) - 2.0f; };
    p.Shadow(body, 3, 3, 0.5f);
    p.Shape(
        [](float x, float y) {
            return SdPolygon(x, y, {50, 80, 78, 80, 82, 118, 46, 118});
        },
        Plain(0xF4F4F0, 3, 921, 0.2f));
    p.Shape(body, Glass(0xD8E4F0, 0.3f, 922));
    p.Shape([](float x, float y) { return std::max(SdEllipse(x, y, 64, 66, 16, 14), y - 68); },
        Plain(0xC8CED8, 3, 923, 0.9f));
}

// A tall pepper mill of dark walnut, waisted, with a knob on top.
void PepperMill(Painting& p)
{
    auto mill = [](float x, float y) {
        const float t = (y - 30) / 90, half = 12 + 6 * std::cos(t * 6.2832f) * (t > 0.2f ? 1.0f : 0.0f) + 4 * t;
        return Union(std::max(std::fabs(x - 64) - half, std::max(30 - y, y - 122)), SdCircle(x, y, 64, 26, 6));
    };
    p.Shadow(mill, 3, 3, 0.5f);
    p.Shape(mill, Wood(0x4A2A16, 931, true, 5));
    p.Shape([](float x, float y) { return SdBox(x, y, 64, 52, 16, 2, 1); }, Plain(0xC8CED8, 1, 932, 0.8f));
}

} // namespace

void AddKitchenPainters(Painters& painters)
{
    painters.insert({{"cheese", Cheese}, {"bread", Bread}, {"onion_string", OnionString}, {"herb_bunch", HerbBunch},
        {"teapot", Teapot}, {"goblet", Goblet}, {"fork", Fork}, {"knife", Knife}, {"egg", Egg}, {"grapes", Grapes},
        {"lemon", Lemon}, {"ladle", Ladle}, {"wine_glass", WineGlass}, {"pumpkin", Pumpkin}, {"tureen", Tureen},
        {"decanter", Decanter}, {"rolling_pin", RollingPin}, {"carrot", Carrot}, {"salt_cellar", SaltCellar},
        {"pepper_mill", PepperMill}});
}

} // namespace datagen
