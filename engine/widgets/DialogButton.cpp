/*
 * Draws a push button from a component image, choosing a face for the disabled, pressed, hovered
 * or idle state and centring the label on it. Without an image the base class does the drawing.
 * The state comes from the base class, and a missing label font is created on the first draw that
 * has a label to show.
 */
#include "engine/widgets/DialogButton.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

namespace Engine {

namespace {
const int kDialogButtonColors[][3] = {
    {255, 255, 255},
    {255, 255, 255},
    {0, 0, 0},
    {255, 255, 255},
    {132, 132, 132},
    {212, 212, 212},
};
} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    mDoFinger = true;
    SetColorsRGB(kDialogButtonColors);
}

DialogButton::~DialogButton() = default;

void DialogButton::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    if (mComponentImage == nullptr) {
        ButtonWidget::Draw(g);
        return;
    }
    if (mFont == nullptr && !mLabel.empty())
        mFont.reset(CreateDefaultWidgetFont(
            mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr, "Arial Unicode MS", 12, 1));
    const bool pressed = IsButtonDown();
    const Rect box(0, 0, mWidth, mHeight);
    // A normal rectangle of zero width means there are no separate faces, and the whole image
    // serves every state.
    if (mNormalRect.mWidth != 0) {
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
            g->DrawImageBox(mDisabledRect, box, mComponentImage);
        } else if (pressed) {
            g->DrawImageBox(mDownRect, box, mComponentImage);
        } else if (mOverAlpha > 0.0) {
            // During a hover fade the normal face lies under the hover face, whose alpha follows
            // mOverAlpha: 0.5 gives 127. At 1.0 the hover face has full alpha, so the normal one
            // is skipped.
            if (mOverAlpha < 1.0)
                g->DrawImageBox(mNormalRect, box, mComponentImage);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255.0)));
            g->DrawImageBox(mOverRect, box, mComponentImage);
            g->SetColorizeImages(false);
        } else {
            g->DrawImageBox(mIsOver ? mOverRect : mNormalRect, box, mComponentImage);
        }
        // The face is already drawn, so only the label shifts; the branch below shifts both.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
    } else {
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBox(box, mComponentImage);
    }
    if (mFont != nullptr) {
        g->SetFont(mFont.get());
        g->SetColor(GetColor(mIsOver ? COLOR_LABEL_HILITE : COLOR_LABEL));
        int ascent = mFont->GetAscent();
        int x = (mWidth - mFont->GetStringWidth(mLabel)) / 2 + mTextOffsetX;
        // Height 30, ascent 12 and no ascent padding put the baseline at (30 + 12 - 2 - 0 - 1) / 2
        // = 19, plus the offset.
        int y = mTextOffsetY + (mHeight + ascent - ascent / 6 - mFont->GetAscentPadding() - 1) / 2;
        g->DrawString(mLabel, x, y);
    }
    if (pressed)
        g->Translate(-mTranslateX, -mTranslateY);
}

} // namespace Engine
