// The SDL back end under a (virtual) display: window, events as records, presentation.
#include "platform/sdl/SdlWindow.h"

#include "platform/Backend.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlX11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace platform::sdl {
namespace {

// Pumps until the SDL window has the given size: the desktop resizes it on its own time. Gives
// up after a generous while (the size check that follows then fails).
void PumpUntilSize(SdlWindow& window, int width, int height)
{
    // A thousand rounds with 10 ms between them are ten seconds or more. Pumping inside the loop
    // is what lets the resize events be handled while it waits.
    for (int i = 0; i < 1000; ++i) {
        window.Pump();
        int w = 0, h = 0;
        SDL_GetWindowSize(window.Handle(), &w, &h);
        if (w == width && h == height)
            return;
        SDL_Delay(10);
    }
}

// Takes records until PeekMessage finds none, in the order it hands them out. Tests use the result
// for a check, or drop it to clear out earlier records before the events they look at.
std::vector<MessageRecord> Drain(Window& window)
{
    std::vector<MessageRecord> out;
    MessageRecord record;
    while (window.PeekMessage(record))
        out.push_back(record);
    return out;
}

class SdlBackendTest : public ::testing::Test {
protected:
    // The back end is one for the whole process, so the suite installs it once; a test that
    // removes it has to put it back.
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(InstallSdlBackend(&error)) << error;
    }
    static void TearDownTestSuite() { UninstallSdlBackend(); }
    // A fatal failure here makes gtest skip the test's body, so no test runs on a back end left
    // behind by another.
    void SetUp() override { ASSERT_STREQ(GetBackend().Name(), "sdl"); }
};

TEST_F(SdlBackendTest, OpensAWindowPresentsThreeFramesAndReceivesAClose)
{
    std::string error;
    std::unique_ptr<Window> window = GetBackend().CreateWindow(800, 600, L"Brakken \u0442\u0435\u0441\u0442", &error);
    ASSERT_NE(window, nullptr) << error;
    // The cast gives access to the SDL handle and id used below, and proves which kind of window
    // the back end made.
    auto* sdlWindow = dynamic_cast<SdlWindow*>(window.get());
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_EQ(window->Title(), L"Brakken \u0442\u0435\u0441\u0442");
    // SDL takes titles as UTF-8: U+0442 has to arrive as the bytes D1 82, while Title still gives
    // the wide text.
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow->Handle()), "Brakken \xD1\x82\xD0\xB5\xD1\x81\xD1\x82");
    window->Show(ShowCommand::Show);
    std::unique_ptr<Presenter> presenter = GetBackend().CreatePresenter(*window, &error);
    ASSERT_NE(presenter, nullptr) << error;

    const uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    for (uint32_t colour : colours) {
        window->Pump();
        FrameBuffer frame(800, 600, colour);
        EXPECT_TRUE(presenter->Present(frame.View()));
    }
    EXPECT_EQ(presenter->PresentedFrames(), 3u);
    EXPECT_EQ(window->ClientSize(), (WindowSize{800, 600}));
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow->Handle(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    // This event goes through SDL's own queue, so that Pump is tested too, and carries the id of
    // the window it is meant for. Later tests call HandleEvent directly.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = sdlWindow->Id();
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    window->Pump();
    const auto records = Drain(*window);
    // Searches instead of comparing the list, since showing the window may have queued focus and
    // size records as well.
    EXPECT_NE(std::find(records.begin(), records.end(), MessageRecord{WM_CLOSE, 0, 0}), records.end());

    window.reset();
    EXPECT_FALSE(presenter->Present(FrameBuffer(800, 600).View())); // the window is gone
}

