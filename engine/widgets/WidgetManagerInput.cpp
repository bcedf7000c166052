/*
 * Turns mouse and keyboard events into calls on widgets, and stamps each event with the current
 * update count. Mouse events look up the widget under the point through SearchAt, and TrackMouse
 * turns a change of that widget into leave and enter calls. A press makes its widget the capture
 * holder, which then receives drags and releases in its own coordinates until its last button is
 * up. Keys and the wheel go to the focused widget, apart from Tab with Control held, which has a
 * route of its own.
 */
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/VirtualKeys.h"

namespace Engine {

namespace {
} // namespace

Widget* WidgetManager::SearchAt(WidgetContainer* node, int x, int y, int flags, int& localX, int& localY)
{
    flags = node->mWidgetFlagsMod.Apply(flags);
    bool belowModal = false;
    // Children are searched from the top down, and each subtree before its own widget, so the
    // first hit is the one drawn last. A subtree is searched even when the point lies outside its
    // parent's rectangle.
    for (auto it = node->mWidgets.rbegin(); it != node->mWidgets.rend(); ++it) {
        Widget* child = *it;
        int childFlags = child->mWidgetFlagsMod.Apply(flags);
        if (belowModal)
            childFlags = mBelowModalFlagsMod.Apply(childFlags);
        // A hidden child or one without the Mouse flag takes its whole subtree out of the search,
        // while mMouseVisible below excludes only the widget itself.
        if ((childFlags & WidgetFlag::Mouse) && child->mVisible) {
            int cx = x - child->mX;
            int cy = y - child->mY;
            Widget* found = SearchAt(child, cx, cy, childFlags, localX, localY);
            if (found != nullptr)
                return found;
            // The inset rectangle is compared in the parent's coordinates, HitTest in the child's
            // own. The far edges are excluded: x 10 with width 5 accepts 10 to 14.
            Rect inset = child->GetInsetRect();
            if (child->mMouseVisible && x >= inset.mX && x < inset.mX + inset.mWidth && y >= inset.mY
                && y < inset.mY + inset.mHeight && child->HitTest(cx, cy)) {
                localX = cx;
                localY = cy;
                return child;
            }
        }
        // Set after the modal widget's own test, so the restriction begins with the siblings
        // beneath it.
        if (child == mBaseModalWidget)
            belowModal = true;
    }
    return nullptr;
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY)
{
    int lx = 0;
    int ly = 0;
    Widget* found = GetEnabledWidgetAt(x, y, lx, ly);
    if (localX != nullptr)
        *localX = lx;
    if (localY != nullptr)
        *localY = ly;
    return found;
}

Widget* WidgetManager::GetEnabledWidgetAt(int x, int y, int& localX, int& localY)
{
    Widget* found = SearchAt(this, x, y, GetBaseFlags(), localX, localY);
    // A disabled widget still blocks the mouse: the result is null, not the widget behind it.
    if (found != nullptr && found->mDisabled)
        return nullptr;
    return found;
}

void WidgetManager::TrackMouse(int x, int y)
{
    const int previousX = mLastMouseX;
    const int previousY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int lx = 0;
    int ly = 0;
    Widget* widget = GetEnabledWidgetAt(x, y, lx, ly);
    // The old widget is left before the new one is entered.
    if (widget != mOverWidget) {
        if (mOverWidget != nullptr) {
            Widget* old = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
        mOverWidget = widget;
        if (widget != nullptr) {
            EnterWidget(widget);
            // The enter hook may have changed the tree; move only a widget still over.
            if (mOverWidget == widget)
                widget->MouseMove(lx, ly);
        }
    } else if ((previousX != x || previousY != y) && widget != nullptr) {
        widget->MouseMove(lx, ly);
    }
}

void WidgetManager::RecheckMouse()
{
    // While a widget holds the capture, this can only take the hover away; MouseDrag is what gives
    // it back. Otherwise tracking is repeated at the last point, provided the mouse is inside.
    if (mLastDownWidget != nullptr) {
        if (mOverWidget != nullptr) {
            int lx = 0;
            int ly = 0;
            if (GetEnabledWidgetAt(mLastMouseX, mLastMouseY, lx, ly) != mLastDownWidget) {
                Widget* over = mOverWidget;
                mOverWidget = nullptr;
                LeaveWidget(over);
            }
        }
    } else if (mMouseIn) {
        TrackMouse(mLastMouseX, mLastMouseY);
    }
}

bool WidgetManager::MouseMove(int x, int y)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // A press on empty space also sets the mask, so moves then count as drags and no widget is
    // entered until the button is up.
    if (mDownButtons != 0)
        return MouseDrag(x, y);
    mMouseIn = true;
    TrackMouse(x, y);
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount)
{
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ClickCount::Bit(clickCount);
    mActualDownButtons |= bit;
    TrackMouse(x, y);
    if (mPopupWidget != nullptr && !mPopupWidget->Contains(x, y))
        RemovePopup();
    int lx = 0;
    int ly = 0;
    // Looked up after the popup may have been removed, since that changes what lies under the
    // point. A second button pressed during a capture still goes to the widget holding it.
    Widget* widget = GetEnabledWidgetAt(x, y, lx, ly);
    if (mLastDownWidget != nullptr)
        widget = mLastDownWidget;
    if (widget != nullptr) {
        // The press is delivered in the receiving widget's own coordinates, also when it
        // holds the capture and another widget is under the mouse.
        WidgetPoint abs = widget->GetAbsolutePosition();
        lx = x - abs.mX;
        ly = y - abs.mY;
    }
    // The capture is recorded before the focus and press hooks, so they see it in place. A count
    // of -2, a right double click, sets bit 2 and button id -1.
    mDownButtons |= bit;
    mLastDownButtonId = clickCount < 0 ? -1 : (clickCount == 3 ? 2 : 1);
    mLastDownWidget = widget;
    if (widget != nullptr) {
        if (widget->WantsFocus())
            SetFocus(widget);
        widget->mIsDown = true;
        widget->MouseDownCounted(lx, ly, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCount)
{
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ClickCount::Bit(clickCount);
    mActualDownButtons &= ~bit;
    if (mLastDownWidget != nullptr && (mDownButtons & bit) != 0) {
        Widget* widget = mLastDownWidget;
        // The capture ends with the last held button: with left and right down (mask 3), releasing
        // left leaves 2 and the widget keeps it. Both fields are updated before the hook runs.
        mDownButtons &= ~bit;
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        widget->mIsDown = false;
        // In the widget's own coordinates, as its press and drags were.
        WidgetPoint abs = widget->GetAbsolutePosition();
        widget->MouseUpCounted(x - abs.mX, y - abs.mY, clickCount);
    } else {
        mDownButtons &= ~bit;
    }
    // Done last, so the hover moves to whatever is under the pointer after the release hook.
    TrackMouse(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y)
{
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // During a drag only the capturing widget may count as hovered.
    if (mOverWidget != nullptr && mOverWidget != mLastDownWidget) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(over);
    }
    if (mLastDownWidget != nullptr) {
        Widget* down = mLastDownWidget;
        WidgetPoint abs = down->GetAbsolutePosition();
        down->MouseDrag(x - abs.mX, y - abs.mY);
        int lx = 0;
        int ly = 0;
        Widget* widget = GetEnabledWidgetAt(x, y, lx, ly);
        // mLastDownWidget is read again because the drag hook may have ended the capture.
        if (widget != nullptr && widget == mLastDownWidget) {
            if (mOverWidget == nullptr) {
                mOverWidget = widget;
                EnterWidget(widget);
            }
        } else if (mOverWidget != nullptr) {
            Widget* over = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(over);
        }
    }
    return true;
}

bool WidgetManager::MouseExit(int, int)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // Stops RecheckMouse from tracking at the old point. The capture is left alone, so a drag can
    // continue outside.
    mMouseIn = false;
    if (mOverWidget != nullptr) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(over);
    }
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // The wheel follows the keyboard focus, not the mouse position.
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyChar(wchar_t ch)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // Swallowed even when there is no mDefaultTab; the focused widget does not get this character.
    if (ch == platform::VK_TAB && mKeyDown[platform::VK_CONTROL]) {
        if (mDefaultTab != nullptr)
            mDefaultTab->KeyChar(ch);
        return true;
    }
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(ch);
    return true;
}

bool WidgetManager::KeyDown(int key)
{
    mLastInputUpdateCnt = mUpdateCnt;
    // The check protects the array only: a code of 255 is not recorded but still reaches the
    // focused widget.
    if (key >= 0 && key < KeyCount)
        mKeyDown[key] = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (key >= 0 && key < KeyCount)
        mKeyDown[key] = false;
    // The key state is already cleared here, so IsKeyDown stays right although the focused widget
    // gets no KeyUp.
    if (key == platform::VK_TAB && mKeyDown[platform::VK_CONTROL])
        return true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(key);
    return true;
}

} // namespace Engine
