// Start-up of the application: window placement, display fall-backs and fatal display errors,
// start-up failures and their exit status, the command line and the registry settings.
#include "AppBaseFixture.h"
#include "engine/app/WindowPlacement.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/CodePage.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/HeadlessWindow.h"
#include "platform/InstanceLock.h"
#include "platform/Window.h"
#include "platform/audio/SoundLibrary.h"

#include <optional>
#include <unistd.h>

namespace apptest {
namespace {

// Starts the application under chosen desktops, display faults, command lines and stored settings,
// and checks the window, mode, message box or exit status that results. Fields are set between
// MakeApp and Init because Init acts on them; InitExitStatus takes the place of Init where the
// start is expected to end the program. Messages given to WindowProc take full effect after
// HandleDeferredMessages. The first test needs no application: it checks PlaceMainWindow's
// arithmetic alone.
TEST(WindowPlacementTest, PlacesOnTheWorkArea)
{
    struct Case {
        // Left, top, width and height. The second case shows this: its centred x is 100 + (1024 -
        // 800) / 2 = 212.
        Engine::WorkArea area;
        int preferredX, preferredY;
        int x, y;
    };
    // The centred y is cut to a whole number: (768 - 600) * 0.382 = 64.2 gives 64, and 30 + (738 -
    // 600) * 0.382 = 82.7 gives 82. An x of -1 is enough to centre both ways, as the second case
    // asks for y 0.
    const Case cases[] = {
        // Centred: horizontally in the middle, 0.382 of the free height from the top.
        {{0, 0, 1024, 768}, -1, -1, 112, 64},
        {{100, 30, 1024, 738}, -1, 0, 212, 82},
        // Preferred corner kept 4 pixels inside every edge.
        {{0, 0, 1024, 768}, 5000, 10, 220, 10},
        {{0, 0, 1024, 768}, 10, 5000, 10, 164},
        {{0, 0, 1024, 768}, -50, -60, 4, 4},
        {{0, 0, 1024, 768}, 223, 163, 220, 163},
        {{0, 0, 1024, 768}, 219, 4, 219, 4},
    };
    // With a preferred corner the limits are 4 at the low end and, at the high end, 1024 - 800 - 4
    // = 220 and 768 - 600 - 4 = 164. So 223 is pulled back to 220, while 219 and 163 stay. The -50
    // and -60 are clamped to 4, not taken as a request to centre.
    for (const Case& c : cases) {
        const Engine::WindowPosition pos = Engine::PlaceMainWindow(c.area, 800, 600, c.preferredX, c.preferredY);
        EXPECT_EQ(pos.mX, c.x) << c.preferredX << "," << c.preferredY;
        EXPECT_EQ(pos.mY, c.y) << c.preferredX << "," << c.preferredY;
    }
}

TEST_F(AppBaseTest, WindowedStartPlacesTheWindowAndSetsTheDisplayUp)
{
    TestApp& app = MakeApp();
    app.mWidth = 800;
    app.mHeight = 600;
    app.mPreferredX = 5000;
    app.mPreferredY = 20;
    app.Init();
    ASSERT_NE(app.GetWindow(), nullptr);
    EXPECT_EQ(app.GetWindow()->Position(), (platform::WindowPoint{220, 20}));
    EXPECT_EQ(app.GetWindow()->ClientSize(), (platform::WindowSize{800, 600}));
    EXPECT_TRUE(app.mWindowIsWindowed);
    EXPECT_TRUE(app.mInitDone);
    ASSERT_NE(app.mDDInterface, nullptr);
    // Widgets must draw into the image the display presents, so the manager has to hold the
    // current screen image.
    EXPECT_EQ(app.mWidgetManager->mImage, static_cast<Engine::Image*>(app.mDDInterface->GetScreenImage()));
    EXPECT_EQ(app.mRefreshRate, 60);
    EXPECT_TRUE(Boxes().empty());

    // With a frame, the outer edges keep the margin and the moved window is remembered by them.
    auto* window = dynamic_cast<platform::HeadlessWindow*>(app.GetWindow());
    // Borders can be set on the headless window alone, hence the cast.
    ASSERT_NE(window, nullptr);
    window->SetBorders(platform::FrameInsets{4, 30, 4, 4});
    app.SwitchScreenMode();
    // Position is the client corner. The right border takes 4 more pixels, so x is 1024 - 4 - 4 -
    // 800 = 216; the outer top stays at 20 and the client starts 30 below it, at 50.
    EXPECT_EQ(window->Position(), (platform::WindowPoint{216, 50}));
    window->SetPosition(304, 130);
    // The message carries zeros, so the remembered place has to come from the window itself. Less
    // the borders, 304 - 4 gives 300 and 130 - 30 gives 100.
    Engine::AppBase::WindowProc(app.mHWnd, platform::WM_MOVE, 0, 0);
    app.HandleDeferredMessages(false);
    EXPECT_EQ(app.mPreferredX, 300);
    EXPECT_EQ(app.mPreferredY, 100);
}

TEST_F(AppBaseTest, ScreenLargerThanTheWorkAreaStartsFullScreen)
{
    // The screen is 600 high but its work area only 570, so a client area 600 high fits the screen
    // and not the space left for windows.
    platform::GetHeadlessBackend().SetDesktop(platform::DesktopInfo{{0, 0, 1024, 600}, {0, 0, 1024, 570}, 32, 60});
    TestApp& app = MakeApp();
    app.mWidth = 700;
    app.mHeight = 600;
    app.Init();
    EXPECT_TRUE(app.mForceFullScreen);
    // mIsWindowed is the mode asked for and mWindowIsWindowed the mode the window was made in; the
    // forced switch has to change both.
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_FALSE(app.mWindowIsWindowed);
    EXPECT_TRUE(app.GetWindow()->IsFullScreen());
}

TEST_F(AppBaseTest, WrongDesktopDepthSwitchesToFullScreen)
{
    // A windowed display on a 24-bit desktop answers 6; the 16-bit full-screen mode then works.
    platform::dd::DisplayConfig config;
    config.desktopLayout = platform::dd::Layout::RGB888;
    // The display environment must be in place before the application starts, because Init creates
    // the display against it.
    platform::dd::ResetDisplayEnvironment(config);
    TestApp& app = MakeApp();
    app.Init();
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mWindowIsWindowed);
    EXPECT_TRUE(app.GetWindow()->IsFullScreen());
    EXPECT_TRUE(app.mDDInterface->mInitialized);
    EXPECT_TRUE(Boxes().empty());

