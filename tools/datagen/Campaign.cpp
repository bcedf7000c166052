// The campaign's screens: the chapter's map with its road and a medallion per level on it, its
// first plane and the back button's brackets; the level-loading screen; the quest dialog band
// with the talkers' portraits and paging arrows; the scenario page and its picture; the story's dialogs ("dialogs.xml")
// and the map's music list.
#include "tools/datagen/Areas.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/Paint.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace datagen {

namespace {

const char* const kStates[] = {"normal", "active", "selected", "disabled"};

// The first chapter's level buttons in the order of their skin entries, each with its name on
// the map (the hidden-object levels name their own) and its place in the order of play: the six
// rooms and the tinker's bench, the elder's hut, then the way on that the elder's answer chooses,
// by the river to the sunrise or through the cellar to the attic (the two share a place).
struct LevelSpot {
    const char* id;
    const char* name;
    int played; // 1 for the first level played
};
const LevelSpot kChapter0[] = {{"level1", nullptr, 1}, {"level2", nullptr, 2}, {"level3", nullptr, 3},
    {"level4", nullptr, 4}, {"level5", nullptr, 5}, {"level6", nullptr, 6}, {"level9", "The tinker's bench", 7},
    {"level7", "The elder's hut", 8}, {"level8", "Sunrise", 9}, {dark_level::kButton, nullptr, 9}};
constexpr int kLastPlayed = 9;
constexpr int kMedallion = 64;

// The path on the map: a road that runs right along the upper row, bends down and comes back
// left along the lower one. The medallions stand on it, evenly spaced, in the order of play.
struct MapPoint {
    float x, y;
};
const MapPoint kPathControls[] = {{40, 268}, {150, 250}, {290, 274}, {430, 248}, {570, 270}, {690, 262}, {752, 318},
    {700, 372}, {580, 384}, {440, 366}, {300, 392}, {170, 408}, {60, 446}};

// The path as a polyline: a Catmull-Rom curve through the control points, finely sampled.
std::vector<MapPoint> PathPolyline()
{
    std::vector<MapPoint> out;
    const int n = static_cast<int>(std::size(kPathControls));
    for (int i = 0; i + 1 < n; ++i) {
        const MapPoint& p0 = kPathControls[std::max(i - 1, 0)];
        const MapPoint& p1 = kPathControls[i];
        const MapPoint& p2 = kPathControls[i + 1];
        const MapPoint& p3 = kPathControls[std::min(i + 2, n - 1)];
        for (int k = 0; k < 24; ++k) {
            const float t = k / 24.0f, t2 = t * t, t3 = t2 * t;
            auto blend = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
            };
            out.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(kPathControls[n - 1]);
    return out;
}

// The centre of the medallion played `played`-th (from 1): the path's length divided evenly
// between the levels, leaving a short stretch before the first and after the last.
MapPoint MedallionCentre(int played)
{
    const std::vector<MapPoint> path = PathPolyline();
    std::vector<float> length(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i)
        length[i] = length[i - 1] + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    const float margin = 36, step = (length.back() - 2 * margin) / float(kLastPlayed - 1);
    const float at = margin + step * float(played - 1);
    for (size_t i = 1; i < path.size(); ++i)
        if (length[i] >= at) {
            const float t = (at - length[i - 1]) / std::max(length[i] - length[i - 1], 1e-3f);
            return {path[i - 1].x + (path[i].x - path[i - 1].x) * t, path[i - 1].y + (path[i].y - path[i - 1].y) * t};
        }
    return path.back();
}

Canvas MapBackground(uint32_t seed)
{
    Canvas c(800, 600);
    NightSky(c, 660, 90, 30, seed);
    const std::vector<MapPoint> path = PathPolyline();
    c.ForEach([&](int x, int y, Rgba& px) {
        const float hills = 220 - 50 * Fbm(x / 180.0f, 0.3f, seed + 3, 5);
        if (y <= hills)
            return;
        px = Mix(Hex(0x1C2A22), Hex(0x0C1410), SmoothStep(hills, 600, float(y)));
        // The road: trodden earth with a darker verge, a little uneven.
        float d = 1e9f;
        for (size_t i = 1; i < path.size(); ++i)
            d = std::min(d, SdSegment(float(x), float(y), path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, 0));
        const float width = 9 + 2.5f * Fbm(x / 40.0f, y / 40.0f, seed + 5, 3);
        if (d < width + 3) {
            const Rgba earth = Mix(Hex(0x7A6842), Hex(0x4E4028), Fbm(x / 9.0f, y / 9.0f, seed + 7, 3));
            const float verge = SmoothStep(width + 3, width, d);
            px = Mix(px, Mix(Hex(0x2A2418), earth, SmoothStep(width, width - 3, d)), 0.85f * verge);
        }
    });
    return c;
}

Canvas Medallion(int played, bool active)
{
    Canvas c
        = Plaque(kMedallion, kMedallion, kMedallion / 2.0f, active ? 1.0f : 0.0f, false, false, uint32_t(210 + played));
    Lettering(c, FaceName::SerifBold, 28, std::to_string(played), kMedallion / 2.0f, 42,
        active ? Hex(0xFFE2A0) : Hex(0xE8DCC0), 0.5f);
    return c;
}

Canvas FirstPlane()
{
    Canvas c(800, 110);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float top = 40 + 30 * Fbm(x / 70.0f, 0.7f, 41, 4);
        if (y > top)
            px = Hex(0x06090A, std::min(1.0f, (y - top) / 20.0f));
    });
    return c;
}

