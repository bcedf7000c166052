// What the puzzle draws: the picture's place, the fixed part and the pieces gliding home over the
// loose ones' shadows.
#include "engine/graphics/Graphics.h"
#include "tests/puzzle/PuzzleFixture.h"
#include "tests/support/GoldenImage.h"

namespace {

using namespace puzzletest;

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, K = 0xFF000000;

// A 16 x 16 picture at (30, 20): its left half fixed, a red-masked piece gliding home, half way
// there with its shadow half as far off, and a green-masked piece lying loose below with its
// whole shadow offset.
TEST_F(PuzzleTest, APieceMidGlideDrawsItsShadowCloserThanALoosePiece)
{
    auto mask = boost::make_shared<Engine::MemoryImage>();
    mask->Create(16, 16);
    auto picture = boost::make_shared<Engine::MemoryImage>();
    picture->Create(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            mask->GetBits()[x + 16 * y] = x < 8 ? K : (y < 8 ? R : G);
            picture->GetBits()[x + 16 * y] = 0xFF000000u | uint32_t(x * 15) << 16 | uint32_t(y * 15) << 8 | 0x60u;
        }
    }
    mask->OnBitsChanged();
    picture->OnBitsChanged();
    put("mask", mask);
    put("picture", picture);
    put("back", coretest::picture(16, 16, 0xFF505050));

    PuzzleSettings s = settings();
    s.m_screen_size = {80, 60};
    s.m_image_pos = {30, 20};
    s.m_shadow_shift = {6, 4};
    s.m_shadow_alpha = 128;
    s.m_attach_distance = 40;
    s.m_initial_speed = 2.0f;
    Puzzle game;
    game.create(s);
    ASSERT_EQ(game.pieces().size(), 3u);
    Piece& gliding = *game.pieces()[1];
    Piece& loose = *game.pieces()[2];
    gliding.set_position(56, 2);
    loose.set_position(4, 40);
    mouse.move_to(57, 3);
    game.on_select_press();
    game.on_select_release();
    game.update(0.25f);
    ASSERT_EQ(gliding.progress(), 0.5f);

    Engine::MemoryImage target;
    target.Create(80, 60);
    target.FillRect(Engine::Rect(0, 0, 80, 60), Engine::Color(0xE0, 0xE0, 0xD0), 0);
    Engine::Graphics graphics(&target);
    game.draw(graphics);
    EXPECT_TRUE(TestSupport::MatchesGolden("puzzle/piece_mid_glide", {target.GetBits(), 80, 60, 80 * 4}));
}

} // namespace
