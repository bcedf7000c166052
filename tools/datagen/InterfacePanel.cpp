// The in-game panel: its wooden strip and the gilt overlay over the lives' window, the menu,
// campaign, tip and close buttons, the tip's filling picture, the clock, the tasks list's fonts,
// colours and motion, the lives' window, the frames around an object open in its own window and
// around the two pictures of a differences level, and the sounds of the ghosts and the fairy.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/Random.h"
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr int kRate = 22050;
constexpr int kPanelTop = 510;
// The lives' window on the panel, where the small ghosts fly.
constexpr int kFoulsLeft = 200, kFoulsTop = 522, kFoulsWidth = 92, kFoulsHeight = 68;
constexpr int kTipRows = 10;
// The tasks list, below the panel's gilt top edge of 4 pixels.
constexpr int kTasksTop = kPanelTop + 4, kTasksHeight = 82;

// The panel: a dark wooden strip with a gilt top edge, opaque everywhere.
Canvas PanelStrip(int w, int h)
{
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float grain = 0.04f * std::sin(x * 0.05f + std::sin(y * 0.3f) * 2.0f);
        px = Mix(Hex(0x3A2616), Hex(0x1E130A), float(y) / h);
        px = Scale(px, 1.0f + grain);
        if (y < 4)
            px = Mix(Hex(0xE8C474), Hex(0x8A6428), y / 4.0f);
        const int fx = x - kFoulsLeft, fy = y - (kFoulsTop - kPanelTop);
        if (fx >= 0 && fx < kFoulsWidth && fy >= 0 && fy < kFoulsHeight)
            px = Mix(Hex(0x141C2C), Hex(0x0A0E18), float(fy) / kFoulsHeight); // the window's night
        px.a = 1.0f;
    });
    return c;
}

// Drawn over the small ghosts: a gilt frame around the lives' window, clear elsewhere.
Canvas PanelOverlay(int w, int h)
{
    Canvas c(w, h);
    const float cx = kFoulsLeft + kFoulsWidth / 2.0f, cy = kFoulsTop - kPanelTop + kFoulsHeight / 2.0f;
    auto frame = [&](float x, float y) {
        const float outer = SdBox(x, y, cx, cy, kFoulsWidth / 2.0f + 4, kFoulsHeight / 2.0f + 4, 8);
        const float inner = SdBox(x, y, cx, cy, kFoulsWidth / 2.0f, kFoulsHeight / 2.0f, 5);
        return std::max(outer, -inner);
    };
    Material gold;
    gold.paint = [&](float, float y) { return Mix(Hex(0xF0D08A), Hex(0x9A6A2C), Clamp01(y / h)); };
    gold.bevel = 2.0f;
    gold.gloss = 0.6f;
    DrawShape(c, frame, gold);
    return c;
}

// The tip button while the tip recharges (the button itself is hidden then): the small button's
// greyed plaque, filled from the left with a golden glow as far as the tip is ready, and lettered
// so that the player knows what fills. One cel per step of readiness, from just begun to full.
Canvas TipProgress(int w, int h, int rows)
{
    const Canvas plaque = Plaque(w, h, 12, 0.0f, false, true, uint32_t(HashName("buttons/small")));
    std::vector<Canvas> cels;
    for (int i = 0; i < rows; ++i) {
        Canvas cel = plaque;
        const float level = float(i + 1) / rows;
        // Inside the plaque's glass, which keeps a margin of 4 pixels to the picture's edge.
        auto body = [&](float x, float y) { return SdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 6, h / 2.0f - 6, 9); };
        cel.ForEach([&](int x, int y, Rgba& px) {
            const float cover = Coverage(body, x + 0.5f, y + 0.5f) * Clamp01(level * w - float(x));
            if (cover > 0.0f)
                px = Mix(px, WithAlpha(Mix(Hex(0xFFE7A0), Hex(0xC08A30), float(y) / h), px.a), 0.5f * cover);
        });
        Lettering(cel, FaceName::SansBold, 14, "Tip recharging", w / 2.0f, h / 2.0f + 5, Hex(0xF0E2BC), 0.8f);
        cels.push_back(std::move(cel));
    }
    return Canvas::Stack(cels);
}

