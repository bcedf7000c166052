/*
 * Draws a push button and turns mouse events into listener calls that carry the button's id. The
 * mouse handlers and Update change the fade value and mark the widget dirty; Draw then picks the
 * look from the pressed, over, disabled and fade state. Fading and held reports advance once per
 * Update. The listener may be null and is tested before each call.
 */
#include "engine/widgets/ButtonWidget.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

namespace Engine {

namespace {
// The rows follow the order of ColorIndex, from the label colour to the background.
const int kButtonColors[][3] = {
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {255, 255, 255},
    {132, 132, 132},
    {212, 212, 212},
};
} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mButtonListener(listener)
{
    mHasAlpha = true;
    SetColorsRGB(kButtonColors);
}

// Defined here, where Font is a complete type, because the unique_ptr member has to delete it.
ButtonWidget::~ButtonWidget() = default;

// The caller keeps its own font. Passing null drops the duplicate, and a button with a label then
// gets the default font at its next Draw.
void ButtonWidget::SetFont(Font* font) { mFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

void ButtonWidget::EnsureDefaultFont()
{
    if (mFont == nullptr && !mLabel.empty())
        mFont.reset(CreateDefaultWidgetFont(
            mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr, "Arial Unicode MS", 10, 0));
}

// Dragging off the button while holding it ends the pressed look, and coming back restores it.
bool ButtonWidget::IsButtonDown() { return mIsDown && mIsOver && !mDisabled; }

bool ButtonWidget::NeedsRedrawOnHover() const
{
    return mIsDown || HasOverState() || GetColor(COLOR_LABEL) != GetColor(COLOR_LABEL_HILITE);
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& cel, int x, int y)
{
    // A cel with a non-zero width wins over `image` and is cut from mButtonImage, whichever state
    // is being drawn.
    if (cel.mWidth != 0) {
        if (mButtonImage != nullptr)
            g->DrawImage(mButtonImage, x, y, cel);
    } else if (image != nullptr) {
        g->DrawImage(image, x, y);
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (mDisabledImage != nullptr || mDisabledRect.mWidth != 0)
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in speed the rest of an earlier fade-out is dropped, so that Draw takes the
    // branch with the over image at full strength.
    if (mOverAlphaFadeInSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    if (NeedsRedrawOnHover())
        MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->OnButtonEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    else if (mOverAlphaSpeed > 0.0 && mOverAlpha == 0.0)
        mOverAlpha = 1.0; // the fade-out starts from full
    if (NeedsRedrawOnHover())
        MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->OnButtonLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    if (mButtonListener != nullptr)
        mButtonListener->OnButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int, int, int, int clickCount)
{
    if (mButtonListener != nullptr)
        mButtonListener->OnButtonDown(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int, int, int, int)
{
    // Letting go outside the button, or while the manager has no focus, is not a click.
    if (mIsOver && mWidgetManager != nullptr && mWidgetManager->mHasFocus && mButtonListener != nullptr)
        mButtonListener->OnButtonClicked(mId);
    MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mButtonListener != nullptr)
        mButtonListener->OnButtonHeld(mId);
    if (mIsOver) {
        // A speed of 0.3 gives 0.3, 0.6 and 0.9, then the clamp stops it at 1.0.
        if (mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0) {
            mOverAlpha += mOverAlphaFadeInSpeed;
            if (mOverAlpha > 1.0)
                mOverAlpha = 1.0;
            MarkDirty();
        }
    } else if (!mIsDown) {
        // The fade-out waits while the button is still held outside, since this branch needs
        // mIsDown to be false.
        if (mOverAlpha > 0.0) {
            if (mOverAlphaSpeed > 0.0) {
                mOverAlpha -= mOverAlphaSpeed;
                if (mOverAlpha < 0.0)
                    mOverAlpha = 0.0;
            } else {
                mOverAlpha = 0.0;
            }
            MarkDirty();
        }
    }
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    EnsureDefaultFont();
    const bool pressed = IsButtonDown();
    int labelX = 0;
    int labelY = 0;
    if (mFont != nullptr) {
        // In a button 100 wide, a label of 40 starts at 30 when centred and at 60 when
        // right-aligned.
        int labelWidth = mFont->GetStringWidth(mLabel);
        if (mLabelJustify == 0)
            labelX = (mWidth - labelWidth) / 2;
        else if (mLabelJustify == 1)
            labelX = mWidth - labelWidth;
        int ascent = mFont->GetAscent();
        // This is the baseline, not the top of the text: height 30 and ascent 12 give (30 - 2 + 12
        // - 1) / 2 = 19.
        labelY = (mHeight - ascent / 6 + ascent - 1) / 2;
        g->SetFont(mFont.get());
    }
    const bool hasNormal = mButtonImage != nullptr || mNormalRect.mWidth != 0;
    const bool hasDown = mDownImage != nullptr || mDownRect.mWidth != 0;
    const bool hasDisabled = mDisabledImage != nullptr || mDisabledRect.mWidth != 0;
    int labelColor = mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL;
    int shift = 0;

    // Only these two pointers select the image look; an over or disabled image alone still gets
    // the drawn frame.
    if (mButtonImage != nullptr || mDownImage != nullptr) {
        // Equal flags mean the raised look: released on a normal button, or pressed on an inverted
        // one.
        if (pressed == mInverted) {
            if (mDisabled && hasDisabled) {
                DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
            } else if (mOverAlpha > 0.0 && HasOverState()) {
                // The normal image lies under a partly faded over image; at full strength it is
                // left out.
                if (hasNormal && mOverAlpha < 1.0)
                    DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
                g->SetColorizeImages(true);
                // The fade becomes the alpha of a white tint, so 0.5 draws with alpha 127.
                g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255.0)));
                DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
                // Switched off again so that later image draws are not tinted.
                g->SetColorizeImages(false);
            } else if ((mIsOver || mIsDown) && HasOverState()) {
                DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
            } else if (hasNormal) {
                DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
            }
        } else {
            // Without a down image the press is shown by moving the over or normal image one pixel
            // right and down.
            if (hasDown)
                DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
            else if (HasOverState())
                DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
            else
                DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
            labelColor = COLOR_LABEL_HILITE;
            shift = 1;
        }
    } else {
        if (!mFrameNoDraw) {
            g->SetColor(GetColor(COLOR_BKG));
            g->FillRect(0, 0, mWidth, mHeight);
        }
        if (pressed == mInverted) {
            if (!mFrameNoDraw) {
                g->SetColor(GetColor(COLOR_LIGHT_OUTLINE));
                // The light lines stop one pixel short, leaving the top-right and bottom-left
                // corners to the dark lines.
                g->FillRect(0, 0, mWidth - 1, 1);
                g->FillRect(0, 0, 1, mHeight - 1);
                g->SetColor(GetColor(COLOR_DARK_OUTLINE));
                g->FillRect(0, mHeight - 1, mWidth, 1);
                g->FillRect(mWidth - 1, 0, 1, mHeight);
                g->SetColor(GetColor(COLOR_MEDIUM_OUTLINE));
                g->FillRect(1, mHeight - 2, mWidth - 2, 1);
                g->FillRect(mWidth - 2, 1, 1, mHeight - 2);
            }
        } else {
            if (!mFrameNoDraw) {
                // Dark and light change places, and the medium line moves to the top and left, so
                // the frame looks sunken.
                g->SetColor(GetColor(COLOR_DARK_OUTLINE));
                g->FillRect(0, 0, mWidth - 1, 1);
                g->FillRect(0, 0, 1, mHeight - 1);
                g->SetColor(GetColor(COLOR_LIGHT_OUTLINE));
                g->FillRect(0, mHeight - 1, mWidth, 1);
                g->FillRect(mWidth - 1, 0, 1, mHeight);
                g->SetColor(GetColor(COLOR_MEDIUM_OUTLINE));
                g->FillRect(1, 1, mWidth - 3, 1);
                g->FillRect(1, 1, 1, mHeight - 3);
            }
            shift = 1;
        }
    }
    if (mFont != nullptr && !mLabel.empty()) {
        g->SetColor(GetColor(labelColor));
        g->DrawString(mLabel, labelX + shift, labelY + shift);
    }
}

} // namespace Engine
