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
    // A lone dirty widget that can tell which of its parts changed is drawn only there while the
    // frame still holds the last pass's picture; off, every dirty widget is drawn whole.
    bool mDrawChangedAreas = true;
    // What the last pass drew: its dirty widgets whole, or only these areas of the screen.
    bool mLastPassWhole = true;
    std::vector<Rect> mLastPassAreas;

    explicit WidgetManager(WidgetSeams* app = nullptr);
    ~WidgetManager() override;

    void ReleaseWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    // Besides, the kept frame no longer counts: the next pass draws its widgets whole.
    void MarkAllDirty() override;
    // Something besides the widgets drew over the frame there (in the frame's pixels), or at a
    // place not told: the next pass draws the widgets there again, or whole.
    void FrameDrawnOver(const Rect& area);
    void FrameDrawnOver();
    // What was drawn over the frame at the places told has moved away: the next pass draws the
    // widgets there again though none of them changed. A lone top widget that tells its changed
    // areas over the kept frame is drawn there only; otherwise every widget is drawn whole, as
    // after MarkAllDirty.
    void RedrawDrawnOver();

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
    // A visible top-level widget and its place, as the last draw pass left the frame.
    struct ShownWidget {
        Widget* mWidget;
        Rect mRect;
    };

    int GetBaseFlags() const;
    Widget* SearchAt(WidgetContainer* node, int x, int y, int flags, int& localX, int& localY);
    Widget* GetEnabledWidgetAt(int x, int y, int& localX, int& localY);
    void LeaveWidget(Widget* widget);
    void EnterWidget(Widget* widget);
    void ReleaseButtons(Widget* widget, int buttons);
    void SetBaseModal(Widget* widget, const FlagsChange& belowFlagsMod);
    void PrepareDrawContext(Graphics& g) const;
    // One walk drawing the dirty top-level widgets, within the clip when one is given.
    bool DrawPass(const Rect* clip, bool clearDirty);
    // The frame holds what the last pass drew, under the same visible widgets in the same places.
    bool FrameStillShown(const Widget* drawn) const;
    void RememberShownFrame();

    std::vector<ShownWidget> mShownWidgets;
    Image* mShownImage = nullptr;
    Rect mShownOffset;
    bool mFrameKept = false;
    std::vector<Rect> mDrawnOver;
    bool mRedrawDrawnOver = false;
};

} // namespace Engine
