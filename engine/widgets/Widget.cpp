/*
 * Gives widgets their default behaviour: state setters that also request redrawing, input hooks
 * that mostly do nothing, and helpers that draw text and numbers. A setter that changes what is
 * seen marks the widget or its area dirty through WidgetContainer, and a change of visibility or
 * rectangle also has the manager recheck the mouse. Those calls check for a manager first, so a
 * widget can be set up before it joins a tree. The text helpers use the font already set on the
 * Graphics and return an empty result when there is none.
 */
#include "engine/widgets/Widget.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {

namespace {

// The context's colour codes are switched on for one text call and restored after it.
class ColorCodesOn {
public:
    explicit ColorCodesOn(Graphics* g) : mG(g), mOld(g->GetWriteColoredString()) { g->SetWriteColoredString(true); }
    ~ColorCodesOn() { mG->SetWriteColoredString(mOld); }

private:
    Graphics* mG;
    bool mOld;
};
} // namespace

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::OrderChanged() { }

void Widget::SetVisible(bool visible)
{
    // An unchanged value stops here, so repeated calls cost no redraw and no mouse recheck.
    if (mVisible == visible)
        return;
    mVisible = visible;
    // A widget being hidden is no longer drawn itself, so its area is marked instead, which makes
    // the siblings beneath repaint the place it leaves.
    if (visible)
        MarkDirty();
    else
        MarkAreaDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->RecheckMouse();
}

void Widget::SetColorsRGBA(const int colors[][4], int count)
{
    // Clearing first drops entries of a longer earlier table; otherwise indices from count upward
    // would keep their old colours.
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColorsRGB(const int colors[][3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], 255));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Gaps are filled with opaque black: setting index 3 in an empty table makes four entries,
    // with 0 to 2 black.
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, Color(0, 0, 0, 255));
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

Color Widget::GetColor(int index, const Color& fallback) const
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<size_t>(index)];
}

// The reference points into mColors or at the shared black, so a later SetColor that grows the
// table can leave it dangling. Copy the colour if it must outlast such a call.
const Color& Widget::GetColor(int index) const
{
    static const Color black(0, 0, 0, 255);
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return black;
    return mColors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    if (disabled && mWidgetManager != nullptr)
        mWidgetManager->ReleaseWidget(this);
    MarkDirty();
    // The mouse may already rest on the widget being enabled. Passing on the last known point
    // spares the user from having to move it first.
    if (!disabled && mWidgetManager != nullptr) {
        // The last mouse point is in screen coordinates: compare it with the absolute rectangle.
        WidgetManager* manager = mWidgetManager;
        WidgetPoint abs = GetAbsolutePosition();
        int x = manager->mLastMouseX;
        int y = manager->mLastMouseY;
        if (x >= abs.mX && x < abs.mX + mWidth && y >= abs.mY && y < abs.mY + mHeight)
            manager->TrackMouse(x, y);
    }
}

void Widget::ShowHandCursor(bool show)
{
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        mWidgetManager->mApp->SetCursor(show ? 1 : 0);
}

void Widget::Resize(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Widget::Resize(int x, int y, int width, int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    // The old area must be marked before the fields change, because the marking reads the
    // rectangle from them.
    MarkAreaDirty();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->RecheckMouse();
}

// Going through Resize means an override of the four-number form also sees plain moves.
void Widget::Move(int x, int y) { Resize(x, y, mWidth, mHeight); }

bool Widget::WantsFocus() { return mWantsFocus; }

void Widget::DrawOverlay(Graphics* g, int) { DrawOverlay(g); }

void Widget::DrawOverlay(Graphics*) { }

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(wchar_t) { }

void Widget::KeyDown(int key)
{
    if (key != platform::VK_TAB || mWidgetManager == nullptr)
        return;
    Widget* target = mWidgetManager->IsKeyDown(platform::VK_SHIFT) ? mTabPrev : mTabNext;
    if (target != nullptr)
        mWidgetManager->SetFocus(target);
}

void Widget::KeyUp(int) { }

void Widget::MouseEnter() { }

void Widget::MouseLeave() { }

void Widget::MouseMove(int, int) { }

void Widget::MouseDown(int, int, int, int) { }

// Splits the packed count into button and clicks for MouseDown. A subclass that overrides this
// hook gets no MouseDown unless it calls this version.
void Widget::MouseDownCounted(int x, int y, int count)
{
    MouseDown(x, y, ClickCount::Button(count), ClickCount::Clicks(count));
}

void Widget::MouseUp(int, int, int, int) { }

void Widget::MouseUpCounted(int x, int y, int count)
{
    // The position-only hook runs before the one with button and clicks.
    MouseUpAt(x, y);
    MouseUp(x, y, ClickCount::Button(count), ClickCount::Clicks(count));
}

void Widget::MouseUpAt(int, int) { }

void Widget::MouseDrag(int, int) { }

void Widget::MouseWheel(int) { }

bool Widget::HitTest(int, int) { return true; }

Rect Widget::DrawCenteredLineWithShadow(Graphics* g, int y, const std::wstring& text, const Color& color,
    const Color& shadowColor, const WidgetPoint& shadowOffset)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return Rect();
    int w = font->GetStringWidth(text);
    // A width of 200 and a text of 60 give x = 70; a text wider than the widget gives a negative x
    // and sticks out equally on both sides.
    int x = (mWidth - w) / 2;
    // The shadow goes first so that the text covers it where they overlap.
    g->SetColor(shadowColor);
    g->DrawString(text, x + shadowOffset.mX, y + shadowOffset.mY);
    g->SetColor(color);
    g->DrawString(text, x, y);
    // The result encloses both drawings, whichever way the shadow falls. An offset of (-2, 3)
    // moves the left edge 2 to the left, widens the box by 2, leaves the top alone and adds 3 to
    // the height.
    return Rect(x + std::min(shadowOffset.mX, 0), y + std::min(shadowOffset.mY, 0) - font->GetAscent(),
        w + std::abs(shadowOffset.mX), font->GetHeight() + std::abs(shadowOffset.mY));
}

