#pragma once

// A node of the widget tree: an ordered list of child widgets (first drawn first, last on top),
// a rectangle in the parent's coordinates, its manager and parent, and the generic tree work:
// z-ordered insertion, dirty marking and the update and draw walks.

#include "engine/types/Rect.h"
#include "engine/widgets/WidgetFlags.h"
#include "engine/widgets/WidgetPoint.h"

#include <list>

namespace Engine {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer {
public:
    using WidgetList = std::list<Widget*>;

    WidgetList mWidgets; // not owned (RemoveAllWidgets may delete them)
    WidgetManager* mWidgetManager = nullptr; // null while detached; the manager points to itself
    WidgetContainer* mParent = nullptr;
    bool mUpdateIteratorModified = false;
    WidgetList::iterator mUpdateIterator;
    int mLastWMUpdateCount = 0;
    int mUpdateCnt = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasAlpha = false;
    bool mClip = true;
    FlagsChange mWidgetFlagsMod;
    int mPriority = 0;
    int mZOrder = 0;

    WidgetContainer();
    // Frees the child list (children are not deleted). A node still in a tree leaves it: its
    // parent drops it and its manager forgets it and its subtree, without calling any hook.
    virtual ~WidgetContainer();

    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual Rect GetRect() const;
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    virtual void ReleaseWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
    virtual void SetFocus(Widget* widget);
    virtual bool IsBelow(const Widget* a, const Widget* b) const;
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void SendToBack(Widget* widget);
    virtual void PlaceBehind(Widget* widget, Widget* reference);
    virtual void PlaceInFront(Widget* widget, Widget* reference);
    virtual WidgetPoint GetAbsolutePosition() const;
    virtual void MarkChildDirty(WidgetContainer* child);
    virtual void MarkDirty();
    virtual void MarkChildAreaDirty(WidgetContainer* child);
    virtual void MarkAreaDirty();
    virtual void OnAddedToManager(WidgetManager* manager);
    virtual void OnRemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateTree(TraversalFlags& flags);
    virtual void UpdateFraction(float fraction);
    virtual void UpdateFractionTree(TraversalFlags& flags, float fraction);
    virtual void Draw(Graphics* g);
    virtual void DrawTree(TraversalFlags& flags, Graphics* g);
    virtual void SystemColoursChangedTree();
    virtual void SystemColoursChanged();

protected:
    // The z-order insertion from a start position of the children list.
    void InsertByZOrder(WidgetList::iterator start, Widget* widget);
    // Takes the child's entry out of the list, moving the update walk on when it stood there.
    // Returns the position after the removed entry.
    WidgetList::iterator UnlinkChild(WidgetList::iterator it);
    WidgetList::iterator FindChild(const Widget* widget);
    // Detaches a child (and its subtree, children first) from the manager.
    void DetachFromManager(Widget* widget);
    void Reorder(Widget* widget, int mode, Widget* reference);

private:
    bool IsBelowWalk(const Widget* a, const Widget* b, bool& decided) const;
    void ForgetSubtreeInManager(WidgetManager* manager);
    void ClearSubtreeManagers();
};

} // namespace Engine
