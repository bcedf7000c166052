// The demo player's dialogs in SDL windows under the (virtual) display: how they look, and how
// they answer scripted mouse and keyboard events.
#include "platform/sdl/SdlPlayerDialogs.h"

#include "GoldenImage.h"
#include "SdlTestEvents.h"
#include "platform/Backend.h"
#include "platform/WindowsMessages.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlEntryDialog.h"
#include "platform/sdl/SdlListDialog.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {
namespace {

std::vector<std::wstring> Markers(int count)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(L"Marker " + std::to_wstring(i) + L" (00:00:" + std::to_wstring(10 + i) + L")");
    return lines;
}

// Halves are rounded down, which still gives a pixel inside any rectangle that is not empty.
int CentreX(const DialogRect& r) { return r.x + r.width / 2; }
int CentreY(const DialogRect& r) { return r.y + r.height / 2; }

class SdlPlayerDialogsTest : public SdlDialogTest {
protected:
    // Runs the dialog with `script` pushed once its window is shown; the script gets the maker
    // of the window's events.
    template <typename Run>
    auto WithScript(std::function<std::vector<SDL_Event>(const EventMaker&)> script, Run run)
    {
        // The events need the window's id, which exists only once the window is shown, so they are
        // made inside the hook. The dialog then handles them in its own loop while run() waits for
        // the answer. A script must therefore contain something that ends the dialog, or the call
        // would not return.
        dialogs.SetShownHook([&](uint32_t id) {
            // SDL_PushEvent copies the event, so the script's vector may go away afterwards.
            for (SDL_Event& event : script(EventMaker{id}))
                SDL_PushEvent(&event);
        });
        return run(dialogs);
    }

    SdlPlayerDialogs dialogs;
};

TEST_F(SdlPlayerDialogsTest, TheBackEndShowsItsOwnDialogs)
{
    // The cast gives null if the back end hands out dialogs of another type.
    EXPECT_NE(dynamic_cast<SdlPlayerDialogs*>(&GetPlayerDialogs()), nullptr);
}

TEST_F(SdlPlayerDialogsTest, DialogsLookAsDrawn)
{
    // The dialog classes can be drawn and fed with events without a window, so the picture does
    // not depend on the window system.
    SdlListDialog list(CreateDialogFont(), Markers(30));
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_DOWN;
    for (int i = 0; i < 3; ++i)
        list.HandleEvent(down);
    // Draw() returns the dialog's pixels at four bytes each, hence the row length of width * 4
    // below.
    const FrameBuffer& listPicture = list.Draw();
    EXPECT_TRUE(TestSupport::MatchesGolden(
        "sdl/player-list", {listPicture.pixels.data(), listPicture.width, listPicture.height, listPicture.width * 4}));

    SdlEntryDialog entry(CreateDialogFont(), L"1:30");
    const FrameBuffer& entryPicture = entry.Draw();
    EXPECT_TRUE(TestSupport::MatchesGolden("sdl/player-entry",
        {entryPicture.pixels.data(), entryPicture.width, entryPicture.height, entryPicture.width * 4}));
}

