// A recorded session replays headless exactly: the same calls reach the widgets at the same
// update counts and the final screen is the same, whatever the clipboard, the settings and the
// start time of the replay.
#include "AppBaseFixture.h"
#include "DemoFixture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TestFont.h"
#include "engine/types/Color.h"
#include "engine/widgets/ButtonWidget.h"
#include "engine/widgets/EditListener.h"
#include "engine/widgets/EditWidget.h"
#include "engine/widgets/ListListener.h"
#include "engine/widgets/ListWidget.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/SliderListener.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {
namespace {

using Log = std::vector<std::string>;

std::string Stamp() { return "@" + std::to_string(Engine::gApplication->mUpdateCount); }

// A widget that writes down every input call it gets, then handles it as its kind does.
template <typename Base>
class Logged : public Base {
public:
    template <typename... Args>
    Logged(Log& log, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), mLog(log), mName(std::move(name))
    {
    }
    void MouseMove(int x, int y) override
    {
        Note("move " + std::to_string(x) + "," + std::to_string(y));
        Base::MouseMove(x, y);
    }
    void MouseDrag(int x, int y) override
    {
        Note("drag " + std::to_string(x) + "," + std::to_string(y));
        Base::MouseDrag(x, y);
    }
    void MouseDown(int x, int y, int button, int clicks) override
    {
        Note("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button) + "/"
            + std::to_string(clicks));
        Base::MouseDown(x, y, button, clicks);
    }
    void MouseUp(int x, int y, int button, int clicks) override
    {
        Note("up " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button) + "/"
            + std::to_string(clicks));
        Base::MouseUp(x, y, button, clicks);
    }
    void MouseWheel(int delta) override
    {
        Note("wheel " + std::to_string(delta));
        Base::MouseWheel(delta);
    }
    void KeyDown(int key) override
    {
        Note("key " + std::to_string(key));
        Base::KeyDown(key);
    }
    void KeyChar(wchar_t ch) override
    {
        Note("char " + std::to_string(static_cast<int>(ch)));
        Base::KeyChar(ch);
    }

private:
    void Note(const std::string& what) { mLog.push_back(mName + " " + what + Stamp()); }
    Log& mLog;
    std::string mName;
};