Canvas Bracket(bool right)
{
    Canvas c(20, 40);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float dx = right ? float(x) : float(19 - x);
        const float bend = std::fabs(float(y) - 19.5f) / 19.5f;
        if (std::fabs(dx - 4 - 10 * bend * bend) < 2.5f)
            px = Hex(0xE8C878);
    });
    return c;
}

Canvas Arrow(bool next, int state)
{
    Canvas c = Plaque(80, 34, 12, state == 1 ? 1.0f : 0.0f, state == 2, state == 3, 233);
    Lettering(
        c, FaceName::SansBold, 18, next ? "Next" : "Back", 40, 23, state == 3 ? Hex(0x7A7E8C) : Hex(0xF0E2BC), 0.5f);
    return c;
}

// A talker of the quest dialogs: a painted bust in an oval under a gilt rim, the talker's name
// on a band below it.
struct TalkerLook {
    const char* name;
    uint32_t backdrop, coat, skin, hair;
    bool beard; // the elder's long white beard; the ferryman wears a cap instead
    uint32_t seed;
};

constexpr int kPortraitWidth = 116, kPortraitHeight = 150, kNameBand = 26;

Canvas Portrait(const TalkerLook& look)
{
    const int s = 3, w = kPortraitWidth * s, h = (kPortraitHeight - kNameBand) * s;
    Canvas c(w, h);
    const float cx = w / 2.0f;
    auto frame = [&](float x, float y) { return SdEllipse(x, y, cx, h / 2.0f, w / 2.0f - 3 * s, h / 2.0f - 3 * s); };
    // The backdrop: a warm lamp-lit wall, darker towards the rim.
    c.ForEach([&](int x, int y, Rgba& px) {
        const float inside = -frame(x + 0.5f, y + 0.5f);
        if (inside <= 0)
            return;
        const float glow = std::exp(-std::hypot(x - cx * 0.7f, y - h * 0.3f) / (w * 0.6f));
        px = Mix(Mix(Hex(look.backdrop), Hex(0x080808), 0.6f), Hex(look.backdrop), glow);
        px = Scale(px, 0.85f + 0.3f * Fbm(x / (14.0f * s), y / (14.0f * s), look.seed, 3));
        px.a = Clamp01(inside / s);
    });
    const float headY = h * 0.40f, headRx = 22.0f * s, headRy = 28.0f * s;
    auto clipped
        = [&](const Sdf& shape) { return [&, shape](float x, float y) { return std::max(shape(x, y), frame(x, y)); }; };
    // Coat over the shoulders.
    Material coat;
    coat.paint = [&](float, float y) {
        return Mix(Hex(look.coat), Scale(Hex(look.coat), 0.5f), Clamp01((y - headY) / (h - headY)));
    };
    coat.bevel = 8.0f * s;
    coat.gloss = 0.1f;
    coat.seed = look.seed + 1;
    DrawShape(c, clipped([&](float x, float y) {
        return SmoothMin(SdEllipse(x, y, cx, h + 8.0f * s, 52.0f * s, 40.0f * s),
            SdBox(x, y, cx, headY + 44.0f * s, 12.0f * s, 10.0f * s, 4.0f * s), 8.0f * s);
    }),
        coat);
    // Neck and face.
    Material skin;
    skin.base = Hex(look.skin);
    skin.bevel = 10.0f * s;
    skin.gloss = 0.15f;
    skin.ambient = 0.55f;
    skin.rim = Hex(0xFFD8A8);
    skin.seed = look.seed + 2;
    DrawShape(c, clipped([&](float x, float y) {
        const float neck = SdBox(x, y, cx, headY + 30.0f * s, 8.0f * s, 10.0f * s, 4.0f * s);
        const float head = SdEllipse(x, y, cx, headY, headRx, headRy);
        const float ears = std::min(SdEllipse(x, y, cx - headRx, headY + 2.0f * s, 4.0f * s, 7.0f * s),
            SdEllipse(x, y, cx + headRx, headY + 2.0f * s, 4.0f * s, 7.0f * s));
        return std::min({neck, head, ears});
    }),
        skin);
    // Hair: a cap of it over the brow (the elder's thin and white, swept back).
    Material hair;
    hair.base = Hex(look.hair);
    hair.bevel = 5.0f * s;
    hair.gloss = look.beard ? 0.35f : 0.2f;
    hair.grain = 0.2f;
    hair.seed = look.seed + 3;
    DrawShape(c, clipped([&](float x, float y) {
        const float crown = SdEllipse(x, y, cx, headY - 12.0f * s, headRx + 2.0f * s, headRy * 0.62f);
        const float brow = y - (headY - 14.0f * s + 3.0f * s * std::sin((x - cx) / (6.0f * s)));
        return std::max(crown, -std::max(-brow, SdEllipse(x, y, cx, headY + 4.0f * s, headRx - 3.0f * s, headRy)));
    }),
        hair);
    if (look.beard) {
        Material beard = hair;
        beard.seed = look.seed + 4;
        DrawShape(c, clipped([&](float x, float y) {
            const float chin = SdEllipse(x, y, cx, headY + 24.0f * s, 18.0f * s, 22.0f * s);
            const float cheeks = SdEllipse(x, y, cx, headY + 12.0f * s, headRx - 1.0f * s, 12.0f * s);
            const float mouthGap = SdEllipse(x, y, cx, headY + 10.0f * s, 7.0f * s, 3.0f * s);
            return std::max(SmoothMin(chin, std::max(cheeks, headY + 6.0f * s - y), 4.0f * s), -mouthGap);
        }),
            beard);
    } else {
        // The ferryman's cap with its short peak.
        Material cap;
        cap.base = Mix(Hex(look.coat), Hex(0x101010), 0.3f);
        cap.bevel = 6.0f * s;
        cap.gloss = 0.2f;
        cap.seed = look.seed + 5;
        DrawShape(c, clipped([&](float x, float y) {
            const float crown = SdEllipse(x, y, cx, headY - 20.0f * s, headRx + 3.0f * s, 14.0f * s);
            const float peak = SdEllipse(x, y, cx - 4.0f * s, headY - 12.0f * s, headRx + 6.0f * s, 4.0f * s);
            return std::max(std::min(crown, peak), y - (headY - 9.0f * s));
        }),
            cap);
    }
    // Eyes, brows, nose and mouth.
    Material eye;
    eye.base = Hex(0x1E1812);
    eye.bevel = 1.0f * s;
    eye.gloss = 0.8f;
    Material brow;
    brow.base = look.beard ? Hex(0xE8E4DA) : Scale(Hex(look.hair), 0.8f);
    brow.bevel = 1.0f * s;
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 9.0f * s, ey = headY - 1.0f * s;
        DrawShape(
            c, [&](float x, float y) { return SdEllipse(x, y, ex, ey, 3.2f * s, 2.2f * s); }, eye);
        DrawShape(
            c,
            [&](float x, float y) {
                return SdSegment(x, y, ex - side * 4.5f * s, ey - 5.5f * s, ex + side * 4.0f * s,
                    ey - (look.beard ? 7.5f : 6.5f) * s, 1.3f * s);
            },
            brow);
    }
    Material shade;
    shade.base = Scale(Hex(look.skin), 0.7f);
    shade.bevel = 2.0f * s;
    DrawShape(
        c,
        [&](float x, float y) {
            return SdSegment(x, y, cx + 1.0f * s, headY + 1.0f * s, cx + 3.0f * s, headY + 9.0f * s, 1.6f * s);
        },
        shade);
    Material lips;
    lips.base = look.beard ? Hex(0x7A4A3A) : Hex(0x9A5A48);
    lips.bevel = 1.0f * s;
    DrawShape(
        c,
        [&](float x, float y) {
            // A slight smile, seven pixels to each side.
            const float curve = (x - cx) * (x - cx) / (80.0f * s);
            return std::fabs(y - (headY + 15.0f * s - curve)) - 1.1f * s + std::max(0.0f, std::fabs(x - cx) - 7.0f * s);
        },
        lips);
    // A gilt rim around the oval.
    Material gilt;
    gilt.paint = [&](float, float y) { return Mix(Hex(0xF2D58E), Hex(0x8A5E24), Clamp01(y / h)); };
    gilt.bevel = 2.0f * s;
    gilt.gloss = 0.7f;
    DrawShape(
        c, [&](float x, float y) { return std::fabs(frame(x, y)) - 2.0f * s; }, gilt);

    Canvas portrait(kPortraitWidth, kPortraitHeight);
    portrait.Draw(c.Downsample(s), 0, 0);
    // The name on a small plaque under the oval.
    Canvas band = Plaque(kPortraitWidth, kNameBand + 4, 10, 0.0f, false, false, look.seed + 6);
    portrait.Draw(band, 0, kPortraitHeight - kNameBand - 4);
    Lettering(portrait, FaceName::SerifBold, 13, look.name, kPortraitWidth / 2.0f, kPortraitHeight - 9.0f,
        Hex(0xF2DEAA), 0.7f);
    return portrait;
}

