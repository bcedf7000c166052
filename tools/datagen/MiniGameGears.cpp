// The sample gears board: six axes from the start gear on the left to the finish gear on the
// right, a stock of loose gears of three types in a tray on the right (the smallest type has no
// picture, so that the shadow the game makes for it shows), the pictures of a free and a taken
// axis, the border over the board, and the sounds of taking, setting and turning gears.
#include "tools/datagen/MiniGames.h"
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr const char* kDir = "gui/minigames/gears";
constexpr float kTwoPi = 6.2831855f;
// The tooth geometry of the board: teeth 10 wide at the base circle and 5 at the tip, 8 high,
// gaps 5.7 wide; a type of n teeth has the base radius n x 15.7 / 2 pi.
constexpr float kToothH = 8.0f, kToothL0 = 10.0f, kToothL1 = 5.0f, kToothD = 5.7f;

struct GearKind {
    const char* image;
    int teeth;
    int count;
    bool picture;
    uint32_t colour;
};
// 12 teeth: base 29.98; 18: 44.98; 8: 19.99 (no picture).
const GearKind kKinds[] = {
    {"gear_brass", 12, 1, true, 0xC8A040},
    {"gear_copper", 18, 2, true, 0xB86A3A},
    {"gear_iron", 8, 1, false, 0},
};

float BaseRadius(int teeth) { return static_cast<float>(teeth) * (kToothL0 + kToothD) / kTwoPi; }

// The gear's outline around (c, c): the base disc and trapezoid teeth, tooth i centred at the
// angle of the game's tooth i at turn 0; negative inside.
Sdf GearShape(int teeth, float c)
{
    const float base = BaseRadius(teeth);
    const float k = 1.0f / base, pitch = kTwoPi / static_cast<float>(teeth), tooth = k * kToothL0;
    return [=](float x, float y) {
        const float dx = x - c, dy = y - c;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float from_centre = std::remainder(std::atan2(dy, dx) - tooth * 0.5f, pitch);
        const float t = Clamp01((r - base) / kToothH);
        const float half_width = kToothL0 * 0.5f * (1.0f - t) + kToothL1 * 0.5f * t;
        const float side = std::fabs(from_centre) * r - half_width;
        const float teeth_d = std::max(std::max(side, r - (base + kToothH)), base - 2.0f - r);
        return std::min(r - base, teeth_d);
    };
}

int PictureSize(int teeth) { return 2 * static_cast<int>(std::ceil(BaseRadius(teeth) + kToothH)) + 6; }

Canvas GearPicture(const GearKind& kind)
{
    const int size = PictureSize(kind.teeth);
    const float c = static_cast<float>(size) * 0.5f;
    const float base = BaseRadius(kind.teeth);
    Canvas canvas(size, size);
    // Spoke windows between the rim and the hub.
    const Sdf outline = GearShape(kind.teeth, c);
    const Sdf shape = [outline, c, base](float x, float y) {
        float d = outline(x, y);
        for (int i = 0; i < 5; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / 5.0f + 0.3f;
            const float hole
                = SdCircle(x, y, c + base * 0.55f * std::cos(a), c + base * 0.55f * std::sin(a), base * 0.22f);
            d = std::max(d, -hole);
        }
        return d;
    };
    Material metal;
    metal.base = Hex(kind.colour);
    metal.rim = Hex(0xFFE8B0);
    metal.bevel = 4.0f;
    metal.gloss = 0.7f;
    metal.grain = 0.06f;
    metal.seed = static_cast<uint32_t>(kind.teeth);
    DrawShape(canvas, shape, metal);
    Material hub = metal;
    hub.base = Scale(Hex(kind.colour), 0.6f);
    DrawShape(
        canvas, [c](float x, float y) { return SdCircle(x, y, c, c, 7.0f); }, hub);
    return canvas;
}

// A soft dark copy of the outline.
Canvas GearShadow(const GearKind& kind)
{
    const int size = PictureSize(kind.teeth);
    const float c = static_cast<float>(size) * 0.5f;
    const Sdf outline = GearShape(kind.teeth, c);
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            canvas.At(x, y) = Hex(0x05060C, 0.55f * Coverage(outline, x + 0.5f, y + 0.5f));
    return canvas.Blurred(1.5f);
}

Canvas Axis(bool busy)
{
    Canvas canvas(22, 22);
    Material pin;
    pin.base = Hex(busy ? 0xE0B050 : 0x6A7080);
    pin.rim = Hex(busy ? 0xFFF0C0 : 0xBFD4FF);
    pin.bevel = 4.0f;
    pin.gloss = 0.6f;
    pin.seed = busy ? 2 : 1;
    DrawShadow(
        canvas, [](float x, float y) { return SdCircle(x, y, 11.0f, 11.0f, 6.0f); }, 1.5f, 2.0f, 2.0f, 0.6f);
    DrawShape(
        canvas, [](float x, float y) { return SdCircle(x, y, 11.0f, 11.0f, 6.0f); }, pin);
    if (busy)
        AddGlow(canvas, 11.0f, 11.0f, 11.0f, Hex(0xFFC060), 0.5f);
    return canvas;
}