    // Alt+Enter cannot go back to a window now.
    Engine::AppBase::WindowProc(app.mHWnd, platform::WM_SYSKEYDOWN, 13, 0);
    app.HandleDeferredMessages(false);
    // The key press asks for a window, but the forced full-screen state overrides it.
    EXPECT_FALSE(app.mWindowIsWindowed);
}

TEST_F(AppBaseTest, AltEnterTogglesTheScreenMode)
{
    TestApp& app = MakeRunningApp();
    Engine::AppBase::WindowProc(app.mHWnd, platform::WM_SYSKEYDOWN, 13, 0);
    // The key is queued by the window procedure, and the mode changes when it is replayed.
    app.HandleDeferredMessages(false);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_TRUE(app.GetWindow()->IsFullScreen());
    EXPECT_TRUE(app.mDDInterface->mInitialized);
    Engine::AppBase::WindowProc(app.mHWnd, platform::WM_SYSKEYDOWN, 13, 0);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(app.mIsWindowed);
    EXPECT_FALSE(app.GetWindow()->IsFullScreen());
}

TEST_F(AppBaseTest, DisplayCreationFailureShowsItsNameAndExitsNonZero)
{
    // Makes the first call of the named function fail with the given result.
    platform::dd::InjectFault("DirectDrawCreateEx", 1, platform::dd::DDERR_GENERIC);
    TestApp& app = MakeApp();
    EXPECT_EQ(InitExitStatus(app), 1) << "the start-up went on or ended otherwise";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, L"FATAL ERROR");
    // Compared as a prefix, because further text may follow the name of the result.
    EXPECT_EQ(Boxes()[0].text.rfind(L"Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL", 0), 0u)
        << platform::WideToUtf8(Boxes()[0].text);
    EXPECT_EQ(Boxes()[0].icon, platform::MessageIcon::Error);
}

