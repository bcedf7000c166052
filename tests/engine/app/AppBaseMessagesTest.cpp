// The window procedure and its deferred-message queue: what is queued, what is dropped, what
// Windows is told, and how the queue is replayed into the widget manager.
#include "AppBaseFixture.h"
#include "engine/app/WindowProcedure.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"

namespace apptest {
namespace {

using namespace platform;

// Feeds window messages to an application and checks the deferred queue, the returned values and
// the resulting events. Some tests send a message and read the queue before anything is replayed,
// with QueuedIds reducing it to message numbers in arrival order. Others post to the window and
// let Step pump and replay, or call HandleDeferredMessages themselves. State may change as soon as
// a message arrives or not until its replay, so the place of each check between those calls
// matters. Later tests cover dialogs, shared images, the clipboard and muting.
std::vector<uint32_t> QueuedIds(const TestApp& app)
{
    std::vector<uint32_t> ids;
    for (const Engine::DeferredMessage& msg : app.mDeferredMessages)
        ids.push_back(msg.mMessage);
    return ids;
}

TEST_F(AppBaseTest, TenTimerMessagesQueueOne)
{
    TestApp& app = MakeRunningApp();
    for (int i = 0; i < 10; ++i)
        Send(app, WM_TIMER, 100);
    EXPECT_EQ(QueuedIds(app), std::vector<uint32_t>({WM_TIMER}));

    // A timer after other input is queued again, once.
    Send(app, WM_KEYDOWN, 'A');
    Send(app, WM_TIMER, 100);
    Send(app, WM_TIMER, 100);
    // The key ends the run of timers, so the next timer is queued and the one after it dropped. A
    // search of the whole queue for an earlier timer would have dropped both.
    EXPECT_EQ(QueuedIds(app), std::vector<uint32_t>({WM_TIMER, WM_KEYDOWN, WM_TIMER}));
}

TEST_F(AppBaseTest, ColourAndDisplayChangesQueueOnceBetweenThem)
{
    TestApp& app = MakeRunningApp();
    Send(app, WM_SYSCOLORCHANGE);
    Send(app, WM_KEYDOWN, 'A');
    Send(app, WM_DISPLAYCHANGE);
    Send(app, WM_SYSCOLORCHANGE);
    // The two messages count as one kind: the colour change already queued also suppresses the
    // display change. Unlike with timers, the key in between does not allow a second entry.
    EXPECT_EQ(QueuedIds(app), std::vector<uint32_t>({WM_SYSCOLORCHANGE, WM_KEYDOWN}));
}

TEST_F(AppBaseTest, KeyAfterCloseIsDroppedAndShutdownRunsOnce)
{
    TestApp& app = MakeRunningApp();
    EXPECT_EQ(Send(app, WM_CLOSE), 0);
    Send(app, WM_KEYDOWN, 'A');
    // A second close is counted in mCloseRequests but adds no queue entry, so the count reaches 2
    // while the queue holds one WM_CLOSE.
    Send(app, WM_CLOSE);
    EXPECT_EQ(QueuedIds(app), std::vector<uint32_t>({WM_CLOSE}));
    EXPECT_EQ(app.mCloseRequests, 2); // told each time; the window is never destroyed

    // Replaying the queued close is what shuts the application down; until this call the close has
    // merely been recorded.
    EXPECT_FALSE(app.HandleDeferredMessages(false));
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mExitToTop);
    EXPECT_EQ(app.mShutdownCount, 1);
    app.Shutdown();
    EXPECT_EQ(app.mShutdownCount, 1);
    // A nested step returns at once once the application is shutting down.
    bool updated = true;
    // The flag starts as true so that the check below proves RunStep wrote false to it.
    EXPECT_FALSE(app.RunStep(updated));
    EXPECT_FALSE(updated);
}

TEST_F(AppBaseTest, WhatTheSystemIsToldForQueuedMessages)
{
    TestApp& app = MakeRunningApp();
    struct Case {
        uint32_t message;
        uintptr_t wparam;
        intptr_t expected;
    };
    // Alt combinations return 0 (no system menu), except Alt+F4 which the system turns into a
    // close; Alt+Enter and Alt+R are the program's own and never reach the system as characters.
    const Case cases[] = {
        {WM_SYSKEYDOWN, 'X', 0},
        {WM_SYSCHAR, 13, 0},
        {WM_SYSCHAR, 'R', 0},
        {WM_SETCURSOR, 0, 1},
        {WM_ERASEBKGND, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(app, c.message, c.wparam), c.expected) << c.message << " " << c.wparam;
    // The table above uses 'R' and this asks for 'r', so the lower-case form must be known too.
    // Alt+X also returned 0, yet it is not one of the program's own keys.
    EXPECT_TRUE(app.IsAltKeyUsed('r'));
    EXPECT_TRUE(app.IsAltKeyUsed(13));
    EXPECT_FALSE(app.IsAltKeyUsed('x'));
}

TEST_F(AppBaseTest, NothingIsQueuedWhileASystemDialogIsUp)
{
    TestApp& app = MakeRunningApp();
    // Setting the flag directly gives the state BeginPopup leaves, without opening a dialog.
    app.mPopupActive = true;
    Send(app, WM_KEYDOWN, 'A');
    Send(app, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    EXPECT_TRUE(app.mDeferredMessages.empty());
}

// Notes the keys offered for preview with their modifier state, and claims one of them, so a test
// can compare what was previewed with what was queued.
class PreviewApp : public TestApp {
public:
    // Returning true keeps the key-down out of the deferred queue; false lets it go on. Here 'Q'
    // is the one key claimed.
    bool PreviewKeyDown(int key, bool ctrl, bool alt) override
    {
        mSeen.push_back({key, ctrl, alt});
        return key == 'Q';
    }
    struct Seen {
        int key;
        bool ctrl;
        bool alt;
    };
    std::vector<Seen> mSeen;
};

TEST_F(AppBaseTest, PreviewedKeyIsSwallowedWithModifierState)
{
    // Built here because MakeApp hands out a plain TestApp, which has no preview record.
    auto app = std::make_unique<PreviewApp>();
    app->Init();
    Engine::AppBase::WindowProc(app->mHWnd, WM_KEYDOWN, 17, 0);
    Engine::AppBase::WindowProc(app->mHWnd, WM_KEYDOWN, 'Q', 0);
    Engine::AppBase::WindowProc(app->mHWnd, WM_KEYUP, 17, 0);
    Engine::AppBase::WindowProc(app->mHWnd, WM_KEYDOWN, 'W', 0);
    // The previews are 17, 'Q' and 'W'; the key-up is not previewed. This has to be an ASSERT
    // because the next lines index the vector. Key 17 going down turns ctrl on for 'Q', and its
    // release turns it off for 'W'.
    ASSERT_EQ(app->mSeen.size(), 3u);
    EXPECT_TRUE(app->mSeen[1].ctrl);
    EXPECT_FALSE(app->mSeen[2].ctrl);
    std::vector<uint32_t> keys;
    // The queue can hold other messages, such as the key-up, so key-downs are picked out before
    // comparing. 'Q' must be absent.
    for (const auto& msg : app->mDeferredMessages)
        if (msg.mMessage == WM_KEYDOWN)
            keys.push_back(msg.mWParam);
    EXPECT_EQ(keys, std::vector<uint32_t>({17, 'W'}));
}

// Records what the widget manager hands to a widget.
class RecordingWidget : public Engine::Widget {
public:
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        mEvents.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c"
            + std::to_string(clickCount));
    }
    void MouseUp(int x, int y, int button, int) override
    {
        mEvents.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button));
    }
    // The character is written as its number, so 'z' is recorded as "char 122".
    void KeyChar(wchar_t ch) override { mEvents.push_back("char " + std::to_string(static_cast<int>(ch))); }
    std::vector<std::string> mEvents;
};

