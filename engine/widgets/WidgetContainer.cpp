/*
 * Keeps the widget tree: a list of children per node, ordered from back to front by mZOrder, with
 * links to the parent and the manager. Adding and removing children keeps these links in step and
 * runs the hooks on the way. Dirty marks climb through the parents to the root, which also works
 * out which overlapping children must be repainted. Update and draw passes walk the tree from the
 * back, adjusting the shared TraversalFlags for a subtree and restoring them after it. Hooks may
 * change the lists during a walk, so the loops work on copies or on an iterator that UnlinkChild
 * repairs.
 */
#include "engine/widgets/WidgetContainer.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace Engine {

namespace {
// The mode picks where the search for a place starts; mZOrder still has the last word.
enum ReorderMode { ToFront, ToBack, Behind, InFront };
} // namespace

WidgetContainer::WidgetContainer() : mUpdateIterator(mWidgets.end()) { }

WidgetContainer::~WidgetContainer()
{
    // A node destroyed while still in a tree must not leave pointers to itself behind. Only
    // plain fields are touched here: the derived parts are already gone, so no hook may run.
    if (mParent != nullptr) {
        WidgetContainer* parent = mParent;
        // Taken now because the siblings are compared with it after this node has left the list.
        Rect area(mX, mY, mWidth, mHeight);
        for (auto it = parent->mWidgets.begin(); it != parent->mWidgets.end(); ++it) {
            if (static_cast<WidgetContainer*>(*it) == this) {
                parent->UnlinkChild(it);
                break;
            }
        }
        // Cleared before the marking below, as this node is no longer in the parent's list.
        mParent = nullptr;
        // What lay under this node must be drawn again.
        parent->MarkAreaDirty();
        // Overlaps are sorted out at the root's level only. For a deeper parent, the MarkAreaDirty
        // call above has already passed the matter upward.
        if (parent->mParent == nullptr) {
            for (Widget* sibling : parent->mWidgets) {
                if (sibling->mVisible && sibling->GetRect().Intersection(area).mWidth > 0
                    && sibling->GetRect().Intersection(area).mHeight > 0)
                    parent->MarkChildDirty(sibling);
            }
        }
    }
    // The manager is a container too and must not be asked to forget itself while it is being
    // destroyed.
    if (mWidgetManager != nullptr && mWidgetManager != this)
        ForgetSubtreeInManager(mWidgetManager);
    // Children are not deleted here; they are left without parent or manager, and whoever holds
    // them still has to free them.
    for (Widget* child : mWidgets) {
        child->mParent = nullptr;
        child->ClearSubtreeManagers();
    }
}

void WidgetContainer::ForgetSubtreeInManager(WidgetManager* manager)
{
    // Descendants are forgotten before their parent.
    for (Widget* child : mWidgets)
        static_cast<WidgetContainer*>(child)->ForgetSubtreeInManager(manager);
    manager->ForgetWidget(this);
}

void WidgetContainer::ClearSubtreeManagers()
{
    mWidgetManager = nullptr;
    for (Widget* child : mWidgets)
        static_cast<WidgetContainer*>(child)->ClearSubtreeManagers();
}

Rect WidgetContainer::GetRect() const { return Rect(mX, mY, mWidth, mHeight); }

bool WidgetContainer::Intersects(const WidgetContainer* other) const
{
    Rect a = GetRect();
    Rect b = other->GetRect();
    // Strict comparisons mean that touching edges do not count: spans 0 to 10 and 10 to 20 do not
    // intersect.
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight && b.mY < a.mY + a.mHeight;
}

WidgetContainer::WidgetList::iterator WidgetContainer::FindChild(const Widget* widget)
{
    for (auto it = mWidgets.begin(); it != mWidgets.end(); ++it)
        if (*it == widget)
            return it;
    return mWidgets.end();
}

WidgetContainer::WidgetList::iterator WidgetContainer::UnlinkChild(WidgetList::iterator it)
{
    // Erasing the entry an update pass stands on would leave its iterator invalid. The iterator
    // moves to the following entry instead, and the flag tells the loop not to step again, which
    // would skip that entry.
    if (it == mUpdateIterator) {
        mUpdateIterator = mWidgets.erase(it);
        mUpdateIteratorModified = true;
        return mUpdateIterator;
    }
    return mWidgets.erase(it);
}

