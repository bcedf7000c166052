#pragma once

// The root of the widget tree and the single entry point of input and drawing: it finds the
// widget under the mouse, keeps the capture of the widget a button was pressed on, the keyboard
// focus, a stack of modal layers, one popup, and redraws the dirty top-level widgets.

#include "engine/widgets/WidgetContainer.h"

#include <list>
#include <utility>
#include <vector>

namespace Engine {

class Graphics;
class Image;
class Widget;
class WidgetSeams;

struct ModalLayer {
    Widget* mModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsChange mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer {
public:
    static constexpr int KeyCount = 255;
    static constexpr int NoOverlayPriority = 2147483647;

    Widget* mDefaultTab = nullptr;
    Graphics* mCurG = nullptr;
    WidgetSeams* mApp = nullptr;
    Image* mImage = nullptr;
    Widget* mPopupWidget = nullptr;
    std::vector<std::pair<Widget*, int>> mDeferredOverlayWidgets;
    int mMinDeferredOverlayPriority = NoOverlayPriority;
    bool mHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagsChange mLostFocusFlagsMod;
    FlagsChange mBelowModalFlagsMod;
    FlagsChange mDefaultBelowModalFlagsMod{0, WidgetFlag::Mouse | WidgetFlag::Focus};
    std::list<ModalLayer> mPreModalInfoList;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseIn = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0; // buttons held on the last-down widget: 1 left, 2 right, 4 middle
    int mActualDownButtons = 0;
    int mLastInputUpdateCnt = 0;
    bool mKeyDown[KeyCount] = {};
    int mLastDownButtonId = 0;
    int mWidgetFlags = WidgetFlag::Update | WidgetFlag::Draw | WidgetFlag::Clip | WidgetFlag::Mouse | WidgetFlag::Focus;

    explicit WidgetManager(WidgetSeams* app = nullptr);
    ~WidgetManager() override;

    void ReleaseWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;

    // Input, called by the application.
    bool MouseMove(int x, int y);
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    bool MouseDrag(int x, int y);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyChar(wchar_t ch);
    bool KeyDown(int key);
    bool KeyUp(int key);
    void GotFocus();
    void LostFocus();
    void ReleaseHeldButtons();

    // Passes.
    bool UpdateFrame();
    bool UpdateFrameFraction(float fraction);
    bool DrawScreen();

    // Mouse mapping from window to logical screen.
    void SetMouseRects(const Rect& destRect, const Rect& sourceRect);
    // False (and the point unchanged) when the source rectangle is empty, as while minimised.
    bool MapMousePoint(int& x, int& y) const;

    // Modal layers and the popup.
    void AddBaseModal(Widget* widget);
    void AddBaseModal(Widget* widget, const FlagsChange& belowFlagsMod);
    void RemoveBaseModal(Widget* widget);
    void SetPopup(Widget* widget);
    void RemovePopup();

    Widget* GetWidgetAt(int x, int y, int* localX = nullptr, int* localY = nullptr);
    void InitTraversalFlags(TraversalFlags& flags) const;

    // Called by widgets.
    void RecheckMouse();
    void TrackMouse(int x, int y);
    bool IsKeyDown(int key) const { return key >= 0 && key < KeyCount && mKeyDown[key]; }

    // Asks for a widget's DrawOverlay at a priority during the current draw pass.
    void DeferOverlay(Widget* widget, int priority);
    // Draws the deferred overlays below a priority (called by the draw walk).
    void FlushDeferredOverlays(int priority);

    // Drops every reference to a widget that is being destroyed, calling no hook of it.
    void ForgetWidget(const WidgetContainer* widget);

private:
    int GetBaseFlags() const;
    Widget* SearchAt(WidgetContainer* node, int x, int y, int flags, int& localX, int& localY);
    Widget* GetEnabledWidgetAt(int x, int y, int& localX, int& localY);
    void LeaveWidget(Widget* widget);
    void EnterWidget(Widget* widget);
    void ReleaseButtons(Widget* widget, int buttons);
    void SetBaseModal(Widget* widget, const FlagsChange& belowFlagsMod);
    void PrepareDrawContext(Graphics& g) const;
};

} // namespace Engine
