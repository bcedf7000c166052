// The sample line-matching board: 8 x 8 cells, five kinds of gem, runs of three, 60 to win. Each
// gem has five animation strips (idle shimmer, flourish sparkle, active glow, vanishing burst,
// hint ring), the flourish and the hint drawn on black because they are added over the idle gem;
// and the game's seven sounds.
#include "tools/datagen/MiniGames.h"
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace datagen {

namespace {

// Draws the gem strips of a line-matching board, writes the board's settings into an XML tree and
// synthesises its sounds. LineMatchBoards drives it all: for each gem and state it records the
// strip's row count and duration, then hands the area a callback that paints the picture. That
// callback runs StatePicture, which picks a per-frame painter by state index, and Strip calls the
// painter once per row, shrinks each frame and stacks them. The tables kGems and kStates are
// shared by the settings and the painters, which keeps the two in step.
constexpr int kCell = 56;
constexpr int kColumns = 8;
constexpr int kRows = 8;
// Painters work on a 112 pixel canvas, and Strip brings each frame down to 56. Lengths given in
// finished pixels therefore need the factor kSs.
constexpr int kSs = 2; // painted at twice the size
constexpr const char* kDir = "gui/minigames/linematch";
constexpr float kPi = 3.14159265f;

struct Gem {
    const char* id;
    uint32_t color;
    int shape; // 0 round, 1 diamond, 2 square, 3 triangle, 4 hexagon
};
constexpr Gem kGems[] = {{"ruby", 0xD02840, 0}, {"emerald", 0x20B060, 1}, {"sapphire", 0x3064E0, 2},
    {"topaz", 0xE8B028, 3}, {"amethyst", 0x9A48D8, 4}};

struct StateAnimation {
    const char* name;
    int rows;
    float seconds;
};
// The order matters: StatePicture switches on the index into this table, so a row inserted in the
// middle would give the later names the wrong pictures.
constexpr StateAnimation kStates[]
    = {{"normal0", 8, 1.6f}, {"normal1", 8, 0.8f}, {"active", 6, 0.6f}, {"disappear", 8, 0.4f}, {"hint", 8, 1.0f}};

// The gem's outline around (cx, cy) at radius r, in canvas pixels.
float GemShape(int shape, float x, float y, float cx, float cy, float r)
{
    switch (shape) {
    case 0:
        return SdCircle(x, y, cx, cy, r);
    case 1:
        return SdPolygon(x, y, {cx, cy - r * 1.1f, cx + r, cy, cx, cy + r * 1.1f, cx - r, cy});
    case 2:
        return SdBox(x, y, cx, cy, r * 0.82f, r * 0.82f, r * 0.25f);
    case 3:
        return SdPolygon(x, y, {cx, cy - r * 1.05f, cx + r * 1.05f, cy + r * 0.8f, cx - r * 1.05f, cy + r * 0.8f});
    // The corners start at 30 degrees and step by 60, which puts one straight above and one
    // straight below the centre and leaves the left and right sides upright.
    default: {
        std::vector<float> points;
        for (int i = 0; i < 6; ++i) {
            const float a = kPi / 3 * static_cast<float>(i) + kPi / 6;
            points.push_back(cx + r * std::cos(a));
            points.push_back(cy + r * std::sin(a));
        }
        return SdPolygon(x, y, points);
    }
    }
}

// One frame of the gem: scaled, with an inner light and a fade.
Canvas GemFrame(const Gem& gem, float scale, float light, float opacity, uint32_t seed)
{
    const int size = kCell * kSs;
    const float c = static_cast<float>(size) * 0.5f;
    // At scale 1 this is about 40 of the 56 canvas pixels from centre to edge, which leaves room
    // for the diamond's 1.1 r points and for the shadow.
    const float r = static_cast<float>(size) * 0.36f * scale;
    Canvas canvas(size, size);
    // A gem shrunk to almost nothing leaves the canvas empty. The smallest scale used by the
    // strips, 0.3, still gives a radius of about 12.
    if (r > 1.0f) {
        const Sdf sdf = [&](float x, float y) { return GemShape(gem.shape, x, y, c, c, r); };
        DrawShadow(canvas, sdf, 2.0f * kSs, 3.0f * kSs, 3.0f * kSs, 0.5f * opacity);
        Material m;
        m.base = Hex(gem.color);
        // The bevel shrinks with the gem, so a small gem keeps its proportions.
        m.bevel = 7.0f * kSs * scale;
        m.gloss = 0.55f;
        m.rimStrength = 0.5f;
        m.grain = 0.04f;
        m.seed = seed;
        // The body has its own layer so that the clipping below cuts the light without touching
        // the shadow already on the canvas.
        Canvas body(size, size);
        DrawShape(body, sdf, m);
        // The inner light stays within the gem.
        AddGlow(body, c - r * 0.3f, c - r * 0.35f, r * 0.7f, Hex(0xFFFFFF, 0.8f), light);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Rgba& p = body.At(x, y);
                // The light is centred up and to the left and reaches about 1.16 r from the gem's
                // centre, past the outline. Taking the minimum can only lower the alpha, so it
                // trims the spill and never fills the body in.
                p.a = std::min(p.a, Coverage(sdf, static_cast<float>(x), static_cast<float>(y)));
            }
        canvas.Draw(body, 0, 0, opacity);
    }
    return canvas;
}

// The painter must return a canvas kSs times the finished size. It is called before Strip returns,
// so it may capture the caller's locals by reference.
Canvas Strip(const StateAnimation& state, const std::function<Canvas(float t)>& frame)
{
    std::vector<Canvas> cels;
    // t never reaches 1: eight rows give 0, 0.125 and so on up to 0.875. A full sine over t thus
    // loops without showing the same frame twice.
    for (int i = 0; i < state.rows; ++i)
        cels.push_back(frame(static_cast<float>(i) / static_cast<float>(state.rows)).Downsample(kSs));
    return Canvas::Stack(cels);
}

// Light on black, for the strips the game adds over the idle gem.
Canvas Black() { return Canvas(kCell * kSs, kCell * kSs, Hex(0x000000)); }

// The state must be a valid index into kStates, as it is used unchecked; the default case draws
// the last one, the hint. The frames of a strip share one seed.
Canvas StatePicture(const Gem& gem, int state, uint32_t seed)
{
    const float c = kCell * kSs * 0.5f;
    const StateAnimation& animation = kStates[state];
    switch (state) {
    case 0:
        return Strip(
            animation, [&](float t) { return GemFrame(gem, 1.0f, 0.25f + 0.2f * std::sin(2 * kPi * t), 1.0f, seed); });
    case 1:
        // A star sweeping across the gem from its upper left.
        return Strip(animation, [&](float t) {
            Canvas canvas = Black();
            const float x = c + (t - 0.5f) * 40.0f * kSs, y = c + (t - 0.5f) * 30.0f * kSs;
            // The star is unlit in the first frame, brightest at the middle of the gem, and still
            // at about 0.38 in the last frame.
            const float strength = std::sin(kPi * t);
            AddGlow(canvas, x, y, 9.0f * kSs, Hex(0xFFFFFF), strength);
            // The arms can leave the canvas: at t = 0.125 the star is at x = 26 and its left arm
            // begins at -2. The loop leaves such pixels to Canvas::Add.
            for (int i = -14 * kSs; i <= 14 * kSs; ++i) {
                const float fall = strength * (1.0f - std::fabs(static_cast<float>(i)) / (14.0f * kSs));
                canvas.Add(static_cast<int>(x) + i, static_cast<int>(y), Hex(0xFFF4D0), fall);
                canvas.Add(static_cast<int>(x), static_cast<int>(y) + i, Hex(0xFFF4D0), fall);
            }
            return canvas;
        });
    case 2:
        return Strip(animation, [&](float t) {
            // This canvas starts transparent, not black, because the strip holds the whole gem and
            // not just light to be added. The glow goes down first so that the gem covers its
            // middle.
            Canvas canvas(kCell * kSs, kCell * kSs);
            AddGlow(
                canvas, c, c, kCell * kSs * 0.5f, WithAlpha(Hex(gem.color), 1.0f), 0.5f + 0.3f * std::sin(2 * kPi * t));
            canvas.Draw(GemFrame(gem, 1.06f, 0.6f + 0.3f * std::sin(2 * kPi * t), 1.0f, seed), 0, 0);
            return canvas;
        });
    case 3:
        // The gem shrinks and fades inside a widening ring of light.
        return Strip(animation, [&](float t) {
            // By the last frame, t = 0.875, the scale is 0.3 and the opacity 0.125.
            Canvas canvas = GemFrame(gem, 1.0f - 0.8f * t, 0.8f, 1.0f - t, seed);
            const float radius = (10.0f + 20.0f * t) * kSs;
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x) {
                    // The distance to the ring's middle line; the light fades evenly to nothing 6
                    // canvas pixels to either side of it.
                    const float d = std::fabs(std::hypot(x - c, y - c) - radius);
                    if (d < 3.0f * kSs)
                        canvas.Add(x, y, Hex(0xFFF8E0), (1.0f - d / (3.0f * kSs)) * (1.0f - t));
                }
            return canvas;
        });
    default:
        // A ring of light that breathes round the hinted gem.
        return Strip(animation, [&](float t) {
            Canvas canvas = Black();
            const float strength = 0.45f + 0.35f * std::sin(2 * kPi * t);
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x) {
                    // The ring's radius of 24 plus its fade of 4 makes 28, half the cell, so the
                    // light dies out just at the edge of the picture.
                    const float d = std::fabs(std::hypot(x - c, y - c) - 24.0f * kSs);
                    if (d < 4.0f * kSs)
                        canvas.Add(x, y, Hex(0xFFE890), (1.0f - d / (4.0f * kSs)) * strength);
                }
            return canvas;
        });
    }
}

