/*
 * Keeps the manager's references to widgets consistent: the widget under the mouse, the one
 * holding the pressed buttons, the focused one and the stack of modal layers. A widget's
 * references are dropped in one of two ways: ReleaseWidget clears them and calls the matching
 * hooks, while ForgetWidget clears them without calling into the widget. Adding a modal layer
 * saves the modal widget, focus and flag change in force, and removing it puts them back through
 * the same SetBaseModal. Hover and capture pointers are cleared before their hooks run, so a hook
 * that re-enters the manager does not meet the old state.
 */
#include "engine/widgets/WidgetManager.h"

#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetSeams.h"
#include "platform/VirtualKeys.h"

namespace Engine {

WidgetManager::WidgetManager(WidgetSeams* app) : mApp(app) { mWidgetManager = this; }

WidgetManager::~WidgetManager()
{
    mPreModalInfoList.clear();
    mDeferredOverlayWidgets.clear();
}

// The change is computed on each call and mWidgetFlags stays untouched, so nothing has to be
// restored when the focus returns.
int WidgetManager::GetBaseFlags() const { return mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags); }

void WidgetManager::InitTraversalFlags(TraversalFlags& flags) const
{
    // Without a modal widget the walk counts as above from the start. Otherwise it starts below,
    // and DrawPass switches it on reaching the modal widget. With the default flags 61
    // (1+4+8+16+32) and a change removing 48 (Mouse and Focus), nodes below get 13: they still
    // update and draw.
    flags.mIsAbove = mBaseModalWidget == nullptr;
    flags.mAboveFlags = GetBaseFlags();
    flags.mBelowFlags = mBelowModalFlagsMod.Apply(flags.mAboveFlags);
}

// Callers clear mOverWidget before calling this; EnterWidget is the counterpart, called once
// mOverWidget is set.
void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mDoFinger)
        widget->ShowHandCursor(false);
}

void WidgetManager::EnterWidget(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mDoFinger)
        widget->ShowHandCursor(true);
}

void WidgetManager::ReleaseButtons(Widget* widget, int buttons)
{
    // The release point is the last mouse point in the widget's own coordinates.
    static const int bits[3] = {1, 2, 4};
    static const int counts[3] = {1, -1, 3};
    // One release is sent per held button: mask 5 gives the counts 1 and 3, left then middle. The
    // position is read again each time because the previous hook may have moved the widget.
    for (int i = 0; i < 3; ++i) {
        if ((buttons & bits[i]) == 0)
            continue;
        WidgetPoint abs = widget->GetAbsolutePosition();
        widget->mIsDown = false;
        widget->MouseUpCounted(mLastMouseX - abs.mX, mLastMouseY - abs.mY, counts[i]);
    }
}

void WidgetManager::ReleaseHeldButtons()
{
    if (mLastDownWidget != nullptr && mDownButtons != 0) {
        // The widget and mask are copied out first, as both fields must be empty by the time the
        // release hooks run.
        Widget* widget = mLastDownWidget;
        int buttons = mDownButtons;
        mDownButtons = 0;
        mLastDownWidget = nullptr;
        ReleaseButtons(widget, buttons);
    }
}