TEST_F(AppBaseTest, StartupFailuresExitNonZero)
{
    struct Case {
        const char* commandLine;
        const wchar_t* message;
    };
    // The first two switches are unknown. The third is valid but comes without a demo file name,
    // so the start fails later, when the file is looked for.
    const Case cases[] = {
        {"-bogus=1", L"Invalid command line parameter: -bogus"},
        {"-x", L"Invalid command line parameter: -x"},
        {"-play", L"Demo file not found: "},
    };
    for (const Case& c : cases) {
        // Each case expects exactly one box, so those of the previous case are cleared first.
        platform::GetHeadlessMessageBoxSink().Clear();
        TestApp& app = MakeApp();
        app.mCommandLine = c.commandLine;
        const int status = InitExitStatus(app);
        EXPECT_EQ(status, 1) << c.commandLine;
        ASSERT_EQ(Boxes().size(), 1u) << c.commandLine;
        EXPECT_EQ(Boxes()[0].text.rfind(c.message, 0), 0u) << platform::WideToUtf8(Boxes()[0].text);
        EXPECT_EQ(Boxes()[0].caption, L"FATAL ERROR");
        mApp.reset();
    }
}

TEST_F(AppBaseTest, SecondInstanceExitsWithZero)
{
    // The process id keeps test programs running at the same time from taking each other's lock.
    const std::string product = "BrakkenTest" + std::to_string(::getpid());
    const TestProductLock lockFile(product);
    platform::InstanceLock first;
    // Plays the instance already running. The name must match the one the application builds from
    // its product name, or no clash would be seen.
    ASSERT_TRUE(first.Acquire(product + "Mutex"));
    TestApp& app = MakeApp();
    app.mProductName = product;
    app.mSingleInstance = true;
    const int status = InitExitStatus(app);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(app.GetWindow(), nullptr); // it never got as far as a window

    // Allowed to run twice, it goes on.
    platform::GetHeadlessMessageBoxSink().Clear();
    TestApp& second = MakeApp();
    second.mProductName = product;
    // `first` still holds the lock here, so this flag alone is what lets the start go on.
    second.mSingleInstance = false;
    second.Init();
    EXPECT_TRUE(second.mInitDone);
}

// Collects switches as "name|value" and acts on none of them. A switch without a value ends at the
// bar.
class SwitchRecorder : public TestApp {
public:
    void HandleCommandLineParam(const std::string& name, const std::string& value) override
    {
        mSwitches.push_back(name + "|" + value);
    }
    std::vector<std::string> mSwitches;
};

TEST(AppBaseCommandLineTest, SplitsSwitchesWithQuotesAndValues)
{
    struct Case {
        const char* text;
        std::vector<std::string> switches;
    };
    // Quotes may enclose the value or the whole switch, and they are removed. A closing quote also
    // ends the switch, so -record may follow without a space. The first "=" splits name from value
    // and a later one is dropped, which turns "-a=b=c" into -a with the value bc.
    const Case cases[] = {
        {"-play -demofile=a.dmo", {"-play|", "-demofile|a.dmo"}},
        {"-changedir=\"c:\\my games\\x\" -screensaver", {"-changedir|c:\\my games\\x", "-screensaver|"}},
        {"\"-demofile=two words\"-record", {"-demofile|two words", "-record|"}},
        {"-demofile=\"a b.dmo\" -screensaver", {"-demofile|a b.dmo", "-screensaver|"}},
        {"  -a=b=c  ", {"-a|bc"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each text, so that switches do not pile up from case to case.
        SwitchRecorder app;
        app.ParseCommandLineText(c.text);
        EXPECT_EQ(app.mSwitches, c.switches) << c.text;
    }
}

TEST_F(AppBaseTest, RegistrySettingsRoundTrip)
{
    {
        TestApp& app = MakeApp();
        // The trailing backslash must make no difference: the store is read below without it, and
        // the second application leaves it out.
        app.mRegistryKey = "Tovak\\Brakken\\";
        app.LoadRegistrySettings();
        EXPECT_TRUE(app.mLastSessionClean);
        // Volumes are stored as whole percentages with the rest cut off, so 0.857 is written as 85
        // and comes back as 0.85.
        app.mMusicVolume = 0.857;
        app.mSfxVolume = 0.5;
        app.mIsWindowed = false;
        app.mPreferredX = 33;
        // The false mute is the user's and the true one automatic. Just the user's is stored,
        // which is why "Muted" falls to 0 after Unmute(false) although the automatic mute still
        // stands.
        app.Mute(false);
        app.Mute(true);
        app.SaveRegistrySettings();
        EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "MusicVolume"), 85u);
        EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "Muted"), 1u);
        app.Unmute(false);
        app.SaveRegistrySettings();
        EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "Muted"), 0u);
        // The part before the last backslash names a sub-key and the last part the value, so this
        // is read back as "Adapter" under "Brakken\\Test3D".
        EXPECT_TRUE(app.RegistryWriteString("Test3D\\Adapter", "Soft"));
        mApp.reset();
    }
    // A normal end clears "InProgress"; a crash would leave it set.
    EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "InProgress"), 0u);
    // Puts the store in the state a crash leaves, so that the next load reports an unclean
    // session.
    platform::GetSettingsStore().SetDWord("SOFTWARE\\Tovak\\Brakken", "InProgress", 1);
    EXPECT_EQ(platform::GetSettingsStore().GetString("SOFTWARE\\Tovak\\Brakken\\Test3D", "Adapter"), "Soft");
    TestApp& app = MakeApp();
    app.mRegistryKey = "Tovak\\Brakken";
    app.LoadRegistrySettings();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.5);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_EQ(app.mPreferredX, 33);
    EXPECT_FALSE(app.mLastSessionClean);
}

