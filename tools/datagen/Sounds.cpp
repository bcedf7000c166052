// The sounds the first screens play: the four state sounds of every button style (hover in and
// out, press and release) and of the map's level buttons, made by the synthesiser and encoded
// to Ogg Vorbis.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Synth.h"

namespace datagen {

namespace {

constexpr int kRate = 22050;

// Each style has its own pitch so the menu, small, dialog and answer buttons sound related but
// apart: glassy chimes for hovering, soft wooden taps for pressing.
std::vector<float> StateSound(const std::string& style, const std::string& state)
{
    using namespace synth;
    Rng rng(style + "/" + state);
    float root = style == "main" ? 79 : (style == "small" ? 84 : (style == "answer" ? 81 : 76));
    std::vector<float> s;
    if (state == "activated") {
        s.assign(size_t(kRate * 0.7f), 0.0f);
        Bell(s, kRate, 0.0f, NoteHz(root), 0.7f, 0.22f);
        Bell(s, kRate, 0.05f, NoteHz(root + 7), 0.35f, 0.18f);
    } else if (state == "deactivated") {
        s.assign(size_t(kRate * 0.35f), 0.0f);
        Hush(s, kRate, 0.0f, 0.3f, 900, 0.35f, rng, 0.06f);
        Bell(s, kRate, 0.0f, NoteHz(root - 12), 0.12f, 0.08f);
    } else if (state == "selected") {
        s.assign(size_t(kRate * 0.3f), 0.0f);
        Hush(s, kRate, 0.0f, 0.03f, 2500, 0.6f, rng, 0.001f);
        Bell(s, kRate, 0.0f, NoteHz(root - 24), 0.8f, 0.05f);
    } else {
        s.assign(size_t(kRate * 0.25f), 0.0f);
        Hush(s, kRate, 0.0f, 0.02f, 3000, 0.4f, rng, 0.001f);
        Bell(s, kRate, 0.0f, NoteHz(root - 12), 0.45f, 0.04f);
    }
    s = Reverb(s, kRate, 0.25f, 0.5f);
    Normalise(s, state == "deactivated" ? 0.35f : 0.6f, kRate);
    return s;
}

} // namespace

void GenerateSounds(Area& area)
{
    for (const char* style : kButtonStyles)
        for (const char* state : {"selected", "deselected", "activated", "deactivated"}) {
            std::string path = std::string("sound/gui/") + style + "_button_" + state;
            area.Sound(path, StateSound(style, state), kRate, 1, 3.0f);
        }
    // The campaign map's level buttons play theirs from a path of their own; without them the
    // game leaves silent stand-ins in the data folder.
    for (const char* state : {"selected", "deselected", "activated", "deactivated"})
        area.Sound(std::string("gui/sound/level_button_") + state, StateSound("level", state), kRate, 1, 3.0f);
}

} // namespace datagen
