/*
 * Runs the update walks and draws the dirty top-level widgets into the manager's image. DrawScreen
 * decides between redrawing dirty widgets whole and redrawing only the changed areas of a single
 * top widget, which is possible while the remembered frame still matches the tree. DrawPass does
 * the drawing, once for a whole redraw or once per area, and finishes with the overlays that were
 * deferred during the walk. After drawing, the visible widgets and their places are remembered for
 * the next decision, and marking everything dirty or reporting an unknown overdraw discards that
 * memory.
 */
#include "engine/graphics/DDImage.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// The comparisons are strict, so rectangles that only share an edge stay separate: x 0, width 10
// and x 10, width 5 do not overlap.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight && b.mY < a.mY + a.mHeight;
}

// Areas that overlap become their bounding rectangle: no pixel is drawn twice in one pass.
void JoinOverlapping(std::vector<Rect>& areas)
{
    // Every join restarts the search, since the grown rectangle may now reach one already passed.
    // It ends because each join removes an entry. Areas (0,0,10,10) and (5,5,10,10) become
    // (0,0,15,15).
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size() && !joined; ++i) {
            for (size_t j = i + 1; j < areas.size() && !joined; ++j) {
                if (!Overlap(areas[i], areas[j]))
                    continue;
                const Rect& a = areas[i];
                const Rect& b = areas[j];
                // All four edges are computed before areas[i] is assigned, because a refers to
                // that same element.
                const int left = std::min(a.mX, b.mX);
                const int top = std::min(a.mY, b.mY);
                const int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
                const int bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
                areas[i] = Rect(left, top, right - left, bottom - top);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
}

} // namespace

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
    // Without an application object the software settings apply: fast stretching on, transform
    // blending off.
    bool hardware = mApp != nullptr && mApp->UsesHardware3D();
    g.SetFastStretch(!hardware);
    g.SetTransformBlend(hardware);
}

bool WidgetManager::FrameStillShown(const Widget* drawn) const
{
    // The kept picture counts only for the same image at the same offset, and not at all with 3D
    // hardware. The drawn widget must be the topmost, as painting a lower one alone would cover
    // those above it.
    if (!mDrawChangedAreas || !mFrameKept || mShownImage != mImage || mShownOffset != mMouseDestRect)
        return false;
    if (mApp != nullptr && mApp->UsesHardware3D())
        return false;
    // The same visible widgets in the same places, the drawn one on top of them.
    if (mShownWidgets.empty() || mShownWidgets.back().mWidget != drawn)
        return false;
    // Both lists are walked in step, skipping hidden children, so a widget added, moved, resized
    // or reordered breaks the match. Remembered entries left over at the end mean a widget has
    // gone or is hidden.
    size_t shown = 0;
    for (const Widget* child : mWidgets) {
        if (!child->mVisible)
            continue;
        if (shown == mShownWidgets.size() || mShownWidgets[shown].mWidget != child
            || mShownWidgets[shown].mRect != child->GetRect())
            return false;
        ++shown;
    }
    return shown == mShownWidgets.size();
}

void WidgetManager::RememberShownFrame()
{
    mShownWidgets.clear();
    for (Widget* child : mWidgets)
        if (child->mVisible)
            mShownWidgets.push_back(ShownWidget{child, child->GetRect()});
    mShownImage = mImage;
    mShownOffset = mMouseDestRect;
    mFrameKept = true;
}

void WidgetManager::MarkAllDirty()
{
    mFrameKept = false;
    WidgetContainer::MarkAllDirty();
}

void WidgetManager::FrameDrawnOver(const Rect& area)
{
    // Empty areas and exact repeats are ignored, so reporting the same place again does not
    // lengthen the list. The areas stay until a DrawScreen that has something dirty.
    if (area.mWidth > 0 && area.mHeight > 0
        && std::find(mDrawnOver.begin(), mDrawnOver.end(), area) == mDrawnOver.end())
        mDrawnOver.push_back(area);
}

// Marks no widget dirty; it only rules out a partial redraw until a pass has remembered the frame
// again.
void WidgetManager::FrameDrawnOver() { mFrameKept = false; }

void WidgetManager::RedrawDrawnOver()
{
    WidgetContainer::MarkDirty();
    // Only a request: the next DrawScreen consumes it and chooses how to redraw.
    mRedrawDrawnOver = true;
}

