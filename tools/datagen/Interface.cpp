// Interface pieces: button styles, the main menu's buttons, logos and brackets, the loading
// screen, the player screens, the dialogs, the window icon and the texts they show.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/Random.h"

#include <cmath>
#include <map>
#include <vector>

namespace datagen {

namespace {

// The index into this table is the state number used throughout: 1 is active, 2 is selected, 3 is
// disabled. Loops here test these numbers directly and the columns of Style::colors follow the
// same order, so reordering the names would pair pictures and colours with the wrong state.
const char* const kStates[] = {"normal", "active", "selected", "disabled"};

struct Style {
    const char* name;
    int width, height;
    float radius;
    const char* fontId; // the font the style's captions use
    int colors[4][3]; // caption colour per state
};

// The "small" entry has a twin in InterfacePanel.cpp: TipProgress paints its plaque 170 by 34 with
// radius 12 and the seed taken from "buttons/small", to match this style's disabled picture.
// Change size or radius here and that picture has to follow.
const Style kStyles[] = {
    {"main", 230, 48, 16, "font/menu", {{214, 222, 246}, {255, 214, 140}, {255, 240, 200}, {120, 124, 140}}},
    {"small", 170, 34, 12, "font/button", {{190, 200, 230}, {255, 214, 140}, {255, 240, 200}, {110, 114, 130}}},
    {"dialog", 124, 40, 12, "font/button", {{214, 222, 246}, {255, 214, 140}, {255, 240, 200}, {110, 114, 130}}},
    // The answers of the quest dialogs: wide enough for a short sentence.
    {"answer", 280, 34, 12, "font/button", {{214, 222, 246}, {255, 214, 140}, {255, 240, 200}, {110, 114, 130}}},
};

// It holds bare pointers and owns no text, so the strings must outlive its use.
struct Button {
    const char* path; // below "menu/"
    const char* style;
    const char* caption; // text_path below "menu/buttons/"
    int x, y;
};

// One picture resource in "Common" (or "Init") under `id`, file below data/.
void Image(std::vector<Resource>& list, const std::string& id, const std::string& path)
{
    list.push_back({Resource::Image, id, path, {}});
}

// Writes four pictures per style, an image resource and a caption colour for each, then the
// style's shared settings. Images go to `common` and fonts to `fonts`, because the two sections
// end up in different resource lists.
void ButtonStyles(Area& area, ManifestSection& common, ManifestSection& fonts)
{
    for (const Style& st : kStyles) {
        std::string style = std::string("buttons/") + st.name;
        for (int i = 0; i < 4; ++i) {
            std::string file = std::string("gui/buttons/") + st.name + "-button-" + kStates[i];
            // The painter captures copies of the style, the state and the name, so it does not
            // depend on the loop variables if it runs after the loop has moved on.
            area.Picture(file, [st, i, style] {
                // Active gets the full highlight value of 1, selected 0.6 together with the sunken
                // look, disabled the greyed one. The seed comes from the style's name, so the four
                // states share one seed.
                return Plaque(st.width, st.height, st.radius, i == 1 ? 1.0f : (i == 2 ? 0.6f : 0.0f), i == 2, i == 3,
                    uint32_t(HashName(style)));
            });
            Image(common.resources, "menu/" + style + "/" + kStates[i], file);
            area.skin.Set(
                style + "/" + kStates[i], "color", ColorText(st.colors[i][0], st.colors[i][1], st.colors[i][2]));
        }
        area.skin.Set(style, "dimensions", "0; 0"); // sized by the pictures
        // %state% is written out literally as a placeholder, not filled in here: the style "main"
        // gets "data/sound/gui/main_button_%state%".
        area.skin.Set(style, "sound_path", std::string("data/sound/gui/") + st.name + "_button_%state%");
        fonts.resources.push_back({Resource::Font, "menu/" + style + "/font", FontPath(st.fontId), {}});
    }
}

// Positions are top-left corners. A "main" button is 230 wide, so x = 285 centres it on the
// 800-pixel screen: 285 + 115 = 400.
void PlaceButton(Area& area, const Button& b)
{
    area.skin.Set(b.path, "position", Pair(b.x, b.y));
    area.skin.Set(b.path, "type", b.style);
    area.skin.Set(b.path, "text_path", b.caption);
}

// A curled bracket that frames the hovered menu button.
Canvas Bracket(bool right)
{
    // The bracket is drawn three times too large, 102 by 192, and scaled down at the end to 34 by
    // 64, which smooths its edges. Lengths in the shape are therefore multiplied by s.
    const int s = 3, w = 34, h = 64;
    Canvas c(w * s, h * s);
    auto shape = [&](float x, float y) {
        // Mirroring the coordinate lets one description serve both sides: for the right bracket
        // the point x = 0 is measured as x = 102.
        if (right)
            x = w * s - x;
        float cy = h * s / 2.0f;
        // The absolute distance to the ellipse's outline, less 1.8, turns the outline into a band
        // 3.6 final pixels wide.
        float arc = std::fabs(SdEllipse(x, y, 26.0f * s, cy, 14.0f * s, 26.0f * s)) - 1.8f * s;
        // Intersecting with the half-plane left of x = 22 keeps the outer arc and cuts away the
        // rest of the ellipse. The two curls are centred on that same x, so they sit on the cut
        // ends.
        arc = std::max(arc, x - 22.0f * s);
        float curlTop = std::fabs(SdCircle(x, y, 22.0f * s, cy - 26.0f * s, 4.0f * s)) - 1.4f * s;
        float curlBottom = std::fabs(SdCircle(x, y, 22.0f * s, cy + 26.0f * s, 4.0f * s)) - 1.4f * s;
        float point = SdEllipse(x, y, 9.0f * s, cy, 6.0f * s, 3.0f * s);
        float gem = SdCircle(x, y, 20.0f * s, cy, 3.5f * s);
        // The smallest distance is the union of the parts, so shadow, bevel and rim treat them as
        // a single piece.
        return std::min({arc, curlTop, curlBottom, point, gem});
    };
    DrawShadow(c, shape, 1.0f * s, 2.0f * s, 2.0f * s, 0.6f);
    Material gold;
    gold.paint = [&](float, float y) { return Mix(Hex(0xFFE6A8), Hex(0xB07A34), Clamp01(y / (h * s))); };
    gold.bevel = 2.0f * s;
    gold.gloss = 0.7f;
    gold.rim = Hex(0xFFF2CC);
    DrawShape(c, shape, gold);
    Canvas small = c.Downsample(s);
    // The glow is added after scaling down, so its coordinates are final pixels without s. It sits
    // on the gem: x = 20 on the left bracket, 34 - 20 = 14 on the mirrored one.
    AddGlow(small, right ? w - 20.0f : 20.0f, h / 2.0f, 14, Hex(0xFFC060), 0.35f);
    return small;
}

// The publisher's and developer's marks: full-screen logos and small emblems for the menu.
Canvas Emblem(int size, bool developer)
{
    const int s = 3;
    Canvas c(size * s, size * s);
    // The radius stops 3 final pixels short of the picture's edge, which leaves room for the
    // shadow. With size 40 the disc's final radius is 17, with 220 it is 107. The marks below are
    // measured in r, so they scale along with it.
    float r = size * s / 2.0f - 3 * s, cx = size * s / 2.0f, cy = size * s / 2.0f;
    auto disc = [&](float x, float y) { return SdCircle(x, y, cx, cy, r); };
    DrawShadow(c, disc, 0, 2.0f * s, 2.0f * s, 0.6f);
    Material m;
    m.paint = [&](float, float y) {
        return developer ? Mix(Hex(0x2C5A66), Hex(0x0E2430), y / (size * s))
                         : Mix(Hex(0x5A3A6A), Hex(0x1E1030), y / (size * s));
    };
    m.bevel = 5.0f * s;
    m.gloss = 0.4f;
    DrawShape(c, disc, m);
    Material mark;
    mark.base = Hex(0xE8D09A);
    mark.bevel = 2.0f * s;
    mark.gloss = 0.6f;
    if (developer) {
        // A river's bend under a crescent.
        auto bend = [&](float x, float y) {
            float d = 1e6f;
            // Twenty short segments approximate one full sine wave, running from 0.65 r left of
            // the centre to 0.65 r right of it. The large starting distance lets the first segment
            // win the minimum.
            for (int i = 0; i < 20; ++i) {
                float t0 = i / 20.0f, t1 = (i + 1) / 20.0f;
                auto px = [&](float t) { return cx + (t - 0.5f) * r * 1.3f; };
                auto py = [&](float t) { return cy + r * 0.25f + std::sin(t * 6.28f) * r * 0.18f; };
                d = std::min(d, SdSegment(x, y, px(t0), py(t0), px(t1), py(t1), r * 0.07f));
            }
            // Taking the maximum with a negated distance subtracts the second circle from the
            // first. The cutting circle lies to the right and slightly higher, so the crescent's
            // thick side faces down and left.
            float crescent = std::max(SdCircle(x, y, cx, cy - r * 0.25f, r * 0.32f),
                -SdCircle(x, y, cx + r * 0.14f, cy - r * 0.33f, r * 0.28f));
            return std::min(d, crescent);
        };
        DrawShape(c, bend, mark);
    } else {
        // A lantern's flame in a ring.
        auto flame = [&](float x, float y) {
            float ring = std::fabs(SdCircle(x, y, cx, cy, r * 0.62f)) - r * 0.05f;
            // The smooth minimum melts a round base and a thin upright stroke into one drop with
            // its tip at the top. A plain minimum would leave a visible corner where they meet.
            float drop = SmoothMin(SdCircle(x, y, cx, cy + r * 0.12f, r * 0.22f),
                SdSegment(x, y, cx, cy + r * 0.05f, cx, cy - r * 0.36f, r * 0.02f), r * 0.18f);
            return std::min(ring, drop);
        };
        DrawShape(c, flame, mark);
    }
    return c.Downsample(s);
}

Canvas LogoScreen(bool developer)
{
    Canvas c(800, 600);
    c.ForEach([&](int x, int y, Rgba& px) {
        // The distance is scaled so that the gradient ends about at the farthest corners: from
        // (400, 260) to a bottom corner is about 525 pixels, just over the 520 that counts as 1.
        float d = std::hypot(x - 400.0f, y - 260.0f) / 520.0f;
        px = Mix(developer ? Hex(0x12303A) : Hex(0x2A1838), Hex(0x03040A), SmoothStep(0.0f, 1.0f, d));
    });
    Canvas mark = Emblem(220, developer);
    // The 220-pixel emblem lands at (290, 100), so it is centred on the screen and ends at y =
    // 320, above the lettering.
    c.Draw(mark, 400 - 110, 250 - 150);
    Lettering(c, FaceName::SerifBold, 54, developer ? "Riverlight Workshop" : "Tovak", 400, 440, Hex(0xEADBB4));
    Lettering(c, FaceName::Sans, 18, developer ? "made this sample by hand and by code" : "presents", 400, 480,
        Hex(0x9AA6C8));
    return c;
}

Canvas LoadingBackground()
{
    Canvas c(800, 600);
    NightSky(c, 600, 150, 40, 71);
    // Hills and the river's glint, quieter than the menu's scene.
    c.ForEach([&](int x, int y, Rgba& px) {
        // The second noise coordinate is fixed, so the height depends on the column alone and
        // forms a single skyline. Different scales and seeds keep the two ridges from running in
        // parallel.
        float ridge = 430 - 60 * Fbm(x / 160.0f, 0.5f, 19, 5);
        if (y > ridge)
            px = Mix(Hex(0x10162C), Hex(0x070A16), SmoothStep(ridge, 600, float(y)));
        // The near hills are painted after the far ones and replace them, so this order decides
        // which ridge stands in front.
        float near = 500 - 40 * Fbm(x / 90.0f, 1.5f, 29, 4);
        if (y > near)
            px = Hex(0x05070F);
    });
    Lettering(c, FaceName::SerifBold, 92, "Brakken", 400, 300, Hex(0xE6E9F6), 0.8f);
    // The trough the progress bar fills.
    auto trough = [](float x, float y) { return SdBox(x, y, 400, 531, 206, 15, 12); };
    Material inset;
    inset.base = Hex(0x0A0E1E);
    inset.bevel = 4;
    inset.rim = Hex(0x8A9AC8);
    inset.rimStrength = 0.7f;
    inset.ambient = 0.9f;
    DrawShape(c, trough, inset);
    return c;
}

Canvas ProgressBar(int w, int h)
{
    const int s = 2;
    Canvas c(w * s, h * s);
    // The half sizes leave 1 final pixel free at the left and right and 2 at the top and bottom.
    auto bar = [&](float x, float y) {
        return SdBox(x, y, w * s / 2.0f, h * s / 2.0f, (w / 2.0f - 1) * s, (h / 2.0f - 2) * s, 9.0f * s);
    };
    Material m;
    m.paint = [&](float x, float) { return Mix(Hex(0x6A7AC0), Hex(0xFFD27A), x / (w * s)); };
    m.bevel = 5.0f * s;
    m.gloss = 0.7f;
    m.ambient = 0.7f;
    DrawShape(c, bar, m);
    return c.Downsample(s);
}

// The window icon: the moon over the river bend on a dark badge.
Canvas Icon()
{
    // Painted at 256 by 256 and reduced to 64, so the coordinates below are four times the final
    // ones: the moon at (160, 92) with radius 38 ends up at (40, 23) with radius 9.5.
    Canvas c(64 * 4, 64 * 4);
    auto badge = [](float x, float y) { return SdBox(x, y, 128, 128, 120, 120, 44); };
    Material m;
    m.paint = [](float, float y) { return Mix(Hex(0x2A3470), Hex(0x0A0E24), y / 256); };
    m.bevel = 18;
    m.gloss = 0.4f;
    DrawShape(c, badge, m);
    Material moon;
    moon.base = Hex(0xF2EEDC);
    moon.bevel = 30;
    moon.ambient = 0.8f;
    DrawShape(
        c, [](float x, float y) { return SdCircle(x, y, 160, 92, 38); }, moon);
    Material river;
    river.base = Hex(0xC8D4FF);
    river.bevel = 6;
    river.gloss = 0.6f;
    DrawShape(
        c,
        [](float x, float y) {
            float d = 1e6f;
            // The river is a chain of 24 segments from x = 40 to x = 216, inside the badge, which
            // spans 8 to 248. The last term of the height lifts it gradually by 20 towards the
            // right.
            for (int i = 0; i < 24; ++i) {
                float t0 = i / 24.0f, t1 = (i + 1) / 24.0f;
                auto px = [](float t) { return 40 + t * 176; };
                auto py = [](float t) { return 190 - std::sin(t * 5.5f) * 22 - t * 20; };
                d = std::min(d, SdSegment(x, y, px(t0), py(t0), px(t1), py(t1), 9));
            }
            return d;
        },
        river);
    return c.Downsample(4);
}

} // namespace

// Fills the area's skin, texts and pictures directly, but collects the manifest entries in three
// local sections that are handed over at the very end. A new resource has to be added before those
// moves.
void GenerateInterface(Area& area)
{
    // Two sections carry the id "Common" on purpose: `common` goes to the area's resources and
    // `fonts` to its language resources.
    ManifestSection init{"Init", "data", {}}, common{"Common", "data", {}}, fonts{"Common", "data", {}};
    XmlNode& skin = area.skin;
    XmlNode& text = area.texts;

    ButtonStyles(area, common, fonts);

    // Main menu: five buttons in a column over the river, the welcome line above them.
    skin.Set("main", "position", "0; 0");
    skin.Set("main", "dimensions", "800; 600");
    // The large buttons are 48 high and 54 apart, which leaves gaps of 6. The fifth is a "small"
    // one, 170 wide, so its x is 315 to keep the same centre line.
    const Button mainButtons[] = {
        {"main/play", "main", "play", 285, 262},
        {"main/options", "main", "options", 285, 316},
        {"main/results", "main", "results", 285, 370},
        {"main/exit", "main", "exit", 285, 424},
        {"main/logoff", "small", "logoff", 315, 484},
    };
    for (const Button& b : mainButtons)
        PlaceButton(area, b);
    skin.Set("main/welcome", "position", "400; 236");
    skin.Set("main/welcome", "color", ColorText(236, 226, 198));
    skin.Set("main/welcome/font", "id", "font/welcome");
    text.SetText("main/welcome", "Welcome, %name%!");
    const struct {
        const char* name;
        bool developer;
        int x, y;
    } emblems[] = {{"publisher", false, 356, 538}, {"developer", true, 404, 538}};
    for (const auto& e : emblems) {
        std::string file = std::string("gui/logos/") + e.name + "-emblem";
        {
            // The flag is copied into a local so that the painter holds a plain bool and no
            // reference to the table entry.
            bool dev = e.developer;
            area.Picture(file, [dev] { return Emblem(40, dev); });
        }
        Image(common.resources, std::string("menu/main/") + e.name, file);
        skin.Set(std::string("main/") + e.name, "position", Pair(e.x, e.y));
        skin.Set(std::string("main/") + e.name, "scale", "1");
    }
    area.Picture("logo/publisher", [] { return LogoScreen(false); });
    area.Picture("logo/developer", [] { return LogoScreen(true); });
    area.Picture("gui/buttons/main-menu-bracket-left", [] { return Bracket(false); });
    area.Picture("gui/buttons/main-menu-bracket-right", [] { return Bracket(true); });
    area.commonSkin.Set("main/version", "position", "0; 592");
    area.commonSkin.Set("main/version", "color", ColorText(140, 150, 190));
    fonts.resources.push_back({Resource::Font, "menu/main/version/font", FontPath("font/small"), {}});

    // Loading screen: its pictures load with "Init", before the rest.
    skin.Set("loading", "position", "0; 0");
    skin.Set("loading", "dimensions", "800; 600");
    skin.Set("loading/background", "id", "menu/loading/background");
    area.Picture("gui/loading/loading-background", [] { return LoadingBackground(); });
    Image(init.resources, "menu/loading/background", "gui/loading/loading-background");
    // These must stay compile-time constants: the painter below reads them without capturing them.
    const int barW = 400, barH = 22;
    area.Picture("gui/loading/progress-bar", [] { return ProgressBar(barW, barH); });
    Image(init.resources, "menu/loading/progress", "gui/loading/progress-bar");
    skin.Set("loading/progress", "position", Pair(400 - barW / 2, 520));
    skin.Set("loading/progress", "dimensions", Pair(barW, barH));
    // The caption is lettered into these pictures at x = 75, the middle of 150, and does not come
    // from the texts. Rewording the "continue" entry in the captions table leaves this button
    // unchanged.
    for (int i = 0; i < 4; ++i) {
        std::string file = std::string("gui/loading/continue-") + kStates[i];
        area.Picture(file, [i] {
            Canvas pic = Plaque(150, 44, 14, i == 1 ? 1.0f : (i == 2 ? 0.6f : 0.0f), i == 2, i == 3, 91);
            Lettering(pic, FaceName::SerifBold, 20, "Continue", 75, 29, i == 3 ? Hex(0x7A7E8C) : Hex(0xF0E2BC), 0.5f);
            return pic;
        });
        Image(init.resources, std::string("menu/loading/continue/") + kStates[i], file);
    }
    skin.Set("loading/continue", "position", "325; 458");
    skin.Set("loading/continue", "dimensions", "150; 44");

    // Dialogs of the "question" look: a stone panel with a gilt frame.
    const int dialogW = 440, dialogH = 250;
    // The painted size and the dimensions set on the skin come from the same two constants, so
    // they cannot drift apart.
    area.Picture("gui/dialogs/question-panel", [=] { return Panel(dialogW, dialogH, 3); });
    Image(common.resources, "menu/dialogs/question/background", "gui/dialogs/question-panel");
    skin.Set("dialogs/question", "dimensions", Pair(dialogW, dialogH));
    skin.Set("dialogs/question/title", "position", "0; 62");
    skin.Set("dialogs/question/title", "color", ColorText(242, 222, 170));
    skin.Set("dialogs/question/text", "color", ColorText(210, 218, 240));
    fonts.resources.push_back({Resource::Font, "menu/dialogs/question/title/font", FontPath("font/title"), {}});
    fonts.resources.push_back({Resource::Font, "menu/dialogs/question/text/font", FontPath("font/text"), {}});
    skin.Set("dialogs/question/background", "id", "menu/dialogs/question/background");
    // Each dialog: its key, texts and buttons (path below the key, caption), laid out in a row.
    struct DialogButton {
        // The path becomes the last part of the button's skin key. The caption is a key, not the
        // shown words: it needs an entry in the captions table further down.
        const char* path;
        const char* caption;
    };
    struct Dialog {
        const char* key;
        const char* title;
        const char* body;
        std::vector<DialogButton> buttons;
    };
    // The key names the dialog in both the skin and the texts. An empty button list is valid, as
    // for "game-pause": the layout loop then places nothing.
    const Dialog dialogs[] = {
        {"confirm-close-game", "Leave the valley?", "The lamps will keep burning\nuntil you come back.",
            {{"ok", "yes"}, {"cancel", "no"}}},
        {"confirm-remove-player", "Remove this player?", "Their progress will be lost.",
            {{"ok", "yes"}, {"cancel", "no"}}},
        {"confirm-remove-results", "Clear the best results?", "The list starts again\nfrom the valley's own.",
            {{"ok", "yes"}, {"cancel", "no"}}},
        {"continue-saved-game", "A journey is waiting", "Go on where you left off,\nor start anew?",
            {{"load-saved-game", "continue"}, {"start-new-game", "new_game"}, {"cancel", "cancel"}}},
        {"game-break", "A short rest", "The search waits for you.",
            {{"continue", "continue"}, {"options", "options"}, {"exit", "main_menu"}}},
        {"game-pause", "Paused", "Click anywhere or press space\nto go on.", {}},
        {"LevelCompleteScreen", "Well found!", "Every object is in its place.", {{"continue", "continue"}}},
        {"lose-life", "A ghost got away", "One of your lives is lost.", {{"continue", "continue"}}},
        {"select-gamemode", "How will you play?", "Follow the story,\nor visit the rooms you know.",
            {{"campaign", "campaign"}, {"single", "single"}, {"back", "back"}}},
        {"mission-failed", "The light is gone", "The search starts over.", {{"restart", "try_again"}}},
    };
    // The removal question also names the player between its text and its buttons: its panel is
    // taller and its buttons lower, so the name stands clear of both.
    const int tallDialogH = 300;
    area.Picture("gui/dialogs/question-panel-tall", [=] { return Panel(dialogW, tallDialogH, 3); });
    // This has to equal one of the keys in the table. Otherwise no dialog would get the tall
    // layout, while the name's position would still be written under the unmatched key.
    const std::string tallDialog = "confirm-remove-player";
    for (const Dialog& d : dialogs) {
        std::string key = d.key;
        const bool tall = key == tallDialog;
        // The type ties the dialog to the "dialogs/question" settings above, so just the
        // differences are written per dialog.
        skin.Set(key, "type", "question");
        if (tall)
            skin.Set(key, "background", "data/gui/dialogs/question-panel-tall");
        // The text starts 10 pixels lower on the tall panel, and the name at y = 152 falls between
        // it and the buttons at 226.
        skin.Set(key + "/text", "position", tall ? "0; 100" : "0; 90");
        // 124-pixel buttons: two at 84 and 232, one in the middle, three across the panel.
        const size_t count = d.buttons.size();
        // Both cases leave the same 34 pixels below the 40-pixel buttons: 250 - 176 - 40 and 300 -
        // 74 + 40 = 266 out of 300.
        const int y = tall ? tallDialogH - 74 : 176;
        for (size_t i = 0; i < count; ++i) {
            // One button sits at (440 - 124) / 2 = 158. Two leave margins of 84 and a gap of 24.
            // Three stand at 20, 158 and 296, ending at 420. A fourth would start at 434 and run
            // off the panel, so three is the limit.
            const int x = count == 1 ? 158
                : count == 2         ? 84 + 148 * static_cast<int>(i)
                                     : 20 + 138 * static_cast<int>(i);
            // The joined path is a temporary that lives until the end of this statement, long
            // enough for the call. Keeping the Button for later would leave its path pointer
            // dangling.
            PlaceButton(area, {(key + "/" + d.buttons[i].path).c_str(), "dialog", d.buttons[i].caption, x, y});
        }
        text.Set(key, "title", d.title);
        text.Set(key, "text", d.body);
    }
    skin.Set(tallDialog + "/name", "position", Pair(dialogW / 2, 152));
    skin.Set(tallDialog + "/name", "color", ColorText(255, 214, 140));
    skin.Set(tallDialog + "/name/font", "id", "font/title");

    // New player: a panel with the question, the name field and two buttons.
    const int newW = 480, newH = 290;
    // The name field's sunken plaque is painted on the panel and the field itself lies inside its
    // rim, so the typed name keeps a margin from the rounded edge.
    const int fieldW = 320, fieldH = 44, fieldX = (newW - fieldW) / 2, fieldY = 112, fieldInset = 12;
    // The field's plaque is drawn into the panel's own picture, so moving the field means
    // repainting the panel. The constants are shared with the edit settings below to keep both
    // aligned.
    area.Picture("gui/dialogs/new-player-panel", [=] {
        Canvas panel = Panel(newW, newH, 5);
        panel.Draw(Plaque(fieldW, fieldH, 10, 0, true, false, 17), fieldX, fieldY);
        return panel;
    });
    Image(common.resources, "menu/new-player/background", "gui/dialogs/new-player-panel");
    skin.Set("new-player", "dimensions", Pair(newW, newH));
    skin.Set("new-player/background", "id", "menu/new-player/background");
    skin.Set("new-player/text", "id", "font/title");
    skin.Set("new-player/text", "color", ColorText(242, 222, 170));
    skin.Set("new-player/text", "position_y", "44");
    text.SetText("new-player/text", "What is your name, traveller?");
    // The typing area becomes 296 by 32 at (92, 118), inside the plaque at (80, 112): 12 pixels
    // free at each side, 6 above and below.
    skin.Set("new-player/edit", "position", Pair(fieldX + fieldInset, fieldY + 6));
    skin.Set("new-player/edit", "dimensions", Pair(fieldW - 2 * fieldInset, fieldH - 12));
    skin.Set("new-player/edit/text", "color", ColorText(236, 240, 255));
    skin.Set("new-player/edit/hilite", "color", ColorText(90, 110, 180));
    skin.Set("new-player/edit/hilite_text", "color", ColorText(255, 255, 255));
    fonts.resources.push_back({Resource::Font, "menu/new-player/edit/font", FontPath("font/text"), {}});
    // Two buttons of 124 with a gap of 24 make 272, so margins of 104 centre them on the 480-pixel
    // panel.
    PlaceButton(area, {"new-player/ok", "dialog", "ok", 104, 206});
    PlaceButton(area, {"new-player/cancel", "dialog", "cancel", 252, 206});

    // Select player: the list of profiles with its scroll bar, and three buttons.
    const int selW = 480, selH = 400;
    // The list's sunken frame is painted on the panel and the list lies inside its rim: the
    // selection bar, as wide as the list, stays within the frame.
    const int frameX = 52, frameY = 56, frameW = 376, frameH = 236, listInset = 8;
    area.Picture("gui/dialogs/select-player-panel", [=] {
        Canvas panel = Panel(selW, selH, 7);
        panel.Draw(Plaque(frameW, frameH, 10, 0, true, false, 19), frameX, frameY);
        return panel;
    });
    Image(common.resources, "menu/select-player/background", "gui/dialogs/select-player-panel");
    skin.Set("select-player", "dimensions", Pair(selW, selH));
    skin.Set("select-player/background", "id", "menu/select-player/background");
    const std::string list = "select-player/list-box";
    // The inset counts twice, for top and bottom: 236 - 16 = 220. The scroll bar and its track
    // take the same height, so they follow when the frame changes.
    const int listH = frameH - 2 * listInset;
    skin.Set(list, "position", Pair(frameX + listInset, frameY + listInset));
    skin.Set(list, "dimensions", Pair(frameW - 2 * listInset, listH));
    skin.Set(list + "/text", "color", ColorText(214, 222, 246));
    skin.Set(list + "/hilite", "color", ColorText(60, 74, 130));
    skin.Set(list + "/select", "color", ColorText(150, 110, 50));
    skin.Set(list + "/select_text", "color", ColorText(255, 240, 200));
    fonts.resources.push_back({Resource::Font, "menu/" + list + "/font", FontPath("font/text"), {}});
    const std::string bar2 = list + "/scrollbar";
    skin.Set(bar2, "dimensions", Pair(18, listH));
    skin.Set(bar2 + "/thumb", "dimensions", "18; 48");
    area.Picture("gui/dialogs/scroll-track", [=] { return Plaque(18, listH, 8, 0, true, false, 23); });
    Image(common.resources, "menu/" + bar2 + "/background", "gui/dialogs/scroll-track");
    const char* thumbs[] = {"thumb_normal", "thumb_active", "thumb_selected"};
    // Three states are enough here, as the thumb has no disabled picture. The index keeps its
    // meaning from kStates: 1 is highlighted, 2 is sunken.
    for (int i = 0; i < 3; ++i) {
        std::string file = std::string("gui/dialogs/scroll-") + thumbs[i];
        area.Picture(file, [i] { return Plaque(18, 48, 8, i == 1 ? 1.0f : 0.0f, i == 2, false, 29); });
        Image(common.resources, "menu/" + bar2 + "/" + thumbs[i], file);
    }
    for (const char* dir : {"up", "down"})
        for (int i = 0; i < 3; ++i) {
            // The sign flips the vertical axis so that one shape gives both arrows. The painter
            // captures this number instead of the direction's name.
            float sign = std::string(dir) == "up" ? -1 : 1;
            std::string file = std::string("gui/dialogs/scroll-") + dir + "-" + kStates[i];
            area.Picture(file, [i, sign] {
                Canvas arrow = Plaque(18, 18, 6, i == 1 ? 1.0f : 0.0f, i == 2, false, 31);
                Material m;
                m.base = Hex(0xE8D6A8);
                m.bevel = 1.5f;
                DrawShape(
                    arrow,
                    [&](float x, float y) {
                        float t = (y - 9) * sign; // 0 at the centre, growing towards the point
                        // The half width shrinks by 0.9 per pixel towards the point, and the
                        // second term limits the height to 3.5 either side of the centre. For
                        // "up", y = 5.5 gives t = 3.5 and a half width of 0.35, while y = 12.5
                        // gives t = -3.5 and 6.65.
                        return std::max(std::fabs(x - 9) - (3.5f - t * 0.9f), std::fabs(y - 9) - 3.5f);
                    },
                    m);
                return arrow;
            });
            Image(common.resources, "menu/" + bar2 + "/buttons/" + dir + "/" + kStates[i], file);
        }
    // Three buttons 134 apart leave gaps of 10 and margins of 44 on the 480-pixel panel. They
    // start at y = 318, which is 26 below the list's frame.
    PlaceButton(area, {"select-player/ok", "dialog", "ok", 44, 318});
    PlaceButton(area, {"select-player/new-player", "dialog", "new", 178, 318});
    PlaceButton(area, {"select-player/remove-player", "dialog", "remove", 312, 318});

    // The wave that carries dialogs in and out: half a second, rippling gently.
    XmlNode& wave = area.commonSkin.At("wave_push_screen_effect");
    // The assignment replaces the node's whole set of attributes, so anything set on it earlier
    // would be lost.
    wave.attributes = {{"fade_time", "0.45"}, {"segment_height", "4"}, {"wave_speed", "9"},
        {"wave_amplitude_max", "14"}, {"wave_stretching", "0.06"}};

    // Captions and texts.
    text.SetText("window_name", "Brakken");
    // The keys are the captions given to PlaceButton above and in the dialogs table. A new caption
    // key there needs a line here too. The in-game panel adds its own "field_" entries in
    // InterfacePanel.cpp.
    const std::pair<const char*, const char*> captions[] = {{"play", "Play"}, {"options", "Options"},
        {"results", "Best results"}, {"exit", "Exit"}, {"logoff", "Change player"}, {"ok", "OK"}, {"cancel", "Cancel"},
        {"yes", "Yes"}, {"no", "No"}, {"new", "New"}, {"remove", "Remove"}, {"continue", "Continue"},
        {"new_game", "New game"}, {"main_menu", "Main menu"}, {"campaign", "Story"}, {"single", "Rooms"},
        {"back", "Back"}, {"try_again", "Try again"}};
    for (const auto& [key, caption] : captions)
        text.SetText(std::string("buttons/") + key, caption);

    area.Picture("gui/icon", [] { return Icon(); });

    // Moving hands over the collected lists and leaves the local sections unfit for further
    // entries, so this comes after the last push. "Init" goes in ahead of "Common".
    area.resources.push_back(std::move(init));
    area.resources.push_back(std::move(common));
    area.languageResources.push_back(std::move(fonts));
}

} // namespace datagen
