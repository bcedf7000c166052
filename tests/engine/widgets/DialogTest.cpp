/*
 * Drives dialogs through a widget manager and a fake application, checking the modal wait, button
 * creation and layout, dragging and drawing. DialogScreen joins application and manager: Show
 * registers a new dialog both as a widget and as the base modal, and Click sends mouse events
 * through the manager, so a press has to find its button by position. The wait tests plug a
 * callback into the application that runs on each step of WaitForResult and may click, remove or
 * delete the dialog there. Tests that need only sizes, labels or colours build dialogs without a
 * manager.
 */
#include "engine/widgets/Dialog.h"

#include "WidgetTestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/DialogButton.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace Engine;
using namespace WidgetTest;

namespace {

struct DialogScreen {
    FakeApp app;
    WidgetManager manager{&app};

    // Equal rectangles, so mouse positions in the tests read directly as widget positions, without
    // scaling.
    DialogScreen() { manager.SetMouseRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)); }
    ~DialogScreen() { manager.RemoveAllWidgets(); }

    // The manager gets a raw pointer while the caller keeps ownership. The caller's pointer is
    // declared after the DialogScreen and so dies before it; the dialog therefore has to leave the
    // manager before the test ends, or RemoveAllWidgets would meet a deleted widget.
    std::unique_ptr<Dialog> Show(int mode, const std::wstring& footer = L"")
    {
        auto dialog = std::make_unique<Dialog>(nullptr, nullptr, 5, true, L"Header", L"Body", footer, mode);
        dialog->Resize(100, 100, 300, 200);
        manager.AddWidget(dialog.get());
        manager.AddBaseModal(dialog.get());
        return dialog;
    }
    void Click(Widget* w)
    {
        // Two pixels inside the top left corner is enough to hit the widget. The absolute position
        // is read at the time of the click, so a moved dialog is still hit.
        WidgetPoint p = w->GetAbsolutePosition();
        manager.MouseDown(p.mX + 2, p.mY + 2, 1);
        manager.MouseUp(p.mX + 2, p.mY + 2, 1);
    }
};

// Writes each call as "event dialogId/buttonId", so the order of press and click can be compared
// as one string.
class RecordingDialogListener : public DialogListener {
public:
    std::vector<std::string> mLog;
    void OnDialogButtonDown(int d, int b) override
    {
        mLog.push_back("down " + std::to_string(d) + "/" + std::to_string(b));
    }
    void OnDialogButtonClicked(int d, int b) override
    {
        mLog.push_back("clicked " + std::to_string(d) + "/" + std::to_string(b));
    }
};

TEST(Dialog, WaitForResultAnswersTheClickedButton)
{
    DialogScreen s;
    auto dialog = s.Show(Dialog::BUTTONS_YES_NO);
    RecordingDialogListener listener;
    dialog->mDialogListener = &listener;
    ASSERT_TRUE(s.manager.HasWidget(dialog->mYesButton.get()));
    // mSteps already counts the running step: the click falls into the third step, and the wait
    // ends with that step, leaving the count at 3.
    s.app.mStep = [&] {
        if (s.app.mSteps == 3)
            s.Click(dialog->mYesButton.get());
        return true;
    };
    EXPECT_EQ(dialog->WaitForResult(true), 1000);
    EXPECT_EQ(s.app.mSteps, 3);
    EXPECT_EQ(Join(listener.mLog), "down 5/1000 | clicked 5/1000");
    // The id 5 comes from Show. The request is recorded under that id, and the test still takes
    // the dialog out of the manager itself.
    EXPECT_EQ(s.app.mKilledDialogs, std::vector<int>{5});
    s.manager.RemoveBaseModal(dialog.get());
    s.manager.RemoveWidget(dialog.get());
}

