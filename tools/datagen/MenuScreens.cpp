// The menu's further screens: options (volume sliders, three check boxes, credits), best results
// (with the default rows shown before anybody has finished the campaign), the credits over the
// scene, and the opening story a new player sees, three comics fragments on one page.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/SceneLayout.h"
#include "tools/datagen/Synth.h"

#include <cmath>

namespace datagen {

namespace {

// Appends one image entry and does not look for duplicates, so each id must be passed once.
// Different ids may share a path: the 24 check box ids below stand on 8 pictures.
void Image(ManifestSection& section, const std::string& id, const std::string& path)
{
    section.resources.push_back({Resource::Image, id, path, {}});
}

// The caption is a key, not the words on the button. The words stand in the texts under "buttons/"
// and that key, as GenerateMenuScreens sets them for "credits" or "close".
void PlaceButton(XmlNode& skin, const std::string& path, const char* style, const char* caption, int x, int y)
{
    skin.Set(path, "position", Pair(x, y));
    skin.Set(path, "type", style);
    skin.Set(path, "text_path", caption);
}

// A dialog panel with its heading lettered in.
Canvas HeadedPanel(int w, int h, uint32_t seed, const char* heading)
{
    Canvas c = Panel(w, h, seed);
    // The heading becomes part of the picture, so its words come from here and not from the area's
    // texts.
    Lettering(c, FaceName::SerifBold, 28, heading, w / 2.0f, 56, Hex(0xF2DEAA));
    return c;
}

// A slider's track: three cels (left end, middle, right end) of a sunken groove.
Canvas SliderTrack()
{
    // Each cel is 16 wide. The groove runs from x 2 to 46, so its round ends stay inside the outer
    // cels and the middle cel, 16 to 32, is a plain stretch.
    Canvas c(48, 12);
    auto groove = [](float x, float y) { return SdBox(x, y, 24, 6, 22, 3.5f, 3.5f); };
    Material m;
    m.base = Hex(0x0A0E22);
    m.bevel = 2;
    m.rim = Hex(0x8A9AC8);
    m.rimStrength = 0.6f;
    m.ambient = 0.9f;
    DrawShape(c, groove, m);
    return c;
}

Canvas SliderThumb()
{
    // The knob covers 3 to 19 across and 3 to 25 down, which leaves a margin of 3 for the shadow.
    // The height of 28 is also the slider's height in Options.
    Canvas c(22, 28);
    auto knob = [](float x, float y) { return SdBox(x, y, 11, 14, 8, 11, 4); };
    DrawShadow(c, knob, 0, 1.5f, 1.5f, 0.6f);
    Material gold;
    gold.paint = [](float, float y) { return Mix(Hex(0xFFE6A8), Hex(0xA8742E), Clamp01(y / 28)); };
    gold.bevel = 3;
    gold.gloss = 0.7f;
    DrawShape(c, knob, gold);
    return c;
}

// A check box of one look: a small plaque, its tick when checked.
Canvas CheckBox(int look, bool checked)
{
    // The look is an index into kLooks in Options: 1 is active, 2 selected, 3 disabled, and 0
    // turns all three marks off.
    Canvas c = Plaque(28, 28, 6, look == 1 ? 1.0f : 0.0f, look == 2, look == 3, 37);
    if (checked) {
        Material tick;
        tick.base = look == 3 ? Hex(0x8A8E9A) : Hex(0xFFD98A);
        tick.bevel = 1;
        tick.gloss = 0.5f;
        DrawShape(
            c,
            [](float x, float y) {
                // The two strokes meet at (12.5, 19). Taking the smaller distance joins them into
                // one shape, so the bevel follows the whole tick instead of showing a seam at the
                // joint.
                return std::min(SdSegment(x, y, 8, 14, 12.5f, 19, 1.8f), SdSegment(x, y, 12.5f, 19, 20, 8.5f, 1.8f));
            },
            tick);
    }
    return c;
}

// A short rising chime, the sound the options play at the chosen effects volume.
std::vector<float> MeasuringSound(int rate)
{
    using namespace synth;
    // At 22050 samples a second this is 17640 samples. The last bell starts at 0.16 s, which
    // leaves about 0.64 s for it to ring out.
    std::vector<float> s(size_t(rate * 0.8f), 0.0f);
    Bell(s, rate, 0.0f, NoteHz(76), 0.6f, 0.2f);
    Bell(s, rate, 0.08f, NoteHz(83), 0.5f, 0.16f);
    Bell(s, rate, 0.16f, NoteHz(88), 0.7f, 0.14f);
    s = Reverb(s, rate, 0.3f, 0.5f);
    // Levelling comes last because the reverb changes the loudness of what the bells left in the
    // buffer.
    Normalise(s, 0.6f, rate);
    return s;
}

// Each control uses one path for several things: its skin node and, with "menu/" in front, its
// image ids. Positions are counted inside the 460 x 420 panel; only the panel itself is placed on
// the 800 x 600 screen.
void Options(Area& area, ManifestSection& common, ManifestSection& fonts)
{
    XmlNode& skin = area.skin;
    XmlNode& text = area.texts;
    const int w = 460, h = 420;
    area.Picture("gui/dialogs/options-panel", [=] { return HeadedPanel(w, h, 41, "Options"); });
    Image(common, "menu/options-screen/background", "gui/dialogs/options-panel");
    // This id must be the one given to Image just above, as it is the link from the skin to the
    // picture.
    skin.Set("options-screen/background", "id", "menu/options-screen/background");
    // Centres the panel: (800 - 460) / 2 = 170 and (600 - 420) / 2 = 90.
    skin.Set("options-screen", "position", Pair((800 - w) / 2, (600 - h) / 2));
    skin.Set("options-screen", "dimensions", Pair(w, h));

    area.Picture("gui/dialogs/slider-track", [] { return SliderTrack(); });
    area.Picture("gui/dialogs/slider-thumb", [] { return SliderThumb(); });
    const struct {
        const char* name;
        const char* title;
        int y;
    } sliders[] = {{"sound", "Sound effects", 112}, {"music", "Music", 176}};
    for (const auto& s : sliders) {
        const std::string path = std::string("options-screen/") + s.name;
        skin.Set(path, "position", Pair(60, s.y));
        skin.Set(path, "dimensions", Pair(340, 28));
        // The title starts 2 right of the slider's left edge and 6 above its top, so for the sound
        // slider at y 112 it stands at (62, 106).
        skin.Set(path + "/title", "position", Pair(62, s.y - 6));
        skin.Set(path + "/title", "color", ColorText(236, 226, 198));
        // Both sliders share the two pictures, but each has its own ids, built from its path.
        Image(common, "menu/" + path + "/track", "gui/dialogs/slider-track");
        Image(common, "menu/" + path + "/thumb", "gui/dialogs/slider-thumb");
        text.SetText(path, s.title);
    }
    fonts.resources.push_back({Resource::Font, "menu/options-screen/volumes_titles/font", FontPath("font/text"), {}});

    // The order is fixed by CheckBox, which takes the index and not the name. Swapping two names
    // would put the wrong look under a file name.
    static const char* const kLooks[] = {"normal", "active", "selected", "disabled"};
    for (int look = 0; look < 4; ++look)
        for (bool checked : {false, true}) {
            const std::string file = std::string("gui/dialogs/check-") + (checked ? "checked-" : "") + kLooks[look];
            // The look and the tick are captured by value, so each painter keeps its own pair
            // whenever it is run.
            area.Picture(file, [look, checked] { return CheckBox(look, checked); });
        }
    const struct {
        const char* path;
        // The text key is kept apart from the skin path because the two spellings differ, as in
        // "custom-cursors" and "custom_cursors". Only the full screen box has the same key in
        // both.
        const char* text_key;
        const char* title;
        int y;
    } boxes[]
        = {{"full-screen", "full-screen", "Full screen", 226}, {"acceleration", "acceleration_3d", "3-D drawing", 266},
            {"custom-cursors", "custom_cursors", "Painted cursors", 306}};
    for (const auto& b : boxes) {
        const std::string path = std::string("options-screen/") + b.path;
        skin.Set(path, "position", Pair(60, b.y));
        // The size of the canvas CheckBox paints; change both together.
        skin.Set(path, "dimensions", "28; 28");
        for (int look = 0; look < 4; ++look)
            for (bool checked : {false, true}) {
                const std::string name = std::string(checked ? "checked-" : "") + kLooks[look];
                Image(common, "menu/" + path + "/" + name, "gui/dialogs/check-" + name);
            }
        text.SetText(std::string("options-screen/") + b.text_key, b.title);
    }
    // The boxes cover x 60 to 88, so the titles begin 12 to the right of them.
    skin.Set("options-screen/check_boxes_titles", "x", "100");
    skin.Set("options-screen/check_boxes_titles", "color", ColorText(214, 222, 246));
    fonts.resources.push_back(
        {Resource::Font, "menu/options-screen/check_boxes_titles/font", FontPath("font/text"), {}});

    // The buttons are 108 apart. With the width of 124 that Credits reckons with, the last ends at
    // 400, leaving the same margin of 60 as on the left.
    PlaceButton(skin, "options-screen/credits", "dialog", "credits", 60, 354);
    PlaceButton(skin, "options-screen/cancel", "dialog", "cancel", 168, 354); // hidden by the screen
    PlaceButton(skin, "options-screen/ok", "dialog", "ok", 276, 354);
    skin.Set("options-screen/measuring-sound", "path", "sound/gui/measuring");
    // The rate is given twice, once to make the samples and once to describe them. If the two
    // differed, the chime would play at the wrong pitch and speed.
    area.Sound("sound/gui/measuring", MeasuringSound(22050), 22050, 1, 3.0f);
}

// Laid out like Options, with positions inside a 440 x 440 panel that lands at (180, 80). It needs
// no font section, since its two columns name "font/text" directly.
void BestResults(Area& area, ManifestSection& common)
{
    XmlNode& skin = area.skin;
    XmlNode& text = area.texts;
    const int w = 440, h = 440;
    area.Picture("gui/dialogs/best-results-panel", [=] { return HeadedPanel(w, h, 43, "Best results"); });
    Image(common, "menu/best-results/background", "gui/dialogs/best-results-panel");
    skin.Set("best-results/background", "id", "menu/best-results/background");
    skin.Set("best-results", "position", Pair((800 - w) / 2, (600 - h) / 2));
    skin.Set("best-results", "dimensions", Pair(w, h));
    skin.Set("best-results/name", "position", "60; 108");
    skin.Set("best-results/name", "offset", "0; 26");
    skin.Set("best-results/name", "color", ColorText(236, 226, 198));
    skin.Set("best-results/name/font", "id", "font/text");
    // The time column has the same first y and the same offset as the name column; they must
    // change together or the times would no longer stand beside their names.
    skin.Set("best-results/time", "position", "300; 108");
    skin.Set("best-results/time", "offset", "0; 26");
    skin.Set("best-results/time", "color", ColorText(255, 214, 140));
    skin.Set("best-results/time/font", "id", "font/text");
    PlaceButton(skin, "best-results/clear", "dialog", "clear", 64, 376);
    // The node is called "cancel" but carries the "close" caption. It ends at 252 + 124 = 376,
    // leaving 64 on the right as on the left.
    PlaceButton(skin, "best-results/cancel", "dialog", "close", 252, 376);
    // The rows shown while nobody has finished the campaign: names and whole seconds.
    const std::pair<const char*, int> rows[] = {
        {"Ferryman Oskar", 2400}, {"Mirela", 3300}, {"Old Tamas", 4500}, {"Lamplighter Ida", 6000}, {"Brannock", 7800}};
    // The keys count from 1, so the rows become player1 to player5. They are written in the order
    // listed, shortest time first, and nothing here sorts them.
    int n = 1;
    for (const auto& [name, seconds] : rows) {
        const std::string key = "best-results/default/player" + std::to_string(n++);
        // The time goes to the skin and the name to the texts under the same key, which is what
        // pairs them.
        skin.Set(key, "time", std::to_string(seconds));
        text.SetText(key, name);
    }
}

// The credits over the menu's scene: a translucent slab between the scene and the title.
Canvas CreditsPanel()
{
    using namespace scene;
    Canvas c(kWidth, kHeight);
    Canvas slab = Panel(520, 300, 47);
    // The slab covers y 206 to 506, which keeps it above the button that Credits puts at 530. The
    // canvas around it is left empty so that the scene shows.
    c.Draw(slab, (kWidth - 520) / 2, 206);
    const struct {
        const char* line;
        bool heading;
    } lines[] = {{"Made for this sample", true}, {"Pictures, sounds and music made by code", false},
        {"Engine and game", true}, {"The Brakken team", false}, {"With thanks", true},
        {"To every lamplighter of the valley", false}};
    float y = 262;
    for (const auto& l : lines) {
        Lettering(c, l.heading ? FaceName::SerifBold : FaceName::Sans, l.heading ? 22 : 16, l.line, kWidth / 2.0f, y,
            l.heading ? Hex(0xF2DEAA) : Hex(0xD2DAF0));
        // A heading is followed by a short step to its own line, and a line by a longer one to the
        // next heading. The six lines fall at 262, 292, 332, 362, 402 and 432; a fourth pair would
        // end at 502, almost on the slab's lower edge.
        y += l.heading ? 30 : 40;
    }
    return c;
}

// This screen covers the full 800 x 600, so the button's position is in screen coordinates, unlike
// those in the two dialogs.
void Credits(Area& area)
{
    XmlNode& skin = area.skin;
    skin.Set("credits", "position", "0; 0");
    skin.Set("credits", "dimensions", "800; 600");
    skin.Set("credits/background-image", "path", "gui/backgrounds/menu-scene");
    area.Picture("gui/backgrounds/credits-background", [] { return CreditsPanel(); });
    PlaceButton(skin, "credits/ok", "dialog", "ok", (800 - 124) / 2, 530);
}

// The stories' pictures. The opening: the valley's lamps (0), their going out (1), and the fairy
// at the ferryman's door (2). The closing: the lamps alight again with the fairy leaving over them
// (3), and the morning over the valley, the ferry on the river (4).
Canvas StoryPicture(int frame)
{
    // The picture is built from back to front: sky, hills, river, houses, figures, frame. Each
    // layer paints over the earlier ones, so the order of the blocks matters.
    const int w = 520, h = 320;
    Canvas c(w, h);
    NightSky(c, frame == 2 ? 120.0f : 420.0f, 60, 22, 100 + static_cast<uint32_t>(frame));
    const bool dawn = frame == 4;
    if (dawn)
        c.ForEach([&](int x, int y, Rgba& px) {
            // This replaces the night sky outright instead of tinting it. The sun is full within
            // 28 of its centre and fades out by 34; the hills painted next cover its lower part.
            px = Mix(Hex(0xF6C987), Hex(0x6A5C9A), Clamp01(y / 230.0f));
            const float sun = std::hypot(x - 150.0f, y - 196.0f);
            px = Mix(px, Hex(0xFFF3C8), SmoothStep(34, 28, sun));
        });
    // Only the two lamp-lit scenes have glowing windows. The morning picture shares the dark ones
    // with frames 1 and 2.
    const bool lit = frame == 0 || frame == 3;
    c.ForEach([&](int x, int y, Rgba& px) {
        // The noise does not depend on y, so each column has one hilltop, between about 170 and
        // 210. Adding the frame number gives each picture its own skyline.
        float hill = 210 - 40 * Fbm(x / 120.0f, 0.3f + frame, 61, 4);
        if (y > hill)
            px = dawn ? Mix(Hex(0x4A4466), Hex(0x231F36), Clamp01((y - hill) / 110.0f))
                      : Mix(Hex(0x141C36), Hex(0x070A16), Clamp01((y - hill) / 110.0f));
        // Negative inside the water. The middle line sways around x 260 and half the width is (y -
        // 210) / 2, so the river widens towards the viewer: 10 to each side at y 230, 20 at y 250.
        float river = std::fabs(x - (260 + 60 * std::sin(y / 40.0f))) - (y - 210) * 0.5f;
        if (y > 230 && river < 0)
            px = dawn ? Mix(Hex(0xE8B07A), Hex(0x6A5A8A), Clamp01((y - 230) / 90.0f))
                      : Mix(Hex(0x2A3466), Hex(0x101838), Clamp01((y - 230) / 90.0f));
    });
    // Houses along the far bank, their windows lit or dark.
    for (int i = 0; i < 5; ++i) {
        // The houses stand 90 apart from x 60 to 420, every second one 6 higher. Their lowest edge
        // is 214 + 14 = 228, just above where the river begins.
        float hx = 60 + i * 90.0f, hy = 214 - (i % 2) * 6.0f;
        Material house;
        house.base = Hex(0x151B30);
        house.bevel = 2;
        DrawShape(
            c, [&](float x, float y) { return SdBox(x, y, hx, hy, 20, 14, 1); }, house);
        Material window;
        window.base = lit ? Hex(0xFFC978) : Hex(0x1A2038);
        window.ambient = 1;
        window.bevel = 1;
        DrawShape(
            c, [&](float x, float y) { return SdBox(x, y, hx + 6, hy, 3, 4, 0.5f); }, window);
        if (lit)
            AddGlow(c, hx + 6, hy, 22, Hex(0xFFB05A), 0.45f);
    }
    if (frame == 3 || frame == 4) {
        // The fairy over the lit valley, or the ferry crossing the river in the morning.
        const float fx = frame == 3 ? 380.0f : 262.0f, fy = frame == 3 ? 110.0f : 268.0f;
        if (frame == 3)
            AddGlow(c, fx, fy, 60, Hex(0xBFD8FF), 0.55f);
        Material body;
        body.base = frame == 3 ? Hex(0xF4F6FF) : Hex(0x3A2A1E);
        body.ambient = frame == 3 ? 1.0f : 0.6f;
        body.bevel = 2;
        DrawShape(
            c,
            [&](float x, float y) {
                // The hull's top is at y 263 and the man reaches down to 264, so the two shapes
                // overlap and merge without a gap.
                if (frame == 4) // the ferry's hull and the ferryman standing in it
                    return std::min(SdBox(x, y, fx, fy, 30, 5, 3), SdBox(x, y, fx + 12, fy - 14, 3, 10, 2));
                const float wings
                    = std::min(SdEllipse(x, y, fx - 12, fy - 12, 10, 5), SdEllipse(x, y, fx + 12, fy - 12, 10, 5));
                return std::min({SdEllipse(x, y, fx, fy, 5, 12), wings, SdCircle(x, y, fx, fy - 16, 4.5f)});
            },
            body);
    }
    // This fairy has the same proportions as the one in frame 3, written out around (320, 228):
    // wings 12 aside and 12 up, head 16 up. A change to one figure has to be repeated in the
    // other.
    if (frame == 2) {
        // The fairy: a small bright figure with wings of light, at a dark doorway.
        Material door;
        door.base = Hex(0x2A1E18);
        door.bevel = 3;
        DrawShape(
            c, [](float x, float y) { return SdBox(x, y, 380, 250, 26, 44, 4); }, door);
        // Drawn after the door and before the fairy: the glow reaches x 390 and so falls across
        // the doorway, while the figure stays crisp on top.
        AddGlow(c, 320, 220, 70, Hex(0xBFD8FF), 0.6f);
        Material fairy;
        fairy.base = Hex(0xF4F6FF);
        fairy.ambient = 1;
        fairy.bevel = 2;
        DrawShape(
            c,
            [](float x, float y) {
                float body = SdEllipse(x, y, 320, 228, 5, 12);
                float wings = std::min(SdEllipse(x, y, 308, 216, 10, 5), SdEllipse(x, y, 332, 216, 10, 5));
                return std::min({body, wings, SdCircle(x, y, 320, 212, 4.5f)});
            },
            fairy);
    }
    // A painted frame, as the panels of a picture book have.
    c.ForEach([&](int x, int y, Rgba& px) {
        // The distance to the nearest side, 0 on the outermost pixels. The frame is four pixels
        // wide, with mix weights 0, 0.25, 0.5 and 0.75 from pale to brown, and comes last so that
        // nothing covers it.
        int edge = std::min({x, y, w - 1 - x, h - 1 - y});
        if (edge < 4)
            px = Mix(Hex(0xE8D6A8), Hex(0x6A5030), edge / 4.0f);
    });
    return c;
}

// The page is split over three trees: the screen, its button and the text box in the area's skin,
// the fragments' places in the common skin, and the words in the texts.
void Comics(Area& area)
{
    XmlNode& skin = area.skin;
    XmlNode& common = area.commonSkin;
    XmlNode& text = area.texts;
    skin.Set("comics", "position", "0; 0");
    skin.Set("comics", "dimensions", "800; 600");
    // Right of the wide panel, clear of its corner.
    PlaceButton(skin, "comics/next", "dialog", "next", 660, 548);
    skin.Set("comics/text", "position", "100; 380");
    skin.Set("comics/text", "dimensions", "600; 140");
    skin.Set("comics/text", "color", ColorText(236, 226, 198));
    skin.Set("comics/text/font", "id", "font/welcome");
    common.Set("comics", "position_y", "40");
    common.Set("comics/text", "char_appear_speed", "0.03");
    // Each page: two panels side by side above a wide one, each picture of 520 x 320 scaled down.
    struct Fragment {
        // The sizes nearly keep the pictures' shape: 520 / 320 is 1.625, 360 / 222 about 1.622 and
        // 500 / 308 about 1.623. Other proportions would visibly stretch the scenes.
        int x, y, w, h;
        const char* story;
    };
    const Fragment layout[]
        = {{30, 24, 360, 222, nullptr}, {410, 24, 360, 222, nullptr}, {150, 262, 500, 308, nullptr}};
    const struct {
        const char* name;
        // Counts in StoryPicture's frame numbers. The value 3 also marks the closing story in the
        // loop below, so renumbering the frames means changing that test too.
        int first; // its first picture
        const char* story[3];
    } stories[] = {
        {"start", 0,
            {"Every night the lamps of Brakken burned along the river, and the ferry crossed by their light.",
                "Then, one autumn night, every lamp in the valley went dark at once.",
                "A fairy knocked at the ferryman's door. \"The light was taken, piece by piece,\" she said. "
                "\"Find what was lost, and it will burn again.\""}},
        // The campaign's closing page, before the best results.
        {"end", 3,
            {"One by one the lamps of Brakken were lit again, and the fairy flew home over them.",
                "In the morning the ferry crossed the river as it always had.",
                "\"The valley is bright again,\" said the elder. \"Thank you, ferryman.\""}},
    };
    for (const auto& story : stories)
        for (int i = 0; i < 3; ++i) {
            const Fragment& f = layout[i];
            // The opening takes frames 0, 1, 2. The closing takes 3 and 4, and its third panel
            // goes back to 0, the lit valley, because StoryPicture has no scene for frame 5.
            const int frame = i == 2 && story.first == 3 ? 0 : story.first + i;
            area.Picture(std::string("gui/comics/") + story.name + "/image" + std::to_string(i),
                [frame] { return StoryPicture(frame); });
            const std::string path = std::string("comics/") + story.name + "/fragment" + std::to_string(i);
            common.Set(path, "position", Pair(f.x, f.y));
            common.Set(path, "dimensions", Pair(f.w, f.h));
            // The words are attributes text0 to text2 on one node for each story, whereas the
            // places above have a node for each fragment. The shared number i ties picture, place
            // and words together.
            text.Set(std::string("comics/") + story.name, "text" + std::to_string(i), story.story[i]);
        }
}

} // namespace

// The two sections are filled locally by the screens and handed over at the end. Pictures go to
// the general resources and fonts to the language ones, though both sections carry the same name.
void GenerateMenuScreens(Area& area)
{
    ManifestSection common{"Common", "data", {}}, fonts{"Common", "data", {}};
    Options(area, common, fonts);
    BestResults(area, common);
    Credits(area);
    Comics(area);
    const std::pair<const char*, const char*> captions[]
        = {{"credits", "Credits"}, {"clear", "Clear"}, {"close", "Close"}, {"next", "Next"}};
    // These keys match the captions given to PlaceButton. A button with a new caption key needs
    // its words added; "ok" and "cancel" are not set in this list.
    for (const auto& [key, caption] : captions)
        area.texts.SetText(std::string("buttons/") + key, caption);
    // The sections are moved from here on, so a screen that adds entries to them has to be called
    // before this point.
    area.resources.push_back(std::move(common));
    area.languageResources.push_back(std::move(fonts));
}

} // namespace datagen
