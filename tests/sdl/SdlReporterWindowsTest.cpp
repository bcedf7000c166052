// The crash reporter's windows in SDL windows under the (virtual) display: how they look, what
// their buttons, close boxes and comment box answer, and how the progress window asks for the
// abort.
#include "platform/sdl/SdlReporterWindows.h"

#include "GoldenImage.h"
#include "SdlTestEvents.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlReporterPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::sdl {
namespace {

using crash::ControlFont;
using crash::WindowControl;
using crash::WindowSpec;

// Sets the fields that the controls of these windows share; `framed`, `editable` and `enabled`
// keep WindowControl's defaults, so a caller that needs another value changes the returned copy
// before pushing it. Leaving out `font` gives a default ControlFont, as for the comment box and
// the progress window's Abort.
WindowControl Control(const char* kind, std::wstring text, int x, int y, int width, int height, ControlFont font = {})
{
    WindowControl control;
    control.kind = kind;
    control.text = std::move(text);
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    control.font = font;
    return control;
}

// Builds four heading lines, the last one blank, and then `lines` rows. Counting from 1000 keeps
// the number at four digits, so the rows are equally long yet differ from each other, and a
// picture shows which ones are in view.
std::wstring Report(int lines)
{
    std::wstring report
        = L"Exception: Access Violation (code 0xc0000005) at address 0000000000401A2B in thread 1F2E\r\n"
          L"Module: crash_probe\r\nLogical Address: 0001:00000A2B\r\n\r\n";
    for (int i = 0; i < lines; ++i)
        report += L"0000000000401A2B  00007FFD1234" + std::to_wstring(1000 + i) + L"  0001:00000A2B crash_probe\r\n";
    return report;
}

// The reporter's three windows as it lays them out.
WindowSpec CrashWindow(bool canSend)
{
    // The tests address controls by their place in this list: 0 the message, 1 the report, 2 Send
    // Report, 3 Close Now. Pushing them in another order would send the clicks and the scrolling
    // checks to the wrong control.
    WindowSpec window{"SEHWindow", L"Fatal Error!", 64, 64, 400, 300, {}};
    window.controls.push_back(
        Control("EDIT", L"An unexpected error has occured!", 8, 8, 384, 84, ControlFont{"Arial", 9, true}));
    WindowControl report = Control("EDIT", Report(30), 8, 92, 384, 168, ControlFont{"Courier New", 8, false});
    report.framed = true;
    window.controls.push_back(report);
    WindowControl send = Control("BUTTON", L"Send Report", 8, 268, 188, 24, ControlFont{"Arial", 9, true});
    send.enabled = canSend;
    window.controls.push_back(send);
    window.controls.push_back(Control("BUTTON", L"Close Now", 204, 268, 188, 24, ControlFont{"Arial", 9, true}));
    return window;
}

WindowSpec CommentWindow()
{
    WindowSpec window{"SubmitInfoWindow", L"Error Details", 80, 80, 400, 300, {}};
    window.controls.push_back(
        Control("EDIT", L"Please help out by providing as much information as you can about this crash.", 8, 8, 384, 84,
            ControlFont{"Arial", 9, true}));
    WindowControl comment = Control("EDIT", L"", 8, 92, 384, 168);
    comment.editable = true;
    comment.framed = true;
    window.controls.push_back(comment);
    window.controls.push_back(Control("BUTTON", L"Continue", 8, 268, 188, 24, ControlFont{"Arial", 9, true}));
    window.controls.push_back(Control("BUTTON", L"Abort", 204, 268, 188, 24, ControlFont{"Arial", 9, true}));
    return window;
}

WindowSpec ProgressWindow()
{
    WindowSpec window{"SEHProgressWindow", L"Submitting Report", 64, 64, 240, 64, {}};
    window.controls.push_back(Control("EDIT", L"Please Wait", 24, 10, 224, 24, ControlFont{"Tahoma", 10, true}));
    window.controls.push_back(Control("BUTTON", L"Abort", 72, 36, 96, 22));
    return window;
}

// Turns a control into the rectangle that EventMaker::Click hits in the middle: Send Report at 8,
// 268 with a size of 188 by 24 is clicked at (102, 280).
DialogRect Rect(const WindowControl& c) { return DialogRect{c.x, c.y, c.width, c.height}; }

std::vector<SDL_Event> Join(std::vector<std::vector<SDL_Event>> parts)
{
    std::vector<SDL_Event> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool LooksAsDrawn(const char* golden, SdlReporterPanel& panel)
{
    // Draw runs after the events were handled, so the picture shows their effect. The last value
    // is the row length in bytes, at four bytes a pixel.
    const FrameBuffer& picture = panel.Draw();
    return TestSupport::MatchesGolden(
        golden, {picture.pixels.data(), picture.width, picture.height, picture.width * 4});
}

class SdlReporterWindowsTest : public SdlDialogTest {
protected:
    // Pushes the script's events once the next window is shown.
    void Script(std::function<std::vector<SDL_Event>(const EventMaker&)> script)
    {
        // SDL events carry a window id, which exists only once the window does, so the script is
        // run from the hook and not before. The hook owns a copy of `script`, but what the script
        // itself captured by reference must live until Show returns.
        windows.SetShownHook([script](uint32_t id) {
            for (SDL_Event& event : script(EventMaker{id}))
                SDL_PushEvent(&event);
        });
    }

    SdlReporterWindows windows;
};

TEST_F(SdlReporterWindowsTest, WindowsLookAsDrawn)
{
    const EventMaker m;
    SdlReporterPanel crash(CrashWindow(false), SdlReporterPanel::Kind::Answering);
    crash.HandleEvent(m.Wheel(-2)); // six lines down the report
    EXPECT_TRUE(LooksAsDrawn("sdl/reporter-crash", crash));

    SdlReporterPanel comment(CommentWindow(), SdlReporterPanel::Kind::Answering);
    for (const SDL_Event& e :
        m.Typing("It crashed when I opened the second level, right after the intro music stopped."))
        comment.HandleEvent(e);
    comment.HandleEvent(m.Key(SDLK_RETURN));
    comment.HandleEvent(m.Text("Twice."));
    comment.HandleEvent(m.Key(SDLK_LEFT, KMOD_LSHIFT));
    EXPECT_TRUE(LooksAsDrawn("sdl/reporter-comment", comment));

    SdlReporterPanel progress(ProgressWindow(), SdlReporterPanel::Kind::Progress);
    progress.SetFirstText(L"Please Wait . . .");
    EXPECT_TRUE(LooksAsDrawn("sdl/reporter-progress", progress));
}

TEST_F(SdlReporterWindowsTest, ButtonsAndTheCloseBoxAnswer)
{
    const WindowSpec crash = CrashWindow(true);
    const WindowSpec disabled = CrashWindow(false);
    struct Case {
        const char* what;
        WindowSpec window;
        std::function<std::vector<SDL_Event>(const EventMaker&)> script;
        std::wstring button;
    };
    const Case cases[] = {
        {"a click on Send Report", crash, [&](const EventMaker& m) { return m.Click(Rect(crash.controls[2])); },
            L"Send Report"},
        {"a click on Close Now", crash, [&](const EventMaker& m) { return m.Click(Rect(crash.controls[3])); },
            L"Close Now"},
        {"the close box", crash, [](const EventMaker& m) { return std::vector<SDL_Event>{m.Close()}; }, L""},
        {"a press let go elsewhere, then the close box", crash,
            [&](const EventMaker& m) {
                const DialogRect send = Rect(crash.controls[2]);
                // The press lands on Send Report at (12, 272) and the release at (1, 1), outside
                // the controls. Neither ends the window, so Close must follow; an answer of Send
                // Report would mean that the press alone was enough.
                return std::vector<SDL_Event>{m.Button(true, send.x + 4, send.y + 4), m.Button(false, 1, 1), m.Close()};
            },
            L""},
        {"a disabled button does not answer", disabled,
            [&](const EventMaker& m) {
                // Both clicks are queued. Had the first been taken, the answer would be Send
                // Report; the second hits an enabled button and ends the window.
                return Join({m.Click(Rect(disabled.controls[2])), m.Click(Rect(disabled.controls[3]))});
            },
            L"Close Now"},
    };
    for (const Case& c : cases) {
        Script(c.script);
        // Show returns when something answers, so each script has to end with an event that closes
        // the window.
        EXPECT_EQ(windows.Show(c.window).button, c.button) << c.what;
    }
}

TEST_F(SdlReporterWindowsTest, TheCommentBoxTakesWhatIsTyped)
{
    const WindowSpec window = CommentWindow();
    const DialogRect next = Rect(window.controls[2]);
    const DialogRect abort = Rect(window.controls[3]);
    struct Case {
        const char* what;
        std::function<std::vector<SDL_Event>(const EventMaker&)> script;
        std::wstring button;
        std::string text;
    };
    const Case cases[] = {
        {"typed lines, then Continue",
            [&](const EventMaker& m) {
                return Join({{m.Text("it broke"), m.Key(SDLK_RETURN), m.Text("tw"), m.Text("ice")}, m.Click(next)});
            },
            L"Continue", "it broke\r\ntwice"},
        {"editing keys",
            [&](const EventMaker& m) {
                // From abc and def on two lines: Up goes to the end of abc, Home and Delete take
                // the a, End and the typing give bc!. Down keeps column 3, the end of def, where
                // Backspace takes the f.
                return Join(
                    {{m.Text("abc"), m.Key(SDLK_RETURN), m.Text("def"), m.Key(SDLK_UP), m.Key(SDLK_HOME),
                         m.Key(SDLK_DELETE), m.Key(SDLK_END), m.Text("!"), m.Key(SDLK_DOWN), m.Key(SDLK_BACKSPACE)},
                        m.Click(next)});
            },
            L"Continue", "bc!\r\nde"},
        {"Ctrl+A and typing replace everything",
            [&](const EventMaker& m) {
                return Join({{m.Text("first"), m.Key(SDLK_a, KMOD_LCTRL), m.Text("second")}, m.Click(next)});
            },
            L"Continue", "second"},
        {"code page text",
            [&](const EventMaker& m) {
                // The two bytes are UTF-8 for U+0416, which Windows-1251 holds in the single byte
                // 0xC6.
                return Join({{m.Text("\xD0\x96")}, m.Click(next)});
            },
            L"Continue", "\xC6"},
        {"Abort",
            [&](const EventMaker& m) {
                // Abort returns the typed text as well, so a caller has to look at the button to
                // tell the two answers apart.
                return Join({{m.Text("never sent")}, m.Click(abort)});
            },
            L"Abort", "never sent"},
    };
    for (const Case& c : cases) {
        Script(c.script);
        const crash::WindowAnswer answer = windows.Show(window);
        EXPECT_EQ(answer.button, c.button) << c.what;
        EXPECT_EQ(answer.text, c.text) << c.what;
    }
}

TEST_F(SdlReporterWindowsTest, LongTextsWrapAndScroll)
{
    const EventMaker m;
    SdlReporterPanel comment(CommentWindow(), SdlReporterPanel::Kind::Answering);
    // The test font is 8 pixels wide: a line of the box holds 45 characters, the box 16 lines.
    const int perLine = comment.TextArea(1).width / 8;
    const int visible = comment.VisibleLines(1);
    ASSERT_EQ(perLine, 45);
    ASSERT_EQ(visible, 16);
    // Words move to the next line whole; a word longer than a line is cut.
    for (const SDL_Event& e : m.Typing("word word word word word word word word word word"))
        comment.HandleEvent(e);
    // Ten words and nine spaces are 49 characters. Nine words take 44 of the 45 columns, so the
    // tenth goes to the second line.
    EXPECT_EQ(comment.LineCount(1), 2u);
    comment.HandleEvent(m.Key(SDLK_a, KMOD_LCTRL));
    for (const SDL_Event& e : m.Typing(std::string(100, 'x')))
        comment.HandleEvent(e);
    EXPECT_EQ(comment.LineCount(1), 3u);
    // Typing past the last visible line scrolls to keep the caret in view.
    for (int i = 0; i < 20; ++i)
        comment.HandleEvent(m.Key(SDLK_RETURN));
    EXPECT_EQ(comment.LineCount(1), 23u);
    EXPECT_EQ(comment.TopLine(1), 23 - visible);
    comment.HandleEvent(m.Key(SDLK_HOME, KMOD_LCTRL));
    EXPECT_EQ(comment.TopLine(1), 0);

    // The report scrolls by the wheel, the track and the thumb, never past its end.
    SdlReporterPanel crash(CrashWindow(true), SdlReporterPanel::Kind::Answering);
    const DialogRect track = crash.ScrollTrack(1);
    // The highest top line: with it the final line of the report sits at the bottom of the box.
    const int last = static_cast<int>(crash.LineCount(1)) - crash.VisibleLines(1);
    ASSERT_GT(last, 0);
    crash.HandleEvent(m.Wheel(-1));
    EXPECT_EQ(crash.TopLine(1), 3);
    crash.HandleEvent(m.Button(true, track.x + 4, track.Bottom() - 2));
    crash.HandleEvent(m.Button(false, track.x + 4, track.Bottom() - 2));
    EXPECT_EQ(crash.TopLine(1), 3 + crash.VisibleLines(1));
    crash.HandleEvent(m.Wheel(-100));
    EXPECT_EQ(crash.TopLine(1), last);
    crash.HandleEvent(m.Button(true, track.x + 4, track.Bottom() - 2));
    crash.HandleEvent(m.Motion(track.x + 4, track.y - 200));
    crash.HandleEvent(m.Button(false, track.x + 4, track.y));
    EXPECT_EQ(crash.TopLine(1), 0);
}

// The progress window's poll: counts its calls and the aborts asked for; the upload ends after
// `endAfter` calls, or at the first abort.
struct Upload {
    int calls = 0;
    int aborts = 0;
    // A bound for the abort cases: if no abort came, the poll would still end the window after
    // 1000 calls, with a failed check instead of a hang.
    int endAfter = 1000;

    static bool Poll(void* data, bool abort)
    {
        Upload& upload = *static_cast<Upload*>(data);
        ++upload.calls;
        if (abort)
            ++upload.aborts;
        // True means go on. With `endAfter` 5 the first four calls return true and the fifth,
        // where 5 < 5 fails, returns false.
        return !abort && upload.calls < upload.endAfter;
    }
};

TEST_F(SdlReporterWindowsTest, TheProgressWindowStaysUntilTheUploadEnds)
{
    const WindowSpec window = ProgressWindow();
    Upload done;
    done.endAfter = 5;
    windows.SetShownHook(nullptr);
    windows.ShowWhile(window, Upload::Poll, &done);
    EXPECT_EQ(done.calls, 5);
    EXPECT_EQ(done.aborts, 0);

    // Abort and the close box only ask the upload to abort.
    for (bool closeBox : {false, true}) {
        Upload aborted;
        Script([&](const EventMaker& m) {
            return closeBox ? std::vector<SDL_Event>{m.Close()} : m.Click(Rect(window.controls[1]));
        });
        windows.ShowWhile(window, Upload::Poll, &aborted);
        EXPECT_EQ(aborted.aborts, 1) << closeBox;
    }
}

} // namespace
} // namespace platform::sdl
