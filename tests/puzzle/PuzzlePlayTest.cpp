// A whole puzzle played to its end by the solver's presses, moves and releases.
#include "puzzle/PuzzleSounds.h"
#include "tests/puzzle/PuzzleFixture.h"
#include "tests/support/minigames/PuzzleSolver.h"

namespace {

using namespace puzzletest;
namespace sounds = tovak::puzzle::sounds;

// 64 x 64: four quadrants of colour split by a black band across the middle (rows 30 to 33).
boost::shared_ptr<Engine::MemoryImage> quadrant_mask()
{
    auto mask = boost::make_shared<Engine::MemoryImage>();
    mask->Create(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint32_t pixel = y < 32 ? (x < 32 ? 0xFFFF0000 : 0xFF00FF00) : (x < 32 ? 0xFF0000FF : 0xFFFFFF00);
            if (y >= 30 && y < 34)
                pixel = 0xFF000000;
            mask->GetBits()[x + 64 * y] = pixel;
        }
    }
    mask->OnBitsChanged();
    return mask;
}

TEST_F(PuzzleTest, TheSolverDragsEveryLoosePieceHome)
{
    serve(quadrant_mask(), 0xFF80A0C0, 64, 64);
    PuzzleSettings s = settings();
    s.m_image_pos = {368, 268};
    s.m_attach_distance = 8;
    s.m_initial_speed = 1.0f;
    s.m_acceleration = 6.0f;
    s.m_shadow_shift = {4, 4};
    s.m_shadow_alpha = 100;
    Puzzle game;
    game.create(s);
    ASSERT_EQ(game.pieces().size(), 5u);
    EXPECT_FALSE(game.is_complete());

    // First a drop far from home: the piece stays loose.
    auto move = minigametest::next_puzzle_move(game);
    ASSERT_TRUE(move);
    drag(game, move->press, {move->press.x + 3, move->press.y + 200});
    EXPECT_EQ(stage.sounds.played().back(), sounds::kReleaseWrong);
    EXPECT_EQ(attached_events, 0);

    int moves = 0;
    while ((move = minigametest::next_puzzle_move(game))) {
        ASSERT_LT(++moves, 10);
        drag(game, move->press, move->release);
        EXPECT_EQ(stage.sounds.played().back(), sounds::kReleaseCorrect);
        EXPECT_EQ(attached_events, moves);
        for (int i = 0; i < 120 && !game.is_complete(); ++i)
            game.update(1.0f / 60.0f);
    }
    EXPECT_EQ(moves, 4);
    // One more frame: the last glide ends.
    for (int i = 0; i < 120 && !game.is_complete(); ++i)
        game.update(1.0f / 60.0f);
    EXPECT_TRUE(game.is_complete());
    for (const auto& piece : game.pieces())
        EXPECT_TRUE(piece->is_placed());
    EXPECT_EQ(stage.sounds.count(sounds::kCatch), 5);
}

} // namespace
