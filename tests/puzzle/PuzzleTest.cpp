// The puzzle: where the loose pieces start, which piece a press takes, and when it is complete.
#include "engine/toolbox/RuntimeRandom.h"
#include "puzzle/PuzzleSounds.h"
#include "tests/puzzle/PuzzleColours.h"
#include "tests/puzzle/PuzzleFixture.h"
#include "tests/support/OwnLog.h"

#include <map>

namespace {

using namespace puzzletest;

using namespace PuzzleColours;

// Checks the board as a whole: where create scatters the loose pieces, which settings it refuses,
// which piece a press takes, and when the puzzle counts as complete. Pictures must be served
// before create, which cuts the mask into pieces and draws their places from the runtime random
// generator. The placement tests therefore look at ranges and at shares over many draws, some
// after seeding the generator for a repeatable run. One Puzzle can be created again and again,
// each time with a fresh set of pieces.
class PuzzleGameTest : public PuzzleTest {
protected:
    Puzzle game;
};

// Screen 800 x 600, picture at (100, 50), background 600 x 500: bands of 50 above and below and of
// 100 left and right. A 40 x 30 piece starts wholly inside one of them.
TEST_F(PuzzleGameTest, LoosePiecesStartInTheBandsAroundThePictureByArea)
{
    // 200 pieces of 40 x 30: a mask of 200 columns of alternating colours, each piece one column.
    auto mask = boost::make_shared<Engine::MemoryImage>();
    // Two colours are enough for 200 pieces, because columns of the same colour never touch and
    // each connected region becomes its own piece.
    mask->Create(40 * 200, 30);
    uint32_t* bits = mask->GetBits();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40 * 200; ++x)
            bits[x + 40 * 200 * y] = (x / 40) % 2 ? R : G;
    mask->OnBitsChanged();
    serve(mask, 0xFF808080, 600, 500);
    PuzzleSettings s = settings();
    s.m_image_pos = {100, 50};
    Engine::SeedRuntimeRand(5);
    game.create(s);
    ASSERT_EQ(game.pieces().size(), 200u);
    // The limits are for a piece's top left corner, both ends included, so its size is taken off
    // the far side. Above the picture y ends at 50 - 30 = 20 and x at 800 - 40 = 760; on the left
    // x ends at 100 - 40 = 60 and y at 550 - 30 = 520.
    struct Band {
        const char* name;
        int x0, x1, y0, y1;
    } const bands[] = {
        {"above", 0, 760, 0, 20}, {"below", 0, 760, 550, 570}, {"left", 0, 60, 50, 520}, {"right", 700, 760, 50, 520}};
    std::map<std::string, int> counts;
    for (const auto& piece : game.pieces()) {
        const Point2i p = piece->position();
        int found = 0;
        for (const Band& band : bands) {
            if (p.x >= band.x0 && p.x <= band.x1 && p.y >= band.y0 && p.y <= band.y1) {
                ++counts[band.name];
                ++found;
            }
        }
        // The above and left bands meet only in no point a piece can take: each start lies in one.
        EXPECT_EQ(found, 1) << p.x << ", " << p.y;
    }
    // Areas 40000 : 40000 : 50000 : 50000.
    for (const char* name : {"above", "below"})
        EXPECT_NEAR(counts[name], 200 * 40 / 180, 18) << name;
    // Integer division makes the expected count 55. The standard deviation is about 6.3, the root
    // of 200 x 0.278 x 0.722, so 18 allows a little under three of them.
    for (const char* name : {"left", "right"})
        EXPECT_NEAR(counts[name], 200 * 50 / 180, 18) << name;
}