bool WidgetManager::DrawScreen()
{
    Widget* onlyDirty = nullptr;
    Widget* top = nullptr;
    int dirtyCount = 0;
    for (Widget* child : mWidgets) {
        if (!child->mVisible)
            continue;
        // The list runs from bottom to top, so the last visible child is the topmost.
        top = child;
        if (child->mDirty && child->mParent == this) {
            ++dirtyCount;
            onlyDirty = child;
        }
    }
    // With nothing else changed, the places drawn over are drawn again by the top widget alone
    // when it tells its changed areas (it then covers the frame).
    const bool redrawDrawnOver = mRedrawDrawnOver;
    mRedrawDrawnOver = false;
    if (redrawDrawnOver && dirtyCount == 0 && top != nullptr && top->mParent == this) {
        top->mDirty = true;
        dirtyCount = 1;
        onlyDirty = top;
    }
    // A lone dirty widget that knows what changed on it is drawn there only, over the kept frame.
    std::vector<Rect> areas;
    bool partly = false;
    // The order of the tests matters: the widget is asked for its areas only once the frame is
    // known to qualify. Its areas are then moved from its own coordinates to frame pixels: area x
    // 10 in a widget at x 100 with offset 80 becomes 30. The drawn-over areas are in frame pixels
    // already and are added unchanged.
    if (dirtyCount == 1 && FrameStillShown(onlyDirty) && onlyDirty->GetChangedAreas(areas)) {
        partly = true;
        for (Rect& area : areas)
            area = Rect(area.mX + onlyDirty->mX - mMouseDestRect.mX, area.mY + onlyDirty->mY - mMouseDestRect.mY,
                area.mWidth, area.mHeight);
        areas.insert(areas.end(), mDrawnOver.begin(), mDrawnOver.end());
        JoinOverlapping(areas);
    } else if (redrawDrawnOver) {
        areas.clear();
        MarkAllDirty();
        dirtyCount = static_cast<int>(mWidgets.size());
    }
    // The frame is known only when it ends with the topmost widget drawn.
    const bool topDrawn = top != nullptr && top->mDirty && top->mParent == this;
    if (dirtyCount > 0)
        mDrawnOver.clear();

    DDImage* surfaceImage = dynamic_cast<DDImage*>(mImage);
    // A surface image is drawn into while its surface is locked.
    const bool locked = surfaceImage != nullptr && surfaceImage->LockSurface();
    bool drewAnything = false;
    if (!partly) {
        drewAnything = DrawPass(nullptr, true);
    } else {
        // The widget must stay dirty through all the areas, because DrawPass skips clean children;
        // its mark is cleared once afterwards.
        for (const Rect& area : areas)
            DrawPass(&area, false);
        onlyDirty->mDirty = false;
        drewAnything = true;
    }
    if (locked)
        surfaceImage->UnlockSurface();
    mLastPassWhole = !partly;
    mLastPassAreas = partly ? std::move(areas) : std::vector<Rect>();
    // Three outcomes: the top widget was drawn and the frame is remembered, only lower ones were
    // dirty and the memory is dropped, or nothing was dirty and it stays as it was.
    if (topDrawn)
        RememberShownFrame();
    else if (dirtyCount > 0)
        mFrameKept = false;
    return drewAnything;
}

bool WidgetManager::DrawPass(const Rect* clip, bool clearDirty)
{
    TraversalFlags flags;
    InitTraversalFlags(flags);
    mMinDeferredOverlayPriority = NoOverlayPriority;
    mDeferredOverlayWidgets.clear();

    Graphics g(mImage);
    // Set before any translation, so the clip is in frame pixels.
    if (clip != nullptr)
        g.ClipRect(*clip);
    mCurG = &g;
    bool drewAnything = false;
    {
        Graphics screen(g);
        screen.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        // The walk uses a copy because drawing may change mWidgets; a child removed from the
        // manager meanwhile fails the parent test below.
        WidgetList children = mWidgets;
        for (Widget* child : children) {
            // This comes before the skip, so that a clean or hidden modal widget still switches
            // the flags for those above it.
            if (child == mBaseModalWidget)
                flags.mIsAbove = true;
            if (!child->mDirty || !child->mVisible || child->mParent != this)
                continue;
            // A fresh context per child keeps one child's translation and settings from reaching
            // the next.
            Graphics copy(screen);
            PrepareDrawContext(copy);
            copy.Translate(child->mX, child->mY);
            child->DrawTree(flags, &copy);
            drewAnything = true;
            if (clearDirty)
                child->mDirty = false;
        }
    }
    // Overlays need mCurG, which points to the local context and so must be nulled before this
    // method returns.
    FlushDeferredOverlays(NoOverlayPriority);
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
    // Each round draws the requests at the lowest priority and finds the next one. Requests 5, 1,
    // 3 with limit 4 draw 1, then 3, and leave 5 waiting with the minimum set to 5.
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
                // The entry is emptied before the hook so it is drawn once, and nothing refers
                // into the vector any more, as a new request may reallocate it.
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
