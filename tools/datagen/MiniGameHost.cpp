// The mini-game host screen of the sample boards ("menu/mini_game"): a backdrop, the line-matching
// progress bar sliding in behind a strip with a slot, the frame around the screen, the close
// button, the texts of the completion dialogs and the completion sound.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/Synth.h"

#include <cmath>
#include <tuple>

namespace datagen {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The bar's slot in the strip: where the bar stands when full.
constexpr int kSlotX = 250, kSlotY = 14, kSlotW = 300, kSlotH = 18;
constexpr int kStripH = 46;
constexpr int kRate = 22050;
// The close button's top: clear of the boards above it, inside the frame below it.
constexpr int kCloseTop = 554;

Canvas Backdrop()
{
    Canvas c(kWidth, kHeight);
    c.ForEach([](int x, int y, Rgba& px) {
        const float grain = Fbm(x / 90.0f, y / 12.0f, 71, 4);
        px = Mix(Hex(0x2A1C14), Hex(0x4A3222), grain);
        const float vignette = std::hypot((x - 400.0f) / 520.0f, (y - 300.0f) / 420.0f);
        px = Mix(px, Hex(0x0A0604), std::min(1.0f, vignette * vignette));
    });
    return c;
}

Canvas ProgressBar()
{
    Canvas c(kSlotW, kSlotH);
    c.ForEach([](int x, int y, Rgba& px) {
        const float shine = 1.0f - std::fabs(y - kSlotH * 0.35f) / kSlotH;
        px = Mix(Hex(0x8A5A10), Hex(0xFFD860), shine);
        if (x > kSlotW - 4)
            px = Hex(0xFFF0B0);
    });
    return c;
}

// The strip over the top of the screen with the slot the bar shows through.
Canvas ProgressPatch()
{
    Canvas c(kWidth, kStripH);
    c.ForEach([](int x, int y, Rgba& px) {
        const bool slot = x >= kSlotX && x < kSlotX + kSlotW && y >= kSlotY && y < kSlotY + kSlotH;
        if (slot)
            return;
        const bool rim = x >= kSlotX - 3 && x < kSlotX + kSlotW + 3 && y >= kSlotY - 3 && y < kSlotY + kSlotH + 3;
        px = rim ? Hex(0xC8A060) : Mix(Hex(0x3A2618), Hex(0x1E140C), float(y) / kStripH);
    });
    return c;
}

// A frame as big as the screen, its middle clear: the host draws its four corners around the
// screen's box.
Canvas Frame()
{
    Canvas c(kWidth, kHeight);
    constexpr int border = 10;
    c.ForEach([](int x, int y, Rgba& px) {
        const int edge = std::min(std::min(x, y), std::min(kWidth - 1 - x, kHeight - 1 - y));
        if (edge >= border)
            return;
        const float t = float(edge) / border;
        px = Mix(Hex(0xE8C878), Hex(0x5A3A18), std::fabs(t - 0.4f) * 1.6f);
    });
    return c;
}

std::vector<float> CompleteSound()
{
    using namespace synth;
    std::vector<float> s(size_t(kRate * 1.8f), 0.0f);
    const float notes[] = {67, 71, 74, 79, 83};
    for (int i = 0; i < 5; ++i)
        Bell(s, kRate, 0.11f * i, NoteHz(notes[i]), 0.5f, 0.7f);
    s = Reverb(s, kRate, 0.35f, 0.7f);
    Normalise(s, 0.6f, kRate);
    return s;
}

} // namespace

void GenerateMiniGameHost(Area& area)
{
    XmlNode& skin = area.skin;
    skin.Set("mini_game", "position", "0; 0");
    skin.Set("mini_game", "dimensions", Pair(kWidth, kHeight));
    skin.Set("mini_game", "background", "data/gui/minigames/background");
    area.Picture("gui/minigames/background", [] { return Backdrop(); });
    skin.Set("mini_game/progress", "speed_max", "0.6");
    skin.Set("mini_game/progress", "accel", "1.5");
    skin.Set("mini_game/progress", "back_accel_path", "0.12");
    area.commonSkin.Set("mini_game/progress", "position", Pair(kSlotX, kSlotY));
    area.Picture("gui/minigames/progress", [] { return ProgressBar(); });
    area.Picture("gui/minigames/progress_patch", [] { return ProgressPatch(); });
    area.Picture("gui/backgrounds/dyn_obj_frame", [] { return Frame(); });

    // Placed by the screen at its right edge, `offset` in from the top right corner: here down in
    // the bottom right corner, below every board's pieces, cells and tray.
    skin.Set("game/interface/close_dyn_obj", "position", "0; 0");
    skin.Set("game/interface/close_dyn_obj", "type", "small");
    skin.Set("game/interface/close_dyn_obj", "text_path", "close_dyn_obj");
    skin.Set("game/interface/close_dyn_obj", "offset", Pair(16, kCloseTop));
    area.texts.SetText("buttons/close_dyn_obj", "Close");

    // The completion dialogs: the lock of a locked object opens; the puzzle's picture is whole.
    for (const auto& [key, title, body] : {std::tuple{"LockOpen", "The lock is open!", "Well done: the way is free."},
             std::tuple{"ObjectComplete", "The picture is whole!", "Every piece is in its place."}}) {
        skin.Set(key, "type", "question");
        skin.Set(std::string(key) + "/text", "position", "0; 90");
        area.texts.Set(key, "title", title);
        area.texts.Set(key, "text", body);
    }
    // The offer of new boards when no move is left: one button in the middle of the panel.
    skin.Set("linematch_need_shuffle", "type", "question");
    skin.Set("linematch_need_shuffle/text", "position", "0; 90");
    skin.Set("linematch_need_shuffle/ok", "position", "158; 176");
    skin.Set("linematch_need_shuffle/ok", "type", "dialog");
    skin.Set("linematch_need_shuffle/ok", "text_path", "ok");
    area.texts.Set("linematch_need_shuffle", "title", "No move is left");
    area.texts.Set("linematch_need_shuffle", "text", "The stones are shaken up anew.");
    area.Sound("sound/game/mini_game_complete", CompleteSound(), kRate, 1, 3.0f);
}

} // namespace datagen
