// The board's rules: meshing, chains, the win, the axis a dropped gear snaps to, the column of
// loose gears and what creation refuses.
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "tests/gears/GearsFixture.h"
#include "tests/support/minigames/GearsOracle.h"

#include <cmath>

namespace {

using namespace gearstest;

// Pins down how gears may touch, when a board counts as won, where a loose gear may snap and which
// settings create() turns away. The tests start from the small valid settings of the fixture,
// change what matters, build the board and question the game directly, without the mouse.
// AttachAxisTest adds a prepared chain and checks the game's axis search against a plain one.
// Since create() may be called again on the same game, several tests rebuild the board in a loop
// and look their gears up anew after each build.
class GearsRulesTest : public GearsTest { };

// The range runs from both base radii plus one tooth height to both plus two, ends included. For
// 15 and 10 teeth that is 30 + 20 + 8 = 58 to 30 + 20 + 16 = 66; for two ten-tooth gears it is 48
// to 56.
TEST_F(GearsRulesTest, GearsMeshFromToothHeightBeyondTheirBaseCirclesUpToTheirTipCircles)
{
    // can_mesh() is handed its types and positions, so these axes have no part in the distances
    // tried below.
    game.create(settings({{0, 0}, {500, 0}}));
    struct Case {
        Type a, b;
        float distance;
        bool mesh;
    } const cases[] = {
        {kFifteen, kTen, 58.0f, true},
        {kFifteen, kTen, 66.0f, true},
        {kFifteen, kTen, 62.0f, true},
        {kFifteen, kTen, 57.9f, false},
        {kFifteen, kTen, 66.1f, false},
        {kTen, kFifteen, 66.0f, true},
        {kTen, kTen, 48.0f, true},
        {kTen, kTen, 56.0f, true},
        {kTen, kTen, 47.99f, false},
        {kTen, kTen, 56.01f, false},
        {kTen, kTen, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Along a diagonal too: the squared distance decides.
        const float along = c.distance / std::sqrt(2.0f);
        EXPECT_EQ(game.can_mesh(c.a, c.b, {100, 100}, {100 + c.distance, 100}), c.mesh) << c.distance;
        // The diagonal is left to distances far from a limit: 62 gives about 43.84 along x and y,
        // and rounding there could tip an exact 58 or 66 either way.
        if (c.distance == 62.0f || c.distance == 0.0f) {
            EXPECT_EQ(game.can_mesh(c.a, c.b, {0, 0}, {along, along}), c.mesh) << c.distance;
        }
    }
}

// Two ten-tooth gears mesh from 48 to 56 apart, so 52 joins the ends without a loose gear, while
// 47 and 200 do not. With the finish on point 0 both ends share one axis, and the distance to axis
// 1 no longer counts.
TEST_F(GearsRulesTest, TheBoardIsWonWhenAChainJoinsStartAndFinish)
{
    struct Case {
        const char* name;
        std::vector<Point2f> points;
        unsigned int finish_point;
        bool complete;
    } const cases[] = {
        {"apart", {{0, 0}, {200, 0}}, 1, false},
        {"meshing at once", {{0, 0}, {52, 0}}, 1, true},
        {"touching but not meshing", {{0, 0}, {47, 0}}, 1, false},
        {"one axis", {{0, 0}, {200, 0}}, 0, true},
    };
    for (const Case& c : cases) {
        GearsSettings s = settings(c.points);
        s.m_finish_point = c.finish_point;
        game.create(s);
        EXPECT_EQ(game.is_complete(), c.complete) << c.name;
        // In the last case axis 1 carries no gear, so reaching itself must not depend on one
        // standing there.
        EXPECT_TRUE(game.connected(1, 1, false)) << "an axis reaches itself";
    }
}

// A board whose start gear (axis 0) and a gear on axis 2 form one chain, with free axes around.
class AttachAxisTest : public GearsRulesTest {
protected:
    // Axis 2 holds a ten-tooth gear; `chained` puts it where it meshes with the start gear.
    void board(std::vector<Point2f> extra, bool chained)
    {
        // At 52 the gear meshes with the start gear; at 60, past the limit of 56, it forms a chain
        // of its own. Axis 1 is kept far off so the finish gear stays out of the way, and the
        // extra axes are numbered from 3.
        std::vector<Point2f> points{{0, 0}, {400, 400}, {chained ? 52.0f : 60.0f, 0}};
        points.insert(points.end(), extra.begin(), extra.end());
        GearsSettings s = settings(points);
        // Gears 0 and 1 are the two ends, so the loose ones are 2, which goes onto axis 2, and 3,
        // which the tests move about.
        s.m_gear_counts = {2, 0, 0, 0};
        game.create(s);
        game.attach_to_axis(game.gears()[2], 2);
        ASSERT_TRUE(settle(gear(2)));
    }
    Gear& loose() { return gear(3); }
    // Moves the loose gear and asks where it would go, without attaching it, so one board can
    // serve several questions.
    int snap_at(Point2f position)
    {
        loose().set_position(position);
        const int axis = game.find_attach_axis(loose());
        EXPECT_EQ(axis, minigametest::literal_find_attach_axis(game, loose()));
        return axis;
    }
};

// Either the gear or its shadow must come within the attach distance of 30. At 334 the shadow is
// at (340, 306), 40.4 from the axis, so neither does.
TEST_F(AttachAxisTest, AReachByTheShadowAloneSnaps)
{
    board({{300, 300}}, true);
    EXPECT_EQ(snap_at({266, 300}), 3); // 34 away; its shadow, 6 right and down, 28.6 away
    EXPECT_EQ(snap_at({334, 300}), -1); // the shadow lies farther still
    EXPECT_EQ(snap_at({300, 270}), 3);
}

// Both axes are within 30, and 40 apart they lie outside each other's outer radius of 28, so the
// order of the axes alone decides.
TEST_F(AttachAxisTest, TheLowerIndexWinsOverANearerAxis)
{
    board({{300, 300}, {340, 300}}, true);
    EXPECT_EQ(snap_at({322, 300}), 3); // 18 from axis 4, 22 from axis 3
}

// A gear on either axis would cover the other, so both are refused even at distance 0.
TEST_F(AttachAxisTest, AnAxisUnderTheGearBlocksEvenWhenFree)
{
    board({{300, 300}, {320, 300}}, true); // 20 apart, inside the outer radius 28
    EXPECT_EQ(snap_at({300, 300}), -1);
    EXPECT_EQ(snap_at({320, 300}), -1);
}

// The first candidate is 40 from the start gear, under the 48 that meshing needs. (26, 45) is
// about 52 from both gears of one chain and would close a loop. (30, 45) is about 54 from two
// separate gears, so it may join them.
TEST_F(AttachAxisTest, AGearMayNotOverlapAnotherOrCloseALoop)
{
    struct Case {
        const char* name;
        bool chained;
        Point2f candidate;
        int expected;
    } const cases[] = {
        {"overlapping the start gear", true, {-40, 0}, -1},
        {"meshing both gears of one chain", true, {26, 45}, -1},
        {"meshing two gears of two chains", false, {30, 45}, 3},
        {"meshing one gear", true, {0, 52}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board({c.candidate}, c.chained);
        EXPECT_EQ(snap_at(c.candidate), c.expected);
    }
}

// Random boards, each built by snapping gears where the rule allows, then every loose gear tried
// at many places: the game's answer is the plain search's.
TEST_F(AttachAxisTest, TheChainsWorkedOutOnceAnswerAsThePlainSearch)
{
    // A fixed seed gives the same boards on each run, so the board, gear and place printed on a
    // mismatch lead back to it.
    Engine::SeedRuntimeRand(4);
    auto random = [](float range) { return static_cast<float>(Engine::RuntimeRand()) * range / 32767.0f; };
    int snapped = 0, refused = 0;
    for (int board = 0; board < 12; ++board) {
        std::vector<Point2f> points{{0, 0}, {380, 380}};
        // With the two ends this makes 24 axes in a square of 400, crowded enough for overlaps and
        // blocked axes to turn up.
        for (int i = 0; i < 22; ++i)
            points.push_back({random(400), random(400)});
        GearsSettings s = settings(points);
        s.m_gear_counts = {3, 3, 2, 3};
        s.m_attach_distance = 60.0f;
        game.create(s);
        // Starts at 2 because gears 0 and 1 are the ends and stay on their axes.
        for (size_t g = 2; g < game.gears().size(); ++g) {
            Gear& loose = gear(g);
            for (int place = 0; place < 40; ++place) {
                loose.set_position({random(400), random(400)});
                const int axis = game.find_attach_axis(loose);
                ASSERT_EQ(axis, minigametest::literal_find_attach_axis(game, loose))
                    << board << " " << g << " " << place;
                (axis == -1 ? refused : snapped)++;
                // Attaching is limited to places 0, 3, 6 and so on, so snaps at the other places
                // are compared without altering the board. Once attached, the gear is part of the
                // board that the next gears meet.
                if (axis != -1 && place % 3 == 0) {
                    game.attach_to_axis(game.gears()[g], axis);
                    settle(loose);
                    break;
                }
            }
        }
    }
    // Guards the comparison itself: agreement would mean little if nearly all places gave the same
    // kind of answer.
    EXPECT_GT(snapped, 50);
    EXPECT_GT(refused, 50);
}

TEST_F(GearsRulesTest, LooseGearsStandInAColumnLargestFirst)
{
    GearsSettings s = settings({{0, 0}, {100, 0}});
    s.m_tooth_h = 0.0f;
    // The sum is 2 pi and the tooth height is 0, so a gear's outer radius equals its number of
    // teeth.
    s.m_tooth_l0 = 5.7831855f; // with d 0.5 one unit of base radius per tooth
    s.m_gear_types = {{"a", 40}, {"b", 25}, {"c", 25}, {"d", 10}};
    s.m_gear_counts = {1, 2, 1, 0};
    game.create(s);
    ASSERT_EQ(game.gears().size(), 6u);
    // The first centre stands at 100 + 40 = 140 and the last at 500 - 25 = 475; the 335 between
    // them is shared by three gaps, about 111.67 each.
    const float step = (400.0f - 40.0f - 25.0f) / 3.0f;
    // Types 1 and 2 have equal radii; the higher type comes first among them.
    const int types[] = {0, 2, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const Gear& g = gear(2 + i);
        EXPECT_EQ(g.type(), types[i]) << i;
        EXPECT_TRUE(g.is_free());
        EXPECT_EQ(g.position().x, 650.0f);
        EXPECT_NEAR(g.position().y, 140.0f + step * static_cast<float>(i), 0.01f) << i;
    }
    // One loose gear stands with its top on the field's top.
    s.m_gear_counts = {0, 0, 0, 1};
    // With a single gear there are no gaps to share out: its centre is one radius below the top,
    // 100 + 10.
    game.create(s);
    ASSERT_EQ(game.gears().size(), 3u);
    EXPECT_NEAR(gear(2).position().y, 110.0f, 0.001f);
}

TEST_F(GearsRulesTest, CreationRefusesWhatTheBoardCannotHold)
{
    struct Case {
        const char* name;
        void (*change)(GearsSettings&);
        std::string message;
    } const cases[] = {
        {"start gear type", [](GearsSettings& s) { s.m_start_gear = 4; },
            "Mini-game board \"board\": \"board/ends/start/@gear\" gives gear type 4; the board's gear types are 0 "
            "to 3"},
        {"finish gear type", [](GearsSettings& s) { s.m_finish_gear = 9; },
            "Mini-game board \"board\": \"board/ends/finish/@gear\" gives gear type 9; the board's gear types are "
            "0 to 3"},
        {"no gear types",
            [](GearsSettings& s) {
                // Both lists are emptied together to keep one count per type. The start gear is
                // then the first thing found wrong, although the finish gear has no type either.
                s.m_gear_types.clear();
                s.m_gear_counts.clear();
            },
            "Mini-game board \"board\": \"board/ends/start/@gear\" gives gear type 0; the board's gear types are "
            "none"},
        {"start point", [](GearsSettings& s) { s.m_start_point = 2; },
            "Mini-game board \"board\": \"board/ends/start/@point\" gives point 2; the board's points are 0 to 1"},
        {"finish point", [](GearsSettings& s) { s.m_finish_point = 7; },
            "Mini-game board \"board\": \"board/ends/finish/@point\" gives point 7; the board's points are 0 to 1"},
        {"a type without teeth", [](GearsSettings& s) { s.m_gear_types[3].m_teeth = 0; },
            "Mini-game board \"board\": \"board/gears/gear3/@n\" gives a gear with no base circle: it needs teeth "
            "and a positive tooth and gap width"},
        {"a stock too large",
            [](GearsSettings& s) {
                // The total of 8000000000 does not fit in 32 bits, where it would wrap to
                // 3705032704; the message must show the true sum.
                s.m_gear_counts = {4000000000u, 4000000000u, 0, 0};
            },
            "Mini-game board \"board\": the \"/@num\" of its gear types ask for 8000000000 loose gears; at most "
            "4096 can be laid out"},
        {"no axis picture", [](GearsSettings& s) { s.m_gears_images_dir = "elsewhere"; },
            "Could not load image: elsewhere/axis"},
    };
    for (const Case& c : cases) {
        // Fresh valid settings for each case leave the one change as the only reason to refuse.
        GearsSettings s = settings({{0, 0}, {200, 0}});
        c.change(s);
        try {
            game.create(s);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
    // The ordinary axis picture is still served, so the error has to come from the busy one.
    stage.pictures.remove("gears/axis_busy");
    try {
        game.create(settings({{0, 0}, {200, 0}}));
        ADD_FAILURE() << "no error without the busy axis";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Could not load image: gears/axis_busy");
    }
}

TEST_F(GearsRulesTest, PlacesAndSizesBeyondAFewScreensAreRefusedNamingTheKey)
{
    // Each tooth with its gap adds 2 to the base radius, the tooth height 8 to the outer radius.
    struct Case {
        const char* name;
        void (*change)(GearsSettings&);
        const char* key; // empty: the board is made
    } const cases[] = {
        {"an axis far right",
            [](GearsSettings& s) {
                s.m_points[1] = {5000.0f, 0.0f};
            },
            "board/points/@point1"},
        {"an axis of no number", [](GearsSettings& s) { s.m_points[0].y = std::nanf(""); }, "board/points/@point0"},
        {"a field at the int limits",
            [](GearsSettings& s) {
                // Written as a subtraction because 2147483648 is no int literal. The width of this
                // field would overflow an int as well.
                s.m_field_min = {-2147483647 - 1, 0};
                s.m_field_max = {2147483647, 500};
                s.m_gear_counts = {1, 0, 0, 0};
            },
            "board/game_field/@min"},
        {"a field ending below",
            [](GearsSettings& s) {
                s.m_field_max = {700, 2147483647};
            },
            "board/game_field/@max"},
        {"a shadow thrown far",
            [](GearsSettings& s) {
                s.m_shadow_shift_free = {0.0f, 1e30f};
            },
            "board/gear_shadow_shift/@free"},
        {"a shadow thrown back",
            [](GearsSettings& s) {
                s.m_shadow_shift_attached = {-4097.0f, 0.0f};
            },
            "board/gear_shadow_shift/@attached"},
        {"teeth a mile high", [](GearsSettings& s) { s.m_tooth_h = 1e9f; }, "board/gears/tooth/@h"},
        {"teeth of negative width", [](GearsSettings& s) { s.m_tooth_l0 = -1.0f; }, "board/gears/tooth/@l0"},
        {"tips of endless width", [](GearsSettings& s) { s.m_tooth_l1 = INFINITY; }, "board/gears/tooth/@l1"},
        {"gaps wider than the screens", [](GearsSettings& s) { s.m_tooth_d = 5000.0f; }, "board/gears/tooth/@d"},
        {"20000 teeth", [](GearsSettings& s) { s.m_gear_types[2].m_teeth = 20000; }, "board/gears/gear2/@n"},
        {"teeth beyond the int range", [](GearsSettings& s) { s.m_gear_types[0].m_teeth = 4000000000u; },
            "board/gears/gear0/@n"},
        {"a gear 4016 pixels across", [](GearsSettings& s) { s.m_gear_types[1].m_teeth = 1000; },
            "board/gears/gear1/@n"},
        {"more teeth than its rim has pixels",
            [](GearsSettings& s) {
                // The size alone would pass: 5000 x 0.002 / 2 pi is a base radius of about 1.6, or
                // 9.6 with the teeth, a rim of some 60 pixels for 5000 teeth.
                s.m_tooth_l0 = s.m_tooth_d = 0.001f;
                s.m_gear_types[3].m_teeth = 5000;
            },
            "board/gears/gear3/@n"},
        {"a gear 2016 pixels across at the edge of the reach",
            [](GearsSettings& s) {
                s.m_gear_types[3].m_teeth = 500;
                s.m_gear_counts = {0, 0, 0, 1};
                // A coordinate of exactly 4096 either way is still accepted, for axes and for
                // field corners.
                s.m_points = {{-4096.0f, 4096.0f}, {4096.0f, -4096.0f}};
                s.m_field_min = {-4096, -4096};
                s.m_field_max = {4096, 4096};
            },
            ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GearsSettings s = settings({{0, 0}, {200, 0}});
        c.change(s);
        Gears made;
        if (*c.key == '\0') {
            EXPECT_NO_THROW(made.create(s));
            continue;
        }
        try {
            made.create(s);
            ADD_FAILURE() << "made a board";
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            // Matches the start of the message and leaves its wording free; the closing quote
            // keeps "@point1" from matching "@point10".
            EXPECT_EQ(text.rfind(std::string("Mini-game board \"board\": \"") + c.key + "\"", 0), 0u) << text;
        }
    }
}

TEST_F(GearsRulesTest, AGearWithoutAShadowPictureGetsASoftDiscOverItsOuterRadius)
{
    GearsSettings s = settings({{0, 0}, {200, 0}});
    s.m_tooth_l0 = 10.0f;
    s.m_tooth_d = 5.7f;
    s.m_gear_types = {{"twelve", 12}};
    s.m_start_gear = s.m_finish_gear = 0;
    s.m_gear_counts = {0};
    put("gears/twelve_shadow", coretest::picture(5, 5, 0x80000000));
    game.create(s);
    // Both gears load the shadow picture.
    EXPECT_EQ(gear(0).shadow_image()->mWidth, 5);
    stage.pictures.remove("gears/twelve_shadow");
    game.create(s);
    const Engine::MemoryImage& disc = *gear(0).shadow_image();
    // The centre is at 38 and the radius truncates to 37, so the disc spans 1 to 75 and column 0
    // stays clear. (10, 10) is about 39.6 from the centre, outside the circle.
    ASSERT_EQ(disc.mWidth, 76); // 2 x trunc(37.985) + 2
    ASSERT_EQ(disc.mHeight, 76);
    EXPECT_EQ(disc.PixelAt(1, 38), 0x96000000u);
    EXPECT_EQ(disc.PixelAt(0, 38), 0u);
    EXPECT_EQ(disc.PixelAt(38, 38), 0x96000000u);
    EXPECT_EQ(disc.PixelAt(38, 75), 0x96000000u);
    EXPECT_EQ(disc.PixelAt(10, 10), 0u);
    EXPECT_FALSE(gear(0).image());
}

// The rotation sound loops from creation until the game goes; a second creation does not leave
// the first loop playing.
TEST_F(GearsRulesTest, TheRotationLoopsWhileTheGameLives)
{
    {
        Gears local;
        local.create(settings({{0, 0}, {200, 0}}));
        ASSERT_EQ(stage.sounds.played(), (std::vector<std::string>{sounds::kRotation}));
        EXPECT_TRUE(stage.sounds.looped()[0]);
        EXPECT_TRUE(stage.sounds.stopped().empty());
        // The numbers in stopped() follow the order of starting: the second creation ends loop 1,
        // and the end of the scope ends loop 2.
        local.create(settings({{0, 0}, {200, 0}}));
        EXPECT_EQ(stage.sounds.stopped(), (std::vector<int>{1}));
    }
    EXPECT_EQ(stage.sounds.stopped(), (std::vector<int>{1, 2}));
}

} // namespace