const TalkerLook kElder{"The elder", 0x6A4A2A, 0x8A3A2A, 0xD8A880, 0xE8E6DE, true, 71};
const TalkerLook kFerryman{"The ferryman", 0x2E4A5A, 0x3A5A7A, 0xE0B48E, 0x4A2E1A, false, 73};

// The sunrise over the valley, a painting with a gilt edge along its foot.
Canvas Sunrise()
{
    constexpr int w = 800, h = 440;
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        px = Mix(Hex(0xF8D49A), Hex(0x6A5C9A), SmoothStep(40.0f, 330.0f, float(y)) * 0.8f);
        px = Mix(px, Hex(0xFFF0C8), 0.25f * Fbm(x / 160.0f, y / 30.0f, 63, 4)); // streaks of cloud
        const float sun = std::hypot(x - 400.0f, y - 300.0f);
        px = Mix(px, Hex(0xFFF6D8), SmoothStep(62.0f, 56.0f, sun));
        const float far = 300 - 36 * Fbm(x / 190.0f, 0.4f, 67, 5);
        if (y > far)
            px = Mix(Hex(0x8A6E8E), Hex(0x5A4A70), SmoothStep(far, 360.0f, float(y)));
        const float hills = 330 - 40 * Fbm(x / 150.0f, 0.2f, 61, 5);
        if (y > hills)
            px = Mix(Hex(0x3A3050), Hex(0x1A1828), SmoothStep(hills, float(h), float(y)));
        // The river winding towards the sun, catching its light.
        const float river = std::fabs(x - (400 + 90 * std::sin((h - y) / 38.0f))) - (y - 330) * 0.9f;
        if (y > 336 && river < 0)
            px = Mix(Hex(0xF2C88C), Hex(0x8A6A8A), SmoothStep(336.0f, float(h), float(y)) * 0.7f);
        if (y >= h - 6)
            px = Mix(Hex(0xF2D58E), Hex(0x7A5420), (y - (h - 6)) / 6.0f);
    });
    AddGlow(c, 400, 300, 200, Hex(0xFFD89A), 0.35f);
    return c;
}