// The board's frame and the tray of the loose gears, with nothing over the board itself.
Canvas Border()
{
    Canvas canvas(800, 600);
    Material wood;
    wood.base = Hex(0x4A3020);
    wood.bevel = 6.0f;
    wood.grain = 0.2f;
    wood.seed = 7;
    const Sdf board = [](float x, float y) { return SdBox(x, y, 315.0f, 300.0f, 285.0f, 190.0f, 18.0f); };
    const Sdf frame = [board](float x, float y) { return std::max(board(x, y) - 14.0f, -board(x, y)); };
    DrawShape(canvas, frame, wood);
    const Sdf tray = [](float x, float y) { return SdBox(x, y, 700.0f, 300.0f, 62.0f, 250.0f, 16.0f); };
    const Sdf tray_rim = [tray](float x, float y) { return std::max(tray(x, y), -(tray(x, y) + 8.0f)); };
    DrawShape(canvas, tray_rim, wood);
    return canvas;
}

std::vector<float> GearsSound(const std::string& name)
{
    using namespace synth;
    const int rate = kMiniGameSoundRate;
    Rng rng("gears/" + name);
    const float length = name == "gears_rotation" ? 1.0f : 0.35f;
    std::vector<float> s(size_t(rate * length), 0.0f);
    if (name == "gears_rotation") {
        // A soft ticking that loops: eight ticks a second.
        for (int i = 0; i < 8; ++i) {
            Hush(s, rate, i * 0.125f, 0.02f, 2500, 0.25f, rng, 0.002f);
            Bell(s, rate, i * 0.125f, NoteHz(i % 2 ? 86 : 84), 0.05f, 0.015f);
        }
        Normalise(s, 0.3f, rate);
        return s;
    }
    if (name == "gears_connected") {
        Hush(s, rate, 0.0f, 0.03f, 4000, 0.6f, rng, 0.002f);
        Bell(s, rate, 0.0f, NoteHz(88), 0.3f, 0.05f);
        Bell(s, rate, 0.02f, NoteHz(81), 0.2f, 0.08f);
    } else if (name == "element_catch_free" || name == "element_catch_attached") {
        Hush(s, rate, 0.0f, 0.05f, 2500, 0.5f, rng, 0.005f);
        Bell(s, rate, 0.0f, NoteHz(name == "element_catch_free" ? 76 : 71), 0.2f, 0.05f);
    } else if (name == "element_release_attaching") {
        Bell(s, rate, 0.0f, NoteHz(67), 0.3f, 0.12f);
        Bell(s, rate, 0.06f, NoteHz(74), 0.3f, 0.18f);
    } else {
        Hush(s, rate, 0.0f, 0.08f, 700, 0.6f, rng, 0.02f);
        Bell(s, rate, 0.0f, NoteHz(50), 0.25f, 0.06f);
    }
    s = Reverb(s, rate, 0.15f, 0.4f);
    Normalise(s, 0.5f, rate);
    return s;
}

} // namespace

void GearsBoards(Area& area, XmlNode& root)
{
    for (const GearKind& kind : kKinds) {
        if (!kind.picture)
            continue;
        const std::string stem = std::string(kDir) + "/" + kind.image;
        area.Picture(stem, [&kind] { return GearPicture(kind); });
        area.Picture(stem + "_shadow", [&kind] { return GearShadow(kind); });
    }
    area.Picture(std::string(kDir) + "/axis", [] { return Axis(false); });
    area.Picture(std::string(kDir) + "/axis_busy", [] { return Axis(true); });
    area.Picture(std::string(kDir) + "/gears_border", [] { return Border(); });

    XmlNode& board = root.At("gears_sample");
    board.attributes = {{"screen_skin_name", "mini_game"}, {"gears_images_dir", std::string("data/") + kDir},
        {"game_field_border", std::string("data/") + kDir + "/gears_border"}};
    board.Set("gear_attach", "distance", "40");
    board.Set("gear_attach", "initial_speed", "1");
    board.Set("gear_attach", "speed_max", "5");
    board.Set("gear_attach", "acceleration", "10");
    board.Set("gear_attach", "back_acceleration", "20");
    board.Set("gear_shadow_shift", "free", Pair(8, 10));
    board.Set("gear_shadow_shift", "attached", Pair(3, 4));
    board.Set("gears", "alpha_min", "120");
    board.Set("gears/tooth", "h", "8");
    board.Set("gears/tooth", "l0", "10");
    board.Set("gears/tooth", "l1", "5");
    board.Set("gears/tooth", "d", "5.7");
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const std::string gear = "gears/gear" + std::to_string(i);
        board.Set(gear, "image", kKinds[i].image);
        board.Set(gear, "n", std::to_string(kKinds[i].teeth));
        board.Set(gear, "num", std::to_string(kKinds[i].count));
    }
    board.Set("game_field", "min", Pair(640, 70));
    board.Set("game_field", "max", Pair(760, 530));
    // From the start gear (axis 0) to the finish gear (axis 5): brass, copper, brass, iron, copper,
    // brass mesh at 87, 87, 62, 78 and 87.
    const int points[6][2] = {{110, 330}, {190, 296}, {270, 330}, {330, 314}, {400, 348}, {480, 314}};
    for (int i = 0; i < 6; ++i)
        board.Set("points", "point" + std::to_string(i), Pair(points[i][0], points[i][1]));
    board.Set("ends/start", "point", "0");
    board.Set("ends/start", "gear", "0");
    board.Set("ends/start", "speed", "1.2");
    board.Set("ends/finish", "point", "5");
    board.Set("ends/finish", "gear", "0");
    for (const char* name : {"element_catch_free", "element_catch_attached", "element_release_attaching",
             "element_release_free", "gears_connected", "gears_rotation"})
        area.Sound(std::string("sound/game/gears/") + name, GearsSound(name), kMiniGameSoundRate, 1, 3.0f);
}

} // namespace datagen
