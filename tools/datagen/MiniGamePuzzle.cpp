// The sample jigsaw puzzle: a moonlit tower above a lake, 480 x 360, cut by its mask into twelve
// pieces with round tabs inside a black frame that lies in place from the start; the picture's
// dim place under the pieces; and the sounds of taking and dropping a piece.
#include "tools/datagen/MiniGames.h"
#include "tools/datagen/Paint.h"
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kFrame = 12;
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr float kCellWidth = static_cast<float>(kWidth - 2 * kFrame) / kColumns;
constexpr float kCellHeight = static_cast<float>(kHeight - 2 * kFrame) / kRows;
constexpr float kTabRadius = 15.0f;
constexpr float kTabReach = 10.0f;
constexpr const char* kDir = "gui/minigames/puzzle";
// The picture's place near the top left corner leaves bands below and to the right wider than the
// largest piece (164 x 162 with its tabs), so that no loose piece starts off the screen. The pieces
// are scattered above the screen's bottom strip, where the close button stands.
constexpr int kPlace = 24;
constexpr int kScatterHeight = 548;

// The piece a pixel of the picture belongs to, -1 for the frame: the grid's cell, unless a round
// tab of a neighbour reaches over the edge between them. Tabs sit at the middle of every inner
// edge and point one way or the other, alternately.
int PieceAt(float x, float y)
{
    if (x < kFrame || y < kFrame || x >= kWidth - kFrame || y >= kHeight - kFrame)
        return -1;
    const int column = std::min(kColumns - 1, static_cast<int>((x - kFrame) / kCellWidth));
    const int row = std::min(kRows - 1, static_cast<int>((y - kFrame) / kCellHeight));
    for (int k = 1; k < kColumns; ++k) {
        const float edge = kFrame + k * kCellWidth;
        for (int r = 0; r < kRows; ++r) {
            const float direction = (k + r) % 2 ? 1.0f : -1.0f;
            const float cx = edge + kTabReach * direction, cy = kFrame + (r + 0.5f) * kCellHeight;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < kTabRadius * kTabRadius)
                return r * kColumns + (direction > 0 ? k - 1 : k);
        }
    }
    for (int k = 1; k < kRows; ++k) {
        const float edge = kFrame + k * kCellHeight;
        for (int c = 0; c < kColumns; ++c) {
            const float direction = (k + c) % 2 ? -1.0f : 1.0f;
            const float cx = kFrame + (c + 0.5f) * kCellWidth, cy = edge + kTabReach * direction;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < kTabRadius * kTabRadius)
                return (direction > 0 ? k - 1 : k) * kColumns + c;
        }
    }
    return row * kColumns + column;
}

// One colour a piece, never black (black is the fixed frame); the frame is transparent black,
// which makes the file a PNG and keeps every colour exact.
Canvas Mask()
{
    const uint32_t colours[kColumns * kRows] = {0xE04040, 0x40C060, 0x4060E0, 0xE0C040, 0xC040C0, 0x40C0C0, 0xF08020,
        0x808080, 0x80F080, 0xF080C0, 0x8040F0, 0xC0F040};
    Canvas mask(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int piece = PieceAt(static_cast<float>(x), static_cast<float>(y));
            mask.At(x, y) = piece < 0 ? Rgba{} : Hex(colours[piece]);
        }
    return mask;
}

