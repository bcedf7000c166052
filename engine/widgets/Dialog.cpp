/*
 * Runs a movable message box with up to two buttons, from layout to answer. The dialog owns the
 * buttons, but they join the widget manager as widgets of their own, so adding, removing, ordering
 * and resizing are passed on to them. GetPreferredHeight and Draw go through header, lines and
 * footer with matching spacing and have to stay in step. A click stores the result, which ends the
 * loop in WaitForResult; that loop also copes with the dialog being deleted during a step.
 */
#include "engine/widgets/Dialog.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/DialogButton.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

namespace Engine {

// The constructor copies these into the button labels, so a change affects only dialogs made
// afterwards.
std::wstring DIALOG_YES_STRING = L"YES";
std::wstring DIALOG_NO_STRING = L"NO";
std::wstring DIALOG_OK_STRING = L"OK";
std::wstring DIALOG_CANCEL_STRING = L"CANCEL";

namespace {
const int kDialogColors[][3] = {
    {255, 255, 255},
    {255, 255, 0},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {80, 80, 80},
    {255, 255, 255},
};
} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int dialogId, bool isModal,
    const std::wstring& dialogHeader, const std::wstring& dialogLines, const std::wstring& dialogFooter, int buttonMode)
    : mDialogListener(nullptr), mComponentImage(componentImage), mDialogHeader(dialogHeader),
      mDialogFooter(dialogFooter), mDialogLines(dialogLines), mButtonMode(buttonMode),
      mButtonHeight(buttonComponentImage != nullptr ? buttonComponentImage->GetHeight() : 24), mId(dialogId),
      mIsModal(isModal)
{
    // Without an application the listener stays null, which the button callbacks test for.
    if (WidgetSeams* app = WidgetSeams::GetApplication())
        mDialogListener = app->GetDialogListener();
    mHasTransparencies = true;
    mHasAlpha = true;
    mPriority = 1;

    // Both modes share the ids: OK reports ID_YES and Cancel reports ID_NO.
    if (buttonMode == BUTTONS_YES_NO || buttonMode == BUTTONS_OK_CANCEL) {
        mYesButton = std::make_unique<DialogButton>(buttonComponentImage, ID_YES, this);
        mNoButton = std::make_unique<DialogButton>(buttonComponentImage, ID_NO, this);
        mYesButton->mLabel = buttonMode == BUTTONS_YES_NO ? DIALOG_YES_STRING : DIALOG_OK_STRING;
        mNoButton->mLabel = buttonMode == BUTTONS_YES_NO ? DIALOG_NO_STRING : DIALOG_CANCEL_STRING;
    } else if (buttonMode == BUTTONS_FOOTER) {
        // The footer text becomes the label of the single button, which is why measuring and
        // drawing skip the footer line in this mode.
        mYesButton = std::make_unique<DialogButton>(buttonComponentImage, ID_YES, this);
        mYesButton->mLabel = mDialogFooter;
    }

    // Each dialog takes its own copy of the colour table: darkening the button labels for a
    // dialog without button images must not carry over to dialogs made later.
    int colors[7][3];
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c)
            colors[i][c] = kDialogColors[i][c];
    if (buttonComponentImage == nullptr) {
        for (int c = 0; c < 3; ++c) {
            colors[COLOR_BUTTON_TEXT][c] = 0;
            colors[COLOR_BUTTON_TEXT_HILITE][c] = 0;
        }
    }
    SetColorsRGB(colors, 7);
}

Dialog::~Dialog()
{
    // The wait records live in running WaitForResult calls and outlast the dialog. Each one, from
    // the innermost outwards, is told that the dialog is gone and is given the result, as the
    // members cannot be read afterwards.
    for (WaitState* wait = mWaitState; wait != nullptr; wait = wait->mOuter) {
        wait->mAlive = false;
        wait->mResult = mResult;
    }
    // The buttons leave the widget tree while the dialog is still whole.
    mYesButton.reset();
    mNoButton.reset();
}

WidgetSeams* Dialog::GetApp() const
{
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        return mWidgetManager->mApp;
    return WidgetSeams::GetApplication();
}