TEST_F(AppBaseTest, ThreeDThatCannotStartFallsBackToTwoD)
{
    TestApp& app = MakeApp();
    app.mRegistryKey = "Tovak\\Brakken";
    app.Init();
    // The 3-D device cannot be made: the switch falls back and the display stays up.
    platform::dd::InjectFault("CreateDevice", 1, platform::dd::DDERR_GENERIC);
    app.Set3DAcceleration(true, true);
    EXPECT_FALSE(app.UsesHardware3D());
    EXPECT_TRUE(app.m3DChanged);
    EXPECT_TRUE(app.mDDInterface->mInitialized);
    // The fall-back may replace the screen image, and a manager still holding the old one would
    // draw where nothing is presented.
    EXPECT_EQ(app.mWidgetManager->mImage, static_cast<Engine::Image*>(app.mDDInterface->GetScreenImage()));
    // Off at the end of the run, with no stored choice: nothing is asked and nothing stored.
    mApp.reset();
    EXPECT_TRUE(Boxes().empty());
    // nullopt means the value is absent, which differs from a stored 0: a 0 would count as a
    // choice already made.
    EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "Is3D"), std::nullopt);
}

TEST_F(AppBaseTest, ConstructionAndDestructionOwnTheGlobalPointer)
{
    EXPECT_EQ(Engine::gApplication, nullptr);
    TestApp& app = MakeApp();
    // The pointer is set by construction, before any Init, and cleared again by destruction.
    EXPECT_EQ(Engine::gApplication, &app);
    // The fallback differs from the expected text on purpose, so a lookup that just returned the
    // fallback would fail.
    EXPECT_EQ(app.GetLocalizedString("DIALOG_BUTTON_CANCEL", L"x"), L"CANCEL");
    EXPECT_EQ(app.GetLocalizedString("FATAL_ERROR", L"FATAL ERROR"), L"FATAL ERROR");
    mApp.reset();
    EXPECT_EQ(Engine::gApplication, nullptr);
}

TEST_F(AppBaseTest, CursorNumbersPickTheShownCursor)
{
    TestApp& app = MakeRunningApp();
    // Set directly, since no mouse message is sent; the end of the test shows that outside the
    // window the arrow is shown whatever the number.
    app.mMouseInWindow = true;
    Engine::MemoryImage image;
    image.Create(8, 8);
    struct Case {
        int number;
        bool customOn;
        bool withImage;
        platform::SystemCursor shown;
        bool softwareCursor;
    };
    // 42 lies outside the image table: the arrow is shown, yet GetCursor must still return 42.
    const Case cases[] = {
        {0, false, false, platform::SystemCursor::Arrow, false},
        {3, false, false, platform::SystemCursor::IBeam, false},
        {11, false, false, platform::SystemCursor::Hidden, false},
        {12, false, false, platform::SystemCursor::Hidden, false},
        // An image for 12 is drawn even with custom cursors off; others need them on.
        {12, false, true, platform::SystemCursor::Hidden, true},
        {1, true, true, platform::SystemCursor::Hidden, true},
        {42, false, false, platform::SystemCursor::Arrow, false},
    };
    for (const Case& c : cases) {
        for (Engine::Image*& slot : app.mCursorImages)
            slot = nullptr;
        // Keeps a number beyond the table from writing past the end of mCursorImages.
        if (c.withImage && c.number < Engine::AppBase::kNumCursors)
            app.mCursorImages[c.number] = &image;
        app.mCustomCursorsEnabled = c.customOn;
        app.SetCursor(c.number);
        EXPECT_EQ(app.GetCursor(), c.number);
        EXPECT_EQ(app.GetWindow()->Cursor(), c.shown) << c.number;
        EXPECT_EQ(app.mDDInterface->mCursorImage != nullptr, c.softwareCursor) << c.number;
    }
    // The image is a local of this test, so no slot may keep its address. SetCursor(0) then makes
    // the display drop its own pointer to it as well.
    for (Engine::Image*& slot : app.mCursorImages)
        slot = nullptr;
    app.SetCursor(0);
    // Outside the window the arrow shows and no software cursor is drawn.
    app.mCursorImages[12] = &image;
    app.mMouseInWindow = false;
    app.SetCursor(12);
    EXPECT_EQ(app.GetWindow()->Cursor(), platform::SystemCursor::Arrow);
    EXPECT_EQ(app.mDDInterface->mCursorImage, nullptr);
    app.mCursorImages[12] = nullptr;
}

