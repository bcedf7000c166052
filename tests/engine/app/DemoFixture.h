#pragma once
// Demos as test fixtures: a headless application runs scripted input while it records a demo,
// and any application can play a ".dmo" file headless to its end, giving the last frame.
#include "engine/app/AppBase.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/HeadlessWindow.h"
#include "platform/InputTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

// The screen as the widgets leave it when the run ends: drawn once more in full and read back.
inline std::vector<uint32_t> FinalScreen(Engine::AppBase& app)
{
    std::vector<uint32_t> pixels;
    if (app.mDDInterface == nullptr || app.mDDInterface->GetScreenImage() == nullptr)
        return pixels;
    app.mWidgetManager->mImage = app.mDDInterface->GetScreenImage();
    app.mWidgetManager->MarkAllDirty();
    app.mWidgetManager->DrawScreen();
    Engine::DDImage* screen = app.mDDInterface->GetScreenImage();
    if (const uint32_t* bits = screen->GetBits())
        pixels.assign(bits, bits + static_cast<size_t>(screen->mWidth) * screen->mHeight);
    return pixels;
}

// One step of the main loop.
inline void LoopStep(Engine::AppBase& app)
{
    bool updated = false;
    app.RunStep(updated);
}

// Starts a headless application with `switches` (for instance "-record -demofile=x.dmo") as the
// main loop would: loading is already done, so loading ends at the first update, in the
// recording and in the replay alike.
inline void StartHeadless(Engine::AppBase& app, const std::string& switches)
{
    app.mCommandLine = switches;
    app.Init();
    app.mInMainLoop = true;
    app.mLoadingThreadDone = true;
    app.mLoadingFinished = false;
}

// Plays the demo file with `app` until the demo ends the program (at most `maxSteps` loop
// steps); gives the final screen. The application's own settings and clipboard play no part.
inline std::vector<uint32_t> PlayDemoHeadless(Engine::AppBase& app, const std::string& demoFile, int maxSteps = 200000)
{
    StartHeadless(app, "-play \"-demofile=" + demoFile + "\"");
    for (int step = 0; step < maxSteps && !app.mShutdown; ++step)
        LoopStep(app);
    EXPECT_TRUE(app.mShutdown) << "the demo did not end the program";
    return FinalScreen(app);
}

// Input for a headless window, posted as the desktop would deliver it.
class InputScript {
public:
    explicit InputScript(Engine::AppBase& app)
        : mApp(app), mWindow(*static_cast<platform::HeadlessWindow*>(app.GetWindow()))
    {
    }
    platform::InputTranslator& Input() { return mWindow.Input(); }
    void Post(const platform::InputTranslator::Messages& records) { mWindow.PostMessages(records); }
    void Move(int x, int y) { Post(Input().MouseMove(x, y)); }
    void Click(int x, int y, int clicks = 1)
    {
        Post(Input().MouseButtonEvent(platform::MouseButton::Left, true, clicks, x, y));
        Post(Input().MouseButtonEvent(platform::MouseButton::Left, false, clicks, x, y));
    }
    void Key(uint32_t vk)
    {
        Post(Input().KeyDown(vk));
        Post(Input().KeyUp(vk));
    }
    // Runs loop steps for `ms` milliseconds of the manual clock.
    void Run(platform::ManualClock& clock, uint32_t ms)
    {
        const uint64_t end = clock.Microseconds() + uint64_t{ms} * 1000;
        for (int guard = 0; clock.Microseconds() < end && guard < 100000 && !mApp.mShutdown; ++guard)
            LoopStep(mApp);
    }

private:
    Engine::AppBase& mApp;
    platform::HeadlessWindow& mWindow;
};

} // namespace apptest
