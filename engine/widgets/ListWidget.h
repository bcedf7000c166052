#pragma once

// A vertical list of wide-text lines in one font, each with its own colour, with a highlighted
// line under the mouse and a selected line. Lists can be chained into the columns of a table:
// a chain keeps the same number of lines and shares highlight, selection, colours and scrolling.

#include "engine/widgets/ScrollListener.h"
#include "engine/widgets/Widget.h"

#include <string>
#include <vector>

namespace Engine {

class Font;
class ListListener;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener {
public:
    enum ColorIndex {
        COLOR_BKG = 0,
        COLOR_OUTLINE = 1,
        COLOR_TEXT = 2,
        COLOR_HILITE = 3,
        COLOR_SELECT = 4,
        COLOR_SELECT_TEXT = 5,
    };

    int mId;
    Font* mFont; // not owned
    ScrollbarWidget* mScrollbar = nullptr;
    int mJustify = 0; // 0 left, 1 centred, other values right
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0.0;
    double mPageSize = 0.0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    int mMaxNumericPlaces = 0;
    int mItemHeight;
    bool mDrawSelectWhenHilited = false;
    bool mDoFingerWhenHilited = true;

    ListWidget(int id, Font* font, ListListener* listener);
    ~ListWidget() override;

    virtual std::wstring GetSortKey(int index);
    virtual void Sort(bool ascending);
    virtual std::wstring GetLine(int index);
    virtual int AddLine(const std::wstring& line, bool alphabetical);
    virtual void SetLine(int index, const std::wstring& line);
    virtual int GetLineCount();
    virtual int FindLine(const std::wstring& line);
    virtual void SetLineColor(const std::wstring& line, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetPreferredWidth();
    virtual int GetPreferredHeight();
    virtual void SetSelection(int index);

    void OnRemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderChanged() override;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseWheel(int delta) override;
    void OnScrollPositionChanged(int id, double value) override;

    // The first list of the chain.
    ListWidget* GetHead();

private:
    int LineHeight() const;
    void SetAppCursor(int cursorNum);
};

} // namespace Engine