// Each branch sizes the buffer before mixing into it. A name without a branch gets the last
// recipe, which is how "active" is made.
std::vector<float> LineMatchSound(const std::string& name)
{
    using namespace synth;
    const int rate = kMiniGameSoundRate;
    Rng rng("linematch/" + name);
    std::vector<float> s;
    if (name == "user_catch_line") {
        s.assign(size_t(rate * 0.25f), 0.0f);
        Hush(s, rate, 0.0f, 0.04f, 2200, 0.5f, rng, 0.002f);
        Bell(s, rate, 0.0f, NoteHz(67), 0.35f, 0.06f);
    } else if (name == "user_release_line") {
        s.assign(size_t(rate * 0.25f), 0.0f);
        Hush(s, rate, 0.0f, 0.05f, 1600, 0.4f, rng, 0.002f);
        Bell(s, rate, 0.0f, NoteHz(60), 0.3f, 0.05f);
    } else if (name == "line_attaching") {
        s.assign(size_t(rate * 0.3f), 0.0f);
        Bell(s, rate, 0.0f, NoteHz(55), 0.4f, 0.05f);
        Hush(s, rate, 0.0f, 0.03f, 900, 0.5f, rng, 0.001f);
    } else if (name == "line_falled") {
        s.assign(size_t(rate * 0.3f), 0.0f);
        Hush(s, rate, 0.0f, 0.06f, 700, 0.6f, rng, 0.001f);
        Bell(s, rate, 0.0f, NoteHz(48), 0.3f, 0.06f);
    } else if (name == "elements_disappearing") {
        // The four bells start at 0, 0.06, 0.12 and 0.18 seconds on notes 76, 80, 84 and 88; the
        // rest of the buffer lets them ring out.
        s.assign(size_t(rate * 0.9f), 0.0f);
        for (int i = 0; i < 4; ++i)
            Bell(s, rate, 0.06f * static_cast<float>(i), NoteHz(76.0f + 4.0f * static_cast<float>(i)), 0.35f, 0.18f);
    } else if (name == "normal1") {
        s.assign(size_t(rate * 0.5f), 0.0f);
        Bell(s, rate, 0.0f, NoteHz(96), 0.12f, 0.12f);
    } else {
        s.assign(size_t(rate * 0.4f), 0.0f);
        Bell(s, rate, 0.0f, NoteHz(84), 0.2f, 0.1f);
        Bell(s, rate, 0.04f, NoteHz(91), 0.15f, 0.1f);
    }
    // The level is set after the reverb so that it takes the echo into account.
    s = Reverb(s, rate, 0.3f, 0.5f);
    Normalise(s, 0.5f, rate);
    return s;
}

} // namespace

