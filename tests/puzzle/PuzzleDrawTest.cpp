// What the puzzle draws: the picture's place, the fixed part and the pieces gliding home over the
// loose ones' shadows.
#include "engine/graphics/Graphics.h"
#include "tests/puzzle/PuzzleColours.h"
#include "tests/puzzle/PuzzleFixture.h"
#include "tests/support/GoldenImage.h"

namespace {

using namespace puzzletest;

using namespace PuzzleColours;

class PuzzleDrawTest : public PuzzleTest {
protected:
    // A width x height mask of the regions `region` gives, a picture of colours running with x
    // and y, and a plain background of the same size.
    template <class Region>
    boost::shared_ptr<Engine::MemoryImage> serve_board(int width, int height, Region region)
    {
        auto mask = boost::make_shared<Engine::MemoryImage>();
        mask->Create(width, height);
        auto picture = boost::make_shared<Engine::MemoryImage>();
        picture->Create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                mask->GetBits()[x + width * y] = region(x, y);
                picture->GetBits()[x + width * y]
                    = 0xFF000000u | uint32_t(x * 15) << 16 | uint32_t(y * 15) << 8 | 0x60u;
            }
        }
        mask->OnBitsChanged();
        picture->OnBitsChanged();
        put("mask", mask);
        put("picture", picture);
        put("back", coretest::picture(width, height, 0xFF505050));
        return picture;
    }

    // A light screen of the size.
    static void blank(Engine::MemoryImage& target, int width, int height)
    {
        target.Create(width, height);
        target.FillRect(Engine::Rect(0, 0, width, height), Engine::Color(0xE0, 0xE0, 0xD0), 0);
    }
};

// A 16 x 16 picture at (30, 20): its left half fixed, a red-masked piece gliding home, half way
// there with its shadow half as far off, and a green-masked piece lying loose below with its
// whole shadow offset.
TEST_F(PuzzleDrawTest, APieceMidGlideDrawsItsShadowCloserThanALoosePiece)
{
    serve_board(16, 16, [](int x, int y) { return x < 8 ? K : (y < 8 ? R : G); });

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
    blank(target, 80, 60);
    Engine::Graphics graphics(&target);
    game.draw(graphics);
    EXPECT_TRUE(TestSupport::MatchesGolden("puzzle/piece_mid_glide", {target.GetBits(), 80, 60, 80 * 4}));
}

// A finished puzzle shows its picture as it is: no seam along the pieces' edges, no shadow.
TEST_F(PuzzleDrawTest, AFinishedPuzzleShowsThePictureWithoutSeams)
{
    const boost::shared_ptr<Engine::MemoryImage> picture
        = serve_board(12, 10, [](int x, int y) { return x < 5 ? (y < 4 ? R : G) : (y < 6 ? B : Y); });
    PuzzleSettings s = settings();
    s.m_screen_size = {40, 30};
    s.m_image_pos = {14, 9};
    s.m_shadow_shift = {3, 2};
    s.m_shadow_alpha = 200;
    s.m_attach_distance = 100;
    s.m_initial_speed = 0.7f;
    s.m_acceleration = 3.0f;
    Puzzle game;
    game.create(s);
    for (const auto& piece : game.pieces()) {
        const Point2i at = piece->position();
        drag(game, {at.x + 1, at.y + 1}, {at.x + 3, at.y + 2});
    }
    for (int i = 0; i < 200 && !game.is_complete(); ++i)
        game.update(0.03f);
    ASSERT_TRUE(game.is_complete());

    Engine::MemoryImage drawn, expected;
    blank(drawn, 40, 30);
    blank(expected, 40, 30);
    Engine::Graphics g(&drawn);
    game.draw(g);
    Engine::Graphics reference(&expected);
    reference.DrawImage(picture.get(), 14, 9);
    // The shadow beneath may take a step off a channel through the blend; a seam shows the
    // background or the shadow instead.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16, 24}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -1 || d > 1)
                return false;
        }
        return true;
    };
    int differing = 0;
    for (int i = 0; i < 40 * 30; ++i) {
        if (!near(drawn.GetBits()[i], expected.GetBits()[i]) && differing++ < 5)
            ADD_FAILURE() << "at (" << i % 40 << ", " << i / 40 << "): " << std::hex << drawn.GetBits()[i]
                          << " instead of " << expected.GetBits()[i];
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