// The same board drawn many times with one piece: the share of each band tells its weight apart
// (40000 against 50000 differs by some 8 standard deviations at 4000 draws).
TEST_F(PuzzleGameTest, EachBandIsPickedByItsArea)
{
    serve(coretest::picture(40, 30, R), 0xFF808080, 600, 500);
    PuzzleSettings s = settings();
    s.m_image_pos = {100, 50};
    // Seeded once, before the loop: seeding inside it would repeat the same draw 4000 times.
    Engine::SeedRuntimeRand(13);
    constexpr int kDraws = 4000;
    int above = 0, below = 0, left = 0, right = 0;
    for (int i = 0; i < kDraws; ++i) {
        game.create(s);
        const Point2i p = game.pieces()[0]->position();
        // Height is tested first because the bands above and below run the full width of the
        // screen and so own the corners.
        if (p.y < 50)
            ++above;
        else if (p.y >= 550)
            ++below;
        else if (p.x < 100)
            ++left;
        else if (p.x >= 700)
            ++right;
        else
            ADD_FAILURE() << "on the picture's place: " << p.x << ", " << p.y;
    }
    const double bands[] = {40000, 40000, 50000, 50000};
    const int counts[] = {above, below, left, right};
    // The expected counts are about 889 and 1111. Picking the bands with equal chance would centre
    // on 1000, some 111 from either, which is why the tolerance stays at 100.
    for (int band = 0; band < 4; ++band)
        EXPECT_NEAR(counts[band], kDraws * bands[band] / 180000.0, 100) << band;
}

TEST_F(PuzzleGameTest, APictureFillingTheScreenLeavesOnlyTheTopEdge)
{
    // The background covers the whole screen from (0, 0), so all four bands have no area to weigh,
    // and the pieces still need a valid place. A piece is 1 pixel wide, so x may reach 799.
    serve(pixels({{R, G, R, G}}), 0xFF808080, 800, 600);
    Engine::SeedRuntimeRand(9);
    game.create(settings());
    for (const auto& piece : game.pieces()) {
        EXPECT_EQ(piece->position().y, 0);
        EXPECT_GE(piece->position().x, 0);
        EXPECT_LE(piece->position().x, 799);
    }
}

TEST_F(PuzzleGameTest, AMissingBackgroundGivesAPlaceOfNoSizeAndIsLogged)
{
    serve(pixels({{R}}));
    PuzzleSettings s = settings();
    s.m_image_pos = {100, 50};
    s.m_back_fname = "missing_back";
    game.create(s);
    EXPECT_FALSE(game.background());
    EXPECT_NE(
        TestSupport::OwnLogText().find("The puzzle background \"missing_back\" does not load"), std::string::npos);
    // The left and right bands have no height: every piece starts above or below y 50.
    int above = 0;
    for (int i = 0; i < 200; ++i) {
        game.create(s);
        const Point2i p = game.pieces()[0]->position();
        EXPECT_TRUE(p.x >= 0 && p.x <= 799 && p.y >= 0 && p.y <= 599) << p.x << ", " << p.y;
        above += p.y < 50;
    }
    // The band above is 800 x 50 = 40000 and the one below 800 x 550 = 440000. That makes 16
    // expected draws above, and 4 to 28 pass.
    EXPECT_NEAR(above, 200 * 40000 / 480000, 12);
}