void Dialog::EnsureFonts()
{
    WidgetSeams* app = mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr;
    // Fonts are made only when missing, so one that was set stays, and one reset to null is
    // replaced by the default at the next measuring or drawing.
    if (mHeaderFont == nullptr)
        mHeaderFont.reset(CreateDefaultWidgetFont(app, "Arial Unicode MS", 14, 0));
    if (mLinesFont == nullptr)
        mLinesFont.reset(CreateDefaultWidgetFont(app, "Arial Unicode MS", 12, 0));
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton != nullptr)
        mYesButton->SetFont(font);
    if (mNoButton != nullptr)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font) { mHeaderFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

void Dialog::SetLinesFont(Font* font) { mLinesFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

bool Dialog::IsModal() { return mIsModal; }

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    if (index == COLOR_BUTTON_TEXT || index == COLOR_BUTTON_TEXT_HILITE) {
        // Translates the dialog's colour index to the button's own: 0 is its label, 1 its
        // highlighted label.
        int buttonIndex = index == COLOR_BUTTON_TEXT ? 0 : 1;
        if (mYesButton != nullptr)
            mYesButton->SetColor(buttonIndex, color);
        if (mNoButton != nullptr)
            mNoButton->SetColor(buttonIndex, color);
    }
}

void Dialog::OnAddedToManager(WidgetManager* manager)
{
    Widget::OnAddedToManager(manager);
    if (mYesButton != nullptr)
        manager->AddWidget(mYesButton.get());
    if (mNoButton != nullptr)
        manager->AddWidget(mNoButton.get());
}

void Dialog::OnRemovedFromManager(WidgetManager* manager)
{
    Widget::OnRemovedFromManager(manager);
    if (mYesButton != nullptr)
        manager->RemoveWidget(mYesButton.get());
    if (mNoButton != nullptr)
        manager->RemoveWidget(mNoButton.get());
}

// Puts the buttons in front of the dialog again after it moved in the order; otherwise it could
// cover them.
void Dialog::OrderChanged()
{
    if (mWidgetManager == nullptr)
        return;
    if (mYesButton != nullptr)
        mWidgetManager->PlaceInFront(mYesButton.get(), this);
    if (mNoButton != nullptr)
        mWidgetManager->PlaceInFront(mNoButton.get(), this);
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const WidgetInsets& bg = mBackgroundInsets;
    const WidgetInsets& ct = mContentInsets;
    // The buttons are placed in the manager's coordinates, hence the added `y`. With y 100, height
    // 200, bottom insets of 10 and 20 and a button height of 24, the row starts at 246.
    int rowY = y + height - ct.mBottom - bg.mBottom - mButtonHeight;
    if (mYesButton != nullptr && mNoButton != nullptr) {
        // Both buttons share what is left: width 300, side padding 5, insets of 60 in total and
        // spacing 10 give 110 each. An odd remainder loses one pixel.
        int w = (width - 2 * mButtonSidePadding - ct.mRight - bg.mRight - bg.mLeft - ct.mLeft - mButtonHorzSpacing) / 2;
        int yesX = x + bg.mLeft + ct.mLeft + mButtonSidePadding;
        mYesButton->Resize(yesX, rowY, w, mButtonHeight);
        mNoButton->Resize(yesX + w + mButtonHorzSpacing, rowY, w, mButtonHeight);
    } else if (mYesButton != nullptr) {
        // A single button fills the content width, without the side padding.
        mYesButton->Resize(
            x + bg.mLeft + ct.mLeft, rowY, width - ct.mRight - bg.mRight - bg.mLeft - ct.mLeft, mButtonHeight);
    }
}

int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    const WidgetInsets& bg = mBackgroundInsets;
    const WidgetInsets& ct = mContentInsets;
    int height = ct.mTop + ct.mBottom + bg.mTop + bg.mBottom;
    // Set once a part has been counted, so that a gap is added only between parts and not above
    // the first.
    bool anything = false;
    if (!mDialogHeader.empty()) {
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        anything = true;
    }
    if (!mDialogLines.empty()) {
        if (anything)
            height += mSpaceAfterHeader;
        Graphics g;
        g.SetFont(mLinesFont.get());
        // The 4 pixels are the 2-pixel margins that Draw leaves on either side. With another width
        // the text could wrap differently and the height would not fit.
        height += MeasureWrappedTextHeight(&g, width - ct.mRight - ct.mLeft - bg.mRight - bg.mLeft - 4, mDialogLines,
            mLinesFont->GetLineSpacing() + mLineSpacingOffset);
        anything = true;
    }
    if (!mDialogFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
        if (anything)
            height += 8;
        height += mHeaderFont->GetLineSpacing();
        anything = true;
    }
    if (mYesButton != nullptr) {
        if (anything)
            height += 8;
        // Resize puts the row at the lower edge of the content, so these 8 pixels add to the gap
        // above the buttons.
        height += mButtonHeight + 8;
    }
    return height;
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const WidgetInsets& bg = mBackgroundInsets;
    const WidgetInsets& ct = mContentInsets;
    Rect box(bg.mLeft, bg.mTop, mWidth - bg.mRight - bg.mLeft, mHeight - bg.mBottom - bg.mTop);
    if (mComponentImage != nullptr) {
        g->DrawImageBox(box, mComponentImage);
    } else {
        g->SetColor(GetColor(COLOR_OUTLINE, Color(255, 255, 255)));
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColor(COLOR_BKG, Color(80, 80, 80)));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        g->SetColor(Color(0, 0, 0, 128));
        // The two half-transparent shadow strips meet at mHeight - 12 without overlapping, which
        // would darken the corner twice.
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }

    int y = bg.mTop + ct.mTop;
    if (!mDialogHeader.empty()) {
        // Text is drawn from its baseline, so `y` first goes down by the ascent less its padding.
        // The step after drawing adds the rest, and together they make the header height that
        // GetPreferredHeight counts.
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(COLOR_HEADER));
        DrawCenteredLine(g, y, mDialogHeader);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }

    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(COLOR_LINES));
    // The rectangle gives only position and width; the value returned by the drawing call moves
    // `y` on to the footer.
    Rect linesRect(bg.mLeft + ct.mLeft + 2, y, mWidth - ct.mRight - bg.mLeft - ct.mLeft - bg.mRight - 4, 0);
    y += DrawWrappedText(g, linesRect, mDialogLines, mLinesFont->GetLineSpacing() + mLineSpacingOffset, mTextAlign);

    if (!mDialogFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
        y += mHeaderFont->GetLineSpacing() + 8;
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(COLOR_FOOTER));
        DrawCenteredLine(g, y, mDialogFooter);
    }
}