TEST_F(SdlBackendTest, TheCursorShowsWhileItsDisplayCountAllowsAndItsShapeIsNotHidden)
{
    std::string error;
    std::unique_ptr<Window> window = GetBackend().CreateWindow(200, 100, L"cursor", &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // ShowCursor returns the new count, which starts at 0. The cursor shows while it is not
    // negative: two hides take it to -2, so one show, giving -1, is not enough and the second,
    // giving 0, is.
    EXPECT_EQ(window->ShowCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window->SetCursor(SystemCursor::Hand);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "a shape does not undo a hide";
    EXPECT_EQ(window->ShowCursor(false), -2);
    EXPECT_EQ(window->ShowCursor(true), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "shown once after two hides";
    EXPECT_EQ(window->ShowCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The count is 0 here, so the Hidden shape alone hides the cursor, and the next shape brings
    // it back with no ShowCursor call.
    window->SetCursor(SystemCursor::Hidden);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window->SetCursor(SystemCursor::Arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlBackendTest, EventsBecomeWindowsRecords)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"events", &error);
    ASSERT_NE(window, nullptr) << error;
    // Opening the window may queue records of its own; they are cleared because the list below is
    // compared whole.
    window->Pump();
    Drain(*window);
    const uint32_t id = window->Id();

    auto key = [id](Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = keycode;
        // The modifiers name Num Lock and nothing else, even for F4 between the Alt press and
        // release. The WM_SYSKEYDOWN expected there must come from the Alt key events seen before
        // it.
        e.key.keysym.mod = KMOD_NUM;
        return e;
    };
    auto button = [id](Uint32 type, Uint8 which, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = which;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto windowEvent = [id](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        return e;
    };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    std::strcpy(text.text.text, "\xD0\xB9!"); // "й!"
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    wheel.wheel.y = -1;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 30;
    motion.motion.y = 40;
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    // The order matters, as records depend on what earlier events left held. The double click and
    // the middle press are not released, so the wheel record reports both buttons. Return has no
    // text event, so its WM_CHAR 13 has to come from the key press.
    const std::vector<SDL_Event> events = {
        key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a),
        text,
        key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a),
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN),
        key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4),
        key(SDL_KEYUP, SDL_SCANCODE_F4, SDLK_F4),
        key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT),
        motion,
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 10, 20),
        wheel,
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT),
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), // Alt+Tab: the Alt release goes elsewhere
        key(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c),
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),
        windowEvent(SDL_WINDOWEVENT_RESTORED),
        windowEvent(SDL_WINDOWEVENT_MAXIMIZED),
        quit,
        quit,
    };
    // The events go straight to the window and not through SDL's queue, so the desktop's own
    // events cannot mix in.
    for (const SDL_Event& e : events)
        window->HandleEvent(e);
    SDL_Event other = key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b);
    other.key.windowID = id + 100; // another window's event is not ours
    window->HandleEvent(other);

    const intptr_t at = MakeLParam(10, 20);
    auto records = Drain(*window);
    // The wheel record carries the screen position; check it apart.
    auto wheelRecord = std::find_if(
        records.begin(), records.end(), [](const MessageRecord& r) { return r.message == WM_MOUSEWHEEL; });
    ASSERT_NE(wheelRecord, records.end());
    // One step down is -1 in SDL and -120, one WHEEL_DELTA, in the record's high word.
    EXPECT_EQ(GetWheelDeltaWParam(wheelRecord->wparam), -120);
    EXPECT_EQ(LowWord(wheelRecord->wparam), MK_LBUTTON | MK_MBUTTON);
    records.erase(wheelRecord);
    // The lParam of a key release: repeat count 1 with bits 30 and 31 set, for a key that was down
    // and is now let go. The cast from an unsigned value keeps it positive where intptr_t has 64
    // bits. Bit 29, added below, says that Alt is held.
    const intptr_t up = static_cast<intptr_t>(0xC0000001u);
    const intptr_t alt = 1 | (1 << 29);
    // Some entries matter for what is absent. The C key gives a plain WM_KEYDOWN, since losing the
    // focus cleared the held Alt, and no WM_CHAR, since no text event came with it. The second
    // quit adds no second WM_ENDSESSION.
    EXPECT_EQ(records,
        (std::vector<MessageRecord>{
            {WM_KEYDOWN, 'A', 1},
            {WM_CHAR, 0x439, 1},
            {WM_CHAR, '!', 1},
            {WM_KEYUP, 'A', up},
            {WM_KEYDOWN, VK_RETURN, 1},
            {WM_CHAR, 13, 1},
            {WM_SYSKEYDOWN, VK_MENU, alt},
            {WM_SYSKEYDOWN, VK_F4, alt},
            {WM_CLOSE, 0, 0},
            {WM_SYSKEYUP, VK_F4, up | (1 << 29)},
            {WM_SYSKEYUP, VK_MENU, up | (1 << 29)},
            {WM_MOUSEMOVE, 0, MakeLParam(30, 40)},
            {WM_LBUTTONDOWN, MK_LBUTTON, at},
            {WM_LBUTTONUP, 0, at},
            {WM_LBUTTONDBLCLK, MK_LBUTTON, at},
            {WM_MBUTTONDBLCLK, MK_LBUTTON | MK_MBUTTON, at},
            {WM_ACTIVATEAPP, 1, 0},
            {WM_ACTIVATE, WA_ACTIVE, 0},
            {WM_SETFOCUS, 0, 0},
            {WM_SYSKEYDOWN, VK_MENU, alt},
            {WM_ACTIVATE, WA_INACTIVE, 0},
            {WM_ACTIVATEAPP, 0, 0},
            {WM_KILLFOCUS, 0, 0},
            {WM_KEYDOWN, 'C', 1},
            {WM_SIZE, SIZE_MINIMIZED, 0},
            {WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600)},
            {WM_SIZE, SIZE_MAXIMIZED, MakeLParam(800, 600)},
            {WM_ENDSESSION, 1, 0},
        }));
    EXPECT_TRUE(window->EndRequested());
    EXPECT_EQ(window->LastMousePosition(), at);
}