TEST_F(SdlPlayerDialogsTest, ListAnswersTheMouseAndTheKeyboard)
{
    // A second dialog with the same font and lines, never shown. It only tells where things lie,
    // because the one that ChooseLine() makes is out of the test's reach.
    const SdlListDialog layout(CreateDialogFont(), Markers(30));
    struct Case {
        const char* what;
        std::function<std::vector<SDL_Event>(const EventMaker&)> script;
        // The index of the chosen line, or -1 if the dialog ended without a choice.
        int expected;
    };
    const DialogRect line2 = layout.LineRect(2);
    const Case cases[] = {
        {"double click",
            [&](const EventMaker& m) {
                // The last argument, 2, is the click count that makes the second press a double
                // click. No release follows, as the press already chooses.
                return std::vector<SDL_Event>{m.Button(true, CentreX(line2), CentreY(line2)),
                    m.Button(false, CentreX(line2), CentreY(line2)), m.Button(true, CentreX(line2), CentreY(line2), 2)};
            },
            2},
        {"a click selects, Enter chooses",
            [&](const EventMaker& m) {
                return std::vector<SDL_Event>{
                    m.Button(true, CentreX(line2), CentreY(line2)), m.Key(SDLK_UP), m.Key(SDLK_RETURN)};
            },
            1},
        {"arrows",
            [](const EventMaker& m) {
                return std::vector<SDL_Event>{m.Key(SDLK_DOWN), m.Key(SDLK_DOWN), m.Key(SDLK_DOWN), m.Key(SDLK_RETURN)};
            },
            2},
        {"End",
            [](const EventMaker& m) {
                // The last of 30 lines has index 29. The keypad's Enter chooses like the main one.
                return std::vector<SDL_Event>{m.Key(SDLK_END), m.Key(SDLK_KP_ENTER)};
            },
            29},
        {"Enter with nothing selected, then Escape",
            [](const EventMaker& m) {
                // With no line selected Enter has nothing to choose; the Escape after it makes
                // sure that the dialog ends.
                return std::vector<SDL_Event>{m.Key(SDLK_RETURN), m.Key(SDLK_ESCAPE)};
            },
            -1},
        {"the window closed", [](const EventMaker& m) { return std::vector<SDL_Event>{m.Close()}; }, -1},
    };
    // ChooseLine() builds a new dialog for each case, so no selection carries over.
    for (const Case& c : cases) {
        const int chosen
            = WithScript(c.script, [](SdlPlayerDialogs& d) { return d.ChooseLine(L"Marker List", Markers(30)); });
        EXPECT_EQ(chosen, c.expected) << c.what;
    }
}

TEST_F(SdlPlayerDialogsTest, ListScrollsByWheelTrackAndThumb)
{
    std::vector<std::wstring> lines = Markers(60);
    // One long line makes the content wider than the list, without which there would be no
    // horizontal track to test.
    lines[7] = L"A marker named at length, wider than the list it is shown in (00:00:17)";
    SdlListDialog list(CreateDialogFont(), lines);
    // No window id is needed, since the events go straight to the dialog's handler and not through
    // SDL's queue.
    const EventMaker m;
    const DialogRect track = list.VerticalTrack();
    ASSERT_GT(track.height, 0);
    ASSERT_GT(list.HorizontalTrack().width, 0); // the lines are wider than the list

    list.HandleEvent(m.Wheel(-2));
    EXPECT_EQ(list.TopLine(), 6);
    // Five steps up would be 15 lines; the list stops at the first.
    list.HandleEvent(m.Wheel(5));
    EXPECT_EQ(list.TopLine(), 0);
    // A click on the track below the thumb pages down.
    list.HandleEvent(m.Button(true, CentreX(track), track.Bottom() - 2));
    list.HandleEvent(m.Button(false, CentreX(track), track.Bottom() - 2));
    EXPECT_EQ(list.TopLine(), list.ContentRect().height / (list.LineRect(1).y - list.LineRect(0).y));
    // The thumb dragged to the end of the track shows the last lines; back to the start, the first.
    list.HandleEvent(m.Key(SDLK_HOME));
    // Home has put the thumb at the start of the track, so a press one pixel below the track's top
    // takes hold of it.
    list.HandleEvent(m.Button(true, CentreX(track), track.y + 1));
    // The pointer goes 50 pixels past the end; the drag must stop at the last position instead of
    // running beyond the lines.
    list.HandleEvent(m.Motion(CentreX(track), track.Bottom() + 50));
    const int lastTop = list.TopLine();
    // The top line and the whole lines in view add up to the 60 lines, so the last one is fully
    // visible.
    EXPECT_EQ(lastTop + list.ContentRect().height / (list.LineRect(1).y - list.LineRect(0).y), 60);
    list.HandleEvent(m.Motion(CentreX(track), track.y - 50));
    EXPECT_EQ(list.TopLine(), 0);
    // Ends the drag, so that the thumb is no longer held when the keys are tried.
    list.HandleEvent(m.Button(false, CentreX(track), track.y));
    // Keys keep the selection in view.
    list.HandleEvent(m.Key(SDLK_END));
    EXPECT_EQ(list.Selected(), 59);
    // End scrolls just as far as the thumb did, and no further.
    EXPECT_EQ(list.TopLine(), lastTop);
    // Right and Left scroll sideways and leave the selection alone; one Left takes back one Right.
    list.HandleEvent(m.Key(SDLK_RIGHT));
    EXPECT_GT(list.ScrollX(), 0);
    list.HandleEvent(m.Key(SDLK_LEFT));
    EXPECT_EQ(list.ScrollX(), 0);
}