TEST_F(AppBaseTest, InputReachesWidgetsOneMessagePerStep)
{
    TestApp& app = MakeRunningApp();
    // The test owns this widget and deletes it at the end. Its corner at 100,100 makes widget
    // coordinates differ from window coordinates, so a missing translation would show.
    auto* widget = new RecordingWidget();
    widget->Resize(100, 100, 200, 200);
    app.mWidgetManager->AddWidget(widget);
    app.mWidgetManager->SetFocus(widget);

    Window& window = *app.GetWindow();
    window.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(150, 120));
    window.PostMessage(WM_LBUTTONUP, 0, MakeLParam(151, 121));
    window.PostMessage(WM_RBUTTONDBLCLK, MK_RBUTTON, MakeLParam(110, 110));
    window.PostMessage(WM_CHAR, 'z', 0);

    Step(); // pump: all four queued, the first replayed
    EXPECT_EQ(widget->mEvents.size(), 1u);
    // The button release is already queued but not yet replayed, and the mouse must still be
    // captured at this point.
    EXPECT_TRUE(window.HasCapture());
    Step(3);
    // The widget's corner is subtracted from each position: 150,120 becomes 50,20 and 110,110
    // becomes 10,10. The right button is number 1, and its double click arrives as a press with
    // click count 2.
    EXPECT_EQ(
        widget->mEvents, std::vector<std::string>({"down 50,20 b0 c1", "up 51,21 b0", "down 10,10 b1 c2", "char 122"}));
    EXPECT_TRUE(app.mMouseInWindow);
    // Taken out before the delete so that the manager keeps no pointer to a freed widget.
    app.mWidgetManager->RemoveWidget(widget);
    delete widget;
}

