// The pictures the game field draws over a scene: the effects' stars, the fairy and her glow, the
// small and the big ghost with the big one's life bar, the light of the torch and of the tutor's
// points, and the darkness of the software lighting; with the skin values that pace them.
#include "tools/datagen/Areas.h"

#include <cmath>
#include <vector>

namespace datagen {

namespace {

// A four-rayed star of light: a bright core and thin rays along the axes, alpha fading outward.
Canvas Star(int size, Rgba color, float rays)
{
    Canvas c(size, size);
    const float h = static_cast<float>(size) / 2.0f;
    c.ForEach([&](int x, int y, Rgba& px) {
        const float dx = (static_cast<float>(x) + 0.5f - h) / h;
        const float dy = (static_cast<float>(y) + 0.5f - h) / h;
        const float r = std::sqrt(dx * dx + dy * dy);
        float v = std::pow(Clamp01(1.0f - r), 3.0f);
        v += rays * std::pow(Clamp01(1.0f - std::fabs(dx) * 8.0f), 2.0f) * Clamp01(1.0f - std::fabs(dy));
        v += rays * std::pow(Clamp01(1.0f - std::fabs(dy) * 8.0f), 2.0f) * Clamp01(1.0f - std::fabs(dx));
        v = Clamp01(v);
        px = {color.r, color.g, color.b, v};
    });
    return c;
}

// A soft round light: white in the middle, fading to nothing at the edge.
Canvas Glow(int size, Rgba color, float power)
{
    Canvas c(size, size);
    const float h = static_cast<float>(size) / 2.0f;
    c.ForEach([&](int x, int y, Rgba& px) {
        const float r = std::hypot(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h) / h;
        const float v = std::pow(Clamp01(1.0f - r), power);
        px = {color.r * v, color.g * v, color.b * v, 1.0f};
    });
    return c;
}

// One cell of a ghost: a pale hood with dark eyes and a wavy hem; `phase` sways the hem.
Canvas GhostCell(int size, float phase, Rgba body)
{
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float u = (static_cast<float>(x) + 0.5f) / s;
        const float v = (static_cast<float>(y) + 0.5f) / s;
        const float head = std::hypot(u - 0.5f, (v - 0.38f) * 1.1f) - 0.3f;
        const float hem = 0.86f + 0.05f * std::sin(u * 18.0f + phase);
        const float skirt = (v > 0.38f && v < hem && std::fabs(u - 0.5f) < 0.3f + (v - 0.38f) * 0.25f) ? -1.0f : 1.0f;
        const bool inside = head < 0.0f || skirt < 0.0f;
        if (!inside)
            return;
        const bool eye = std::hypot(u - 0.4f, v - 0.36f) < 0.05f || std::hypot(u - 0.6f, v - 0.36f) < 0.05f;
        const float shade = 0.8f + 0.2f * (1.0f - v);
        px = eye ? Rgba{0.1f, 0.1f, 0.18f, 1.0f} : Rgba{body.r * shade, body.g * shade, body.b * shade, 0.85f};
    });
    return c;
}

Canvas Ghost(int size)
{
    return Canvas::Stack({GhostCell(size, 0.0f, Hex(0xE8F0FF)), GhostCell(size, 2.0f, Hex(0xE8F0FF))});
}

// One cell of the fairy: a bright body with two wings, open by `open`.
Canvas FairyCell(int size, float open)
{
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float u = (static_cast<float>(x) + 0.5f) / s - 0.5f;
        const float v = (static_cast<float>(y) + 0.5f) / s - 0.5f;
        const float body = std::hypot(u * 2.2f, v) - 0.18f;
        const float wing = std::min(std::hypot((std::fabs(u) - 0.2f * open) * 1.4f, v + 0.08f) - 0.16f * open, 1.0f);
        if (body < 0.0f)
            px = {1.0f, 0.97f, 0.85f, 1.0f};
        else if (wing < 0.0f)
            px = {0.75f, 0.88f, 1.0f, 0.6f};
    });
    return c;
}

Canvas Bar(int w, int h, Rgba from, Rgba to)
{
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        px = edge ? Rgba{0.9f, 0.85f, 0.7f, 1.0f} : Mix(from, to, static_cast<float>(x) / static_cast<float>(w));
    });
    return c;
}

