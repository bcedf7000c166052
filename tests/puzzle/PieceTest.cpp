// A piece in the hand: taking, the snap home, the glide and the cursor it asks for.
#include "puzzle/PuzzleSounds.h"
#include "tests/puzzle/PuzzleColours.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using namespace puzzletest;
namespace sounds = tovak::puzzle::sounds;

using namespace PuzzleColours;

// Checks what a player can do with a piece, by scripted mouse and through a real Puzzle: hit it,
// hold it, drop it near or far from its home and watch it glide. All tests but the first build a
// one-piece board with one_piece, act on it, then read the piece, the cursor, the played sounds or
// the attach counter. Gliding advances by the seconds given to game.update, so a test picks its
// steps and can name the exact progress. Each create replaces the pieces, so a Piece reference
// must be fetched again after it.
class PieceTest : public PuzzleTest {
protected:
    // One 10 x 10 piece, home (0, 0) in a picture placed at (100, 50), lying at (300, 300).
    Piece& one_piece(PuzzleSettings s)
    {
        serve(coretest::picture(10, 10, R));
        s.m_image_pos = {100, 50};
        game.create(s);
        EXPECT_EQ(game.pieces().size(), 1u);
        Piece& piece = *game.pieces()[0];
        // create picks the starting place at random; a fixed one lets the tests press at literal
        // points.
        piece.set_position(300, 300);
        return piece;
    }

    Puzzle game;
};