class Desk : public Engine::Widget {
public:
    void Draw(Engine::Graphics* g) override
    {
        g->SetColor(Engine::Color(20, 40, 60));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

// A button, an edit field, a slider and a list on a desk; the button writes and reads a setting
// and synchronises a block of data with the demo.
class WidgetsApp : public TestApp,
                   public Engine::EditListener,
                   public Engine::SliderListener,
                   public Engine::ListListener {
public:
    WidgetsApp()
    {
        mWidth = 640;
        mHeight = 480;
        mRegistryKey = "Tovak\\DemoTest";
    }
    ~WidgetsApp() override
    {
        for (Engine::Widget* widget : Widgets())
            if (widget != nullptr)
                mWidgetManager->RemoveWidget(widget);
    }

    void AfterInit() override
    {
        mDesk = std::make_unique<Logged<Desk>>(mLog, "desk");
        mDesk->Resize(0, 0, mWidth, mHeight);
        mButton = std::make_unique<Logged<Engine::ButtonWidget>>(mLog, "button", 1, this);
        mButton->Resize(20, 20, 100, 30);
        mEdit = std::make_unique<Logged<Engine::EditWidget>>(mLog, "edit", 2, this);
        mEdit->Resize(20, 80, 200, 24);
        mThumb = std::make_unique<Engine::DDImage>(mDDInterface.get());
        mThumb->Create(10, 20);
        Engine::Graphics(mThumb.get()).FillRect(0, 0, 10, 20);
        mSlider = std::make_unique<Logged<Engine::Slider>>(mLog, "slider", nullptr, mThumb.get(), 3, this);
        mSlider->Resize(20, 140, 200, 20);
        mList = std::make_unique<Logged<Engine::ListWidget>>(mLog, "list", 4, &mFont, this);
        mList->Resize(300, 20, 200, 120);
        for (int i = 0; i < 20; ++i)
            mList->AddLine(L"line " + std::to_wstring(i), false);
        for (Engine::Widget* widget : Widgets())
            mWidgetManager->AddWidget(widget);
    }

    void OnButtonClicked(int id) override
    {
        mLog.push_back("clicked " + std::to_string(id) + Stamp());
        RegistryWriteInteger("Clicks", static_cast<uint32_t>(++mClicks));
        int stored = -1;
        RegistryReadInteger("Clicks", &stored);
        Engine::Buffer data;
        data.WriteInt32(static_cast<int32_t>(platform::GetClock().Ticks()));
        SyncDemoBuffer(data);
        data.Rewind();
        mLog.push_back("stored " + std::to_string(stored) + " synced " + std::to_string(data.ReadInt32()) + Stamp());
    }
    void OnEditEnter(int, const std::wstring& text) override
    {
        mLog.push_back("entered " + platform::WideToUtf8(text));
    }
    void OnSliderValueChanged(int, double value) override
    {
        mLog.push_back("slider " + std::to_string(value) + Stamp());
    }
    void OnListClick(int, int line, int clicks) override
    {
        mLog.push_back("list " + std::to_string(line) + "/" + std::to_string(clicks) + Stamp());
    }

    std::vector<Engine::Widget*> Widgets()
    {
        return {mDesk.get(), mButton.get(), mEdit.get(), mSlider.get(), mList.get()};
    }

    Log mLog;
    int mClicks = 0;
    Engine::TestFont mFont;
    std::unique_ptr<Engine::Widget> mDesk;
    std::unique_ptr<Engine::ButtonWidget> mButton;
    std::unique_ptr<Engine::EditWidget> mEdit;
    std::unique_ptr<Engine::DDImage> mThumb;
    std::unique_ptr<Engine::Slider> mSlider;
    std::unique_ptr<Engine::ListWidget> mList;
};

class DemoReplayTest : public AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        mFolder = std::filesystem::temp_directory_path() / ("brakken-demo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        mDemoFile = (mFolder / "session.dmo").string();
    }
    void TearDown() override
    {
        mRecorder.reset();
        mPlayer.reset();
        AppBaseTest::TearDown();
        std::filesystem::remove_all(mFolder);
    }

    // Records a session of every kind of input; gives its log and final screen.
    // How the recording ends: its window closed, the program ended from outside (SIGTERM), or
    // the program killed after its demo was written (as the crash reporter writes it).
    enum class End { close, endSession, killed };
    void Record(bool closeAtEnd, Log& log, std::vector<uint32_t>& screen)
    {
        Record(closeAtEnd ? End::close : End::endSession, log, screen);
    }
    void Record(End end, Log& log, std::vector<uint32_t>& screen)
    {
        platform::GetClipboard().SetText(L"first paste");
        mRecorder = std::make_unique<WidgetsApp>();
        WidgetsApp& app = *mRecorder;
        StartHeadless(app, "-record \"-demofile=" + mDemoFile + "\"");
        ASSERT_TRUE(app.mRecording);
        InputScript input(app);
        input.Run(mClock, 60);
        input.Move(5, 5); // near: a relative move
        input.Run(mClock, 30);
        input.Move(400, 300); // far: an absolute one
        input.Run(mClock, 200); // a long quiet spell: filler messages
        input.Click(60, 35); // the button: a setting written and read, data synchronised
        input.Run(mClock, 40);
        input.Click(100, 92); // the edit field takes the focus
        input.Run(mClock, 20);
        input.Post(input.Input().Text(L"hi"));
        input.Key(platform::VK_LEFT);
        input.Post(input.Input().KeyDown(platform::VK_CONTROL));
        input.Post(input.Input().KeyDown('V')); // the paste
        input.Post(input.Input().KeyUp('V'));
        input.Post(input.Input().KeyUp(platform::VK_CONTROL));
        input.Run(mClock, 40);
        // A drag of the slider's thumb.
        input.Move(25, 150);
        input.Post(input.Input().MouseButtonEvent(platform::MouseButton::Left, true, 1, 25, 150));
        input.Run(mClock, 20);
        input.Move(80, 151);
        input.Run(mClock, 20);
        input.Move(160, 152);
        input.Post(input.Input().MouseButtonEvent(platform::MouseButton::Left, false, 1, 160, 152));
        input.Run(mClock, 30);
        // A double click on a line of the list, then the wheel over it.
        input.Click(350, 40, 1);
        input.Click(350, 40, 2);
        input.Run(mClock, 30);
        input.Post(input.Input().MouseWheel(-1, 350, 60));
        input.Run(mClock, 50);
        if (end != End::killed) {
            app.GetWindow()->PostMessage(end == End::close ? platform::WM_CLOSE : platform::WM_ENDSESSION);
            input.Run(mClock, 50);
            ASSERT_TRUE(app.mShutdown);
        }
        log = app.mLog;
        screen = FinalScreen(app);
        if (end == End::killed) {
            app.WriteDemoFile();
            app.mRecording = false;
        }
        mRecorder.reset(); // writes the demo
    }

    // Another clipboard, other settings and another start time for the replay.
    void ChangeTheWorld()
    {
        platform::GetClipboard().SetText(L"something else");
        platform::ResetSettingsStore();
        platform::GetSettingsStore().SetDWord("SOFTWARE\\Tovak\\DemoTest", "Clicks", 77);
        mClock.AdvanceMilliseconds(987'654);
    }

    std::filesystem::path mFolder;
    std::string mDemoFile;
    std::unique_ptr<WidgetsApp> mRecorder;
    std::unique_ptr<WidgetsApp> mPlayer;
};

TEST_F(DemoReplayTest, ReplayGivesTheWidgetsTheSameCallsAndTheSameScreen)
{
    Log recorded;
    std::vector<uint32_t> recordedScreen;
    Record(true, recorded, recordedScreen);
    ASSERT_TRUE(std::filesystem::exists(mDemoFile));

    // The session did what it was meant to: every kind of input reached the widgets.
    auto contains = [&recorded](const std::string& part) {
        for (const std::string& line : recorded)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(contains("stored 1 synced"));
    EXPECT_TRUE(contains("edit char 22"));
    EXPECT_TRUE(contains("slider drag"));
    EXPECT_TRUE(contains("list 1/2"));
    EXPECT_TRUE(contains("wheel -1"));
    EXPECT_EQ(mRecorder, nullptr);

    ChangeTheWorld();
    mPlayer = std::make_unique<WidgetsApp>();
    const std::vector<uint32_t> replayedScreen = PlayDemoHeadless(*mPlayer, mDemoFile);
    EXPECT_EQ(mPlayer->mLog, recorded);
    EXPECT_FALSE(mPlayer->mDemoBroken);
    EXPECT_EQ(platform::WideToUtf8(mPlayer->mEdit->mString), "hfirst pastei");
    ASSERT_FALSE(replayedScreen.empty());
    EXPECT_TRUE(replayedScreen == recordedScreen);
    // The replay left the settings alone.
    EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\DemoTest", "Clicks"), 77u);
    mPlayer.reset(); // shutting down saves the settings, which a replay does not
    EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\DemoTest", "MusicVolume"), std::nullopt);
    EXPECT_EQ(platform::GetSettingsStore().ValueNames("SOFTWARE\\Tovak\\DemoTest").size(), 2u); // Clicks, InProgress
}

TEST_F(DemoReplayTest, ClosingTheWindowEndsThePlaybackCleanly)
{
    Log recorded;
    std::vector<uint32_t> screen;
    Record(true, recorded, screen);

    // During the playback.
    mPlayer = std::make_unique<WidgetsApp>();
    StartHeadless(*mPlayer, "-play \"-demofile=" + mDemoFile + "\"");
    InputScript player(*mPlayer);
    player.Run(mClock, 100);
    ASSERT_FALSE(mPlayer->mShutdown);
    mPlayer->GetWindow()->PostMessage(platform::WM_CLOSE);
    player.Run(mClock, 50);
    EXPECT_TRUE(mPlayer->mShutdown);
    EXPECT_TRUE(mPlayer->mDemoClosed);
    mPlayer.reset();

    // A recording ended from outside has its close record; one that lost it (the program was
    // killed) ends by itself where its data and its updates end. Both replay the same calls.
    for (const End end : {End::endSession, End::killed}) {
        Record(end, recorded, screen);
        mPlayer = std::make_unique<WidgetsApp>();
        PlayDemoHeadless(*mPlayer, mDemoFile, 20000);
        EXPECT_TRUE(mPlayer->mShutdown);
        EXPECT_FALSE(mPlayer->mDemoBroken);
        EXPECT_EQ(mPlayer->mLog, recorded);
        mPlayer.reset();
    }
}

} // namespace
} // namespace apptest