Rect Widget::DrawCenteredLine(Graphics* g, int y, const std::wstring& text)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return Rect();
    int w = font->GetStringWidth(text);
    int x = (mWidth - w) / 2;
    g->DrawString(text, x, y);
    return Rect(x, y - font->GetAscent(), w, font->GetHeight());
}

int Widget::DrawText(Graphics* g, const std::wstring& text, int x, int y, int width, int justification, bool draw,
    int firstChar, int charCount)
{
    if (g->GetFont() == nullptr)
        return 0;
    ColorCodesOn codes(g);
    return g->DrawFormattedString(text, x, y, width, justification, draw, firstChar, charCount, -1);
}

int Widget::DrawWrappedText(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing, int justification)
{
    if (g->GetFont() == nullptr)
        return 0;
    ColorCodesOn codes(g);
    return g->DrawWrappedText(rect, text, lineSpacing, justification, nullptr, -1, nullptr);
}

int Widget::MeasureWrappedTextHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    if (g->GetFont() == nullptr)
        return 0;
    return g->MeasureWrappedTextHeight(width, text, lineSpacing, nullptr);
}

int Widget::CountDigits(int number)
{
    // Starting at 1 gives zero its one digit; 305 goes to 30 and then 3, making 3. A negative
    // number also yields 1.
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

void Widget::DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing)
{
    if (strip == nullptr || number < 0)
        return;
    // The strip is read as ten cells of equal width, 0 to 9 from the left.
    int digitWidth = strip->GetWidth() / 10;
    int count = CountDigits(number);
    // The divisor ends at the place value of the leading digit: three digits give 100, and ten
    // digits give 1000000000, which still fits a 32-bit int.
    int divisor = 1;
    for (int i = 1; i < count; ++i)
        divisor *= 10;
    int offset = 0;
    for (; divisor > 0; divisor /= 10) {
        // For 305 the divisors 100, 10 and 1 yield 3, 0 and 5, so digits come out left to right.
        int digit = (number / divisor) % 10;
        Graphics copy(*g);
        // The clip leaves one cell visible while the whole strip is shifted behind it: digit 3 at
        // width 12 draws the strip 36 pixels to the left. A new copy per digit keeps this clip
        // away from the next one.
        copy.ClipRect(x + offset, y, digitWidth, strip->GetHeight());
        copy.DrawImage(strip, x + offset - digitWidth * digit, y);
        offset += spacing + digitWidth;
    }
}

// The point is in the parent's coordinates, as mX and mY are. Right and bottom edges are outside:
// x = 10 with width 5 covers 10 to 14.
bool Widget::Contains(int x, int y) const { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }

Rect Widget::GetInsetRect() const
{
    // Insets shrink the rectangle from each side: x = 10 and width 100 with insets of 5 left and 3
    // right give x = 15 and width 92.
    return Rect(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop, mWidth - mMouseInsets.mLeft - mMouseInsets.mRight,
        mHeight - mMouseInsets.mTop - mMouseInsets.mBottom);
}

bool Widget::GetChangedAreas(std::vector<Rect>&) { return false; }

} // namespace Engine