TEST_F(SdlPlayerDialogsTest, EntryAnswersTheMouseAndTheKeyboard)
{
    // Again a twin that is never shown, made with the same text, to find the buttons of the dialog
    // that EnterLine() opens.
    const SdlEntryDialog layout(CreateDialogFont(), L"1:30");
    const DialogRect ok = layout.OkRect();
    const DialogRect cancel = layout.CancelRect();
    struct Case {
        const char* what;
        std::function<std::vector<SDL_Event>(const EventMaker&)> script;
        // No value means cancelled, which differs from an accepted empty text.
        std::optional<std::wstring> expected;
    };
    const Case cases[] = {
        {"typing replaces the selected text",
            [](const EventMaker& m) {
                // The whole text is selected when the dialog opens, so "2:0" replaces "1:30"; the
                // "5" then goes in behind the caret.
                return std::vector<SDL_Event>{m.Text("2:0"), m.Text("5"), m.Key(SDLK_RETURN)};
            },
            L"2:05"},
        {"End, Backspace, a digit and a click on Ok",
            [&](const EventMaker& m) {
                // End drops the selection and puts the caret last, so Backspace leaves "1:3" and
                // the digit makes "1:35". A button acts on a press and release that both fall on
                // it.
                return std::vector<SDL_Event>{m.Key(SDLK_END), m.Key(SDLK_BACKSPACE), m.Text("5"),
                    m.Button(true, CentreX(ok), CentreY(ok)), m.Button(false, CentreX(ok), CentreY(ok))};
            },
            L"1:35"},
        {"Home, Shift+Right selects one character",
            [](const EventMaker& m) {
                // The selection covers only the "1", which the "2" replaces; the rest stays.
                return std::vector<SDL_Event>{
                    m.Key(SDLK_HOME), m.Key(SDLK_RIGHT, KMOD_LSHIFT), m.Text("2"), m.Key(SDLK_KP_ENTER)};
            },
            L"2:30"},
        {"Left ends the selection at its start; Delete",
            [](const EventMaker& m) {
                // Left does not move past the selection but puts the caret at its start, so Delete
                // takes the "1" and not the whole text.
                return std::vector<SDL_Event>{m.Key(SDLK_LEFT), m.Key(SDLK_DELETE), m.Key(SDLK_RETURN)};
            },
            L":30"},
        {"Tab to Ok, Space",
            [](const EventMaker& m) {
                // Tab moves from the text to Ok, and Space works the focused button, leaving the
                // text as it was.
                return std::vector<SDL_Event>{m.Key(SDLK_TAB), m.Key(SDLK_SPACE)};
            },
            L"1:30"},
        {"Tab twice to Cancel, Enter",
            [](const EventMaker& m) {
                // With the focus on Cancel, Enter works that button instead of accepting the text.
                return std::vector<SDL_Event>{m.Key(SDLK_TAB), m.Key(SDLK_TAB), m.Key(SDLK_RETURN)};
            },
            std::nullopt},
        {"Escape",
            [](const EventMaker& m) {
                // The "9" already typed is thrown away with the dialog.
                return std::vector<SDL_Event>{m.Text("9"), m.Key(SDLK_ESCAPE)};
            },
            std::nullopt},
        {"a click on Cancel",
            [&](const EventMaker& m) {
                return std::vector<SDL_Event>{m.Button(true, CentreX(cancel), CentreY(cancel)),
                    m.Button(false, CentreX(cancel), CentreY(cancel))};
            },
            std::nullopt},
        {"a press on Ok let go elsewhere, then the window closed",
            [&](const EventMaker& m) {
                // If the release at (1, 1) still counted for Ok, the answer would be "1:30". The
                // close request then ends the dialog without one.
                return std::vector<SDL_Event>{
                    m.Button(true, CentreX(ok), CentreY(ok)), m.Button(false, 1, 1), m.Close()};
            },
            std::nullopt},
    };
    for (const Case& c : cases) {
        const auto entered
            = WithScript(c.script, [](SdlPlayerDialogs& d) { return d.EnterLine(L"Jump To Time", L"1:30"); });
        EXPECT_EQ(entered, c.expected) << c.what;
    }
}

