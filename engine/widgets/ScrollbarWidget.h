#pragma once

// A classic scroll bar of filled rectangles: a track, a thumb whose length reflects the page
// size and two arrow buttons. Its value runs from 0 to maximum - page size; held arrows and held
// track clicks repeat.

#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/Widget.h"

#include <memory>

namespace Engine {

class ScrollbuttonWidget;
class ScrollListener;

class ScrollbarWidget : public Widget, public ButtonListener {
public:
    std::unique_ptr<ScrollbuttonWidget> mUpButton;
    std::unique_ptr<ScrollbuttonWidget> mDownButton;
    bool mHideWhenNotNeeded = false;
    int mId;
    double mValue = 0.0;
    double mMaximum = 0.0;
    double mPageSize = 0.0;
    bool mHorizontal = false;
    bool mPressedOnThumb = false;
    int mMouseDownThumbPos = 0;
    int mMouseDownX = 0;
    int mMouseDownY = 0;
    int mUpdateMode = 0; // 0 none, 1 paging backward, 2 paging forward
    int mUpdateAcc = 0;
    int mButtonAcc = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mScrollListener;

    ScrollbarWidget(int id, ScrollListener* scrollListener);
    ~ScrollbarWidget() override;

    virtual void SetHideWhenNotNeeded(bool hide);
    virtual void SetMaximum(double maximum);
    virtual void SetPageSize(double pageSize);
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    virtual void ResizeScrollbar(int x, int y, int width, int height);
    virtual bool IsAtEnd();
    virtual void ScrollToEnd();
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    virtual int GetTrackLength();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    virtual int CompareWithThumb(int x, int y);

    // The arrows belong to the bar, which deletes them itself: a deleting removal takes them off
    // the bar without deleting them, so that they are never deleted twice.
    void RemoveAllWidgets(bool doDelete = false, bool recursive = false) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::OnButtonDown;
    void OnButtonDown(int id) override;
    void OnButtonHeld(int id) override;

private:
    bool IsEnabled() const { return !mDisabled; }
};

} // namespace Engine