TEST_F(AppBaseTest, MinimiseMutesAndMaximiseGoesFullScreen)
{
    TestApp& app = MakeRunningApp();
    Engine::AppBase::WindowProc(app.mHWnd, platform::WM_SIZE, platform::SIZE_MINIMIZED, 0);
    // Set as the message arrives; mMinimized, the muting and the loss of focus follow at the
    // replay.
    EXPECT_TRUE(app.mWindowMinimized);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(app.mMinimized);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_FALSE(app.mHasFocus);
    // One message has to undo the minimised state, its mute included, and also change to full
    // screen.
    Engine::AppBase::WindowProc(app.mHWnd, platform::WM_SIZE, platform::SIZE_MAXIMIZED, 0);
    app.HandleDeferredMessages(false);
    EXPECT_FALSE(app.mMinimized);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_TRUE(app.mHasFocus);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_TRUE(app.GetWindow()->IsFullScreen());
}

TEST_F(AppBaseTest, FailedPresentReinitialisesTheDisplay)
{
    TestApp& app = MakeRunningApp();
    platform::dd::InjectFault("Blt", 1, platform::dd::DDERR_GENERIC);
    app.Redraw(nullptr);
    // The display is initialised again within the failing call, but it counts as lost until a
    // later present succeeds.
    EXPECT_TRUE(app.mScreenModes.DisplayLost());
    EXPECT_TRUE(app.mDDInterface->mInitialized);
    // Read after the failure, so the check below counts the successful present alone.
    const int32_t presents = app.mRedrawCount;
    app.Redraw(nullptr);
    EXPECT_FALSE(app.mScreenModes.DisplayLost());
    EXPECT_EQ(app.mRedrawCount, presents + 1);
    EXPECT_TRUE(app.mIsWindowed);
}

TEST_F(AppBaseTest, FailedPresentOnADesktopTooSmallGoesFullScreenForGood)
{
    TestApp& app = MakeRunningApp();
    // Changed after the start: the window fitted when it was made, and the shortage is found when
    // the display is set up again after the failed present.
    platform::GetHeadlessBackend().SetDesktop(platform::DesktopInfo{{0, 0, 640, 480}, {0, 0, 640, 450}, 32, 60});
    platform::dd::InjectFault("Blt", 1, platform::dd::DDERR_GENERIC);
    app.Redraw(nullptr);
    EXPECT_TRUE(app.mForceFullScreen);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_TRUE(app.GetWindow()->IsFullScreen());
    // A switch back to a window is refused from now on.
    app.SwitchScreenMode(true);
    EXPECT_FALSE(app.mIsWindowed);
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

TEST_F(AppBaseTest, AMissingMusicLibraryIsShownAndFailsTheStart)
{
    // The flag selects the music library to be loaded, and each case withholds exactly that one.
    const struct {
        bool fmod;
        const char* library;
        const wchar_t* message;
    } cases[] = {{false, "bass.dll", L"Can't find bass.dll."}, {true, "fmod.dll", L"Can't find fmod.dll."}};
    for (const auto& c : cases) {
        platform::GetHeadlessMessageBoxSink().Clear();
        platform::audio::WithholdLibrary(c.library);
        TestApp& app = MakeApp();
        app.mUseFModMusic = c.fmod;
        EXPECT_EQ(InitExitStatus(app), 1) << c.library;
        ASSERT_EQ(Boxes().size(), 1u) << c.library;
        EXPECT_EQ(Boxes()[0].text, c.message);
        // Ends the withholding before the next case, so that one library at a time is missing and
        // the message names the right one.
        platform::audio::ClearWithheld();
        mApp.reset();
    }
}

} // namespace
} // namespace apptest