// A layer above the engine that takes over the main window's procedure and can refuse a close.
intptr_t gRefusingCloses = 0;
// The procedure that was replaced. It is a global because a plain function pointer such as
// GuardingProcedure cannot carry state of its own.
Engine::WindowProcedure gPrevious = nullptr;
intptr_t GuardingProcedure(Engine::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // Returning here means the previous procedure never hears of the close, so nothing is counted
    // or queued.
    if (message == WM_CLOSE && gRefusingCloses != 0)
        return 0;
    return Engine::CallWindowProcedure(gPrevious, window, message, wparam, lparam);
}

TEST_F(AppBaseTest, ReplacedWindowProcedureSeesMessagesFirst)
{
    TestApp& app = MakeRunningApp();
    // The old procedure has to be stored before any message is pumped, because the guard calls
    // through it.
    gPrevious = Engine::SetWindowProcedure(app.mHWnd, &GuardingProcedure);
    ASSERT_EQ(gPrevious, &Engine::AppBase::WindowProc);
    EXPECT_EQ(Engine::GetWindowUserData(app.mHWnd), &app);

    gRefusingCloses = 1;
    // Posted to the window so that it passes through the installed procedure; calling
    // AppBase::WindowProc directly would go round the guard.
    app.GetWindow()->PostMessage(WM_CLOSE);
    Step(3);
    EXPECT_FALSE(app.mShutdown);
    EXPECT_EQ(app.mCloseRequests, 0);

    // A mode switch keeps the replacement in place.
    app.SwitchScreenMode(false);
    // If the switch put WindowProc back, the guard would silently stop seeing messages.
    EXPECT_EQ(Engine::GetWindowProcedure(app.mHWnd), &GuardingProcedure);

    gRefusingCloses = 0;
    app.GetWindow()->PostMessage(WM_CLOSE);
    Step(3);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.mCloseRequests, 1);
}

TEST_F(AppBaseTest, DialogButtonsBecomeButtonEvents)
{
    TestApp& app = MakeApp();
    // The event number is a base plus the dialog's id: button 1000 adds 2000, giving 2007 for
    // dialog 7, and 1001 adds 3000, giving 3007. Button 1002 produces no event.
    app.OnDialogButtonDown(7, 1000);
    app.OnDialogButtonDown(7, 1001);
    app.OnDialogButtonDown(7, 1002);
    app.OnDialogButtonClicked(9, 1000);
    app.OnDialogButtonClicked(9, 1001);
    EXPECT_EQ(app.mButtonDowns, std::vector<int>({2007, 3007}));
    EXPECT_EQ(app.mButtonClicks, std::vector<int>({2009, 3009}));
}

