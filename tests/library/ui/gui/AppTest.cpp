// The interface application: its fixed update step on the injected clock, the background
// throttle, and its window procedure in front of the engine's.
#include "library/ui/gui/App.h"

#include "engine/app/WindowProcedure.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/VisualHoldersManager.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowsMessages.h"
#include "tests/library/ui/gui/AppFixture.h"

#include <gtest/gtest.h>

namespace {

using uitest::AppTest;

// Step times in milliseconds since the application was made.
std::vector<uint32_t> since(const std::vector<uint32_t>& times, uint32_t start)
{
    std::vector<uint32_t> result;
    for (uint32_t t : times)
        result.push_back(t - start);
    return result;
}

TEST_F(AppTest, StepsRunAtTheConfiguredPeriodWhateverTheFrameRate)
{
    const uint32_t start = clock.Ticks();
    make_app();
    ASSERT_EQ(clock.Ticks(), start) << "initialisation moved the clock";
    EXPECT_EQ(app->update_interval(), 33u);
    run_frames(10, 100);
    EXPECT_EQ(since(app->steps->step_times, start), (std::vector<uint32_t>{40, 70, 100}));

    run_frames(10, 9900);
    // The accumulator keeps the remainder, so nothing is lost over a long run.
    EXPECT_EQ(app->steps->step_times.size(), 10000u / 33u);
}

TEST_F(AppTest, AStallIsCaughtUpByFiveStepsAtMost)
{
    make_app();
    run_frames(10, 200);
    const size_t before = app->steps->step_times.size();
    clock.AdvanceMilliseconds(2000);
    run_frames(10, 10);
    EXPECT_EQ(app->steps->step_times.size() - before, 5u);
    // The lost time is not made up later either.
    run_frames(10, 330);
    EXPECT_EQ(app->steps->step_times.size() - before, 15u);
}

TEST_F(AppTest, PeriodComesFromTheStepLengthAndIsNeverZero)
{
    const struct {
        const char* dt;
        uint64_t period;
    } cases[] = {{"0.001", 2}, {"0", 1}, {"0.05", 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        write_app_config(std::string("dt=\"") + c.dt + "\"");
        make_app();
        EXPECT_EQ(app->update_interval(), c.period);
        app.reset();
    }
}

TEST_F(AppTest, AWindowLongInactiveSleepsTenMillisecondsEachFrame)
{
    make_app();
    app->mActive = false;
    app->frame_ms = 10;
    std::vector<uint32_t> frame_lengths;
    for (int i = 0; i < 520; ++i) {
        const uint32_t before = clock.Ticks();
        app->UpdateUntilFrame();
        frame_lengths.push_back(clock.Ticks() - before);
    }
    EXPECT_EQ(frame_lengths[0], 10u);
    EXPECT_EQ(frame_lengths[500], 10u); // 5000 ms are not yet more than 5000
    EXPECT_EQ(frame_lengths[501], 20u);
    EXPECT_EQ(frame_lengths[519], 20u);

    app->mActive = true;
    const uint32_t before = clock.Ticks();
    app->UpdateUntilFrame();
    EXPECT_EQ(clock.Ticks() - before, 10u);
    // A second spell in the background counts from its own start.
    app->mActive = false;
    const uint32_t again = clock.Ticks();
    app->UpdateUntilFrame();
    EXPECT_EQ(clock.Ticks() - again, 10u);
}

// Ctrl+H shows the developer's overlay when the configuration allows it; while it shows, window
// input is not queued for the screens.
TEST_F(AppTest, CtrlHTogglesTheHoldersOverlayWhichKeepsInputFromTheScreens)
{
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        write_app_config(allowed ? "use_visual_property_holders=\"true\"" : "");
        make_app();
        ASSERT_EQ(tovak::ui::visual_holders_manager() != nullptr, allowed);
        app->mWidgetManager->mKeyDown[platform::VK_CONTROL] = true;
        send(platform::WM_KEYDOWN, 'H');
        app->mWidgetManager->mKeyDown[platform::VK_CONTROL] = false;
        EXPECT_EQ(tovak::ui::is_capturing_input(), allowed);
        size_t before = app->queued_input_count();
        send(platform::WM_MOUSEMOVE, 0, 0);
        EXPECT_EQ(app->queued_input_count() - before, allowed ? 0u : 1u);
        send(platform::WM_KEYDOWN, 'H'); // without Ctrl: only a key
        EXPECT_EQ(tovak::ui::is_capturing_input(), allowed);
        app->mWidgetManager->mKeyDown[platform::VK_CONTROL] = true;
        send(platform::WM_KEYDOWN, 'H');
        app->mWidgetManager->mKeyDown[platform::VK_CONTROL] = false;
        EXPECT_FALSE(tovak::ui::is_capturing_input());
        before = app->queued_input_count();
        send(platform::WM_MOUSEMOVE, 0, 0);
        EXPECT_EQ(app->queued_input_count() - before, 1u);
        app.reset();
        EXPECT_EQ(tovak::ui::visual_holders_manager(), nullptr);
    }
}

TEST_F(AppTest, ACloseRequestIsSwallowedWhileTheGameRefusesIt)
{
    make_app();
    app->closable = false;
    const size_t before = app->deferred_count();
    EXPECT_EQ(send(platform::WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(app->deferred_count(), before);
    app->closable = true;
    send(platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(app->deferred_count(), before + 1);
}

TEST_F(AppTest, InputMessagesAreQueuedForTheNextStep)
{
    const struct {
        uint32_t message;
        bool queued;
    } cases[] = {
        {0x0100, true}, // key down
        {0x0104, true}, // system key down
        {0x0105, true}, // system key up
        {0x0106, true}, // system character
        {0x0108, true}, // the last keyboard message
        {0x0109, false},
        {0x0200, true}, // mouse move
        {0x020A, true}, // wheel
        {0x020B, false},
        {0x00A0, true}, // move over the frame
        {0x00A1, false},
        {0x02A1, false}, // hover goes to the pump at once
        {0x02A3, false}, // leave
        {0x0113, false}, // timer
        {0x8000, true}, // the program's own
        {0x8123, true},
    };
    make_app();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const size_t before = app->queued_input_count();
        send(c.message, 120, 0); // F9 too: no property window here, so it is only a key
        EXPECT_EQ(app->queued_input_count() - before, c.queued ? 1u : 0u);
    }
    app->frame_ms = 40;
    app->UpdateUntilFrame();
    EXPECT_EQ(app->queued_input_count(), 0u);
}

TEST_F(AppTest, NothingIsQueuedBeforeTheScreenSystemExists)
{
    app = std::make_unique<uitest::TestApp>();
    app->CreateMainWindow();
    send(platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(app->queued_input_count(), 0u);
}

TEST_F(AppTest, TheEnginesProcedureComesBackAtTheEnd)
{
    make_app();
    const Engine::WindowHandle window = app->mHWnd;
    EXPECT_EQ(Engine::GetWindowProcedure(window), &tovak::ui::App::window_procedure);
    // Making the window again keeps the engine's procedure as the one to call on.
    app->CreateMainWindow();
    EXPECT_EQ(Engine::GetWindowProcedure(window), &tovak::ui::App::window_procedure);
    send(platform::WM_CLOSE, 1, 0);
    EXPECT_EQ(app->deferred_count(), 1u);
}

TEST_F(AppTest, TheWindowIsCentredOnTheDesktop)
{
    platform::GetHeadlessBackend().SetDesktop(platform::DesktopInfo{{0, 0, 1024, 768}, {0, 0, 1024, 700}, 32, 60});
    make_app();
    platform::Window* window = app->GetWindow();
    ASSERT_NE(window, nullptr);
    const platform::FrameInsets frame = window->Borders();
    const platform::WindowSize size = window->ClientSize();
    const int outer_width = size.width + frame.left + frame.right;
    const int outer_height = size.height + frame.top + frame.bottom;
    EXPECT_EQ(window->Position().x - frame.left, (1024 - outer_width) / 2);
    EXPECT_EQ(window->Position().y - frame.top, (768 - outer_height) / 2);
}

TEST_F(AppTest, TheEndConditionShutsTheEngineDownAfterTheSteps)
{
    make_app();
    run_frames(10, 50);
    EXPECT_FALSE(app->mShutdown);
    app->finished = true;
    run_frames(10, 10);
    EXPECT_TRUE(app->mShutdown);
}

} // namespace

namespace {

TEST_F(AppTest, TheUserStoreIsSavedWhenTheApplicationGoes)
{
    make_app();
    const std::string user_file = app->user_config_path();
    EXPECT_EQ(user_file, user.Path() + "/Tovak/Test/config/config_user.cfg.xml");
    std::filesystem::remove(user_file);
    app.reset();
    EXPECT_TRUE(std::filesystem::exists(user_file));
}

} // namespace

#include "library/ui/gui/BasicScreen.h"
#include "library/ui/gui/ScreenControl.h"

namespace {

// A screen that counts its steps and asks to leave after twenty of them.
class ShortScreen : public tovak::ui::BasicScreen {
public:
    using BasicScreen::BasicScreen;
    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (++steps == 20)
            ui_system().pop_screen();
    }
    void on_popped() override { ++pops; }
    int steps = 0;
    int pops = 0;
};

TEST_F(AppTest, AHeadlessApplicationRunsScreensThenShutsDownAndSavesTheUserStore)
{
    tovak::ui::set_screen_size(640, 480);
    make_app();
    auto owned = std::make_unique<ShortScreen>(*app->screen_system(), "");
    ShortScreen& screen = *owned;
    int pushes = 0;
    // Real engine frames on the manual clock: the engine paces them, the App steps the stack.
    for (int frame = 0; app->steps->step_times.size() < 100 && frame < 10000; ++frame) {
        if (!app->screen_system()->contains(&screen) && app->screen_system()->queue_empty()) {
            screen.steps = 0;
            app->screen_system()->push_screen(&screen);
            ++pushes;
        }
        app->UpdateUntilFrame();
    }
    EXPECT_EQ(app->steps->step_times.size(), 100u);
    EXPECT_GE(pushes, 4);
    EXPECT_GE(screen.pops, pushes - 1);

    app->finished = true;
    app->UpdateUntilFrame();
    EXPECT_TRUE(app->mShutdown);
    // The game's screens go before the application does.
    owned.reset();
    const std::string user_file = app->user_config_path();
    std::filesystem::remove(user_file);
    app.reset();
    EXPECT_TRUE(std::filesystem::exists(user_file));
    tovak::ui::set_screen_size(0, 0);
}

} // namespace