void Dialog::MouseDown(int x, int y, int, int clickCount)
{
    if (clickCount != 1)
        return;
    if (WidgetSeams* app = GetApp())
        app->SetCursor(2);
    mDragging = true;
    // The grab point is kept relative to the dialog's corner, like the coordinates MouseDrag
    // receives.
    mDragMouseX = x;
    mDragMouseY = y;
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || mWidgetManager == nullptr)
        return;
    const int areaWidth = mWidgetManager->mWidth;
    const int areaHeight = mWidgetManager->mHeight;
    // Keeps the grab point under the mouse: with the dialog at 100, grabbed at 20, a mouse x of 50
    // moves it to 130.
    int newX = x + mX - mDragMouseX;
    // The dialog may stick out of the area by 8 pixels on each side. The right-hand limit is
    // applied last and wins when the dialog is too wide for both.
    if (newX < -8)
        newX = -8;
    if (newX + mWidth > areaWidth + 8)
        newX = areaWidth - mWidth + 8;
    int newY = y + mY - mDragMouseY;
    if (newY < -8)
        newY = -8;
    if (newY + mHeight > areaHeight + 8)
        newY = areaHeight - mHeight + 8;
    // The grab point slides when the dialog is stopped at an edge.
    mDragMouseX = mX - newX + x;
    // Away from the edges this leaves the grab point as it was. With mX 0, grab 20 and x 5, the
    // position -15 is stopped at -8 and the grab point becomes 13.
    mDragMouseY = mY - newY + y;
    // Keeps the grab point at least 8 pixels inside the dialog however far the mouse has gone.
    if (mDragMouseX < 8)
        mDragMouseX = 8;
    else if (mDragMouseX > mWidth - 9)
        mDragMouseX = mWidth - 9;
    if (mDragMouseY < 8)
        mDragMouseY = 8;
    else if (mDragMouseY > mHeight - 9)
        mDragMouseY = mHeight - 9;
    // Comes last because the sums above need the old mX and mY.
    Move(newX, newY);
}

void Dialog::MouseUp(int, int, int, int)
{
    // A release that ends no drag leaves the cursor alone.
    if (!mDragging)
        return;
    if (WidgetSeams* app = GetApp())
        app->SetCursor(0);
    mDragging = false;
}

void Dialog::OnButtonDown(int id)
{
    if ((id == ID_YES || id == ID_NO) && mDialogListener != nullptr)
        mDialogListener->OnDialogButtonDown(mId, id);
}

void Dialog::OnButtonClicked(int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    // Stored before the listener is called, so that the destructor can still hand it to the waits
    // if the listener deletes the dialog.
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(mId, id);
}

// Blocks by running application steps until a button is clicked, the application stops, or the
// dialog is removed or deleted. With `autoKill` the dialog is also killed when the loop ended
// without a result.
int Dialog::WaitForResult(bool autoKill)
{
    WidgetSeams* app = GetApp();
    // With no application to run steps, the present result is returned without waiting.
    if (app == nullptr)
        return mResult;
    WaitState wait;
    // Waits on the same dialog can nest; each links to the one outside it, and the destructor
    // follows these links.
    wait.mOuter = mWaitState;
    mWaitState = &wait;
    // Unlinks the wait again however the loop ends, unless the dialog is gone.
    struct Unlink {
        Dialog* mDialog;
        WaitState& mWait;
        ~Unlink()
        {
            if (mWait.mAlive)
                mDialog->mWaitState = mWait.mOuter;
        }
    } unlink{this, wait};
    // The step runs first; its answer, the attachment and the result decide whether another runs.
    for (;;) {
        bool updated = false;
        const bool goesOn = app->RunStep(updated);
        // The local record is tested first: once the dialog is deleted, mWidgetManager and mResult
        // must not be read.
        if (!wait.mAlive || !goesOn || mWidgetManager == nullptr || mResult != NoResult)
            break;
    }
    if (!wait.mAlive)
        return wait.mResult; // deleted during a step: it was removed already
    // Copied before the kill, so that the return does not depend on the dialog still existing.
    const int result = mResult;
    if (autoKill)
        app->KillDialog(mId);
    return result;
}

} // namespace Engine
