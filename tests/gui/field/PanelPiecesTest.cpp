// The pieces of the in-game panel: the clock's text and catch-up, the tasks lines' joining motion
// and fade, the task pictures of the by-image mode, and the fouls counter's small ghosts.
#include "../render/RenderFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/FoulsCounter.h"
#include "gui/field/PanelClock.h"
#include "gui/field/TaskElementMotion.h"
#include "gui/field/TaskPicture.h"
#include "gui/render/Ghost.h"

namespace rendertest {
namespace {

using namespace tovak::brakken::gui;

TEST(PanelClockTest, ShowsWholeSecondsAsHoursMinutesAndSeconds)
{
    // 3723 is 1 x 3600 + 2 x 60 + 3. The fraction of 3725.9 is cut, not rounded, and 360000
    // seconds show that the hours grow to three digits instead of wrapping.
    const std::pair<float, const wchar_t*> cases[]
        = {{0.0f, L"00:00:00"}, {3723.0f, L"01:02:03"}, {3725.9f, L"01:02:05"}, {360000.0f, L"100:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clock_text(seconds), text) << seconds;
}

TEST(PanelClockTest, ALowerTargetShowsAtOnceAHigherOneIsChased)
{
    // The arguments are the shown time, the target, the chase speed and the step's length. A shown
    // time of -1 marks a clock not started yet, which takes the target at once instead of running
    // up to 500.
    EXPECT_EQ(clock_step(-1.0f, 500.0f, 5.0f, 0.01f), 500.0f) << "not started";
    EXPECT_EQ(clock_step(100.0f, 40.0f, 5.0f, 0.01f), 40.0f);
    // 10 + 5 x 1 gives 15, still short of 20; the next step lands on the target.
    EXPECT_EQ(clock_step(10.0f, 20.0f, 5.0f, 1.0f), 15.0f);
    EXPECT_EQ(clock_step(15.0f, 20.0f, 5.0f, 1.0f), 20.0f);
}

TEST(TaskElementMotionTest, ALineBelowItsPlaceClimbsAndStopsExactlyOnIt)
{
    // The second value is the top speed the loop checks against. The third is the braking, which
    // the unbraked case below sets to zero.
    const JoiningMotion motion{400.0f, 300.0f, 600.0f};
    // The fields are the height on the screen, the alpha and the speed; y grows downwards, so 200
    // lies below the place at 100.
    TaskElementState line{200.0f, 255.0f, 0.0f};
    float last = line.y;
    int steps = 0;
    // The exact float comparison is meant: the motion has to set y to the place itself, not come
    // near it. The count of 1000 only keeps a line that never arrives from hanging the test.
    do {
        join_step(line, 100.0f, motion, 0.01f);
        ASSERT_LE(line.y, last);
        ASSERT_LE(line.speed, 300.0f);
        last = line.y;
    } while (line.y != 100.0f && ++steps < 1000);
    EXPECT_EQ(line.y, 100.0f);
    EXPECT_EQ(line.speed, 0.0f);
    EXPECT_GT(steps, 10) << "it climbs, it does not jump";

    TaskElementState above{50.0f, 255.0f, 0.0f};
    join_step(above, 100.0f, motion, 0.01f);
    EXPECT_EQ(above.y, 100.0f) << "a line above its place jumps";

    TaskElementState unbraked{200.0f, 255.0f, 0.0f};
    join_step(unbraked, 100.0f, JoiningMotion{400.0f, 300.0f, 0.0f}, 0.01f);
    EXPECT_EQ(unbraked.y, 100.0f) << "without braking it jumps rather than divide by zero";

    // The line is already on its place but still carries speed 10, so the step has no way left to
    // go and must clear the speed.
    TaskElementState landed{100.0f, 255.0f, 10.0f};
    join_step(landed, 100.0f, motion, 0.01f);
    EXPECT_EQ(landed.speed, 0.0f) << "a line that landed on its place by a step is at rest";
}

TEST(TaskElementMotionTest, AFinishedLineFadesAndGoesAtTheDisappearValue)
{
    TaskElementState line{0.0f, 255.0f, 0.0f};
    int steps = 0;
    // Each call takes 255 x 0.1 = 25.5 off the alpha and returns false once it is down to 50 or
    // less. The ninth call is the one that ends the loop, so eight are counted.
    while (fade_step(line, true, 255.0f, 50.0f, 0.1f))
        ++steps;
    EXPECT_EQ(steps, 8); // 229.5, 204, ... 76.5, 51 stay; 25.5 goes
    EXPECT_LE(line.alpha, 50.0f);
    TaskElementState coming{0.0f, 0.0f, 0.0f};
    // A line that isn't finished fades in at the same rate: 0 + 255 x 0.5 = 127.5. The full second
    // after it would give 382.5, and the alpha stops at 255.
    EXPECT_TRUE(fade_step(coming, false, 255.0f, 50.0f, 0.5f));
    EXPECT_EQ(coming.alpha, 127.5f);
    fade_step(coming, false, 255.0f, 50.0f, 1.0f);
    EXPECT_EQ(coming.alpha, 255.0f);
}

TEST(TaskPictureTest, PicturesAreTurnedScaledToTheLineAndOutlined)
{
    const auto picture = painted(40, 20, [](int, int) { return 0xFF804020u; });
    TaskPictureLook icon;
    icon.type = tovak::brakken::logic::PresentationData::icon;
    icon.image_height = 30;
    icon.panel_width = 200;
    // The turn widens the box of the 40 x 20 picture a little, and the result is then scaled to
    // the line's height of 30, which brings the width to 58.
    auto made = make_task_picture(picture.get(), icon);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetWidth(), 58);
    EXPECT_EQ(made->GetHeight(), 30);

    // Copied before the panel is narrowed further down, so the contour keeps the width limit of
    // 200 throughout.
    TaskPictureLook contour = icon;
    contour.type = tovak::brakken::logic::PresentationData::contour;
    contour.contour_width = 4;
    // The outline counts towards the line's height: 30 less 4 above and 4 below leaves 22 for the
    // picture, whose width follows as 42.
    made = make_task_picture(picture.get(), contour);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetWidth(), 42 + 8) << "42 x 22 inside a 4 px outline";
    EXPECT_EQ(made->GetHeight(), 22 + 8);

    // A narrow panel limits the width and the height follows.
    icon.panel_width = 29;
    // 29 is half of the 58 the icon took before, so the height halves too, from 30 to 15.
    made = make_task_picture(picture.get(), icon);
    EXPECT_EQ(made->GetWidth(), 29);
    EXPECT_EQ(made->GetHeight(), 15);

    // A picture line no higher than the outline still makes a picture of a pixel.
    contour.image_height = 6;
    // 6 less the two 4 px edges would be negative. The picture is held at 1 px, and the result at
    // 9 is higher than the line asked for.
    made = make_task_picture(picture.get(), contour);
    ASSERT_TRUE(made);
    EXPECT_LE(made->GetWidth(), 20);
    EXPECT_EQ(made->GetHeight(), 1 + 8);
    EXPECT_FALSE(make_task_picture(nullptr, icon));
}

class FoulsCounterTest : public RenderTest { };

TEST_F(FoulsCounterTest, OneGhostPerLifeAndALostLifeTakesTheLast)
{
    // A fixed seed makes the random part of the ghosts' motion the same on each run.
    Engine::SeedRuntimeRand(1);
    m_pictures.pictures["data/gui/images/ghost"] = painted(10, 20, [](int, int) { return 0xFFFFFFFFu; });
    field();
    FoulsCounterLook look;
    look.p0 = {600, 20};
    look.p1 = {700, 20};
    look.p2 = {700, 60};
    look.ghost_speed_average = 50.0f;
    look.ghost_wait_time_max = 1.0f;
    // The 20 px picture is split into two rows, hence the cel height of 10 checked below.
    look.ghost_num_rows = 2;
    FoulsCounter counter(m_field.get(), look);
    EXPECT_FALSE(counter.take_last_ghost()) << "nothing drawn yet: no ghost to take";
    // The ghosts are made by drawing, one for each life the game has at that moment.
    counter.draw(m_g, 0.01f);
    const int32_t lives = m_game->lives();
    ASSERT_GT(lives, 0);
    ASSERT_EQ(counter.ghosts().size(), static_cast<size_t>(lives));
    EXPECT_EQ(counter.ghosts()[0]->image()->GetCelHeight(), 10);
    // Held before the life is lost, so that the ghost handed back can be compared by identity and
    // not just by count.
    const auto last = counter.ghosts().back();
    m_game->lose_life();
    // Taken after the life is gone and before the next draw: the draw then finds as many ghosts as
    // lives and adds none.
    EXPECT_EQ(counter.take_last_ghost(), last);
    counter.draw(m_g, 0.01f);
    EXPECT_EQ(counter.ghosts().size(), static_cast<size_t>(lives - 1)) << "none replaces it";
}

} // namespace
} // namespace rendertest