void Image(ManifestSection& section, const std::string& id, const std::string& path)
{
    section.resources.push_back({Resource::Image, id, path, {}});
}

} // namespace

void GenerateFieldPictures(Area& area)
{
    ManifestSection common{"Common", "data", {}};

    // The effects' stars: skin resources by id.
    area.Picture("gui/effects/tip_star", [] { return Star(24, Hex(0xFFF2B0), 0.8f); });
    area.Picture("gui/effects/take_star", [] { return Star(20, Hex(0xFFFFFF), 0.6f); });
    area.Picture("gui/effects/open_star_moving", [] { return Star(18, Hex(0xFFD890), 0.7f); });
    area.Picture("gui/effects/open_star_inside", [] { return Star(12, Hex(0xC8E0FF), 0.4f); });
    Image(common, "effect_tip_star", "gui/effects/tip_star");
    Image(common, "effect_take_obj", "gui/effects/take_star");
    Image(common, "effect_open_obj__star_moving", "gui/effects/open_star_moving");
    Image(common, "effect_open_obj__star_inside", "gui/effects/open_star_inside");

    // The fairy: four cells of wing beats, and her glow.
    area.Picture("gui/images/fairy_hint", [] {
        return Canvas::Stack({FairyCell(40, 1.0f), FairyCell(40, 0.7f), FairyCell(40, 0.4f), FairyCell(40, 0.7f)});
    });
    area.Picture("gui/images/fairy_hint_light", [] { return Glow(96, Hex(0xFFF0C0), 2.0f); });
    area.commonSkin.Set("game/fairy", "animation_num_rows", "4");
    area.commonSkin.Set("game/fairy", "speed_average", "120");
    area.commonSkin.Set("game/fairy", "num_points", "5");
    area.commonSkin.Set("game/fairy", "animation_time", "0.6");
    area.commonSkin.Set("game/fairy", "speed_after_click", "500");

    // The ghosts: the small one of the panel's counter, the big one a foul releases, its life bar.
    area.Picture("gui/images/ghost", [] { return Ghost(24); });
    // The big ghost's picture is one frame: nothing gives it rows, so the whole picture is its cell.
    area.Picture("gui/images/ghost_big", [] { return GhostCell(128, 0.0f, Hex(0xE8F0FF)); });
    area.Picture("gui/images/ghost_life", [] { return Bar(200, 14, Hex(0xC03020), Hex(0x40C040)); });
    area.Picture("gui/images/ghost_life_background", [] { return Bar(200, 14, Hex(0x202028), Hex(0x303040)); });
    XmlNode& skin = area.skin;
    const std::string fouls = "game/interface/fouls";
    skin.Set(fouls + "/ghost", "speed_average", "20");
    skin.Set(fouls + "/ghost", "scale_time", "1");
    skin.Set(fouls + "/ghost", "wait_time_min", "1");
    skin.Set(fouls + "/ghost", "wait_time_max", "3");
    skin.Set(fouls + "/ghost", "num_rows", "2");
    skin.Set(fouls + "/ghost", "time_animation", "0.8");
    skin.Set(fouls + "/ghost_big", "speed_average", "90");
    skin.Set(fouls + "/ghost_big", "num_points", "5");
    skin.Set(fouls + "/ghost_big/wave", "segment_height", "4");
    skin.Set(fouls + "/ghost_big/wave", "wave_speed", "3");
    skin.Set(fouls + "/ghost_big/wave", "wave_amplitude_max", "6");
    skin.Set(fouls + "/ghost_big/wave", "wave_stretching", "0.05");

    // Dark levels: the software darkness over the whole screen and the light of the torch.
    area.Picture("gui/images/darkening_software", [] { return Canvas(800, 600, Rgba{0.0f, 0.0f, 0.02f, 0.92f}); });
    // Read as "gui//images//LightSource": names are found whatever their case.
    area.Picture("gui/images/lightsource", [] { return Glow(160, Hex(0xFFFFFF), 1.0f); });

    area.resources.push_back(std::move(common));
}

} // namespace datagen