TEST_F(PuzzleGameTest, PlacesAndSizesBeyondAFewScreensAreRefusedNamingTheKey)
{
    serve(pixels({{R, G}}), 0xFF808080, 800, 600);
    struct Case {
        const char* name;
        void (*change)(PuzzleSettings&);
        const char* key; // empty: the puzzle is made
    } const cases[] = {
        {"a screen at the int limit",
            [](PuzzleSettings& s) {
                s.m_screen_size = {2147483647, 600};
            },
            "\"board/@screen_size\""},
        {"a screen of negative height",
            [](PuzzleSettings& s) {
                s.m_screen_size = {800, -1};
            },
            "\"board/@screen_size\""},
        {"a picture far left",
            [](PuzzleSettings& s) {
                s.m_image_pos = {-4097, 0};
            },
            "\"board/@image_pos\""},
        {"a picture at the int limit",
            [](PuzzleSettings& s) {
                s.m_image_pos = {0, 2147483647};
            },
            "\"board/@image_pos\""},
        {"a shadow thrown off the screen",
            [](PuzzleSettings& s) {
                // Written as a subtraction because 2147483648 does not fit an int, so the lowest
                // int has no plain literal.
                s.m_shadow_shift = {-2147483647 - 1, 0};
            },
            "\"board/piece/shadow/@shift\""},
        {"everything at the edge of the reach",
            [](PuzzleSettings& s) {
                // The limit itself is allowed: 4096 passes in either direction, while -4097 in the
                // case further up is refused.
                s.m_screen_size = {4096, 4096};
                s.m_image_pos = {-4096, 4096};
                s.m_shadow_shift = {4096, -4096};
            },
            ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleSettings s = settings();
        c.change(s);
        // A new puzzle for each case, so the check for no pieces speaks of this refused create
        // alone.
        Puzzle made;
        if (*c.key == '\0') {
            EXPECT_NO_THROW(made.create(s));
            continue;
        }
        try {
            made.create(s);
            ADD_FAILURE() << "made a puzzle";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // rfind with position 0 can match only at the start, so this tests that the message
            // begins with the board's name and the key.
            EXPECT_EQ(text.rfind(std::string("Mini-game board \"board\": ") + c.key, 0), 0u) << text;
        }
        EXPECT_TRUE(made.pieces().empty());
    }
}

TEST_F(PuzzleGameTest, APressTakesTheTopmostLoosePieceUnderTheMouse)
{
    // Three pieces: red (0..1), green (2), and red again (3) whose left pixel is transparent.
    serve(pixels({{R, R, G, K, R, R}}));
    put("picture", pixels({{0xFF111111, 0xFF111111, 0xFF222222, 0xFF000000, 0x00333333, 0xFF333333}}));
    game.create(settings());
    ASSERT_EQ(game.pieces().size(), 4u);
    Piece& first = *game.pieces()[0];
    Piece& second = *game.pieces()[1];
    Piece& fixed = *game.pieces()[2];
    Piece& last = *game.pieces()[3];
    ASSERT_TRUE(fixed.is_placed());
    // Positions are top left corners. In the third case the last piece lies on top, but its left
    // pixel is transparent, so the press falls through to the first. In the final one the mouse is
    // at (3, 0), on the fixed black pixel, which is never taken.
    struct Case {
        const char* name;
        Point2i first, second, last;
        Point2i mouse;
        Piece* taken;
    } const cases[] = {
        {"overlapping: the later one", {10, 10}, {10, 10}, {300, 300}, {10, 10}, &second},
        {"the earlier one where only it lies", {10, 10}, {11, 10}, {300, 300}, {10, 10}, &first},
        {"through a transparent pixel to the one beneath", {10, 10}, {300, 300}, {10, 10}, {10, 10}, &first},
        {"a transparent pixel over nothing", {200, 200}, {300, 300}, {10, 10}, {10, 10}, nullptr},
        {"a placed piece over nothing", {200, 200}, {300, 300}, {400, 400}, {3, 0}, nullptr},
    };
    for (const Case& c : cases) {
        first.set_position(c.first.x, c.first.y);
        second.set_position(c.second.x, c.second.y);
        last.set_position(c.last.x, c.last.y);
        mouse.move_to(c.mouse);
        EXPECT_EQ(game.piece_at_mouse(), c.taken) << c.name;
        game.on_select_press();
        for (Piece* piece : {&first, &second, &last})
            EXPECT_EQ(piece->is_held(), piece == c.taken) << c.name;
        // Lets go so that the next case starts with nothing held. The attach distance is left
        // unset and the taken pieces are away from home, so none snaps and all stay loose for the
        // next case.
        game.on_select_release();
    }
}

TEST_F(PuzzleGameTest, TheRightButtonAndAReleaseWithNothingHeldDoNothing)
{
    serve(pixels({{R}}));
    game.create(settings());
    Piece& piece = *game.pieces()[0];
    piece.set_position(10, 10);
    // The mouse is over the loose piece, so a select press here would take it; the context button
    // must not.
    mouse.move_to(10, 10);
    game.on_context_press();
    game.on_context_release();
    game.on_select_release();
    EXPECT_FALSE(piece.is_held());
    EXPECT_TRUE(stage.sounds.played().empty());
}

TEST_F(PuzzleGameTest, AnAllBlackMaskIsCompleteAtOnce)
{
    serve(pixels({{K, 0x00000000}, {K, K}}));
    game.create(settings());
    // The fully transparent pixel makes no loose piece of its own.
    EXPECT_EQ(game.pieces().size(), 1u);
    EXPECT_TRUE(game.is_complete());
}

TEST_F(PuzzleGameTest, ClearDropsEverythingAndCreateStartsAfresh)
{
    serve(pixels({{R, G}}), 0xFF808080, 10, 10);
    game.create(settings());
    EXPECT_EQ(game.pieces().size(), 2u);
    // Created again without a clear: the count stays at 2 instead of growing to 4.
    game.create(settings());
    EXPECT_EQ(game.pieces().size(), 2u);
    game.clear();
    EXPECT_TRUE(game.pieces().empty());
    EXPECT_FALSE(game.background());
}

} // namespace