// The page under a scenario's painting: parchment, darker towards its edges, with a ruled border
// around the story's line.
Canvas ScenarioPage()
{
    constexpr int w = 800, h = 600;
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        px = Mix(Hex(0xEEE2C4), Hex(0xD8C49A), Fbm(x / 70.0f, y / 50.0f, 77, 5));
        const float edge = std::min({float(x), float(y), float(w - 1 - x), float(h - 1 - y)});
        px = Mix(Hex(0x9A7A4A), px, SmoothStep(0.0f, 40.0f, edge));
        const float rule = std::min(std::fabs(x - 20.0f), std::fabs(x - 779.0f));
        const bool across = y >= 452 && y <= 592, along = x >= 20 && x <= 779;
        if ((across && rule < 1.0f) || (along && (std::fabs(y - 452.0f) < 1.0f || std::fabs(y - 592.0f) < 1.0f)))
            px = Mix(px, Hex(0x8A6434), 0.8f);
    });
    return c;
}

const char* const kDialogs = R"(<?xml version="1.0" encoding="utf-8"?>
<quests>
  <q header="The valley's story">
    <sub_quests>
      <d1 header="The elder">
        <dialog>
          <phrase talker="elder" text="You found the lamps. The valley is brighter already." />
          <phrase talker="hero" text="There is more to find. Where should I search next?" />
          <question talker="elder" text="The tower is locked tonight, so two ways lead on: along the river or down to the cellar. Which will you take?">
            <answer text="Follow the river">
              <dialog>
                <phrase talker="elder" text="The river path is long and dark at this hour. Keep to the lamps, and you will see the sun rise over the valley." />
              </dialog>
            </answer>
            <answer text="Climb the tower">
              <active_if>
                <tower_open />
              </active_if>
            </answer>
            <answer text="Search the cellar">
              <dialog>
                <phrase talker="elder" text="From the cellar the tinker's stair climbs to the attic, where the last of the light was hidden. Take a candle." />
              </dialog>
            </answer>
          </question>
        </dialog>
      </d1>
      <sunrise header="Sunrise">
        <dialog>
          <phrase talker="elder" text="Morning comes over the valley, and the river shines again. One room is still dark: the attic, where the last of the light was hidden." />
        </dialog>
      </sunrise>
      <sunrise_after header="Sunrise">
        <dialog>
          <phrase talker="elder" text="Morning comes over the valley, and the last of the light burns in the attic again. Every room of Brakken is bright." />
        </dialog>
      </sunrise_after>
    </sub_quests>
  </q>