TEST_F(SdlBackendTest, FullScreenKeepsThePictureSizeAndComesBack)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"full", &error);
    ASSERT_NE(window, nullptr) << error;
    window->Show(ShowCommand::Show);
    ASSERT_TRUE(window->SetFullScreen(true));
    window->Pump();
    EXPECT_TRUE(window->IsFullScreen());
    // The client size stays that of the picture, however large the window on the display becomes,
    // so the program can go on drawing 800 by 600.
    EXPECT_EQ(window->ClientSize(), (WindowSize{800, 600}));
    EXPECT_TRUE(window->PresentFrame(FrameBuffer(800, 600, 0x808080).View()));
    ASSERT_TRUE(window->SetFullScreen(false));
    EXPECT_FALSE(window->IsFullScreen());
    PumpUntilSize(*window, 800, 600);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// The X server of the tests runs no window manager: full screen is carried out by the window
// itself, and the letterbox and the mouse follow the size the window really has.
TEST_F(SdlBackendTest, FullScreenWithoutAWindowManagerCoversTheDisplayAtEveryToggle)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"toggled", &error);
    ASSERT_NE(window, nullptr) << error;
    window->Show(ShowCommand::Show);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    ASSERT_GT(display.w, 800); // the display is larger than the picture
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->Id();
    // Three rounds, since a switch back could leave a state that spoils the next switch.
    for (int toggle = 0; toggle < 3; ++toggle) {
        SCOPED_TRACE(toggle);
        ASSERT_TRUE(window->SetFullScreen(true));
        // Waits for the size the window really has, for about two seconds at the longest; SDL's
        // own idea of the size can change before the window does.
        for (int i = 0; i < 200 && ShownWindowSize(window->Handle()) != WindowSize{display.w, display.h}; ++i) {
            window->Pump();
            SDL_Delay(10);
        }
        EXPECT_EQ(ShownWindowSize(window->Handle()), (WindowSize{display.w, display.h}));
        ASSERT_TRUE(window->PresentFrame(FrameBuffer(800, 600, 0x808080).View()));
        // The middle of the letterbox is the middle of the picture at any display size, so the
        // test can expect (400, 300) without knowing the display.
        const PixelRect box = LetterboxRect({display.w, display.h}, {800, 600});
        Drain(*window);
        motion.motion.x = box.x + box.width / 2;
        motion.motion.y = box.y + box.height / 2;
        window->HandleEvent(motion);
        EXPECT_EQ(Drain(*window), (std::vector<MessageRecord>{{WM_MOUSEMOVE, 0, MakeLParam(400, 300)}}));

        ASSERT_TRUE(window->SetFullScreen(false));
        for (int i = 0; i < 200 && ShownWindowSize(window->Handle()) != WindowSize{800, 600}; ++i) {
            window->Pump();
            SDL_Delay(10);
        }
        EXPECT_EQ(ShownWindowSize(window->Handle()), (WindowSize{800, 600}));
        ASSERT_TRUE(window->PresentFrame(FrameBuffer(800, 600, 0x808080).View()));
        Drain(*window);
        // Back at 800 by 600 nothing is scaled or shifted, so window and picture coordinates are
        // equal. A letterbox kept from full screen would move the point.
        motion.motion.x = 100;
        motion.motion.y = 200;
        window->HandleEvent(motion);
        EXPECT_EQ(Drain(*window), (std::vector<MessageRecord>{{WM_MOUSEMOVE, 0, MakeLParam(100, 200)}}));
    }
}

