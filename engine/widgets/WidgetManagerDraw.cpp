#include "engine/graphics/DDImage.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

namespace Engine {

bool WidgetManager::UpdateFrame()
{
    TraversalFlags flags;
    InitTraversalFlags(flags);
    ++mUpdateCnt;
    mLastWMUpdateCount = mUpdateCnt;
    UpdateTree(flags);
    return mDirty;
}

bool WidgetManager::UpdateFrameFraction(float fraction)
{
    TraversalFlags flags;
    InitTraversalFlags(flags);
    UpdateFractionTree(flags, fraction);
    return mDirty;
}

void WidgetManager::PrepareDrawContext(Graphics& g) const
{
    bool hardware = mApp != nullptr && mApp->UsesHardware3D();
    g.SetFastStretch(!hardware);
    g.SetTransformBlend(hardware);
}

bool WidgetManager::DrawScreen()
{
    TraversalFlags flags;
    InitTraversalFlags(flags);
    int dirtyCount = 0;
    for (Widget* child : mWidgets)
        if (child->mDirty)
            ++dirtyCount;
    mMinDeferredOverlayPriority = NoOverlayPriority;
    mDeferredOverlayWidgets.clear();

    Graphics g(mImage);
    mCurG = &g;
    // A surface image is drawn into while its surface is locked.
    DDImage* surfaceImage = dynamic_cast<DDImage*>(mImage);
    const bool locked = surfaceImage != nullptr && surfaceImage->LockSurface();
    bool drewAnything = false;
    if (dirtyCount > 0) {
        Graphics screen(g);
        screen.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        WidgetList children = mWidgets;
        for (Widget* child : children) {
            if (child == mBaseModalWidget)
                flags.mIsAbove = true;
            if (!child->mDirty || !child->mVisible || child->mParent != this)
                continue;
            Graphics copy(screen);
            PrepareDrawContext(copy);
            copy.Translate(child->mX, child->mY);
            child->DrawTree(flags, &copy);
            drewAnything = true;
            child->mDirty = false;
        }
    }
    FlushDeferredOverlays(NoOverlayPriority);
    if (locked)
        surfaceImage->UnlockSurface();
    mCurG = nullptr;
    return drewAnything;
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    if (widget == nullptr)
        return;
    mDeferredOverlayWidgets.emplace_back(widget, priority);
    if (priority < mMinDeferredOverlayPriority)
        mMinDeferredOverlayPriority = priority;
}

void WidgetManager::FlushDeferredOverlays(int priority)
{
    if (mCurG == nullptr)
        return;
    for (;;) {
        int nextMin = NoOverlayPriority;
        // Requests may be added while overlays draw: walk by index.
        for (size_t i = 0; i < mDeferredOverlayWidgets.size(); ++i) {
            Widget* widget = mDeferredOverlayWidgets[i].first;
            int requestPriority = mDeferredOverlayWidgets[i].second;
            if (widget == nullptr)
                continue;
            if (requestPriority == mMinDeferredOverlayPriority) {
                Graphics copy(*mCurG);
                copy.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
                copy.Translate(widget->mX, widget->mY);
                PrepareDrawContext(copy);
                mDeferredOverlayWidgets[i].first = nullptr;
                widget->DrawOverlay(&copy, requestPriority);
            } else if (requestPriority < nextMin) {
                nextMin = requestPriority;
            }
        }
        mMinDeferredOverlayPriority = nextMin;
        if (nextMin == NoOverlayPriority) {
            mDeferredOverlayWidgets.clear();
            return;
        }
        if (nextMin >= priority)
            return;
    }
}

} // namespace Engine