Canvas Scene()
{
    Canvas canvas(kWidth, kHeight);
    NightSky(canvas, 372.0f, 86.0f, 30.0f, 17);
    // Far hills, the lake below them with the moon's path on it, the tower on its rock.
    Material hills;
    hills.base = Hex(0x1C2638);
    hills.bevel = 24.0f;
    hills.grain = 0.1f;
    hills.seed = 5;
    DrawShape(
        canvas,
        [](float x, float y) {
            return (212.0f + 16.0f * std::sin(x * 0.017f) + 7.0f * std::sin(x * 0.051f + 1.0f)) - y;
        },
        hills);
    canvas.ForEach([](int x, int y, Rgba& px) {
        if (y < 250)
            return;
        const float depth = static_cast<float>(y - 250) / static_cast<float>(kHeight - 250);
        Rgba water = Mix(Hex(0x1A2D4A), Hex(0x0B1424), depth);
        const float path = std::exp(-std::pow((static_cast<float>(x) - 372.0f) / (18.0f + 40.0f * depth), 2.0f));
        const float ripple = 0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.9f + Fbm(x * 0.05f, y * 0.2f, 9, 3) * 6);
        px = Mix(water, Hex(0xE8E2C0), path * ripple * 0.7f);
    });
    Material rock;
    rock.base = Hex(0x3A3A44);
    rock.bevel = 10.0f;
    rock.grain = 0.2f;
    rock.seed = 8;
    DrawShape(
        canvas, [](float x, float y) { return SdEllipse(x, y, 150.0f, 262.0f, 86.0f, 30.0f); }, rock);
    Material stone;
    stone.base = Hex(0x5A5460);
    stone.bevel = 6.0f;
    stone.grain = 0.15f;
    stone.seed = 3;
    DrawShape(
        canvas, [](float x, float y) { return SdBox(x, y, 150.0f, 180.0f, 34.0f, 76.0f, 3.0f); }, stone);
    Material roof;
    roof.base = Hex(0x7A2E2E);
    roof.bevel = 5.0f;
    roof.seed = 4;
    DrawShape(
        canvas,
        [](float x, float y) {
            return SdPolygon(x, y, {106.0f, 108.0f, 194.0f, 108.0f, 150.0f, 40.0f});
        },
        roof);
    for (const float wy : {140.0f, 190.0f, 236.0f}) {
        Material window;
        window.base = Hex(0xFFC45A);
        window.ambient = 1.0f;
        window.bevel = 2.0f;
        DrawShape(
            canvas, [wy](float x, float y) { return SdBox(x, y, 150.0f, wy, 7.0f, 11.0f, 6.0f); }, window);
        AddGlow(canvas, 150.0f, wy, 40.0f, Hex(0xFFB040), 0.35f);
    }
    // The frame, which stays in place: dark wood with a gilt edge.
    canvas.ForEach([](int x, int y, Rgba& px) {
        const int edge = std::min(std::min(x, y), std::min(kWidth - 1 - x, kHeight - 1 - y));
        if (edge >= kFrame)
            return;
        const float grain = Fbm(x * 0.08f, y * 0.08f, 21, 3);
        px = edge >= kFrame - 3 ? Mix(Hex(0xC8A050), Hex(0x8A6A30), grain) : Mix(Hex(0x3A2418), Hex(0x20140C), grain);
    });
    return canvas;
}

// The picture's place under the pieces: the scene dimmed and greyed, so that it guides.
Canvas Place(const Canvas& scene)
{
    Canvas place = scene;
    place.ForEach([](int, int, Rgba& px) {
        const float grey = 0.3f * px.r + 0.59f * px.g + 0.11f * px.b;
        px = Rgba{0.08f + grey * 0.3f, 0.09f + grey * 0.3f, 0.12f + grey * 0.32f, 1.0f};
    });
    return place;
}

std::vector<float> PieceSound(const std::string& name)
{
    using namespace synth;
    const int rate = kMiniGameSoundRate;
    Rng rng("puzzle/" + name);
    std::vector<float> s(size_t(rate * 0.4f), 0.0f);
    if (name == "element_catch") {
        Hush(s, rate, 0.0f, 0.05f, 3000, 0.5f, rng, 0.005f);
        Bell(s, rate, 0.0f, NoteHz(79), 0.2f, 0.04f);
    } else if (name == "element_release_correct") {
        Bell(s, rate, 0.0f, NoteHz(72), 0.3f, 0.2f);
        Bell(s, rate, 0.07f, NoteHz(79), 0.3f, 0.25f);
        Bell(s, rate, 0.14f, NoteHz(84), 0.25f, 0.3f);
    } else {
        Hush(s, rate, 0.0f, 0.09f, 500, 0.6f, rng, 0.02f);
        Bell(s, rate, 0.0f, NoteHz(45), 0.3f, 0.08f);
    }
    s = Reverb(s, rate, 0.15f, 0.4f);
    Normalise(s, 0.5f, rate);
    return s;
}

} // namespace

void PuzzleBoards(Area& area, XmlNode& root)
{
    const std::string dir = std::string("data/") + kDir + "/";
    area.Picture(std::string(kDir) + "/puzzle_tower", [] { return Scene(); });
    area.Picture(std::string(kDir) + "/puzzle_tower_mask", [] { return Mask(); });
    area.Picture(std::string(kDir) + "/puzzle_tower_place", [] { return Place(Scene()); });

    XmlNode& board = root.At("puzzle_sample");
    board.attributes = {{"screen_skin_name", "mini_game"}, {"image_fname", dir + "puzzle_tower"},
        {"mask_fname", dir + "puzzle_tower_mask"}, {"back_fname", dir + "puzzle_tower_place"},
        {"screen_size", Pair(800, kScatterHeight)}, {"image_pos", Pair(kPlace, kPlace)}};
    board.Set("piece/shadow", "shift", Pair(5, 6));
    board.Set("piece/shadow", "alpha", "150");
    board.Set("piece/attach", "distance", "24");
    board.Set("piece/attach", "initial_speed", "1.5");
    board.Set("piece/attach", "acceleration", "6");
    for (const char* name : {"element_catch", "element_release_correct", "element_release_wrong"})
        area.Sound(std::string("sound/game/puzzle/") + name, PieceSound(name), kMiniGameSoundRate, 1, 3.0f);
}

} // namespace datagen