TEST_F(SdlBackendTest, TheMouseMapsThroughTheSizeTheWindowReallyHas)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"stale", &error);
    ASSERT_NE(window, nullptr) << error;
    window->Show(ShowCommand::Show);
    PumpUntilSize(*window, 800, 600);
    // Asked of SDL alone, full screen changes SDL's idea of the size but not the window, as
    // where no window manager carries the request out.
    ASSERT_EQ(SDL_SetWindowFullscreen(window->Handle(), SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    window->Pump();
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    // The two sizes have to disagree for the test to mean anything: SDL reports a new size while
    // the window still has its own.
    ASSERT_NE(w, 800);
    ASSERT_EQ(ShownWindowSize(window->Handle()), (WindowSize{800, 600}));
    ASSERT_TRUE(window->PresentFrame(FrameBuffer(800, 600, 0x808080).View()));
    Drain(*window);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->Id();
    // Mapped through SDL's size the point would move: if that were 1600 by 1200, for example,
    // (100, 500) would become (50, 250).
    motion.motion.x = 100;
    motion.motion.y = 500;
    window->HandleEvent(motion);
    EXPECT_EQ(Drain(*window), (std::vector<MessageRecord>{{WM_MOUSEMOVE, 0, MakeLParam(100, 500)}}));
}

// Asking the server for the window's size waits for its answer: frames after frames ask once,
// and any window event or full-screen switch asks again, so that a changed size is still seen.
TEST_F(SdlBackendTest, PresentingAsksTheWindowsSizeOnlyWhenItMayHaveChanged)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"kept", &error);
    ASSERT_NE(window, nullptr) << error;
    window->Show(ShowCommand::Show);
    PumpUntilSize(*window, 800, 600);
    window->Pump();
    const FrameBuffer frame(800, 600, 0x808080);
    ASSERT_TRUE(window->PresentFrame(frame.View()));
    const int asked = ShownWindowSizeRequests();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(window->PresentFrame(frame.View()));
    EXPECT_EQ(ShownWindowSizeRequests(), asked);

    for (const SDL_WindowEventID kind :
        {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MOVED}) {
        SCOPED_TRACE(int(kind));
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->Id();
        event.window.event = kind;
        // The event marks the kept size as out of date; the first frame after it asks, and the
        // second uses the answer. Hence one request for two frames.
        const int before = ShownWindowSizeRequests();
        window->HandleEvent(event);
        ASSERT_TRUE(window->PresentFrame(frame.View()));
        ASSERT_TRUE(window->PresentFrame(frame.View()));
        EXPECT_EQ(ShownWindowSizeRequests(), before + 1);
    }

    // Without a window manager the window covers the display at once; the letterbox follows it
    // and the mouse maps through it.
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    // There is no Pump and no wait before the next frame: the switch itself has to make
    // PresentFrame ask for the size again.
    ASSERT_TRUE(window->SetFullScreen(true));
    ASSERT_TRUE(window->PresentFrame(frame.View()));
    const PixelRect box = LetterboxRect({display.w, display.h}, {800, 600});
    Drain(*window);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->Id();
    motion.motion.x = box.x + box.width / 2;
    motion.motion.y = box.y + box.height / 2;
    window->HandleEvent(motion);
    EXPECT_EQ(Drain(*window), (std::vector<MessageRecord>{{WM_MOUSEMOVE, 0, MakeLParam(400, 300)}}));
}

