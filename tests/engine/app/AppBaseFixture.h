#pragma once
// A headless application under a manual clock: the in-memory display, the in-memory settings
// store, the message-box sink, and process exits turned into exceptions.
#include "engine/app/AppBase.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Presenter.h"
#include "platform/ProcessExit.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace apptest {

// Thrown in place of ending the process.
struct ProcessExited {
    int status;
};

// Runs `Init` and gives the status the process would have ended with, or -1 when it went on.
template <typename App>
int InitExitStatus(App& app)
{
    try {
        app.Init();
    } catch (const ProcessExited& exited) {
        return exited.status;
    }
    return -1;
}

// The lock of a product named for one test run. A lock's file outlives its holder (another process
// may be waiting on the same name), so the test removes its own at the end.
class TestProductLock {
public:
    explicit TestProductLock(const std::string& product)
        : mPath(platform::RuntimeFolder() + "/" + product + "Mutex.lock")
    {
    }
    ~TestProductLock()
    {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    TestProductLock(const TestProductLock&) = delete;
    TestProductLock& operator=(const TestProductLock&) = delete;

private:
    std::string mPath;
};

class TestApp : public Engine::AppBase {
public:
    TestApp()
    {
        mSingleInstance = false;
        mAutoStartLoadingThread = false;
    }
    void BeforeShutdown() override { ++mShutdownCount; }
    void CloseRequested() override { ++mCloseRequests; }
    void OnButtonDown(int id) override { mButtonDowns.push_back(id); }
    void OnButtonClicked(int id) override { mButtonClicks.push_back(id); }
    void UpdateFraction(float fraction) override
    {
        mFractions.push_back(fraction);
        Engine::AppBase::UpdateFraction(fraction);
    }

    platform::Presenter* Presenter() const { return mPresenter.get(); }

    int mShutdownCount = 0;
    int mCloseRequests = 0;
    std::vector<int> mButtonDowns;
    std::vector<int> mButtonClicks;
    std::vector<float> mFractions;
};

class AppBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&mClock);
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::ResetSettingsStore();
        platform::GetHeadlessMessageBoxSink().Clear();
        platform::GetHeadlessBackend().SetDesktop(platform::DesktopInfo{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 32, 60});
        platform::SetExitHandler([](int status) { throw ProcessExited{status}; });
    }

    void TearDown() override
    {
        mApp.reset();
        platform::SetExitHandler(nullptr);
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::SetClock(nullptr);
    }

    TestApp& MakeApp()
    {
        mApp.reset(); // one application at a time: the old one clears the global pointer
        mApp = std::make_unique<TestApp>();
        return *mApp;
    }

    // Init, and the state Start gives the loop, without starting threads.
    TestApp& MakeRunningApp()
    {
        TestApp& app = MakeApp();
        app.Init();
        app.mInMainLoop = true;
        app.mLoadingFinished = true;
        return app;
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            bool updated = false;
            mApp->RunStep(updated);
        }
    }

    // Runs steps until the clock reaches `target` (multimedia time).
    void StepUntil(uint32_t target)
    {
        for (int guard = 0; static_cast<int32_t>(mClock.MultimediaTime() - target) < 0 && guard < 100000; ++guard)
            Step();
    }

    const std::vector<platform::MessageBoxRequest>& Boxes() { return platform::GetHeadlessMessageBoxSink().Shown(); }

    platform::ManualClock mClock{5'000'000}; // 5 s: a multimedia time of 0 means "not yet read"
    std::unique_ptr<TestApp> mApp;
};

// A message sent to the application's window procedure, as the system sends it.
inline intptr_t Send(TestApp& app, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
{
    return Engine::AppBase::WindowProc(app.mHWnd, message, wparam, lparam);
}

} // namespace apptest
