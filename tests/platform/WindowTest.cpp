// The headless window: queue, timers, tracking and the state a desktop would change.
#include "platform/Backend.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/HeadlessWindow.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {
namespace {

// Takes records off until none is left; PeekMessage removes what it returns unless told otherwise.
std::vector<MessageRecord> Drain(Window& window)
{
    std::vector<MessageRecord> out;
    MessageRecord record;
    while (window.PeekMessage(record))
        out.push_back(record);
    return out;
}

class HeadlessWindowTest : public ::testing::Test {
protected:
    // Time stands still unless a test moves it, so timers come due at exact moments. The clock is
    // process-wide and points at a member of this fixture, which is why TearDown takes it back
    // before the member is destroyed.
    void SetUp() override { SetClock(&mClock); }
    void TearDown() override { SetClock(nullptr); }
    ManualClock mClock{1000000};
    HeadlessWindow mWindow{800, 600, L"Brakken"};
};

TEST_F(HeadlessWindowTest, QueueIsFirstInFirstOutAndPeekCanLeaveTheRecord)
{
    mWindow.PostMessage(WM_APP + 3, 7, -1);
    mWindow.PostMessage(WM_KEYDOWN, VK_SPACE, 1);
    MessageRecord record;
    // With false the record stays in the queue, so the count is still 2 and Drain returns it
    // again.
    ASSERT_TRUE(mWindow.PeekMessage(record, false));
    EXPECT_EQ(record, (MessageRecord{WM_APP + 3, 7, -1}));
    EXPECT_EQ(mWindow.QueuedMessageCount(), 2u);
    EXPECT_EQ(Drain(mWindow), (std::vector<MessageRecord>{{WM_APP + 3, 7, -1}, {WM_KEYDOWN, VK_SPACE, 1}}));
    EXPECT_FALSE(mWindow.PeekMessage(record));
    // Nothing queued and no timer: nothing can ever come.
    EXPECT_FALSE(mWindow.GetMessage(record));
}

TEST_F(HeadlessWindowTest, RecordsPostedFromAnotherThreadAllArrive)
{
    std::thread poster([this] {
        for (int i = 0; i < 500; ++i)
            mWindow.PostMessage(WM_APP, static_cast<uintptr_t>(i));
    });
    std::vector<MessageRecord> got;
    // Polls while the other thread is still posting, so taking and adding overlap. With a single
    // poster the records must also arrive in the order they were sent.
    while (got.size() < 500) {
        MessageRecord record;
        if (mWindow.PeekMessage(record))
            got.push_back(record);
    }
    poster.join();
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(got[i].wparam, static_cast<uintptr_t>(i));
}

TEST_F(HeadlessWindowTest, TimerPostsOneRecordPerIdHoweverLateThePump)
{
    // The period is 10 ms: nothing is due after 9, and one record is queued at 10.
    mWindow.SetTimer(100, 10);
    mClock.AdvanceMilliseconds(9);
    mWindow.Pump();
    EXPECT_EQ(mWindow.QueuedMessageCount(), 0u);
    mClock.AdvanceMilliseconds(1);
    mWindow.Pump();
    for (int i = 0; i < 10; ++i) { // a busy program: the timer comes due again and again
        mClock.AdvanceMilliseconds(25);
        mWindow.Pump();
    }
    // The ten pumps came 25 ms apart, each with the timer due again, but a record for that timer
    // was already waiting, so no second one was added.
    EXPECT_EQ(Drain(mWindow), (std::vector<MessageRecord>{{WM_TIMER, 100, 0}}));

    // The next period counts from the last record, not from the missed due times.
    mClock.AdvanceMilliseconds(9);
    mWindow.Pump();
    EXPECT_EQ(mWindow.QueuedMessageCount(), 0u);

    // GetMessage waits for the timer, which moves a manual clock.
    MessageRecord record;
    const uint32_t before = mClock.Ticks();
    ASSERT_TRUE(mWindow.GetMessage(record));
    EXPECT_EQ(record, (MessageRecord{WM_TIMER, 100, 0}));
    // 9 of the 10 ms have passed since the last record, so the wait moves the clock by the 1 ms
    // that is left and no further.
    EXPECT_EQ(mClock.Ticks() - before, 1u);

    // Killing a timer takes back its queued record and stops it.
    mClock.AdvanceMilliseconds(10);
    mWindow.Pump();
    // The pump has just queued a record for this timer. Taking it back matters because the program
    // would otherwise still get a tick from a timer it has stopped.
    mWindow.KillTimer(100);
    mClock.AdvanceMilliseconds(100);
    mWindow.Pump();
    EXPECT_EQ(mWindow.QueuedMessageCount(), 0u);
}

TEST_F(HeadlessWindowTest, HoverIsReportedByThePump)
{
    mWindow.PostMessages(mWindow.Input().MouseMove(40, 50));
    // The hover time is 100 ms without movement. The pump notices that it has passed, and the
    // record carries the position of the last move.
    mWindow.TrackMouseEvent(TME_HOVER, 100);
    mClock.AdvanceMilliseconds(100);
    mWindow.Pump();
    EXPECT_EQ(Drain(mWindow),
        (std::vector<MessageRecord>{{WM_MOUSEMOVE, 0, MakeLParam(40, 50)}, {WM_MOUSEHOVER, 0, MakeLParam(40, 50)}}));
    EXPECT_EQ(mWindow.LastMousePosition(), MakeLParam(40, 50));
    EXPECT_EQ(mWindow.CursorPosition(), (WindowPoint{40, 50}));
    EXPECT_TRUE(mWindow.IsMouseOver());
}

TEST_F(HeadlessWindowTest, ShowingMinimisingAndFocusGiveTheRecordsOfWindows)
{
    EXPECT_FALSE(mWindow.IsVisible());
    mWindow.Show(ShowCommand::Show);
    mWindow.Show(ShowCommand::Minimize);
    // The window is already minimised, so this adds nothing: the list below has a single
    // SIZE_MINIMIZED.
    mWindow.Show(ShowCommand::Minimize);
    mWindow.Show(ShowCommand::Restore);
    mWindow.SimulateFocus(false);
    mWindow.SimulateMaximize(); // no maximise box: nothing
    mWindow.SetMaximizeBox(true);
    mWindow.SimulateMaximize();
    // The order is part of the check. Gaining focus tells the application first, then the window,
    // then the keyboard focus; losing it starts with the window and ends with WM_KILLFOCUS.
    EXPECT_EQ(Drain(mWindow),
        (std::vector<MessageRecord>{
            {WM_ACTIVATEAPP, 1, 0},
            {WM_ACTIVATE, WA_ACTIVE, 0},
            {WM_SETFOCUS, 0, 0},
            {WM_SIZE, SIZE_MINIMIZED, 0},
            {WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600)},
            {WM_ACTIVATE, WA_INACTIVE, 0},
            {WM_ACTIVATEAPP, 0, 0},
            {WM_KILLFOCUS, 0, 0},
            {WM_SIZE, SIZE_MAXIMIZED, MakeLParam(800, 600)},
        }));
    EXPECT_TRUE(mWindow.IsVisible());
    EXPECT_FALSE(mWindow.HasFocus());
    // Maximising reports the size the window already has, as there is no desktop to grow into.
    EXPECT_EQ(mWindow.ClientSize(), (WindowSize{800, 600}));
    EXPECT_EQ(mWindow.Title(), L"Brakken");
}