TEST_F(SdlBackendTest, ALargerWindowLetterboxesAndKeepsPictureCoordinates)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"large", &error);
    ASSERT_NE(window, nullptr) << error;
    window->SetMaximizeBox(true);
    window->Show(ShowCommand::Show);
    // The desktop makes the window larger (as full screen does): the picture keeps its size.
    SDL_SetWindowSize(window->Handle(), 1000, 600);
    PumpUntilSize(*window, 1000, 600);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 600);
    EXPECT_EQ(window->ClientSize(), (WindowSize{800, 600}));
    EXPECT_TRUE(window->PresentFrame(FrameBuffer(800, 600, 0x808080).View()));
    // The picture in the middle, black bars at the sides.
    SDL_Renderer* renderer = SDL_GetRenderer(window->Handle());
    ASSERT_NE(renderer, nullptr);
    // A window 1000 wide leaves 200 columns beside the picture, 100 on each side: 50 and 950 fall
    // in the bars and 500 in the picture.
    for (auto [x, expected] : {std::pair{50, 0x000000u}, std::pair{500, 0x808080u}, std::pair{950, 0x000000u}}) {
        // A start value unlike either expected colour, so a read that wrote nothing cannot pass.
        uint32_t pixel = 0xDEADBEEF;
        const SDL_Rect one{x, 300, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0) << SDL_GetError();
        EXPECT_EQ(pixel & 0xFFFFFF, expected) << "at x " << x;
    }

    Drain(*window);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->Id();
    // With a left bar of 100 columns, x 100 gives 0 and 899 gives 799; 99 gives -1 and 900 gives
    // 800, one column outside each edge. Points in the bars are reported as they fall, not clamped
    // to the picture.
    const std::pair<int, int> points[] = {{100, 0}, {899, 599}, {500, 300}, {99, 10}, {900, 10}};
    for (auto [x, y] : points) {
        motion.motion.x = x;
        motion.motion.y = y;
        window->HandleEvent(motion);
    }
    // The picture sits in the middle 800 columns; the bars map outside it.
    EXPECT_EQ(Drain(*window),
        (std::vector<MessageRecord>{{WM_MOUSEMOVE, 0, MakeLParam(0, 0)}, {WM_MOUSEMOVE, 0, MakeLParam(799, 599)},
            {WM_MOUSEMOVE, 0, MakeLParam(400, 300)}, {WM_MOUSEMOVE, 0, MakeLParam(-1, 10)},
            {WM_MOUSEMOVE, 0, MakeLParam(800, 10)}}));
}

// The colour the window shows at (x, y).
uint32_t Shown(SdlWindow& window, int x, int y)
{
    // The position is in window coordinates, bars included. The check uses EXPECT because gtest's
    // ASSERT macros need a function that returns void.
    uint32_t pixel = 0xDEADBEEF;
    const SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window.Handle()), &one, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0)
        << SDL_GetError();
    return pixel & 0xFFFFFF;
}

