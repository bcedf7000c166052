#pragma once

// A single-line text field over wide text: a blinking caret, a selection made with the mouse or
// with Shift and the cursor keys, word-wise moves with Ctrl, clipboard copy, cut and paste, one
// level of undo, an optional password character, limits by character count and pixel width.

#include "engine/widgets/Widget.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class EditListener;
class Font;
class WidgetSeams;

class EditWidget : public Widget {
public:
    enum ColorIndex { COLOR_BKG = 0, COLOR_OUTLINE = 1, COLOR_TEXT = 2, COLOR_HILITE = 3, COLOR_HILITE_TEXT = 4 };

    int mId;
    std::wstring mString;
    std::wstring mPasswordDisplayString;
    std::unique_ptr<Font> mFont; // a duplicate
    std::vector<std::pair<std::unique_ptr<Font>, int>> mWidthCheckList; // duplicates with their pixel limits
    EditListener* mEditListener;
    bool mShowingCursor = false;
    bool mDrawSelOverride = false;
    bool mHadDoubleClick = false; // a double click is selecting whole words
    int mCursorPos = 0;
    int mHilitePos = -1; // the other end of the selection; -1 none
    int mBlinkAcc = 0;
    int mBlinkDelay = 40;
    int mLeftPos = 0; // first character shown
    int mMaxChars = -1;
    int mMaxPixels = -1;
    wchar_t mPasswordChar = 0;
    std::wstring mUndoString;
    int mUndoCursor = 0;
    int mUndoHilitePos = 0;
    int mLastModifyIdx = 0;

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int key, wchar_t ch);
    virtual void SelectWord();
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    virtual void SetText(const std::wstring& text, bool leftPosToZero = true);
    virtual bool IsPartOfWord(wchar_t ch);
    virtual int GetCharAt(int x, int y);
    virtual void ScrollToCursor(bool bigJump);

    // Adds a further font whose rendering of the text must also fit (maxPixels < 1: mMaxPixels).
    void AddWidthCheckFont(Font* font, int maxPixels = -1);
    // The text as shown: itself, or the password character repeated to its length.
    const std::wstring& GetDisplayString();

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

private:
    void EnsureFont();
    void ClearWidthCheckList();
    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }
    bool IsWordChar(wchar_t ch);
    int DisplayWidth(int from, int to);
    WidgetSeams* GetApp() const;
};

} // namespace Engine
