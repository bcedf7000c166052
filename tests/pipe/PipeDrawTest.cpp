// The pipe board as drawn: turned elements, the lit path over them, a lifted element on top.
#include "PipeFixture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "tests/support/GoldenImage.h"

namespace pipetest {
namespace {

// A 40-pixel picture of a kind's pipes at rotation 0: bars from the middle to each side it opens
// on, over a tile (or on nothing, for the glow).
void paint_pipes(Engine::MemoryImage& image, const Kind& kind, uint32_t pipe, uint32_t tile)
{
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < 40 * 40; ++i)
        bits[i] = tile;
    const auto bar = [&](int side) {
        const int x0 = side == 3 ? 0 : 16, x1 = side == 1 ? 40 : 24;
        const int y0 = side == 0 ? 0 : 16, y1 = side == 2 ? 40 : 24;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                bits[y * 40 + x] = pipe;
    };
    for (const char* connection : kind.connections)
        for (const char* letter = connection; *letter != '\0' && letter < connection + 2; ++letter)
            bar(tovak::pipe::side_from_letter(*letter));
    if (kind.connections.size() == 1 && std::string(kind.connections[0]).size() == 1)
        for (int y = 12; y < 28; ++y)
            for (int x = 12; x < 28; ++x)
                bits[y * 40 + x] = pipe;
    image.OnBitsChanged();
}

TEST_F(PipeTest, ALitPath)
{
    for (const Kind& kind : kKinds) {
        const std::string stem = std::string("data/pipe/") + kind.id;
        paint_pipes(stage.pictures.add(stem + "_down", 40, 40, 0), kind, 0xFF9A9AA8, 0xFF30343C);
        paint_pipes(stage.pictures.add(stem + "_activation", 40, 40, 0), kind, 0xFF50E0FF, 0x00000000);
    }
    lay_out({{"s1", "|", "L"}, {"L", "+", "|"}, {"|", "L", "t0"}}, {{0, 0, 2, 2}});
    make();
    for (const auto& [cell, rotation] : std::vector<std::pair<Cell, int>>{
             {{1, 0}, 1}, {{2, 0}, 2}, {{2, 1}, 0}, {{0, 1}, 0}, {{1, 1}, 0}, {{0, 2}, 1}, {{1, 2}, 3}})
        turn(cell, rotation);
    driver->set_dt(0.25f);
    driver->step(2);
    ASSERT_TRUE(game->is_complete());
    Engine::MemoryImage picture;
    picture.Create(240, 200);
    Engine::Graphics graphics(&picture);
    game->draw(graphics);
    EXPECT_TRUE(TestSupport::MatchesGolden("pipe/lit_path", {picture.GetBits(), 240, 200, 240 * 4}));
}

} // namespace
} // namespace pipetest
