#pragma once

// A node of the widget tree that is also a control: visibility, enabled state, focus, colours,
// insets, tab order, the mouse and key hooks and the text-drawing helpers.

#include "engine/types/Color.h"
#include "engine/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Engine {

class Font;
class Image;

struct WidgetInsets {
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;

    WidgetInsets() = default;
    WidgetInsets(int left, int top, int right, int bottom) : mLeft(left), mTop(top), mRight(right), mBottom(bottom) { }
};

class Widget : public WidgetContainer {
public:
    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    WidgetInsets mMouseInsets;
    bool mDoFinger = false; // the hand cursor while the mouse is over it
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;

    Widget();
    ~Widget() override;

    virtual void OrderChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColorsRGBA(const int colors[][4], int count);
    virtual void SetColorsRGB(const int colors[][3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index, const Color& fallback) const;
    virtual const Color& GetColor(int index) const;
    virtual void SetDisabled(bool disabled);
    virtual void ShowHandCursor(bool show);
    virtual void Resize(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t ch);
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int button, int clickCount);
    virtual void MouseDownCounted(int x, int y, int count);
    virtual void MouseUp(int x, int y, int button, int clickCount);
    virtual void MouseUpCounted(int x, int y, int count);
    virtual void MouseUpAt(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    virtual bool HitTest(int x, int y);
    virtual Rect DrawCenteredLineWithShadow(Graphics* g, int y, const std::wstring& text, const Color& color,
        const Color& shadowColor, const WidgetPoint& shadowOffset);
    virtual Rect DrawCenteredLine(Graphics* g, int y, const std::wstring& text);
    virtual int DrawText(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
        bool draw = true, int firstChar = 0, int charCount = -1);
    virtual int DrawWrappedText(
        Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing, int justification);
    virtual int MeasureWrappedTextHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing);
    virtual int CountDigits(int number);
    virtual void DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    virtual bool Contains(int x, int y) const;
    // The parts of the widget (in its own coordinates) whose picture may differ from the one its
    // last drawing left on the frame, when it can tell; the manager may then draw it only there,
    // over the kept frame. Its drawing must cover those parts wholly, hiding whatever lies below.
    // False (the default) asks for the whole widget.
    virtual bool GetChangedAreas(std::vector<Rect>& areas);
    virtual Rect GetInsetRect() const;

    // Uses the colour table of one class of widgets: rows of {r, g, b}.
    template <int N>
    void SetColorsRGB(const int (&colors)[N][3])
    {
        SetColorsRGB(colors, N);
    }
};

} // namespace Engine