TEST(Dialog, WaitForResultWithoutAnAnswer)
{
    {
        // Removed from the manager first: the one step runs, then the detached dialog ends the
        // wait with the largest int.
        DialogScreen s;
        auto dialog = s.Show(Dialog::BUTTONS_OK_CANCEL);
        s.manager.RemoveBaseModal(dialog.get());
        s.manager.RemoveWidget(dialog.get());
        // The buttons are widgets of the manager in their own right, so removing the dialog has to
        // take them along.
        EXPECT_FALSE(s.manager.HasWidget(dialog->mYesButton.get()));
        s.app.mStep = [] { return true; };
        EXPECT_EQ(dialog->WaitForResult(false), INT_MAX);
        EXPECT_EQ(s.app.mSteps, 1);
        EXPECT_TRUE(s.app.mKilledDialogs.empty());
    }
    {
        // Removed during the wait.
        DialogScreen s;
        auto dialog = s.Show(Dialog::BUTTONS_OK_CANCEL);
        // The dialog leaves the manager but stays alive in the unique_ptr, so this covers a
        // detached dialog, not a deleted one.
        s.app.mStep = [&] {
            s.manager.RemoveBaseModal(dialog.get());
            s.manager.RemoveWidget(dialog.get());
            return true;
        };
        EXPECT_EQ(dialog->WaitForResult(true), INT_MAX);
        EXPECT_EQ(s.app.mSteps, 1);
    }
    {
        // The application stops.
        DialogScreen s;
        auto dialog = s.Show(Dialog::BUTTONS_OK_CANCEL);
        // A step that returns false ends the wait although the dialog is still attached and
        // unanswered, so here the test has to remove it afterwards.
        s.app.mStep = [] { return false; };
        EXPECT_EQ(dialog->WaitForResult(false), INT_MAX);
        s.manager.RemoveBaseModal(dialog.get());
        s.manager.RemoveWidget(dialog.get());
    }
}

TEST(Dialog, WaitForResultSurvivesTheDialogBeingDeletedDuringAStep)
{
    struct Case {
        const char* name;
        bool clickFirst;
        // INT_MAX stands for "no answer"; 1001 is the id of the No button, next to 1000 for Yes.
        int expected;
    } cases[] = {
        {"deleted unanswered", false, INT_MAX},
        {"answered, then deleted in the same step", true, 1001},
    };
    for (const Case& c : cases) {
        DialogScreen s;
        // Released because the step deletes the dialog; a unique_ptr would delete it a second
        // time.
        Dialog* dialog = s.Show(Dialog::BUTTONS_YES_NO).release();
        s.app.mStep = [&] {
            if (c.clickFirst)
                s.Click(dialog->mNoButton.get());
            // The application removes and deletes the dialog inside the step.
            s.manager.RemoveBaseModal(dialog);
            s.manager.RemoveWidget(dialog);
            delete dialog;
            return true;
        };
        // WaitForResult is still running on the dialog when the step deletes it. The answer 1001
        // must therefore be kept somewhere that outlives the object, and no member may be read
        // after the step.
        EXPECT_EQ(dialog->WaitForResult(true), c.expected) << c.name;
        EXPECT_EQ(s.app.mSteps, 1) << c.name;
        // Already gone: no removal is asked for (a new dialog may carry the id by now).
        EXPECT_TRUE(s.app.mKilledDialogs.empty()) << c.name;
    }
}

