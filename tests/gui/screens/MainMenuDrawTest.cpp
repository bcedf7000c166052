// The main menu of the sample data on the 2-D path, drawn only where its animated parts changed,
// shows frame for frame the picture of the menu drawn whole: while the scene runs, with the
// pointer on the spider, on a button and away, moving a little every frame, under a dialog and
// after it, and across a switch to full screen and back.
#include "GameApp.h"
#include "engine/widgets/WidgetManager.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/MainMenuScreen.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "tests/game/GameAppFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {
namespace {

using tovak::brakken::gui::ConfirmCloseGameScreen;
using tovak::brakken::gui::MainMenuScreen;

// A digest of each row of a presented frame: a differing pixel shows in its row's digest.
std::vector<uint64_t> row_digests(const platform::FrameBuffer& frame)
{
    std::vector<uint64_t> rows;
    for (int y = 0; y < frame.height; ++y) {
        uint64_t digest = 14695981039346656037ull;
        for (int x = 0; x < frame.width; ++x) {
            digest ^= frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
            digest *= 1099511628211ull;
        }
        rows.push_back(digest);
    }
    return rows;
}

// Each frame the game presented, and how the widgets drew it.
struct Played {
    std::vector<std::string> steps; // what the frame followed
    std::vector<std::vector<uint64_t>> frames;
    int partly = 0; // frames drawn in changed areas only
    int small = 0; // of those, frames drawn in under a twentieth of the screen
    int moving = 0; // frames drawn after a move of the pointer alone
    int movingPartly = 0; // of those, frames drawn in changed areas only
};

class MainMenuDrawTest : public GameAppTest {
protected:
    // The game from its start to the menu on the 2-D path, through the sequence; each frame is
    // one update and its drawing, 10 ms of the clock apart, unless `updates` asks for more.
    Played play(bool changedAreasOnly)
    {
        platform::ManualClock runClock{5'000'000};
        platform::SetClock(&runClock);
        use_sample_data();
        save_players({"Ann"}, "Ann");
        configure_user(
            {{"screen/@full_screen", "false"}, {"profiles/@last_logged", "Ann"}, {"screen/@acceleration_3d", "false"}});
        configure({{"debug/@skip_logo", "true"}});
        start();
        Played run;
        if (!step_until_top<MainMenuScreen>() || app->UsesHardware3D())
            return run;
        app->mWidgetManager->mDrawChangedAreas = changedAreasOnly;
        // Steps of the screens as the main loop runs them; every frame it draws is kept.
        const auto frames = [&](const std::string& what, int steps) {
            for (int i = 0; i < steps; ++i) {
                const uint64_t target = frame() + 1;
                for (uint32_t guard = 0; frame() < target && !app->mShutdown && guard < kStepGuard; ++guard) {
                    const int drawn = app->mDrawCount.load();
                    app->UpdateUntilFrame();
                    if (app->mDrawCount.load() == drawn)
                        continue;
                    run.steps.push_back(what + ", step " + std::to_string(i));
                    run.frames.push_back(row_digests(app->presented_frame()));
                    const Engine::WidgetManager& widgets = *app->mWidgetManager;
                    const bool moving = what == "the pointer moving";
                    run.moving += moving ? 1 : 0;
                    if (widgets.mLastPassWhole)
                        continue;
                    run.movingPartly += moving ? 1 : 0;
                    ++run.partly;
                    int area = 0;
                    for (const Engine::Rect& part : widgets.mLastPassAreas)
                        area += part.mWidth * part.mHeight;
                    run.small += area < 800 * 600 / 20 ? 1 : 0;
                }
            }
        };
        move(780, 580);
        frames("the pointer away", 180);
        move(114, 236);
        frames("the pointer on the spider", 60);
        move(300, 120);
        frames("the pointer over the title", 30);
        const auto centre = [this](int button) {
            const tovak::ui::ImageTextPushButton& shown = top_as<MainMenuScreen>()->button(button);
            return tovak::math::Point2<int>{
                shown.position().x + shown.dimensions().width / 2, shown.position().y + shown.dimensions().height / 2};
        };
        move(centre(0).x, centre(0).y);
        frames("the pointer on the play button", 20);
        if (!top_as<MainMenuScreen>()->button(0).is_activated())
            ADD_FAILURE() << "the play button is not under the pointer";
        move(780, 580);
        frames("the pointer away again", 20);
        // Across the title and down over the buttons, a few pixels a frame.
        for (int i = 0; i < 60; ++i) {
            move(200 + 5 * i, 100 + 5 * i);
            frames("the pointer moving", 1);
        }
        click(centre(3).x, centre(3).y);
        frames("the exit question opening", 40);
        if (top_as<ConfirmCloseGameScreen>() == nullptr)
            ADD_FAILURE() << "no exit question";
        screens().pop_screen();
        frames("the exit question closed", 40);
        app->SwitchScreenMode(false);
        frames("in full screen", 20);
        app->SwitchScreenMode(true);
        frames("back in the window", 20);
        TearDown();
        SetUp();
        return run;
    }
};

TEST_F(MainMenuDrawTest, DrawingTheChangedAreasOnlyShowsWhatDrawingEverythingShows)
{
    const Played areas = play(true);
    const Played whole = play(false);
    ASSERT_FALSE(whole.frames.empty()) << "the menu on the 2-D path was not reached";
    ASSERT_EQ(areas.frames.size(), whole.frames.size());
    EXPECT_EQ(whole.partly, 0);
    // Most frames draw little: the scene's pictures change a few times a second, and the cursor
    // drawn over the frame is drawn again. Some draw the fog, a fifth of the screen.
    EXPECT_GT(areas.partly, static_cast<int>(areas.frames.size()) * 3 / 4);
    EXPECT_GT(areas.small, areas.partly / 2);
    EXPECT_LT(areas.small, areas.partly);
    // A move of the pointer draws the menu again where the cursor was, not whole.
    EXPECT_GT(areas.moving, 40);
    EXPECT_GT(areas.movingPartly, areas.moving * 9 / 10);
    for (size_t i = 0; i < whole.frames.size(); ++i) {
        ASSERT_EQ(areas.frames[i].size(), whole.frames[i].size()) << whole.steps[i];
        for (size_t y = 0; y < whole.frames[i].size(); ++y)
            ASSERT_EQ(areas.frames[i][y], whole.frames[i][y]) << "row " << y << " differs after " << whole.steps[i];
    }
}

} // namespace
} // namespace gametest
