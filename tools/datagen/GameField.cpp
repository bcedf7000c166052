// What a played level shows and sounds beyond its objects and its panel: the backdrops of the
// first level (the study, whose window looks out on a valley wider than the screen), the sounds of
// the field's events and the first level's ambient sound list.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/SampleLevel.h"
#include "tools/datagen/Synth.h"

#include <cmath>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr int kRate = 22050;

// The study: panelled wall, floor boards, a shelf line, and a window whose panes are clear so that
// the valley behind shows through.
Canvas Study(int w, int h)
{
    Canvas c(w, h);
    const float wx0 = 250, wx1 = 550, wy0 = 60, wy1 = 300;
    c.ForEach([&](int x, int y, Rgba& px) {
        const float fx = float(x), fy = float(y);
        if (fy > 470) {
            const float board = std::fmod(fx + (int(fy) / 26) * 57.0f, 140.0f) < 2 ? 0.7f : 1.0f;
            px = Scale(Mix(Hex(0x6A4226), Hex(0x4A2C16), (fy - 470) / 130), board);
        } else {
            const float panel = std::fmod(fx, 160.0f) < 3 ? 0.75f : 1.0f;
            px = Scale(Mix(Hex(0x5E6E5A), Hex(0x3E4A3C), fy / 470), panel);
            if (fy > 330)
                px = Scale(Mix(Hex(0x5A3A22), Hex(0x3C2414), (fy - 330) / 140), panel);
        }
        if (std::fabs(fy - 330) < 4)
            px = Hex(0x8A6A3A);
        const bool inFrame = fx > wx0 - 14 && fx < wx1 + 14 && fy > wy0 - 14 && fy < wy1 + 14;
        const bool inGlass = fx > wx0 && fx < wx1 && fy > wy0 && fy < wy1;
        const bool mullion = std::fabs(fx - (wx0 + wx1) / 2) < 5 || std::fabs(fy - (wy0 + wy1) / 2) < 5;
        if (inFrame && !inGlass)
            px = Mix(Hex(0xD8CDB4), Hex(0x9C8E72), (fy - wy0) / (wy1 - wy0 + 28));
        if (inGlass && mullion)
            px = Hex(0xC8BCA2);
        px.a = inGlass && !mullion ? 0.0f : 1.0f;
        // Soft light of the window on the wall.
        const float d = std::hypot(fx - 400, fy - 180);
        px = Scale(px, 1.0f + 0.25f * (1 - SmoothStep(0, 420, d)));
        if (px.a > 0)
            px.a = 1.0f;
    });
    return c;
}

// The valley: evening sky, far hills, a river; twice as wide as the screen.
Canvas Valley(int w, int h)
{
    Canvas c(w, h);
    c.ForEach([&](int x, int y, Rgba& px) {
        const float fx = float(x), fy = float(y);
        px = Mix(Hex(0xF2B878), Hex(0x4A6AA8), Clamp01(1 - fy / 260));
        const float far = 210 + 30 * std::sin(fx * 0.006f) + 12 * std::sin(fx * 0.021f);
        const float near = 260 + 24 * std::sin(fx * 0.011f + 1.3f) + 8 * std::sin(fx * 0.05f);
        if (fy > far)
            px = Mix(Hex(0x6A7A9A), Hex(0x4A5A78), Clamp01((fy - far) / 60));
        if (fy > near)
            px = Mix(Hex(0x3E5A34), Hex(0x2A3E22), Clamp01((fy - near) / 200));
        const float river = 300 + 40 * std::sin(fx * 0.004f);
        if (std::fabs(fy - river) < 6 && fy > near)
            px = Hex(0x9AB4D8);
        px.a = 1.0f;
    });
    return c;
}