TEST_F(AppBaseTest, ShowDialogPlacesAndReplacesDialogsById)
{
    TestApp& app = MakeRunningApp();
    Engine::Dialog* first = app.ShowDialog(5, true, L"Header", L"Some lines", L"", Engine::Dialog::BUTTONS_OK_CANCEL);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app.GetDialog(5), first);
    EXPECT_EQ(first->mWidth, 320);
    // A left edge at half the dialog's width centres it on a screen twice as wide as the dialog.
    EXPECT_EQ(first->mX, 160);
    EXPECT_EQ(first->mY, 96);
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, first);

    Engine::Dialog* second = app.ShowDialog(5, false, L"Again", L"", L"", Engine::Dialog::BUTTONS_YES_NO);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.GetDialog(5), second);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(first));
    // The first dialog was modal and the second is not, so the manager must let go of the first
    // one before it is deleted.
    EXPECT_NE(app.mWidgetManager->mBaseModalWidget, first);
    ASSERT_EQ(app.mSafeDeleteList.size(), 1u); // the old one goes once no step uses it
    EXPECT_EQ(app.mSafeDeleteList.front().second, first);
    // From here on `first` must not be dereferenced; the list has let the old dialog go.
    app.ProcessSafeDeleteList();
    EXPECT_TRUE(app.mSafeDeleteList.empty());

    EXPECT_TRUE(app.KillDialog(5));
    EXPECT_FALSE(app.KillDialog(5));
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(AppBaseTest, SharedImagesAreFoundWhateverTheCaseAndPurgedWhenUnused)
{
    TestApp& app = MakeRunningApp();
    bool isNew = false;
    {
        // The surrounding block sets the lifetime of both handles: they are released together at
        // its end, which makes the image unused.
        Engine::SharedImageHandle first = app.GetSharedImage("!Canvas", "big", &isNew);
        EXPECT_TRUE(isNew);
        ASSERT_NE(first.GetDDImage(), nullptr);
        Engine::SharedImageHandle second = app.GetSharedImage("!CANVAS", "Big", &isNew);
        EXPECT_FALSE(isNew);
        EXPECT_EQ(second.GetDDImage(), first.GetDDImage());
        // Two handles to one entry make two references, which is why the update below leaves it in
        // place.
        EXPECT_EQ(first.GetEntry()->mRefCount, 2);
        app.UpdateOnce();
        EXPECT_EQ(app.mSharedImages.size(), 1u); // still in use
    }
    // Releasing the last handle marks the table but removes nothing; the next update does the
    // purge and clears the mark.
    EXPECT_TRUE(app.mSharedImagesDirty);
    app.UpdateOnce();
    EXPECT_TRUE(app.mSharedImages.empty());
    EXPECT_FALSE(app.mSharedImagesDirty);

    // A file that cannot be loaded gives an empty handle, and its entry goes at the next purge.
    Engine::SharedImageHandle missing = app.GetSharedImage("no such file.png", "", &isNew);
    EXPECT_EQ(missing.GetImage(), nullptr);
    // The handle is still in scope here, but it is empty and does not keep the entry alive.
    app.CleanSharedImages();
    EXPECT_TRUE(app.mSharedImages.empty());
}

TEST_F(AppBaseTest, ClipboardCarriesNarrowTextThroughTheDesktopsWideText)
{
    TestApp& app = MakeApp();
    app.SetClipboard("\xCF\xF0\xE8\xE2\xE5\xF2 copy"); // Cyrillic in the program's code page
    // In this code page each of these Cyrillic bytes lies 0x350 below its Unicode value: 0xCF
    // becomes U+041F and 0xF0 becomes U+0440. The ASCII part is unchanged.
    EXPECT_EQ(platform::GetClipboard().GetText(), L"\u041F\u0440\u0438\u0432\u0435\u0442 copy");
    EXPECT_EQ(app.GetClipboard(), "\xCF\xF0\xE8\xE2\xE5\xF2 copy");
}

TEST_F(AppBaseTest, MutesCountAndOnlyTheUsersAreRemembered)
{
    TestApp& app = MakeRunningApp();
    app.Mute(true);
    app.Mute(true);
    app.Unmute(true);
    EXPECT_TRUE(app.IsMuted());
    app.Unmute(true);
    EXPECT_FALSE(app.IsMuted());
    app.Unmute(false); // nothing to take back
    // The count went 2, 1, 0, and the extra Unmute must not take it below zero, or the next Mute
    // would have no effect.
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(app.mAutoMuteCount, 0);
}

TEST_F(AppBaseTest, FocusLossMutesAndRestoreUnmutes)
{
    TestApp& app = MakeRunningApp();
    ASSERT_TRUE(app.mHasFocus);
    // mActive follows the message on arrival, while mHasFocus and the muting wait for the replay.
    Send(app, WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(app.mActive); // at once, before the replay
    app.HandleDeferredMessages(false);
    EXPECT_FALSE(app.mHasFocus);
    EXPECT_TRUE(app.IsMuted());
    Send(app, WM_ACTIVATEAPP, 1);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(app.mHasFocus);
    EXPECT_FALSE(app.IsMuted());
}

TEST_F(AppBaseTest, ScreenSaverIgnoresThreeSmallMovesAndClosesOnTheFourth)
{
    TestApp& app = MakeApp();
    // Set before Init, which is where the command line is acted on.
    app.mCommandLine = "-screensaver";
    app.Init();
    app.mInMainLoop = true;
    for (int i = 1; i <= 3; ++i)
        Send(app, WM_MOUSEMOVE, 0, MakeLParam(10 + i, 10));
    EXPECT_FALSE(app.GetWindow()->IsQueued(WM_CLOSE));
    Send(app, WM_MOUSEMOVE, 0, MakeLParam(20, 10));
    // The close is posted to the window's own queue, so it is looked for there and not among the
    // deferred messages.
    EXPECT_TRUE(app.GetWindow()->IsQueued(WM_CLOSE));
    // Cursor number 11 hides the system cursor.
    EXPECT_EQ(app.mCursorNum, 11);
}

} // namespace
} // namespace apptest
