// The sample pipe board: 6 x 6 cells of 64 pixels and two pairs of a spring and a basin to join,
// the two paths crossing at a bridge; and the pipe kinds every pipe board shares (below the
// root's element "pipe"), each with its pictures: lying on its tile, lifted, lit by the flow, and
// the four quarter turns of a turnable kind; and the sound of a turn.
#include "tools/datagen/MiniGames.h"
#include "tools/datagen/Synth.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr int kCell = 64;
constexpr int kLifted = 76;
constexpr int kBoard = 6;
constexpr int kTurnFrames = 6;
constexpr int kSs = 2;
constexpr const char* kDir = "gui/minigames/pipe";
constexpr float kPi = 3.14159265f;

// Sides as the game numbers them: 0 up, 1 right, 2 down, 3 left.
struct PipeKind {
    const char* id;
    std::vector<const char*> connections; // two letters join two sides; one letter ends in the cell
    bool turnable;
};
const PipeKind kKinds[] = {
    {"pipe_source", {"U"}, false},
    {"pipe_target", {"U"}, false},
    {"pipe_straight", {"UD"}, true},
    {"pipe_corner", {"UR"}, true},
    {"pipe_cross", {"UD", "LR"}, true},
    {"pipe_block", {}, false},
};

int Side(char letter) { return letter == 'U' ? 0 : letter == 'R' ? 1 : letter == 'D' ? 2 : 3; }

// The middle of a side's edge, from the centre, for a cell of half-size h.
void SideVector(int side, float h, float& x, float& y)
{
    const float vx[] = {0, 1, 0, -1}, vy[] = {-1, 0, 1, 0};
    x = vx[side] * h;
    y = vy[side] * h;
}

// The kind's pipes as a distance field around (cx, cy), turned `angle` radians clockwise.
Sdf PipeShape(const PipeKind& kind, float cx, float cy, float h, float radius, float angle)
{
    return [&kind, cx, cy, h, radius, angle](float px, float py) {
        const float dx = px - cx, dy = py - cy;
        const float x = dx * std::cos(angle) + dy * std::sin(angle), y = -dx * std::sin(angle) + dy * std::cos(angle);
        float d = 1e9f;
        for (const char* connection : kind.connections) {
            float ax, ay;
            SideVector(Side(connection[0]), h, ax, ay);
            if (connection[1] == '\0') {
                // An end in the cell: the pipe from the edge to a round basin in the middle.
                d = std::min(d,
                    SmoothMin(
                        SdSegment(x, y, 0, 0, ax, ay, radius), SdCircle(x, y, 0, 0, radius * 2.1f), radius * 0.6f));
                continue;
            }
            float bx, by;
            SideVector(Side(connection[1]), h, bx, by);
            d = std::min(d,
                SmoothMin(SdSegment(x, y, ax, ay, 0, 0, radius), SdSegment(x, y, 0, 0, bx, by, radius), radius * 0.8f));
        }
        return d;
    };
}

Canvas Tube(const PipeKind& kind, int size, float angle, float shadow)
{
    const int s = size * kSs;
    const float c = static_cast<float>(s) * 0.5f;
    Canvas canvas(s, s);
    if (kind.connections.empty())
        return canvas;
    const Sdf sdf = PipeShape(kind, c, c, kCell * kSs * 0.5f, 6.5f * kSs, angle);
    if (shadow > 0)
        DrawShadow(canvas, sdf, 3.0f * kSs * shadow, 4.0f * kSs * shadow, 3.0f * kSs, 0.55f);
    Material m;
    m.base = Hex(0xB87333);
    m.rim = Hex(0xFFD8A8);
    m.bevel = 5.0f * kSs;
    m.gloss = 0.6f;
    m.grain = 0.05f;
    m.seed = static_cast<uint32_t>(kind.connections.size() + 3);
    DrawShape(canvas, sdf, m);
    return canvas;
}

Canvas Tile(const PipeKind& kind)
{
    const int s = kCell * kSs;
    const float c = static_cast<float>(s) * 0.5f;
    Canvas canvas(s, s);
    Material stone;
    stone.base = Hex(kind.connections.empty() ? 0x4A4E58 : 0x2E3440);
    stone.bevel = 6.0f * kSs;
    stone.grain = 0.12f;
    stone.gloss = 0.1f;
    stone.seed = 11;
    DrawShape(
        canvas, [c](float x, float y) { return SdBox(x, y, c, c, c - 2.0f * kSs, c - 2.0f * kSs, 6.0f * kSs); }, stone);
    if (kind.connections.empty()) {
        Material rock = stone;
        rock.base = Hex(0x6A6458);
        rock.bevel = 10.0f * kSs;
        DrawShape(
            canvas, [c](float x, float y) { return SdEllipse(x, y, c, c + 2.0f * kSs, 20.0f * kSs, 16.0f * kSs); },
            rock);
    }
    canvas.Draw(Tube(kind, kCell, 0.0f, 0.3f), 0, 0);
    return canvas.Downsample(kSs);
}

// The flow's light along the pipes, drawn over the lying element.
Canvas Activation(const PipeKind& kind)
{
    const int s = kCell * kSs;
    const float c = static_cast<float>(s) * 0.5f;
    Canvas canvas(s, s);
    const Sdf core = PipeShape(kind, c, c, kCell * kSs * 0.5f, 3.0f * kSs, 0.0f);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float d = core(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (d < 4.0f * kSs)
                canvas.Add(x, y, Hex(0x7FE8FF), d < 0 ? 0.95f : 0.95f * (1.0f - d / (4.0f * kSs)));
        }
    return canvas.Downsample(kSs);
}