// A frame that changed in part shows whole: its changed part over what the window showed, and
// all of it again after the window's surface was made anew.
TEST_F(SdlBackendTest, AFrameChangedInPartShowsWholeAlsoAfterTheWindowChanged)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"parts", &error);
    ASSERT_NE(window, nullptr) << error;
    window->SetMaximizeBox(true);
    window->Show(ShowCommand::Show);
    PumpUntilSize(*window, 800, 600);
    FrameBuffer frame(800, 600, 0x808080);
    ASSERT_TRUE(window->PresentFrame(frame.View()));
    for (int y = 100; y < 150; ++y)
        for (int x = 100; x < 150; ++x)
            frame.At(x, y) = 0x00FF00;
    // `none` is an empty list, which says that nothing changed; leaving the argument out, as the
    // first PresentFrame does, names no parts and presents the whole frame.
    const std::vector<PixelRect> part{{100, 100, 50, 50}}, none;
    ASSERT_TRUE(window->PresentFrame(frame.View(), &part));
    EXPECT_EQ(Shown(*window, 120, 120), 0x00FF00u);
    EXPECT_EQ(Shown(*window, 400, 300), 0x808080u);
    EXPECT_EQ(Shown(*window, 99, 99), 0x808080u);

    // Larger, the window letterboxes the picture; back at its size, it shows it whole again.
    SDL_SetWindowSize(window->Handle(), 1000, 600);
    PumpUntilSize(*window, 1000, 600);
    // Nothing changed in the frame, but the window's size did, so the empty list must not stop the
    // picture from being drawn whole.
    ASSERT_TRUE(window->PresentFrame(frame.View(), &none));
    EXPECT_EQ(Shown(*window, 50, 300), 0x000000u);
    // The left bar is 100 wide: window column 220 is picture column 120, inside the green square.
    EXPECT_EQ(Shown(*window, 220, 120), 0x00FF00u);
    EXPECT_EQ(Shown(*window, 500, 300), 0x808080u);
    SDL_SetWindowSize(window->Handle(), 800, 600);
    PumpUntilSize(*window, 800, 600);
    ASSERT_TRUE(window->PresentFrame(frame.View(), &none));
    for (auto [x, y, expected] : {std::tuple{120, 120, 0x00FF00u}, std::tuple{400, 300, 0x808080u},
             std::tuple{799, 599, 0x808080u}, std::tuple{0, 0, 0x808080u}})
        EXPECT_EQ(Shown(*window, x, y), expected) << "at " << x << ", " << y;
}

std::vector<uint32_t> ShownWhole(SdlWindow& window, int width, int height)
{
    // Rows follow each other without padding, so pixel (x, y) is at y * width + x, the order in
    // which the tests compare it with a FrameBuffer's pixels.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(SDL_RenderReadPixels(
                  SDL_GetRenderer(window.Handle()), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4),
        0)
        << SDL_GetError();
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// A frame changed in part goes to the display in those parts only, and the window shows the whole
// frame; after an exposure, or with frames paced to the vertical blank, all of it goes again.
TEST_F(SdlBackendTest, AFrameChangedInPartIsSentToTheDisplayInThosePartsOnly)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"sent parts", &error);
    ASSERT_NE(window, nullptr) << error;
    window->Show(ShowCommand::Show);
    PumpUntilSize(*window, 800, 600);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window->Handle()), &info), 0);
    // The exact counts below are for the software renderer; with another one the test is skipped,
    // not failed.
    if (!(info.flags & SDL_RENDERER_SOFTWARE))
        GTEST_SKIP() << "the window is not drawn by the software renderer";
    FrameBuffer frame(800, 600, 0x808080);
    ASSERT_TRUE(window->PresentFrame(frame.View()));
    window->Pump();
    ASSERT_TRUE(window->PresentFrame(frame.View())); // whatever the showing of the window asked for
    constexpr uint64_t kWhole = 800 * 600;
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = window->Id();
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    struct Step {
        const char* name;
        std::vector<PixelRect> parts;
        std::function<bool()> before; // false: the step does not apply
        uint64_t sent;
    };
    // The steps run on one window and build on each other. The corners cost 4 pixels, not the
    // 480000 of a rectangle around them; AgainInPart shows that an exposure costs one whole frame
    // and the next one goes in parts again.
    const std::vector<Step> steps = {
        {"OnePart", {{100, 100, 50, 50}}, nullptr, 50 * 50},
        {"TheCorners", {{0, 0, 1, 1}, {799, 0, 1, 1}, {0, 599, 1, 1}, {799, 599, 1, 1}}, nullptr, 4},
        {"Nothing", {}, nullptr, 0},
        {"AfterAnExposure", {{10, 10, 5, 5}},
            [&] {
                window->HandleEvent(exposed);
                return true;
            },
            kWhole},
        {"AgainInPart", {{300, 20, 400, 2}}, nullptr, 400 * 2},
        {"PacedToTheBlank", {{20, 300, 3, 3}}, [&] { return window->SetVSync(true); }, kWhole},
        {"NotPacedAnyMore", {{500, 500, 7, 1}}, [&] { return window->SetVSync(false); }, 7},
    };
    uint32_t colour = 0x102030;
    for (const Step& step : steps) {
        if (step.before && !step.before())
            continue;
        // Each step gets a new colour, so a part that was not sent shows what was there before
        // instead of passing. Seven additions do not carry from one colour channel into the next.
        colour += 0x0A0B0C;
        for (const PixelRect& part : step.parts)
            for (int y = part.y; y < part.y + part.height; ++y)
                for (int x = part.x; x < part.x + part.width; ++x)
                    frame.At(x, y) = colour;
        const uint64_t sent = window->SentPixels();
        ASSERT_TRUE(window->PresentFrame(frame.View(), &step.parts)) << step.name;
        EXPECT_EQ(window->SentPixels() - sent, step.sent) << step.name;
        const std::vector<uint32_t> shown = ShownWhole(*window, 800, 600);
        // Sending few pixels is worth nothing if the window is stale, so each step also compares
        // the whole window with the frame.
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), frame.pixels.begin(), frame.pixels.end())) << step.name;
    }
}