TEST_F(SdlPlayerDialogsTest, EntryEditsWithTheMouseAndTheClipboard)
{
    SdlEntryDialog entry(CreateDialogFont(), L"1:30");
    const EventMaker m;
    EXPECT_EQ(entry.SelectionStart(), 0u);
    // All four characters are selected at the start.
    EXPECT_EQ(entry.SelectionEnd(), 4u);
    // The test font advances 8 pixels: a click between "1" and ":" puts the caret there, and a
    // drag to the end selects the rest.
    const int textX = entry.EditRect().x + 3;
    // The border between the first two characters lies 8 pixels in, so 9 is nearest to position 1.
    // The press also drops the old selection.
    entry.HandleEvent(m.Button(true, textX + 9, CentreY(entry.EditRect())));
    EXPECT_EQ(entry.SelectionStart(), 1u);
    EXPECT_EQ(entry.SelectionEnd(), 1u);
    // 100 pixels is well past the 32 that four characters take, so the moving end stops at 4 while
    // the other stays where the press was.
    entry.HandleEvent(m.Motion(textX + 100, CentreY(entry.EditRect())));
    entry.HandleEvent(m.Button(false, textX + 100, CentreY(entry.EditRect())));
    EXPECT_EQ(entry.SelectionStart(), 1u);
    EXPECT_EQ(entry.SelectionEnd(), 4u);

    // Cutting moves ":30" to the clipboard and leaves "1".
    entry.HandleEvent(m.Key(SDLK_x, KMOD_LCTRL));
    EXPECT_EQ(entry.Text(), L"1");
    // The clipboard keeps its text after a paste, so pasting twice gives ":30:30" behind the "1".
    entry.HandleEvent(m.Key(SDLK_v, KMOD_LCTRL));
    entry.HandleEvent(m.Key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(entry.Text(), L"1:30:30");
    // A pasted line break ends what is taken.
    SDL_SetClipboardText("7\r\n8");
    // Selecting everything first makes the paste replace the old text instead of adding to it.
    entry.HandleEvent(m.Key(SDLK_a, KMOD_LCTRL));
    entry.HandleEvent(m.Key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(entry.Text(), L"7");
    // None of the edits, not even the line break in the pasted text, may count as accepting the
    // entry.
    EXPECT_FALSE(entry.Finished());
}

TEST_F(SdlPlayerDialogsTest, RequestsForTheOwnerWaitUntilTheDialogIsGone)
{
    std::string error;
    auto owner = SdlWindow::Create(320, 200, L"owner", &error);
    ASSERT_NE(owner, nullptr) << error;
    owner->Show(ShowCommand::Show);
    // The owner's close request reaches it once the dialog has ended; the desktop's own events
    // may come first, so the owner pumps a few times.
    auto pumpUntilClose = [&owner] {
        MessageRecord record;
        for (int i = 0; i < 50; ++i) {
            owner->Pump();
            // Other messages are taken out and dropped on the way, so that a close request behind
            // them is found.
            while (owner->PeekMessage(record))
                if (record.message == WM_CLOSE)
                    return true;
            SDL_Delay(5);
        }
        return false;
    };
    auto pumpUntilEnd = [&owner] {
        // Waits for the flag and not for a message; it gives up after 50 rounds of at least 5 ms.
        for (int i = 0; i < 50 && !owner->EndRequested(); ++i) {
            owner->Pump();
            SDL_Delay(5);
        }
        return owner->EndRequested();
    };
    // Empties the owner's queue and shows that no close request was waiting, so one found later
    // must come from the event pushed below.
    ASSERT_FALSE(pumpUntilClose());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    // Addressed to the owner, not to the dialog that is open when the event arrives.
    close.window.windowID = owner->Id();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const int chosen = WithScript([&](const EventMaker&) { return std::vector<SDL_Event>{close}; },
        [](SdlPlayerDialogs& d) { return d.ChooseLine(L"Marker List", Markers(3)); });
    // The request for the owner also ends the dialog, without a choice; the owner then still has
    // to receive it.
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(pumpUntilClose());

    // SDL_QUIT names no window. It must end the dialog and still reach the owner, there as a
    // request to end instead of a WM_CLOSE.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const auto entered = WithScript([&](const EventMaker&) { return std::vector<SDL_Event>{quit}; },
        [](SdlPlayerDialogs& d) { return d.EnterLine(L"Jump To Time", L""); });
    // The dialog started with an empty text, so only a missing value shows that it was not
    // accepted.
    EXPECT_FALSE(entered.has_value());
    EXPECT_TRUE(pumpUntilEnd());
}

} // namespace
} // namespace platform::sdl