// Needs a list already sorted by mZOrder and keeps it so; start decides the place among equals.
// With orders 0, 0, 5, a new 0 goes between the second 0 and the 5 when started from the end, but
// to the very front when started from the beginning.
void WidgetContainer::InsertByZOrder(WidgetList::iterator start, Widget* widget)
{
    auto it = start;
    while (it != mWidgets.end()) {
        if ((*it)->mZOrder >= widget->mZOrder) {
            if (it == mWidgets.begin() || (*it)->mZOrder == widget->mZOrder) {
                mWidgets.insert(it, widget);
                return;
            }
            // The place lies before this entry, whose order is higher. The backward walk then
            // finds the last entry that is not above the widget: a 3 put into 0, 0, 5 stops at the
            // 5 and lands just before it.
            break;
        }
        ++it;
    }
    while (it != mWidgets.begin()) {
        auto prev = std::prev(it);
        if ((*prev)->mZOrder <= widget->mZOrder) {
            mWidgets.insert(it, widget);
            return;
        }
        it = prev;
    }
    mWidgets.insert(mWidgets.begin(), widget);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    // A child already in this list is left where it is, so the list holds no duplicates and the
    // hooks do not run twice.
    if (widget == nullptr || HasWidget(widget))
        return;
    // A widget lives in one list only: one still held elsewhere leaves that parent first.
    if (widget->mParent != nullptr)
        widget->mParent->RemoveWidget(widget);
    InsertByZOrder(mWidgets.end(), widget);
    // Both links must be set before the hook and the marking: the marking climbs through mParent,
    // and hooks may use the manager.
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr) {
        widget->OnAddedToManager(mWidgetManager);
        widget->MarkAreaDirty();
        mWidgetManager->RecheckMouse();
    }
    MarkDirty();
}

void WidgetContainer::DetachFromManager(Widget* widget)
{
    WidgetManager* manager = widget->mWidgetManager;
    if (manager == nullptr)
        return;
    // A copy, because the hooks run below may change the list. The parent check skips children
    // that a hook has moved away meanwhile.
    WidgetList children = widget->mWidgets;
    for (Widget* child : children)
        if (child->mParent == widget)
            widget->DetachFromManager(child);
    manager->ReleaseWidget(widget);
    // Modal layers remember the earlier base modal and focus widgets. Clearing these entries keeps
    // a removed widget from being brought back when a layer ends.
    for (ModalLayer& layer : manager->mPreModalInfoList) {
        if (layer.mPrevBaseModalWidget == widget)
            layer.mPrevBaseModalWidget = nullptr;
        if (layer.mPrevFocusWidget == widget)
            layer.mPrevFocusWidget = nullptr;
    }
    widget->OnRemovedFromManager(manager);
    // The widget passes itself, and the call climbs through its own MarkAreaDirty to the parent.
    // This works only while mParent is still set, so RemoveWidget clears that link afterwards.
    widget->MarkChildAreaDirty(widget);
    widget->mWidgetManager = nullptr;
}

// Takes the widget out of the tree without deleting it; the caller still has to keep or free it.
void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (FindChild(widget) == mWidgets.end())
        return;
    DetachFromManager(widget);
    // The hooks above may have changed the list: look the entry up again.
    auto it = FindChild(widget);
    if (it == mWidgets.end())
        return;
    widget->mParent = nullptr;
    UnlinkChild(it);
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    for (const Widget* child : mWidgets)
        if (child == widget)
            return true;
    return false;
}