// A frame of one colour scaled into a letterbox is filled rather than copied: the window shows
// what the scaled copy shows, and the next frame changed in part still shows whole.
TEST_F(SdlBackendTest, AOneColourFrameScaledShowsAsTheScaledCopyWould)
{
    std::string error;
    auto window = SdlWindow::Create(800, 600, L"one colour", &error);
    ASSERT_NE(window, nullptr) << error;
    window->SetMaximizeBox(true);
    window->Show(ShowCommand::Show);
    SDL_SetWindowSize(window->Handle(), 1000, 900);
    PumpUntilSize(*window, 1000, 900);
    window->Pump();
    // 1000 / 800 is 1.25 and 900 / 600 is 1.5; the smaller one fits, so the picture becomes 1000
    // by 750 with bars of 75 rows above and below.
    const PixelRect box = LetterboxRect({1000, 900}, {800, 600});
    ASSERT_NE(box.width, 800); // scaled, with bars

    // The reference: the same colour with one other pixel in a corner goes through the copy.
    FrameBuffer marked(800, 600, 0x336699);
    marked.At(0, 0) = 0x000000;
    ASSERT_TRUE(window->PresentFrame(marked.View()));
    const std::vector<uint32_t> copied = ShownWhole(*window, 1000, 900);
    const FrameBuffer plain(800, 600, 0x336699);
    ASSERT_TRUE(window->PresentFrame(plain.View()));
    const std::vector<uint32_t> filled = ShownWhole(*window, 1000, 900);
    int differing = 0;
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1000; ++x) {
            // Leaves out the 4 by 4 window pixels at the picture's corner, where the black mark,
            // scaled by 1.25, shows in the copy but not in the fill.
            const bool nearMark = x < box.x + 4 && y < box.y + 4;
            if (!nearMark && filled[y * 1000 + x] != copied[y * 1000 + x])
                ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(filled[(box.y + box.height / 2) * 1000 + box.x + box.width / 2], 0x336699u);
    EXPECT_EQ(filled[0], 0x000000u);

    // Another picture, then one colour again, then a part changed: the texture is filled anew
    // and shows none of the picture before.
    FrameBuffer grey(800, 600, 0x808080);
    // One black pixel sends this grey through the copy, so the texture holds an older picture that
    // the following steps could uncover.
    grey.At(0, 0) = 0x000000;
    ASSERT_TRUE(window->PresentFrame(grey.View()));
    ASSERT_TRUE(window->PresentFrame(plain.View()));
    FrameBuffer square(800, 600, 0x336699);
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 200; ++x)
            square.At(x, y) = 0x00FF00;
    const std::vector<PixelRect> part{{100, 100, 100, 100}};
    // The list names just the green square, so the rest must already be right from the plain
    // frame; grey there would mean that the fill had left the texture behind.
    ASSERT_TRUE(window->PresentFrame(square.View(), &part));
    const std::vector<uint32_t> shown = ShownWhole(*window, 1000, 900);
    EXPECT_EQ(shown[(box.y + box.height / 2) * 1000 + box.x + box.width / 2], 0x336699u);
    // Picture point (150, 150) lands at column 187 and row 75 + 187 = 262. Multiplying before
    // dividing keeps the integer arithmetic from losing the scale. The next point, (700, 500),
    // lands at (875, 700), outside the square.
    EXPECT_EQ(shown[(box.y + 150 * box.height / 600) * 1000 + box.x + 150 * box.width / 800], 0x00FF00u);
    EXPECT_EQ(shown[(box.y + 500 * box.height / 600) * 1000 + box.x + 700 * box.width / 800], 0x336699u);
}