TEST(Dialog, ButtonColoursOfOneDialogDoNotLeakIntoLaterOnes)
{
    MemoryImage buttonImage;
    buttonImage.Create(30, 30);
    Dialog plain(nullptr, nullptr, 1, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
    Dialog skinned(nullptr, &buttonImage, 2, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
    // The plain dialog is read after the skinned one was built, so white text written into colours
    // shared by both would show up here.
    EXPECT_EQ(plain.GetColor(Dialog::COLOR_BUTTON_TEXT), Color(0, 0, 0));
    EXPECT_EQ(plain.mYesButton->GetColor(0), Color(0, 0, 0));
    EXPECT_EQ(skinned.GetColor(Dialog::COLOR_BUTTON_TEXT), Color(255, 255, 255));
    EXPECT_EQ(skinned.GetColor(Dialog::COLOR_BUTTON_TEXT_HILITE), Color(255, 255, 255));
    EXPECT_EQ(skinned.mNoButton->GetColor(1), Color(255, 255, 255));
    // With a button image the height follows the image, 30; without one it is 24.
    EXPECT_EQ(skinned.mButtonHeight, 30);
    EXPECT_EQ(plain.mButtonHeight, 24);

    skinned.SetColor(Dialog::COLOR_BUTTON_TEXT, Color(1, 2, 3));
    // The dialog hands its button text colour on to both existing buttons as their colour 0; the
    // highlight colour is their colour 1.
    EXPECT_EQ(skinned.mYesButton->GetColor(0), Color(1, 2, 3));
    EXPECT_EQ(skinned.mNoButton->GetColor(0), Color(1, 2, 3));
}

TEST(Dialog, ButtonModesAndPreferredHeight)
{
    // Test font: height 10, ascent 8, no padding, line spacing 12. Content insets 24, no
    // background insets: 48 + header 10 + 10 after it + one body line 10 = 78 before the rest.
    struct Case {
        int mode;
        const wchar_t* footer;
        const wchar_t* yesLabel;
        bool hasNo;
        // A footer line adds 8 + 12, a button row 8 + 24 + 8. In BUTTONS_FOOTER mode the footer
        // text becomes the label of the single button and takes no line of its own, so the height
        // is 78 + 40 = 118, the same as for OK and Cancel without a footer.
        int height;
    } cases[] = {
        {Dialog::BUTTONS_NONE, L"", nullptr, false, 78},
        {Dialog::BUTTONS_NONE, L"foot", nullptr, false, 78 + 8 + 12},
        {Dialog::BUTTONS_YES_NO, L"foot", L"YES", true, 78 + 8 + 12 + 8 + 24 + 8},
        {Dialog::BUTTONS_OK_CANCEL, L"", L"OK", true, 78 + 8 + 24 + 8},
        {Dialog::BUTTONS_FOOTER, L"Continue", L"Continue", false, 78 + 8 + 24 + 8},
    };
    for (const Case& c : cases) {
        Dialog dialog(nullptr, nullptr, 1, false, L"Header", L"Body", c.footer, c.mode);
        EXPECT_EQ(dialog.GetPreferredHeight(300), c.height) << c.mode;
        if (c.yesLabel == nullptr) {
            EXPECT_EQ(dialog.mYesButton, nullptr);
        } else {
            // Stops the test on a missing button, since the next line reads through the pointer.
            ASSERT_NE(dialog.mYesButton, nullptr);
            EXPECT_EQ(dialog.mYesButton->mLabel, c.yesLabel);
        }
        EXPECT_EQ(dialog.mNoButton != nullptr, c.hasNo);
    }
}

TEST(Dialog, ButtonRowLayout)
{
    Dialog dialog(nullptr, nullptr, 1, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
    dialog.Resize(100, 50, 300, 200);
    // w = (300 - 24 - 24 - 8) / 2 = 122; row y = 50 + 200 - 24 - 24 = 202.
    EXPECT_EQ(dialog.mYesButton->GetRect(), Rect(124, 202, 122, 24));
    // The second button starts one gap after the first, 124 + 122 + 8 = 254, and ends at 376,
    // which is 24 short of the dialog's right edge at 400.
    EXPECT_EQ(dialog.mNoButton->GetRect(), Rect(254, 202, 122, 24));
    Dialog single(nullptr, nullptr, 2, false, L"", L"", L"Go", Dialog::BUTTONS_FOOTER);
    single.Resize(0, 0, 300, 200);
    // A single button takes the whole width between the insets: 300 - 24 - 24 = 252.
    EXPECT_EQ(single.mYesButton->GetRect(), Rect(24, 152, 252, 24));
}

TEST(Dialog, ButtonsStayInFrontOfTheDialogWhenItIsReordered)
{
    DialogScreen s;
    std::vector<std::string> log;
    RecordingWidget other("W", &log, 0, 0, 10, 10);
    auto dialog = s.Show(Dialog::BUTTONS_YES_NO);
    s.manager.AddWidget(&other);
    s.manager.BringToFront(dialog.get());
    // Index in the manager's list, where a later widget lies further in front; -1 if the widget is
    // not in it.
    auto position = [&](Widget* w) {
        int i = 0;
        for (Widget* child : s.manager.mWidgets) {
            if (child == w)
                return i;
            ++i;
        }
        return -1;
    };
    // The other widget was added last and so lay in front. Index 0 shows that the dialog and both
    // its buttons have moved past it.
    EXPECT_EQ(position(&other), 0);
    EXPECT_GT(position(dialog->mYesButton.get()), position(dialog.get()));
    EXPECT_GT(position(dialog->mNoButton.get()), position(dialog.get()));
    s.manager.RemoveBaseModal(dialog.get());
    s.manager.RemoveWidget(dialog.get());
    s.manager.RemoveWidget(&other);
}

TEST(Dialog, DraggingStopsEightPixelsPastTheEdge)
{
    DialogScreen s;
    auto dialog = s.Show(Dialog::BUTTONS_YES_NO);
    // Grabs the dialog 50 pixels right of and 10 below its corner at (100, 100).
    s.manager.MouseDown(150, 110, 1);
    EXPECT_EQ(s.app.LastCursor(), 2);
    s.manager.MouseMove(-500, 110);
    EXPECT_EQ(dialog->mX, -8);
    // The pointer kept its y of 110, so the dialog keeps its y too; only x runs into the limit.
    EXPECT_EQ(dialog->mY, 100);
    EXPECT_EQ(dialog->mYesButton->mX, -8 + 24); // the buttons follow
    s.manager.MouseMove(2000, 2000);
    // On the far side the limit allows for the dialog's own size, giving 508 and 408: 8 pixels of
    // the dialog hang over the screen edge.
    EXPECT_EQ(dialog->mX, 800 - 300 + 8);
    EXPECT_EQ(dialog->mY, 600 - 200 + 8);
    s.manager.MouseUp(2000, 2000, 1);
    EXPECT_FALSE(dialog->mDragging);
    EXPECT_EQ(s.app.LastCursor(), 0);

    // A second click (count 2) on the body does not start a drag.
    s.manager.MouseDown(600, 500, 2);
    EXPECT_FALSE(dialog->mDragging);
    s.manager.MouseUp(600, 500, 2);
    s.manager.RemoveBaseModal(dialog.get());
    s.manager.RemoveWidget(dialog.get());
}

TEST(Dialog, DrawsBoxTextAndButtons)
{
    DialogScreen s;
    MemoryImage screen;
    screen.Create(800, 600);
    s.manager.mImage = &screen;
    auto dialog = s.Show(Dialog::BUTTONS_YES_NO, L"foot");
    EXPECT_TRUE(s.manager.DrawScreen());
    const uint32_t* bits = screen.GetBits();
    // Pixels lie row by row, so the index is y * 800 + x: this is (150, 112), 12 rows below the
    // dialog's top.
    EXPECT_EQ(bits[112 * 800 + 150], 0xFFFFFFFFu); // outline
    EXPECT_EQ(bits[150 * 800 + 120], 0xFF505050u); // background
    int yellow = 0;
    for (int i = 0; i < 800 * 600; ++i)
        if (bits[i] == 0xFFFFFF00u)
            ++yellow;
    EXPECT_GT(yellow, 0); // the body lines
    s.manager.RemoveBaseModal(dialog.get());
    s.manager.RemoveWidget(dialog.get());
}

} // namespace

namespace {

TEST(DialogButton, NinePartFaceShiftsWhilePressed)
{
    MemoryImage face;
    face.Create(30, 30);
    for (int i = 0; i < 30 * 30; ++i)
        face.GetBits()[i] = 0xFF2040A0u;
    // The pixels were written through the raw pointer, so the change counter is raised by hand.
    face.mBitsChangedCount++;
    DialogButton button(&face, 1000, nullptr);
    button.Resize(0, 0, 60, 24);
    EXPECT_TRUE(button.mDoFinger);
    // Whether a pixel was painted (the blit may round the colour; the alpha tells).
    struct Case {
        bool pressed;
        bool topLeft;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        button.mIsDown = c.pressed;
        button.mIsOver = c.pressed;
        MemoryImage screen;
        // Larger than the 60 x 24 button, to leave room for seeing the shifted edge.
        screen.Create(70, 30);
        Graphics g(&screen);
        button.Draw(&g);
        auto painted = [&](int x, int y) { return (screen.GetBits()[y * 70 + x] >> 24) == 0xFF; };
        EXPECT_EQ(painted(0, 0), c.topLeft) << c.pressed;
        // Unpressed, the face covers x 0 to 59 and y 0 to 23. Pressed, it moves by one pixel each
        // way, so (60, 24) is painted and (0, 0) is left empty; (61, 25) stays empty in both
        // states.
        EXPECT_EQ(painted(60, 24), c.pressed) << c.pressed;
        EXPECT_FALSE(painted(61, 25)) << c.pressed;
        EXPECT_EQ(g.mTransX, 0.0f); // the press shift is undone
    }
}

} // namespace