void WidgetContainer::ReleaseWidget(Widget*) { }

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    // Taking the front entry anew each round holds no iterator across the hooks, which may change
    // the list.
    while (!mWidgets.empty()) {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        if (!mWidgets.empty() && mWidgets.front() == child)
            mWidgets.pop_front(); // a hook put it back; do not loop for ever
        // Must come before the delete, as the destructor would only orphan the grandchildren, not
        // free them.
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

void WidgetContainer::SetFocus(Widget*) { }

// Walks in drawing order, a node before its children, and the first of the two met is the lower
// one; a parent is therefore below its own descendants. The decided flag tells a false that means
// b came first from one that means neither was found in this branch.
bool WidgetContainer::IsBelowWalk(const Widget* a, const Widget* b, bool& decided) const
{
    for (const Widget* child : mWidgets) {
        if (child == a) {
            decided = true;
            return true;
        }
        if (child == b) {
            decided = true;
            return false;
        }
        bool result = static_cast<const WidgetContainer*>(child)->IsBelowWalk(a, b, decided);
        if (decided)
            return result;
    }
    return false;
}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const
{
    bool decided = false;
    return IsBelowWalk(a, b, decided);
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets) {
        // Setting the flag first makes the child's own MarkDirty return early in MarkChildDirty,
        // so the overlap search is not repeated for each node.
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::Reorder(Widget* widget, int mode, Widget* reference)
{
    auto it = FindChild(widget);
    if (it == mWidgets.end())
        return;
    // The widget leaves the list before the reference is looked up, so a widget given as its own
    // reference is not found and is placed as with ToFront.
    UnlinkChild(it);
    WidgetList::iterator start = mWidgets.end();
    switch (mode) {
    case ToFront:
        break;
    case ToBack:
        start = mWidgets.begin();
        break;
    case Behind:
        // A missing reference yields end(), which puts the widget in front of those with the same
        // order.
        start = FindChild(reference);
        break;
    case InFront:
        start = FindChild(reference);
        if (start != mWidgets.end())
            ++start;
        break;
    }
    // The order beats the mode: a widget of order 0 brought to the front still stays below one of
    // order 5.
    InsertByZOrder(start, widget);
    widget->OrderChanged();
}

void WidgetContainer::BringToFront(Widget* widget) { Reorder(widget, ToFront, nullptr); }
void WidgetContainer::SendToBack(Widget* widget) { Reorder(widget, ToBack, nullptr); }
void WidgetContainer::PlaceBehind(Widget* widget, Widget* reference) { Reorder(widget, Behind, reference); }
void WidgetContainer::PlaceInFront(Widget* widget, Widget* reference) { Reorder(widget, InFront, reference); }

WidgetPoint WidgetContainer::GetAbsolutePosition() const
{
    if (mParent == nullptr)
        return WidgetPoint(mX, mY);
    // Offsets add up along the parents: a child at (5, 5) in a parent at (100, 40) under a root at
    // (0, 0) gives (105, 45).
    WidgetPoint p = mParent->GetAbsolutePosition();
    return WidgetPoint(p.mX + mX, p.mY + mY);
}

void WidgetContainer::MarkChildDirty(WidgetContainer* child)
{
    // A child already marked ends the work here. This also stops the recursion between overlapping
    // siblings, which would otherwise mark one another endlessly.
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    // Below the root the mark just travels upward; overlaps are resolved among the root's
    // children.
    if (mParent != nullptr)
        return;
    // With alpha, what lies beneath shows through, so the siblings below have to be repainted as
    // well as those above.
    if (child->mHasAlpha) {
        MarkChildAreaDirty(child);
        return;
    }
    auto it = mWidgets.begin();
    while (it != mWidgets.end() && static_cast<WidgetContainer*>(*it) != child)
        ++it;
    if (it == mWidgets.end())
        return;
    // Later entries are drawn on top, and repainting the child would paint over them, so visible
    // ones that overlap it follow.
    for (++it; it != mWidgets.end(); ++it) {
        Widget* above = *it;
        if (above->mVisible && above->Intersects(child))
            MarkChildDirty(above);
    }
}

void WidgetContainer::MarkDirty()
{
    if (mParent != nullptr)
        mParent->MarkChildDirty(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkChildAreaDirty(WidgetContainer* child)
{
    MarkAreaDirty();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    auto pos = mWidgets.begin();
    while (pos != mWidgets.end() && static_cast<WidgetContainer*>(*pos) != child)
        ++pos;
    if (pos == mWidgets.end())
        return;
    // Only the part inside this container counts when looking for a sibling that hides everything
    // below.
    Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    // Goes down from the child towards the back, marking overlapping siblings until an opaque one
    // covers the whole area.
    for (auto it = pos; it != mWidgets.begin();) {
        --it;
        Widget* sibling = *it;
        if (!sibling->mVisible)
            continue;
        // Two opposite corners suffice for a rectangle. For an area at (10, 10) of 20 by 20 they
        // are (10, 10) and (29, 29); the -1 is needed because Contains leaves out the right and
        // bottom edges.
        if (!sibling->mHasTransparencies && !sibling->mHasAlpha && sibling->Contains(area.mX, area.mY)
            && sibling->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1)) {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkChildDirty(sibling);
    }
    // Starts at the child itself, which is harmless: it is already dirty, so MarkChildDirty
    // returns at once.
    for (auto it = pos; it != mWidgets.end(); ++it) {
        Widget* other = *it;
        if (other->mVisible && other->Intersects(child))
            MarkChildDirty(other);
    }
}

void WidgetContainer::MarkAreaDirty()
{
    if (mParent != nullptr)
        mParent->MarkChildAreaDirty(this);
    else
        mDirty = true;
}

void WidgetContainer::OnAddedToManager(WidgetManager* manager)
{
    WidgetList children = mWidgets;
    for (Widget* child : children) {
        // The manager is set before the hook, so the hook can use it and pass it further down.
        child->mWidgetManager = manager;
        child->OnAddedToManager(manager);
    }
    MarkDirty();
}

void WidgetContainer::OnRemovedFromManager(WidgetManager* manager)
{
    WidgetList children = mWidgets;
    for (Widget* child : children) {
        // Children detached already (removal detaches depth first) are not detached twice.
        if (child->mWidgetManager == nullptr || child->mParent != this)
            continue;
        manager->ReleaseWidget(child);
        child->OnRemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    // The popup pointer would otherwise still refer to a widget that has left the tree.
    if (static_cast<WidgetContainer*>(manager->mPopupWidget) == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::Update() { ++mUpdateCnt; }

void WidgetContainer::UpdateTree(TraversalFlags& flags)
{
    // Saved because the modifiers apply to this subtree only. The mIsAbove flag is not restored:
    // once the base modal widget is reached, it stays set for the nodes visited later.
    const int savedAbove = flags.mAboveFlags;
    const int savedBelow = flags.mBelowFlags;
    flags.mAboveFlags = mWidgetFlagsMod.Apply(flags.mAboveFlags);
    flags.mBelowFlags = mWidgetFlagsMod.Apply(flags.mBelowFlags);
    const int effective = flags.GetFlags();
    if (effective & WidgetFlag::Repaint)
        MarkDirty();
    WidgetManager* manager = mWidgetManager;
    if (manager == nullptr) {
        flags.mAboveFlags = savedAbove;
        flags.mBelowFlags = savedBelow;
        return;
    }
    // The remembered count limits a node to one Update per manager tick, even if the walk reaches
    // it twice because it was moved during the pass.
    if ((effective & WidgetFlag::Update) && manager->mUpdateCnt != mLastWMUpdateCount) {
        mLastWMUpdateCount = manager->mUpdateCnt;
        Update();
    }
    // The iterator is a member so that UnlinkChild can repair it when a child is removed during
    // its own update. The child pointer is not used after the call, since the child may be gone by
    // then.
    for (mUpdateIterator = mWidgets.begin(); mUpdateIterator != mWidgets.end();) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (child == manager->mBaseModalWidget)
            flags.mIsAbove = true;
        child->UpdateTree(flags);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    // Should a child's update start another pass over this same container, that pass leaves the
    // iterator at the end. The raised flag then keeps the outer loop from stepping past it.
    mUpdateIteratorModified = true;
    flags.mAboveFlags = savedAbove;
    flags.mBelowFlags = savedBelow;
}

void WidgetContainer::UpdateFraction(float) { }

void WidgetContainer::UpdateFractionTree(TraversalFlags& flags, float fraction)
{
    const int savedAbove = flags.mAboveFlags;
    const int savedBelow = flags.mBelowFlags;
    flags.mAboveFlags = mWidgetFlagsMod.Apply(flags.mAboveFlags);
    flags.mBelowFlags = mWidgetFlagsMod.Apply(flags.mBelowFlags);
    WidgetManager* manager = mWidgetManager;
    if (manager == nullptr) {
        flags.mAboveFlags = savedAbove;
        flags.mBelowFlags = savedBelow;
        return;
    }
    // Unlike Update, this has no check against the manager's count, so it can run several times
    // between two ticks.
    if (flags.GetFlags() & WidgetFlag::Update)
        UpdateFraction(fraction);
    // Shares the iterator and the flag with UpdateTree, so removals are handled the same way.
    for (mUpdateIterator = mWidgets.begin(); mUpdateIterator != mWidgets.end();) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (child == manager->mBaseModalWidget)
            flags.mIsAbove = true;
        child->UpdateFractionTree(flags, fraction);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
    flags.mAboveFlags = savedAbove;
    flags.mBelowFlags = savedBelow;
}

void WidgetContainer::Draw(Graphics*) { }

void WidgetContainer::DrawTree(TraversalFlags& flags, Graphics* g)
{
    WidgetManager* manager = mWidgetManager;
    // Waiting overlays of lower priority are drawn before this node, so that it lands on top of
    // them.
    if (manager != nullptr && mPriority > manager->mMinDeferredOverlayPriority)
        manager->FlushDeferredOverlays(mPriority);
    const int savedAbove = flags.mAboveFlags;
    const int savedBelow = flags.mBelowFlags;
    flags.mAboveFlags = mWidgetFlagsMod.Apply(flags.mAboveFlags);
    flags.mBelowFlags = mWidgetFlagsMod.Apply(flags.mBelowFlags);
    const int effective = flags.GetFlags();
    // The clip stays on the Graphics passed in. A child gets its own copy below, so its clip does
    // not reach its siblings.
    if (mClip && (effective & WidgetFlag::Clip))
        g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty()) {
        if (effective & WidgetFlag::Draw)
            Draw(g);
    } else {
        if (effective & WidgetFlag::Draw) {
            // Changes that Draw makes to the graphics state must not carry over to the children;
            // without children this saving is not needed.
            g->PushState();
            Draw(g);
            g->PopState();
        }
        // The children as they are now, as drawing one may add or remove others; a handful, the
        // usual number, are held without an allocation every frame.
        constexpr size_t kHeldInPlace = 16;
        std::array<Widget*, kHeldInPlace> inPlace;
        std::vector<Widget*> many;
        Widget** children = inPlace.data();
        const size_t count = mWidgets.size();
        if (count > kHeldInPlace) {
            many.assign(mWidgets.begin(), mWidgets.end());
            children = many.data();
        } else {
            std::copy(mWidgets.begin(), mWidgets.end(), children);
        }
        for (size_t i = 0; i < count; ++i) {
            Widget* child = children[i];
            // A hidden child is skipped with its whole subtree and keeps its dirty flag.
            if (!child->mVisible)
                continue;
            if (manager != nullptr && child == manager->mBaseModalWidget)
                flags.mIsAbove = true;
            Graphics copy(*g);
            // Moves the origin so that the child draws in its own coordinates, with (0, 0) at its
            // top left corner.
            copy.Translate(child->mX, child->mY);
            child->DrawTree(flags, &copy);
            // The flag is cleared by the parent after the whole subtree is drawn, so marks the
            // child set on itself while drawing are dropped too.
            child->mDirty = false;
        }
    }
    flags.mAboveFlags = savedAbove;
    flags.mBelowFlags = savedBelow;
}

void WidgetContainer::SystemColoursChangedTree()
{
    // A node hears of the change before its children do.
    SystemColoursChanged();
    for (Widget* child : mWidgets)
        child->SystemColoursChangedTree();
}

void WidgetContainer::SystemColoursChanged() { }

} // namespace Engine