TEST_F(SdlBackendTest, AudioDevicePullsFromTheMixer)
{
    std::unique_ptr<AudioDevice> device = GetBackend().CreateAudioDevice();
    // SDL asks for sound on a thread of its own while the test reads the counter, so it is atomic.
    std::atomic<uint64_t> frames{0};
    std::string error;
    ASSERT_TRUE(device->Open(
        [&frames](int16_t* samples, size_t count) {
            samples[0] = 1;
            frames += count;
        },
        &error))
        << error;
    device->Needed(); // as the mixer tells it once it has something to play
    // Wait (generously) until the device has asked for sound at least once.
    for (int i = 0; i < 1000 && frames.load() == 0; ++i)
        SDL_Delay(10);
    EXPECT_GT(frames.load(), 0u);
    {
        // Holds off the next pull while the two counters are compared; a pull between the two
        // reads would make them differ. The block ends the lock before Close.
        AudioLock hold(*device);
        EXPECT_EQ(device->FramesPulled(), frames.load());
    }
    // `frames` is declared after `device` and is destroyed before it, so closing here ends the
    // pulls while the counter they add to still exists.
    device->Close();
    EXPECT_FALSE(device->IsOpen());
}

TEST_F(SdlBackendTest, InstallsItsMessageBoxesAndClipboardAndUninstallGoesBackToHeadless)
{
    EXPECT_NE(&GetMessageBoxService(), static_cast<MessageBoxService*>(&GetHeadlessMessageBoxSink()));
    const std::wstring text = L"\u041a\u043e\u043f\u0438\u044f copy";
    GetClipboard().SetText(text);
    EXPECT_EQ(GetClipboard().GetText(), text);
    // SDL returns a copy in UTF-8 that belongs to the caller and has to be freed with SDL_free.
    char* utf8 = SDL_GetClipboardText();
    EXPECT_STREQ(utf8, "\xD0\x9A\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x8F copy"); // the desktop's copy
    SDL_free(utf8);
    UninstallSdlBackend();
    EXPECT_EQ(GetClipboard().GetText(), L""); // the memory clipboard again
    EXPECT_STREQ(GetBackend().Name(), "headless");
    EXPECT_EQ(&GetMessageBoxService(), static_cast<MessageBoxService*>(&GetHeadlessMessageBoxSink()));
    std::string error;
    // Puts the back end back for tests that may run after this one, whose SetUp asks for "sdl",
    // and for TearDownTestSuite, which uninstalls it.
    ASSERT_TRUE(InstallSdlBackend(&error)) << error;
}

} // namespace
} // namespace platform::sdl
