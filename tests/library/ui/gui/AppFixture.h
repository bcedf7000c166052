#pragma once
// A headless interface application under a manual clock, with its configuration in scratch
// folders. Its frames can be made to take a fixed time without the engine's own pacing, so the
// fixed step driver is seen alone.
#include "engine/app/AppBase.h"
#include "engine/app/WindowProcedure.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "library/ui/PathManager.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ScreenSystem.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/Settings.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

// A screen system that notes the time of each frame step.
class StepLog : public tovak::ui::ScreenSystem {
public:
    using ScreenSystem::queue_command;
    using ScreenSystem::ScreenSystem;
    void on_calculating() override { step_times.push_back(platform::GetClock().Ticks()); }
    std::vector<uint32_t> step_times;
};

class TestApp : public tovak::ui::App {
public:
    TestApp()
    {
        mSingleInstance = false;
        mAutoStartLoadingThread = false;
    }
    bool is_finished() override { return finished; }
    tovak::ui::ScreenSystem* create_screen_system() override
    {
        steps = new StepLog(mWidgetManager.get(), resource_manager());
        return steps;
    }
    bool can_close() override { return closable; }
    // With a frame time set, each engine frame only lets that time pass.
    bool RunStep(bool& updated) override
    {
        if (frame_ms == 0)
            return App::RunStep(updated);
        static_cast<platform::ManualClock&>(platform::GetClock()).AdvanceMilliseconds(frame_ms);
        updated = true;
        return true;
    }
    size_t deferred_count() const { return mDeferredMessages.size(); }

    bool finished = false;
    bool closable = true;
    uint32_t frame_ms = 0;
    StepLog* steps = nullptr;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::ResetSettingsStore();
        platform::GetHeadlessMessageBoxSink().Clear();
        // The path manager works its folders out once per process: one pair of folders serves
        // every test, emptied of configuration before each.
        std::filesystem::remove_all(program.Path() + "/config");
        std::filesystem::remove_all(user.Path() + "/Tovak/Test/config");
        platform::OverrideProgramFolder(program.Path());
        platform::OverrideUserDataFolder(user.Path());
        tovak::ui::PathManager::instance().init("Tovak/Test");
        platform::SetExitHandler([](int status) { throw status; });
    }
    void TearDown() override
    {
        app.reset();
        platform::SetExitHandler(nullptr);
        platform::OverrideProgramFolder("");
        platform::OverrideUserDataFolder("");
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::SetClock(nullptr);
    }

    // The application store's text before initialisation reads it.
    void write_app_config(const std::string& attributes)
    {
        std::filesystem::create_directories(program.Path() + "/config");
        std::ofstream(program.Path() + "/config/config.cfg.xml")
            << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n  <app " << attributes << "/>\n</root>\n";
    }

    TestApp& make_app()
    {
        app = std::make_unique<TestApp>();
        app->Init();
        app->mInMainLoop = true;
        app->mLoadingFinished = true;
        return *app;
    }

    // Frames of `frame_ms` until `total_ms` have passed.
    void run_frames(uint32_t frame_ms, uint32_t total_ms)
    {
        app->frame_ms = frame_ms;
        for (uint32_t t = 0; t < total_ms; t += frame_ms)
            app->UpdateUntilFrame();
    }

    intptr_t send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
    {
        return Engine::DispatchWindowMessage(app->mHWnd, message, wparam, lparam);
    }

    platform::ManualClock clock{5'000'000};
    static platform::test::ScratchFolder& folder(int which)
    {
        static platform::test::ScratchFolder folders[2];
        return folders[which];
    }
    platform::test::ScratchFolder& program = folder(0);
    platform::test::ScratchFolder& user = folder(1);
    std::unique_ptr<TestApp> app;
};

} // namespace uitest
