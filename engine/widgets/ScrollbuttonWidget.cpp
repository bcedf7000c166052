/*
 * Draws a scroll bar's arrow button: a raised face that turns flat while pressed, with a small
 * triangle on top. Handling presses is left to ButtonWidget, whose state flags are read here.
 */
#include "engine/widgets/ScrollbuttonWidget.h"

#include "engine/graphics/Graphics.h"

namespace Engine {

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int type)
    : ButtonWidget(id, listener), mType(type)
{
}

ScrollbuttonWidget::~ScrollbuttonWidget() = default;

void ScrollbuttonWidget::Draw(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    const bool pressed = mIsDown && mIsOver && !mDisabled;
    g->SetColor(Color(212, 212, 212));
    g->FillRect(0, 0, w, h);
    if (pressed) {
        g->SetColor(Color(132, 132, 132));
        g->DrawRect(0, 0, w - 1, h - 1);
    } else {
        g->SetColor(Color(255, 255, 255));
        g->FillRect(1, 1, w - 2, 1);
        g->FillRect(1, 1, 1, h - 2);
        g->SetColor(Color(0, 0, 0));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(Color(132, 132, 132));
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    g->SetColor(mDisabled ? Color(132, 132, 132) : Color(0, 0, 0));
    // The arrow moves one pixel right and down with the press.
    const int d = pressed ? 1 : 0;
    const bool horizontalArrow = mHorizontal || mType == 3 || mType == 4;
    // Builds the triangle from four lines of 1, 3, 5 and 7 pixels. Placed in rising order they
    // point up or left; a nonzero id reverses the order to point down or right, unless the type is
    // 1 for up or 3 for left.
    for (int k = 0; k < 4; ++k) {
        const int length = 2 * k + 1;
        if (!horizontalArrow) {
            int x = w / 2 - k + d - 1;
            int y = (mId != 0 && mType != 1) ? (h - 4) / 2 - k + d + 3 : (h - 4) / 2 + k + d;
            g->FillRect(x, y, length, 1);
        } else {
            int y = h / 2 - k + d - 1;
            int x = (mId != 0 && mType != 3) ? (w - 4) / 2 - k + d + 3 : (w - 4) / 2 + k + d;
            g->FillRect(x, y, 1, length);
        }
    }
}

} // namespace Engine