// A carved frame: an ornamental border `border` pixels wide, clear inside.
Canvas Frame(int w, int h, int border, uint32_t seed)
{
    Canvas c(w, h);
    auto shape = [&](float x, float y) {
        const float outer = SdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, border * 0.8f);
        const float inner = SdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - border, h / 2.0f - border, border * 0.4f);
        return std::max(outer, -inner);
    };
    Material wood;
    wood.paint
        = [&](float x, float y) { return Mix(Hex(0x8A5A2E), Hex(0x4A2C14), Fbm(x / 40.0f, y / 40.0f, seed, 3)); };
    wood.bevel = border * 0.5f;
    wood.rim = Hex(0xF0D08A);
    wood.gloss = 0.4f;
    wood.seed = seed;
    DrawShape(c, shape, wood);
    return c;
}

// The differences level's frame: the two pictures side by side above the panel.
Canvas DifferencesFrame(int w, int h)
{
    Canvas c = Frame(w, h, 12, 31);
    Canvas divider = Frame(24, h, 10, 37);
    c.Draw(divider, w / 2 - 12, 0);
    return c;
}

std::vector<float> CreatureSound(const std::string& name)
{
    using namespace synth;
    Rng rng(name);
    std::vector<float> s(size_t(kRate * 0.7f), 0.0f);
    if (name == "fairy_appear") {
        for (int i = 0; i < 6; ++i)
            Bell(s, kRate, 0.05f * i, NoteHz(88 + 2 * (i % 3)), 0.3f, 0.25f);
    } else if (name == "fairy_kill") {
        const float notes[] = {84, 88, 91, 96};
        for (int i = 0; i < 4; ++i)
            Bell(s, kRate, 0.07f * i, NoteHz(notes[i]), 0.4f, 0.3f);
    } else if (name == "fairy_miss") {
        Bell(s, kRate, 0.0f, NoteHz(91), 0.25f, 0.12f);
        Bell(s, kRate, 0.05f, NoteHz(86), 0.2f, 0.12f);
    } else if (name == "ghost_damage") {
        Hush(s, kRate, 0.0f, 0.25f, 400, 0.5f, rng, 0.05f);
        Bell(s, kRate, 0.0f, NoteHz(50), 0.5f, 0.2f);
    } else if (name == "ghost_kill") {
        Hush(s, kRate, 0.0f, 0.6f, 900, 0.5f, rng, 0.3f);
        for (int i = 0; i < 3; ++i)
            Bell(s, kRate, 0.1f * i, NoteHz(62 - 5 * i), 0.4f, 0.3f);
    } else { // ghost_miss
        Hush(s, kRate, 0.0f, 0.15f, 1500, 0.35f, rng, 0.03f);
    }
    s = Reverb(s, kRate, 0.3f, 0.6f);
    Normalise(s, 0.6f, kRate);
    return s;
}

} // namespace