TEST(HeadlessBackendTest, IsTheDefaultAndRefusesEmptyWindows)
{
    EXPECT_STREQ(GetBackend().Name(), "headless");
    std::string error;
    // A width of 0 is refused with a null window, and the message gives the size asked for.
    EXPECT_EQ(GetBackend().CreateWindow(0, 600, L"x", &error), nullptr);
    EXPECT_NE(error.find("0 x 600"), std::string::npos);
    auto window = GetBackend().CreateWindow(640, 480, L"x", &error);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ClientSize(), (WindowSize{640, 480}));
    EXPECT_NE(GetBackend().CreatePresenter(*window), nullptr);
    EXPECT_NE(GetBackend().CreateAudioDevice(), nullptr);
}

TEST(HeadlessBackendTest, ClipboardKeepsTextInTheProcess)
{
    GetClipboard().SetText(L"\u0442\u0435\u043a\u0441\u0442");
    EXPECT_EQ(GetClipboard().GetText(), L"\u0442\u0435\u043a\u0441\u0442");
    MemoryClipboard other;
    // The replacement starts empty and does not touch the first clipboard's text, which is there
    // again once null brings the built-in one back. `other` is a local object, so it must be taken
    // out before the test returns.
    SetClipboardService(&other);
    EXPECT_EQ(GetClipboard().GetText(), L"");
    SetClipboardService(nullptr);
    EXPECT_EQ(GetClipboard().GetText(), L"\u0442\u0435\u043a\u0441\u0442");
    // The clipboard belongs to the process, so it is left empty for the tests that follow.
    GetClipboard().SetText(L"");
}

TEST_F(HeadlessWindowTest, TheCursorDisplayCountGoesUpAndDownAsWindowsKeepsIt)
{
    EXPECT_TRUE(mWindow.CursorDisplayed());
    // ShowCursor returns the count after the change. It starts at 0 and the cursor shows while it
    // is 0 or more, so two hides (-1, -2) need two shows before the cursor is back.
    EXPECT_EQ(mWindow.ShowCursor(false), -1);
    EXPECT_EQ(mWindow.ShowCursor(false), -2);
    EXPECT_FALSE(mWindow.CursorDisplayed());
    EXPECT_EQ(mWindow.ShowCursor(true), -1);
    EXPECT_FALSE(mWindow.CursorDisplayed());
    EXPECT_EQ(mWindow.ShowCursor(true), 0);
    EXPECT_TRUE(mWindow.CursorDisplayed());
    EXPECT_EQ(mWindow.ShowCursor(true), 1);
    EXPECT_EQ(mWindow.CursorDisplayCount(), 1);
}

} // namespace
} // namespace platform