// One field sound: a few bells and a hush, shaped after what happens.
std::vector<float> FieldSound(const std::string& name)
{
    using namespace synth;
    Rng rng(name);
    std::vector<float> s(size_t(kRate * 0.8f), 0.0f);
    if (name == "take_obj" || name == "take_obj_to_inventory") {
        const float root = name == "take_obj" ? 76 : 72;
        Bell(s, kRate, 0.0f, NoteHz(root), 0.6f, 0.25f);
        Bell(s, kRate, 0.08f, NoteHz(root + 4), 0.5f, 0.25f);
        Bell(s, kRate, 0.16f, NoteHz(root + 7), 0.5f, 0.35f);
    } else if (name == "bad_click") {
        s.resize(size_t(kRate * 0.35f));
        Hush(s, kRate, 0.0f, 0.1f, 600, 0.6f, rng, 0.02f);
        Bell(s, kRate, 0.0f, NoteHz(40), 0.5f, 0.12f);
    } else if (name == "game_level_complete_0") {
        s.resize(size_t(kRate * 2.0f));
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            Bell(s, kRate, 0.15f * i, NoteHz(notes[i]), 0.6f, 0.8f);
    } else if (name == "game_level_failed") {
        // The winning figure turned downwards.
        s.resize(size_t(kRate * 1.8f));
        const float notes[] = {72, 67, 63, 60};
        for (int i = 0; i < 4; ++i)
            Bell(s, kRate, 0.18f * i, NoteHz(notes[i]), 0.5f, 0.7f);
    } else if (name == "start_level") {
        Bell(s, kRate, 0.0f, NoteHz(67), 0.5f, 0.4f);
        Bell(s, kRate, 0.12f, NoteHz(74), 0.4f, 0.5f);
    } else if (name == "dyn_obj_unlock") {
        Hush(s, kRate, 0.0f, 0.05f, 2500, 0.5f, rng, 0.002f);
        Bell(s, kRate, 0.05f, NoteHz(60), 0.5f, 0.3f);
        Bell(s, kRate, 0.2f, NoteHz(79), 0.4f, 0.4f);
    } else if (name == "tip") {
        for (int i = 0; i < 5; ++i)
            Bell(s, kRate, 0.06f * i, NoteHz(84 + 2 * i), 0.3f, 0.3f);
    } else {
        Bell(s, kRate, 0.0f, NoteHz(64), 0.4f, 0.3f);
    }
    s = Reverb(s, kRate, 0.3f, 0.6f);
    Normalise(s, 0.6f, kRate);
    return s;
}

// The ambient sound of the study: a low breath of wind, looped.
std::vector<float> Wind()
{
    Rng rng("study-wind");
    std::vector<float> s(size_t(kRate * 4.0f), 0.0f);
    synth::Hush(s, kRate, 0.0f, 4.0f, 300, 0.5f, rng, 1.5f);
    // Fade the ends together so that the loop does not click.
    const size_t fade = size_t(kRate * 0.3f);
    for (size_t i = 0; i < fade; ++i) {
        const float k = float(i) / fade;
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
    synth::Normalise(s, 0.25f, kRate);
    return s;
}

} // namespace

void GenerateGameField(Area& area)
{
    using namespace sample_level;
    area.Picture(std::string("gui/objects/") + kStudy, [] { return Study(kScreenWidth, kScreenHeight); });
    area.Picture(std::string("gui/objects/") + kValley, [] { return Valley(kValleyWidth, kScreenHeight); });

    for (const char* name :
        {"take_obj", "take_obj_to_inventory", "bad_click", "game_level_complete_0", "game_level_failed", "start_level",
            "dyn_obj_unlock", "tip", "foul", "light_source_changed", "compound_obj_changed"})
        area.Sound(std::string("sound/game/") + name, FieldSound(name), kRate, 1, 3.0f);
    area.Sound("sound/game/amb/study_wind", Wind(), kRate, 1, 3.0f);
    area.File("sound/game/amb/level1.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sounds>\n  <sound0 fname=\"study_wind\" looped=\"true\" "
        "time_interval=\"0; 0\" />\n</sounds>\n");
}

} // namespace datagen