</quests>
)";

} // namespace

void GenerateCampaign(Area& area)
{
    ManifestSection common{"Common", "data", {}}, fonts{"Common", "data", {}};
    XmlNode& skin = area.skin;
    XmlNode& text = area.texts;
    const auto image = [&](const std::string& id, const std::string& file) {
        common.resources.push_back({Resource::Image, id, file, {}});
    };

    // The map.
    area.Picture("gui/backgrounds/chapter1", [] { return MapBackground(101); });
    area.Picture("gui/backgrounds/chapter2", [] { return MapBackground(202); });
    area.Picture("gui/backgrounds/campaign-first-plane", [] { return FirstPlane(); });
    area.Picture("gui/buttons/campaign-bracket-left", [] { return Bracket(false); });
    area.Picture("gui/buttons/campaign-bracket-right", [] { return Bracket(true); });
    skin.Set("campaign", "position", "0; 0");
    skin.Set("campaign", "dimensions", "800; 600");
    skin.Set("campaign/back", "position", "30; 548");
    skin.Set("campaign/back", "type", "small");
    skin.Set("campaign/back", "text_path", "back");
    skin.Set("campaign/text_choose_level", "color", ColorText(242, 222, 170));
    skin.Set("campaign/text_choose_level/position_center_by_x", "position", "400; 28");
    skin.Set("campaign/choosed_level", "color", ColorText(255, 214, 140));
    skin.Set("campaign/choosed_level/position_center_by_x", "position", "400; 520");
    fonts.resources.push_back({Resource::Font, "menu/campaign/text_choose_level", FontPath("font/title"), {}});
    fonts.resources.push_back({Resource::Font, "menu/campaign/choosed_level", FontPath("font/text"), {}});
    text.SetText("campaign/text_choose_level", "Choose a room to search");
    for (int i = 0; i < static_cast<int>(std::size(kChapter0)); ++i) {
        const std::string id = kChapter0[i].id;
        const std::string at = "campaign/level-button/chapter0/button" + std::to_string(i);
        skin.Set(at, "id", id);
        const MapPoint centre = MedallionCentre(kChapter0[i].played);
        skin.Set(at, "position",
            Pair(static_cast<int>(std::lround(centre.x)) - kMedallion / 2,
                static_cast<int>(std::lround(centre.y)) - kMedallion / 2));
        skin.Set(at, "dimensions", Pair(kMedallion, kMedallion));
        if (kChapter0[i].name != nullptr)
            text.SetText("campaign/levels/" + id, kChapter0[i].name);
        const int played = kChapter0[i].played;
        area.Picture("gui/buttons/levels/" + id + "-normal", [played] { return Medallion(played, false); });
        area.Picture("gui/buttons/levels/" + id + "-normal-active", [played] { return Medallion(played, true); });
    }

    // The level-loading screen: the start-up loading's picture and bar.
    skin.Set("LevelLoadingScreen", "position", "0; 0");
    skin.Set("LevelLoadingScreen", "dimensions", "800; 600");
    skin.Set("LevelLoadingScreen/background", "id", "menu/loading/background");
    skin.Set("LevelLoadingScreen/progress", "position", Pair(400 - 200, 520));
    skin.Set("LevelLoadingScreen/progress", "dimensions", "400; 22");
    image("menu/LevelLoadingScreen/progress", "gui/loading/progress-bar");

    // The quest dialog: a band along the bottom of the scene.
    area.Picture("gui/dialogs/quest-band", [] { return Panel(800, 270, 13); });
    image("menu/quest_dialog/background", "gui/dialogs/quest-band");
    skin.Set("quest_dialog", "position", "0; 330");
    skin.Set("quest_dialog", "dimensions", "800; 270");
    skin.Set("quest_dialog/background", "id", "menu/quest_dialog/background");
    skin.Set("quest_dialog/talker", "position", "24; 24");
    skin.Set("quest_dialog/text", "position", "156; 30");
    skin.Set("quest_dialog/text", "dimensions", "600; 90");
    skin.Set("quest_dialog/text", "color", ColorText(236, 230, 214));
    skin.Set("quest_dialog/talk_table/row0/cell0", "name", "text");
    skin.Set("quest_dialog/talk_table/row0/cell0", "halign", "left");
    skin.Set("quest_dialog/talk_table/row0/cell0", "valign", "top");
    skin.Set("quest_dialog/buttons_down_line", "position", "400; 250");
    skin.Set("quest_dialog/answers", "position", "156; 110");
    skin.Set("quest_dialog/answers", "offset", "0; 40");
    // The OK button stands on the bottom line and the answers in their column, both placed by the
    // screen; their own positions are only the defaults of the button.
    skin.Set("quest_dialog/ok", "type", "dialog");
    skin.Set("quest_dialog/ok", "text_path", "ok");
    skin.Set("quest_dialog/ok", "position", "338; 210");
    skin.Set("quest_dialog/answer", "type", "answer");
    skin.Set("quest_dialog/answer", "text_path", "ok");
    skin.Set("quest_dialog/answer", "position", "156; 110");
    for (const char* arrow : {"next", "prev"}) {
        const bool next = std::string(arrow) == "next";
        skin.Set(std::string("quest_dialog/") + arrow, "position", next ? "700; 220" : "20; 220");
        skin.Set(std::string("quest_dialog/") + arrow, "dimensions", "80; 34");
        for (int s = 0; s < 4; ++s) {
            const std::string file = std::string("gui/dialogs/quest-") + arrow + "-" + kStates[s];
            area.Picture(file, [next, s] { return Arrow(next, s); });
            image(std::string("menu/quest_dialog/") + arrow + "/" + kStates[s], file);
        }
    }
    area.Picture("gui/talkers/elder", [] { return Portrait(kElder); });
    area.Picture("gui/talkers/hero", [] { return Portrait(kFerryman); });
    image("root/quests/talkers/elder", "gui/talkers/elder");
    image("root/quests/talkers/hero", "gui/talkers/hero");
    fonts.resources.push_back({Resource::Font, "root/quests/font", FontPath("font/text"), {}});

    // The scenario page: a painting above a parchment strip with the story's line.
    area.Picture("gui/scenario/sunrise", [] { return Sunrise(); });
    area.Picture("gui/dialogs/scenario-page", [] { return ScenarioPage(); });
    image("menu/scenario-action/background", "gui/dialogs/scenario-page");
    skin.Set("scenario-action", "position", "0; 0");
    skin.Set("scenario-action", "dimensions", "800; 600");
    skin.Set("scenario-action/background", "id", "menu/scenario-action/background");
    skin.Set("scenario-action/text", "position", "40; 470");
    skin.Set("scenario-action/text", "dimensions", "720; 60");
    skin.Set("scenario-action/next", "position", "680; 548");
    skin.Set("scenario-action/next", "dimensions", "80; 34");
    for (int s = 0; s < 4; ++s)
        image(std::string("menu/scenario-action/next/") + kStates[s],
            std::string("gui/dialogs/quest-next-") + kStates[s]);

    area.File("logic/levels/dialogs.xml", kDialogs);
    area.File("music/campaign.txt", "data/music/river-night.ogg\n");
    area.resources.push_back(std::move(common));
    area.languageResources.push_back(std::move(fonts));
}

} // namespace datagen