void WidgetManager::ReleaseWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    if (widget == mOverWidget) {
        mOverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (widget == mLastDownWidget) {
        mLastDownWidget = nullptr;
        int buttons = mDownButtons;
        mDownButtons = 0;
        ReleaseButtons(widget, buttons);
    }
    if (widget == mFocusWidget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetWidget(const WidgetContainer* node)
{
    // Only addresses are compared, since the node is being destroyed and none of its methods may
    // be called.
    auto is = [node](const Widget* w) { return w != nullptr && static_cast<const WidgetContainer*>(w) == node; };
    // A new widget may come at the same address: the kept frame's list of widgets is not trusted.
    for (const ShownWidget& shown : mShownWidgets)
        if (is(shown.mWidget))
            mFrameKept = false;
    if (is(mOverWidget))
        mOverWidget = nullptr;
    if (is(mLastDownWidget)) {
        mLastDownWidget = nullptr;
        mDownButtons = 0;
    }
    if (is(mFocusWidget))
        mFocusWidget = nullptr;
    if (is(mBaseModalWidget))
        mBaseModalWidget = nullptr;
    if (is(mPopupWidget))
        mPopupWidget = nullptr;
    if (is(mDefaultTab))
        mDefaultTab = nullptr;
    for (auto& request : mDeferredOverlayWidgets)
        if (is(request.first))
            request.first = nullptr;
    // The saved pointers are cleared in every layer before RemoveBaseModal runs below, because it
    // restores them and would otherwise bring the dying widget back as modal or focus.
    Widget* lastModal = nullptr;
    for (ModalLayer& layer : mPreModalInfoList) {
        if (is(layer.mPrevBaseModalWidget))
            layer.mPrevBaseModalWidget = nullptr;
        if (is(layer.mPrevFocusWidget))
            layer.mPrevFocusWidget = nullptr;
        if (is(layer.mModalWidget))
            lastModal = layer.mModalWidget;
    }
    // A modal widget destroyed without being popped: its layer goes as RemoveBaseModal would
    // take it (the pointer is only compared, never used).
    if (lastModal != nullptr && !mPreModalInfoList.empty() && mPreModalInfoList.back().mModalWidget == lastModal)
        RemoveBaseModal(lastModal);
    // A layer deeper in the stack stays, with its modal pointer nulled, so that the layers above
    // it can still unwind through it.
    for (ModalLayer& layer : mPreModalInfoList)
        if (is(layer.mModalWidget))
            layer.mModalWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    Widget* old = mFocusWidget;
    if (old != nullptr)
        old->LostFocus();
    // A widget that is null or belongs to another manager leaves the focus empty. If the manager
    // itself has no focus, the widget is only recorded and gets its GotFocus later, from the
    // manager's GotFocus.
    if (widget != nullptr && widget->mWidgetManager == this) {
        mFocusWidget = widget;
        if (mHasFocus)
            widget->GotFocus();
    } else {
        mFocusWidget = nullptr;
    }
}

void WidgetManager::GotFocus()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    // Held keys are released before the focus hook, so the widget is not left believing a key is
    // down. Tab held together with Control is cleared without a KeyUp, as in KeyUp below the input
    // handlers. mFocusWidget is kept for the return of the focus.
    for (int key = 0; key < KeyCount; ++key) {
        if (!mKeyDown[key])
            continue;
        mLastInputUpdateCnt = mUpdateCnt;
        mKeyDown[key] = false;
        if (key == platform::VK_TAB && mKeyDown[platform::VK_CONTROL])
            continue;
        if (mFocusWidget != nullptr)
            mFocusWidget->KeyUp(key);
    }
    mHasFocus = false;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsChange& belowFlagsMod)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlagsMod;
    // Hover, capture and focus are taken only from widgets below the new modal one, and only when
    // the change removes the flag concerned. A change that leaves Mouse alone lets a press in
    // progress go on.
    if (mOverWidget != nullptr && belowFlagsMod.Removes(WidgetFlag::Mouse) && IsBelow(mOverWidget, widget)) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(over);
    }
    if (mLastDownWidget != nullptr && belowFlagsMod.Removes(WidgetFlag::Mouse) && IsBelow(mLastDownWidget, widget)) {
        Widget* down = mLastDownWidget;
        int held = mDownButtons;
        mDownButtons = 0;
        mLastDownWidget = nullptr;
        ReleaseButtons(down, held);
    }
    if (mFocusWidget != nullptr && belowFlagsMod.Removes(WidgetFlag::Focus) && IsBelow(mFocusWidget, widget)) {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget) { AddBaseModal(widget, mDefaultBelowModalFlagsMod); }

void WidgetManager::AddBaseModal(Widget* widget, const FlagsChange& belowFlagsMod)
{
    ModalLayer layer;
    layer.mModalWidget = widget;
    layer.mPrevBaseModalWidget = mBaseModalWidget;
    // The focus has to be saved before SetBaseModal, which may clear it.
    layer.mPrevFocusWidget = mFocusWidget;
    layer.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mPreModalInfoList.push_back(layer);
    SetBaseModal(widget, belowFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    bool first = true;
    while (!mPreModalInfoList.empty()) {
        // A copy, because the layer is still read after pop_back.
        ModalLayer layer = mPreModalInfoList.back();
        // Only the topmost layer can be removed by name; for any other widget the call does
        // nothing.
        if (first && layer.mModalWidget != widget)
            return;
        first = false;
        SetBaseModal(layer.mPrevBaseModalWidget, layer.mPrevBelowModalFlagsMod);
        // The saved focus comes back only if no other widget has taken it meanwhile.
        if (mFocusWidget == nullptr && layer.mPrevFocusWidget != nullptr) {
            mFocusWidget = layer.mPrevFocusWidget;
            mFocusWidget->GotFocus();
        }
        size_t countBefore = mPreModalInfoList.size();
        mPreModalInfoList.pop_back();
        // A layer with no previous modal, yet not at the bottom, lost it through ForgetWidget or
        // was added while none was set, so unwinding goes on. With A below B and A destroyed,
        // removing B also removes A's leftover layer.
        if (!(layer.mPrevBaseModalWidget == nullptr && countBefore > 1))
            break;
    }
}

void WidgetManager::SetPopup(Widget* widget)
{
    mPopupWidget = widget;
    AddWidget(widget);
}

void WidgetManager::RemovePopup()
{
    if (mPopupWidget != nullptr) {
        Widget* popup = mPopupWidget;
        // Cleared first, so a nested RemovePopup during the removal does nothing.
        mPopupWidget = nullptr;
        RemoveWidget(popup);
    }
}

void WidgetManager::SetMouseRects(const Rect& destRect, const Rect& sourceRect)
{
    mMouseDestRect = destRect;
    mMouseSourceRect = sourceRect;
    // The destination offset counts as a margin on both sides: x 80 and width 640 give a logical
    // width of 800.
    mWidth = destRect.mWidth + 2 * destRect.mX;
    mHeight = destRect.mHeight + 2 * destRect.mY;
}

bool WidgetManager::MapMousePoint(int& x, int& y) const
{
    // A window without area (minimised) has nothing to map from.
    if (mMouseSourceRect.mWidth == 0 || mMouseSourceRect.mHeight == 0)
        return false;
    // Multiplying before dividing keeps the precision in integers: with a source of x 0, width 800
    // and a destination of x 80, width 640, the point 400 becomes 400 * 640 / 800 + 80 = 400.
    x = (x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth + mMouseDestRect.mX;
    y = (y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight + mMouseDestRect.mY;
    return true;
}

} // namespace Engine