TEST_F(PieceTest, OnlyPixelsOfAlphaTenAndAboveTakeTheMouse)
{
    serve(pixels({{R, R, R}}));
    // Must follow serve, which stores an opaque picture under the same name. The mask stays
    // opaque, so only the picture's alpha can decide the hits.
    put("picture", pixels({{0x09FFFFFF, 0x0AFFFFFF, 0x00FFFFFF}}));
    game.create(settings());
    Piece& piece = *game.pieces()[0];
    piece.set_position(20, 30);
    struct Case {
        Point2i point;
        bool hit;
    } const cases[] = {{{20, 30}, false}, {{21, 30}, true}, {{22, 30}, false}, {{19, 30}, false}, {{21, 31}, false},
        {{21, 29}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(piece.hit_test(c.point), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(PieceTest, ADropAtExactlyTheAttachDistanceSnaps)
{
    PuzzleSettings s = settings();
    s.m_attach_distance = 5;
    s.m_initial_speed = 2.0f;
    Piece& piece = one_piece(s);
    // Distance is measured in a straight line from (100, 50): (103, 54) is 3 and 4 off, exactly 5,
    // and snaps; (103, 55) is about 5.8 off and does not.
    struct Case {
        Point2i position;
        bool snaps;
    } const cases[] = {{{103, 54}, true}, {{103, 55}, false}, {{105, 50}, true}, {{106, 50}, false}, {{95, 50}, true},
        {{100, 44}, false}, {{100, 50}, true}};
    for (const Case& c : cases) {
        piece.set_position(c.position.x, c.position.y);
        EXPECT_EQ(piece.is_near_home(), c.snaps) << c.position.x << ", " << c.position.y;
    }
}

TEST_F(PieceTest, TakingAndDroppingFarAwayLeavesThePieceWhereItWasDropped)
{
    PuzzleSettings s = settings();
    s.m_attach_distance = 5;
    Piece& piece = one_piece(s);
    // The grip, 5 right and 5 down from the corner, is kept while dragging, so a release at (405,
    // 255) leaves the corner at (400, 250).
    drag(game, {305, 305}, {405, 255});
    EXPECT_EQ(piece.position(), (Point2i{400, 250}));
    EXPECT_FALSE(piece.is_held());
    EXPECT_FALSE(piece.is_attached());
    EXPECT_EQ(attached_events, 0);
    EXPECT_EQ(stage.sounds.played(), (std::vector<std::string>{sounds::kCatch, sounds::kReleaseWrong}));
    // It can be taken again.
    drag(game, {401, 251}, {101, 51});
    EXPECT_TRUE(piece.is_attached());
    EXPECT_EQ(attached_events, 1);
    EXPECT_EQ(stage.sounds.played().back(), sounds::kReleaseCorrect);
}

TEST_F(PieceTest, ASnappedPieceGlidesHomeAndArrivesExactly)
{
    PuzzleSettings s = settings();
    s.m_attach_distance = 5;
    s.m_initial_speed = 2.0f;
    s.m_acceleration = 0.0f;
    Piece& piece = one_piece(s);
    drag(game, {305, 305}, {107, 52}); // dropped at (102, 47)
    ASSERT_TRUE(piece.is_attached());
    EXPECT_EQ(piece.progress(), 0.0f);
    EXPECT_EQ(piece.position(), (Point2i{102, 47})); // the glide starts where it was dropped
    // Each step adds 2.0 x 0.125 = 0.25. These values are exact in binary, so the floats can be
    // compared for equality.
    for (float expected : {0.25f, 0.5f, 0.75f}) {
        game.update(0.125f);
        EXPECT_EQ(piece.progress(), expected);
        EXPECT_FALSE(piece.is_placed());
        EXPECT_FALSE(game.is_complete());
    }
    game.update(0.125f);
    EXPECT_EQ(piece.progress(), 1.0f);
    EXPECT_TRUE(piece.is_placed());
    EXPECT_TRUE(game.is_complete());
    // An attached piece is no longer taken.
    mouse.move_to(105, 55);
    game.on_select_press();
    EXPECT_FALSE(piece.is_held());
}

TEST_F(PieceTest, AGlideThatCannotMoveEndsAtHomeAtOnce)
{
    // At 2.0 and -10.0 the speed is used up after 0.2 s, well short of home, so the second update
    // of 0.1 s ends the glide there. With acceleration alone the way covered is 8 x t x t / 2:
    // 0.64 after four updates, 1 after five.
    struct Case {
        const char* name;
        float initial_speed;
        float acceleration;
        int updates_to_arrive;
    } const cases[] = {
        {"no attach keys", 0.0f, 0.0f, 0},
        {"negative speeds", -1.0f, 0.0f, 0},
        {"a glide that stops short", 2.0f, -10.0f, 2},
        {"acceleration alone", 0.0f, 8.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleSettings s = settings();
        s.m_attach_distance = 5;
        s.m_initial_speed = c.initial_speed;
        s.m_acceleration = c.acceleration;
        attached_events = 0;
        stage.sounds.clear();
        Piece& piece = one_piece(s);
        // This drops the piece exactly on its home, yet the last case still takes five updates:
        // progress runs with time, not with the pixels left to cover.
        drag(game, {305, 305}, {105, 55});
        EXPECT_EQ(attached_events, 1);
        EXPECT_EQ(stage.sounds.played().back(), sounds::kReleaseCorrect);
        int updates = 0;
        while (!piece.is_placed() && updates < 100) {
            game.update(0.1f);
            ++updates;
        }
        EXPECT_EQ(updates, c.updates_to_arrive);
        EXPECT_EQ(piece.progress(), 1.0f);
        EXPECT_TRUE(game.is_complete());
    }
}

TEST_F(PieceTest, TheCursorShowsWhatThePieceUnderTheMouseAllows)
{
    PuzzleSettings s = settings();
    s.m_attach_distance = 5;
    s.m_initial_speed = 1.0f;
    Piece& piece = one_piece(s);
    // The steps build on each other: the press in the third holds the piece through the rest. With
    // the grip 5 in from the corner, (108, 55) puts the piece 3 from home, and (110, 51) puts it
    // at (105, 46), about 6.4 away.
    struct Step {
        const char* name;
        Point2i mouse;
        bool press;
        int cursor;
    } const steps[] = {
        {"nothing under the mouse", {200, 200}, false, 0},
        {"over the loose piece", {305, 305}, false, 1},
        {"holding it", {305, 305}, true, 2},
        {"holding it near home", {108, 55}, false, 3},
        {"holding it just out of reach", {110, 51}, false, 2},
    };
    for (const Step& step : steps) {
        mouse.move_to(step.mouse);
        if (step.press)
            game.on_select_press();
        game.update(0.01f);
        EXPECT_EQ(game.cursor_kind(), step.cursor) << step.name;
    }
    mouse.move_to(107, 55);
    game.update(0.01f);
    game.on_select_release();
    // At speed 1.0 this step covers a hundredth of the way, so the mouse is still over the piece
    // while it glides.
    game.update(0.01f);
    EXPECT_TRUE(piece.is_attached());
    EXPECT_EQ(game.cursor_kind(), 0) << "over the gliding piece";
}

} // namespace
