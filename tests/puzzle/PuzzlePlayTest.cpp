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

// The host's controls over the board (its close button in a corner) take the presses on them: the
// solver grips the topmost piece beside them, or the piece below when they cover the whole top one.
TEST_F(PuzzleTest, TheSolverGripsPiecesOutsideTheHostsControls)
{
    using tovak::math::Box2;
    serve(quadrant_mask(), 0xFF80A0C0, 64, 64);
    PuzzleSettings s = settings();
    s.m_image_pos = {368, 268};
    Puzzle game;
    game.create(s);
    const auto& pieces = game.pieces();
    ASSERT_GE(pieces.size(), 2u);
    Piece& top = *pieces.back();
    Piece& below = *pieces[pieces.size() - 2];
    const int w = top.image().mWidth;
    const int h = top.image().mHeight;
    // The piece below lies half under the top one, in the top right corner.
    top.set_position(700, 40);
    below.set_position(700 - w / 2, 40);
    const Box2 whole_top{700, 40, 700 + w, 40 + h};
    const Box2 middle_of_top{700 + w / 4, 40 + h / 4, 700 + 3 * w / 4, 40 + 3 * h / 4};
    const Box2 screen{0, 0, 800, 600};

    struct Case {
        const char* name;
        std::vector<Box2> covered;
        const Piece* gripped;
    };
    for (const Case& c : {Case{"nothing covered", {}, &top}, Case{"the top piece's middle", {middle_of_top}, &top},
             Case{"the whole top piece", {whole_top}, &below}, Case{"the whole screen", {screen}, nullptr}}) {
        SCOPED_TRACE(c.name);
        const auto move = minigametest::next_puzzle_move(game, c.covered);
        ASSERT_EQ(move.has_value(), c.gripped != nullptr);
        if (!move)
            continue;
        for (const Box2& box : c.covered)
            for (const Point2i point : {move->press, move->release})
                EXPECT_FALSE(point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
                    << point.x << "," << point.y;
        // The game gives the press to the gripped piece, and the drop lands it on its home.
        mouse.move_to(move->press);
        EXPECT_EQ(game.piece_at_mouse(), c.gripped);
        EXPECT_EQ(move->release.x - move->press.x, s.m_image_pos.x + c.gripped->home().x - c.gripped->position().x);
        EXPECT_EQ(move->release.y - move->press.y, s.m_image_pos.y + c.gripped->home().y - c.gripped->position().y);
    }
}

} // namespace