void LineMatchBoards(Area& area, XmlNode& root)
{
    XmlNode& board = root.At("linematch_sample");
    board.attributes = {{"screen_skin_name", "mini_game"}, {"cells_images_dir", std::string("data/") + kDir},
        {"num_consume_for_complete", "60"}};
    // Centres the 448 pixel board on an 800 x 600 screen, at 176, 76.
    board.Set("board", "pos", Pair((800 - kColumns * kCell) / 2, (600 - kRows * kCell) / 2));
    board.Set("board", "rows_cols", Pair(kRows, kColumns));
    board.Set("consume", "num", "3");
    board.Set("consume", "dist_start", "14");
    board.Set("consume", "dist_finish", "26");
    board.Set("line", "initial_speed", "150");
    board.Set("line", "acceleration", "2500");
    board.Set("line", "speed_max", "1400");
    board.Set("line", "back_accel_path", "60");
    board.Set("elements/states/normal1", "time_interval", Pair(4, 12));
    for (size_t k = 0; k < std::size(kGems); ++k) {
        const Gem& gem = kGems[k];
        XmlNode& element = board.At("element" + std::to_string(k));
        element.attributes = {{"id", gem.id}};
        for (int s = 0; s < static_cast<int>(std::size(kStates)); ++s) {
            // Strip reads the same row count, so the setting matches the number of frames in the
            // picture.
            element.Set(std::string("states/") + kStates[s].name, "rows_in_animation", std::to_string(kStates[s].rows));
            element.Set(std::string("states/") + kStates[s].name, "animation_time", Number(kStates[s].seconds));
            // Seeds differ for every gem and state as long as there are at most seven states: the
            // first gem takes 1 to 5, the second 8 to 12.
            const uint32_t seed = static_cast<uint32_t>(k * 7 + static_cast<size_t>(s) + 1);
            // The gem may be captured by reference because kGems is static; s and seed change with
            // the loop and are copied.
            area.Picture(std::string(kDir) + "/" + gem.id + "_" + kStates[s].name,
                [&gem, s, seed] { return StatePicture(gem, s, seed); });
        }
    }
    for (const char* name : {"user_catch_line", "user_release_line", "line_attaching", "line_falled",
             "elements_disappearing", "normal1", "active"})
        area.Sound(std::string("sound/game/linematch/") + name, LineMatchSound(name), kMiniGameSoundRate, 1, 3.0f);
}

} // namespace datagen