void GenerateInterfacePanel(Area& area)
{
    ManifestSection fonts{"Common", "data", {}};
    XmlNode& skin = area.skin;
    const std::string root = "game/interface";
    skin.Set(root, "position", Pair(0, kPanelTop));
    skin.Set(root, "background", "data/gui/backgrounds/interface-panel");
    area.Picture("gui/backgrounds/interface-panel", [] { return PanelStrip(800, 600 - kPanelTop); });
    area.Picture("gui/backgrounds/interface1", [] { return PanelOverlay(800, 600 - kPanelTop); });
    area.Picture("gui/backgrounds/frame", [] { return DifferencesFrame(800, kPanelTop); });
    // The frame of an object open in its own window and the close button on it are the mini-game
    // screen's too, made with its skin.

    // Buttons: menu and campaign on the left, the tip on the right with the clock below it.
    const struct {
        const char* name;
        int x, y;
        const char* caption;
        const char* text;
    } buttons[] = {
        {"menu", 16, 520, "field_menu", "Menu"},
        {"campaign", 16, 560, "field_campaign", "Map"},
        {"tip", 614, 520, "field_tip", "Tip"},
    };
    for (const auto& b : buttons) {
        skin.Set(root + "/" + b.name, "position", Pair(b.x, b.y));
        skin.Set(root + "/" + b.name, "type", "small");
        skin.Set(root + "/" + b.name, "text_path", b.caption);
        area.texts.SetText(std::string("buttons/") + b.caption, b.text);
    }
    skin.Set(root + "/tip", "animation_rows", std::to_string(kTipRows));
    area.Picture("gui/buttons/tip-progress", [] { return TipProgress(170, 34, kTipRows); });

    skin.Set(root + "/time", "position", Pair(699, 566));
    skin.Set(root + "/time", "color", ColorText(240, 226, 188));
    skin.Set(root + "/time/font", "id", "menu/game/interface/time/font");
    fonts.resources.push_back({Resource::Font, "menu/game/interface/time/font", FontPath("font/button"), {}});

    const std::string tasks = root + "/tasks_list";
    // From just below the gilt edge, room for five lines of the task font, or a title over three;
    // the last line's letters stay clear of the screen's bottom edge.
    skin.Set(tasks, "position", Pair(304, kTasksTop));
    skin.Set(tasks, "dimensions", Pair(300, kTasksHeight));
    skin.Set(tasks, "elements_interval", "1");
    // A search by image shows two pictures at once, each as tall as half the list leaves it (a
    // picture is kept while its bottom lies above the list's).
    skin.Set(tasks, "image_height", std::to_string((kTasksHeight - 1 - 1) / 2));
    skin.Set(tasks, "disappear_alpha_speed", "340");
    skin.Set(tasks, "disappear_alpha_value", "5");
    skin.Set(tasks, "title_color", "255; 214; 140");
    skin.Set(tasks, "text_elements_color", "240; 226; 188");
    skin.Set(tasks + "/joining", "acceleration", "300");
    skin.Set(tasks + "/joining", "speed_max", "120");
    skin.Set(tasks + "/joining", "back_acceleration", "400");
    skin.Set(tasks + "/elements_font", "id", "menu/game/interface/tasks_list/elements_font");
    skin.Set(tasks + "/title_font", "id", "menu/game/interface/tasks_list/title_font");
    fonts.resources.push_back(
        {Resource::Font, "menu/game/interface/tasks_list/elements_font", FontPath("font/task"), {}});
    fonts.resources.push_back(
        {Resource::Font, "menu/game/interface/tasks_list/title_font", FontPath("font/button"), {}});
    // The count follows these texts directly. They end in a no-break space: the XML reader drops a
    // plain blank at the end of a text.
    area.texts.SetText("game/interface/tasks_list/pairs/left", "Pairs left:\u00A0");
    area.texts.SetText("game/interface/tasks_list/differences/left", "Differences left:\u00A0");

    const std::string fouls = root + "/fouls";
    skin.Set(fouls, "position", Pair(kFoulsLeft, kFoulsTop));
    skin.Set(fouls, "dimensions", Pair(kFoulsWidth, kFoulsHeight));
    // The ghosts' centres keep half a ghost inside the window.
    skin.Set(fouls, "p0", Pair(kFoulsLeft + 14, kFoulsTop + 14));
    skin.Set(fouls, "p1", Pair(kFoulsLeft + kFoulsWidth - 14, kFoulsTop + 14));
    skin.Set(fouls, "p2", Pair(kFoulsLeft + kFoulsWidth - 14, kFoulsTop + kFoulsHeight - 14));
    area.languageResources.push_back(std::move(fonts));

    for (const char* name : {"fairy_appear", "fairy_kill", "fairy_miss", "ghost_damage", "ghost_kill", "ghost_miss"})
        area.Sound(std::string("sound/game/") + name, CreatureSound(name), kRate, 1, 3.0f);
}

} // namespace datagen