Canvas Lifted(const PipeKind& kind, float angle) { return Tube(kind, kLifted, angle, 1.0f).Downsample(kSs); }

// Turn i: the lifted pipe turning clockwise from i to i + 1 quarter turns.
Canvas Turn(const PipeKind& kind, int quarter)
{
    std::vector<Canvas> cels;
    for (int f = 0; f < kTurnFrames; ++f)
        cels.push_back(Lifted(kind, (static_cast<float>(quarter) + static_cast<float>(f) / kTurnFrames) * kPi * 0.5f));
    return Canvas::Stack(cels);
}

std::vector<float> TurnSound()
{
    using namespace synth;
    const int rate = kMiniGameSoundRate;
    Rng rng("pipe/rotation");
    std::vector<float> s(size_t(rate * 0.35f), 0.0f);
    Hush(s, rate, 0.0f, 0.12f, 1200, 0.5f, rng, 0.01f);
    Bell(s, rate, 0.02f, NoteHz(50), 0.3f, 0.05f);
    Bell(s, rate, 0.14f, NoteHz(57), 0.25f, 0.05f);
    s = Reverb(s, rate, 0.2f, 0.4f);
    Normalise(s, 0.5f, rate);
    return s;
}

// The board, a letter a cell: s and t the springs and basins (fixed), | straight, L corner,
// + the bridge, # a rock (fixed); the paths run from the spring in the top left to the basin on
// the right of row 2, and from the spring at the bottom up through the bridge to the basin in the
// top right corner.
constexpr const char* kLayout[kBoard] = {
    "s|L.Lt",
    "L.|L|L",
    "#.L+|t",
    ".|.|.#",
    "L#L|L|",
    "|.Ls.L",
};

} // namespace

void PipeBoards(Area& area, XmlNode& root)
{
    XmlNode& elements = root.At("pipe/elements");
    elements.attributes
        = {{"size", Pair(kCell, kCell)}, {"time_up", "0.12"}, {"time_down", "0.12"}, {"time_activation", "0.6"}};
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        const PipeKind& kind = kKinds[k];
        XmlNode& element = elements.At("element" + std::to_string(k));
        element.attributes
            = {{"id", kind.id}, {"rows_in_animations", std::to_string(kTurnFrames)}, {"animation_time", "0.3"}};
        for (size_t c = 0; c < kind.connections.size(); ++c)
            element.attributes.emplace_back("connection" + std::to_string(c), kind.connections[c]);
        const std::string stem = std::string(kDir) + "/" + kind.id;
        area.Picture(stem + "_down", [&kind] { return Tile(kind); });
        if (!kind.connections.empty())
            area.Picture(stem + "_activation", [&kind] { return Activation(kind); });
        if (!kind.turnable)
            continue;
        area.Picture(stem + "_up", [&kind] { return Lifted(kind, 0.0f); });
        for (int quarter = 0; quarter < 4; ++quarter)
            area.Picture(stem + "_" + std::to_string(quarter), [&kind, quarter] { return Turn(kind, quarter); });
    }

    XmlNode& board = root.At("pipe_sample");
    board.attributes = {{"screen_skin_name", "mini_game"}};
    XmlNode& cells = board.At("board");
    cells.attributes = {{"pos", Pair((800 - kBoard * kCell) / 2, (600 - kBoard * kCell) / 2)},
        {"rows_cols", Pair(kBoard, kBoard)}, {"cells_images_dir", std::string("data/") + kDir}};
    // Springs and basins face their paths: a spring's outlet and a basin's inlet point up unturned.
    cells.Set("need_connect0", "cell0", Pair(0, 0));
    cells.Set("need_connect0", "cell1", Pair(2, 5));
    cells.Set("need_connect1", "cell0", Pair(5, 3));
    cells.Set("need_connect1", "cell1", Pair(0, 5));
    const std::pair<int, int> fixed_turns[][2]
        = {{{0, 0}, {1, 0}}, {{2, 5}, {3, 0}}, {{5, 3}, {0, 0}}, {{0, 5}, {2, 0}}};
    for (int r = 0; r < kBoard; ++r)
        for (int c = 0; c < kBoard; ++c) {
            XmlNode& cell = cells.At("cell_" + std::to_string(r) + "_" + std::to_string(c));
            const char letter = kLayout[r][c];
            const char* id = letter == 's'   ? "pipe_source"
                : letter == 't'              ? "pipe_target"
                : letter == '|'              ? "pipe_straight"
                : letter == '+'              ? "pipe_cross"
                : letter == '#'              ? "pipe_block"
                : letter == 'L'              ? "pipe_corner"
                : ((r * 5 + c * 3) % 2 == 0) ? "pipe_corner"
                                             : "pipe_straight";
            cell.attributes = {{"element_id", id}};
            if (letter == '#')
                cell.attributes.emplace_back("situation", "0");
            for (const auto& entry : fixed_turns)
                if (entry[0].first == r && entry[0].second == c)
                    cell.attributes.emplace_back("situation", std::to_string(entry[1].first));
        }
    area.Sound("sound/game/pipe/rotation", TurnSound(), kMiniGameSoundRate, 1, 3.0f);
}

} // namespace datagen
