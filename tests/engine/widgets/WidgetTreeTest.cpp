/*
 * Checks how a widget container orders, walks, redraws and hit-tests its children. The tests build
 * small trees of RecordingWidget objects, which count their updates and draws, and compare those
 * counts, the dirty flags or the order of names with fixed results. Widgets belong to the test and
 * the tree only points to them, so every test that builds a tree empties its root container before
 * the widgets are destroyed. Many tests run as a sequence in which each check depends on the state
 * the earlier steps left.
 */
#include "WidgetTestSupport.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Engine;
using namespace WidgetTest;

namespace {

// Joins the children's names in list order, so the lowest widget comes first and the topmost last.
// The cast is unchecked: every child of the container must be a RecordingWidget.
std::string Order(const WidgetContainer& parent)
{
    std::string out;
    for (Widget* w : parent.mWidgets)
        out += static_cast<RecordingWidget*>(w)->mName;
    return out;
}

TEST(WidgetTree, ZOrderInsertionAndReordering)
{
    // The steps run on one container, and each expected string is the order after all steps so
    // far; inserting or moving a row changes what the later rows must expect. A reference of 0
    // becomes a null pointer, and only "behind" and "infront" use it.
    struct Step {
        const char* what;
        char widget;
        char reference;
        const char* expected;
    } steps[] = {
        {"add", 'a', 0, "a"}, // z 0
        {"add", 'b', 0, "ab"}, // z 0: later above equal
        {"add", 'h', 0, "abh"}, // z 5
        {"add", 'c', 0, "abch"}, // z 0 goes below the higher z
        {"add", 'l', 0, "labch"}, // z -1 goes below all
        {"back", 'c', 0, "lcabh"}, // below every equal z, above lower
        {"front", 'a', 0, "lcbah"}, // above every equal z, below higher
        {"behind", 'a', 'c', "lacbh"}, {"infront", 'c', 'b', "labch"},
        {"infront", 'l', 'h', "labch"}, // z -1 cannot rise above z 0 widgets
    };
    WidgetContainer parent;
    std::vector<std::string> log;
    std::map<char, std::unique_ptr<RecordingWidget>> widgets;
    for (char name : std::string("abchl")) {
        widgets[name] = std::make_unique<RecordingWidget>(std::string(1, name), &log, 0, 0, 10, 10);
        // The z order is set before any widget is added, because the add steps expect it to decide
        // the place: 'l' with -1 goes in front of the list although it is added last.
        widgets[name]->mZOrder = name == 'h' ? 5 : (name == 'l' ? -1 : 0);
    }
    for (const Step& s : steps) {
        Widget* w = widgets[s.widget].get();
        Widget* ref = s.reference ? widgets[s.reference].get() : nullptr;
        std::string what = s.what;
        if (what == "add")
            parent.AddWidget(w);
        else if (what == "back")
            parent.SendToBack(w);
        else if (what == "front")
            parent.BringToFront(w);
        else if (what == "behind")
            parent.PlaceBehind(w, ref);
        else
            parent.PlaceInFront(w, ref);
        EXPECT_EQ(Order(parent), s.expected) << s.what << " " << s.widget;
    }
    // The map of widgets is declared after the container and so is destroyed first; emptying the
    // container here keeps it from holding pointers to dead widgets.
    parent.RemoveAllWidgets();
}

TEST(WidgetTree, AddingAChildTwiceChangesNothing)
{
    WidgetManager manager;
    std::vector<std::string> log;
    RecordingWidget a("a", &log, 0, 0, 10, 10);
    manager.AddWidget(&a);
    // The draw leaves the widget clean after its first add, so a dirty flag seen below can only
    // come from the second add.
    manager.DrawScreen();
    // Reset by hand for the same reason: the check on the manager must see only what the second
    // add does.
    manager.mDirty = false;
    manager.AddWidget(&a);
    EXPECT_EQ(manager.mWidgets.size(), 1u);
    EXPECT_FALSE(a.mDirty);
    EXPECT_FALSE(manager.mDirty);
    manager.RemoveAllWidgets();
}

TEST(WidgetTree, RemovalDuringTheUpdateWalkNeitherSkipsNorRepeats)
{
    WidgetManager manager;
    std::vector<std::string> log;
    RecordingWidget a("a", &log, 0, 0, 10, 10), b("b", &log, 0, 0, 10, 10), c("c", &log, 0, 0, 10, 10),
        d("d", &log, 0, 0, 10, 10);
    for (RecordingWidget* w : {&a, &b, &c, &d})
        manager.AddWidget(w);
    // The list is a, b, c, d. A walk by plain index would skip c once b is gone, and would skip d
    // once c takes out a, which shifts the rest down. Every widget must still be updated exactly
    // once, leaving "cd".
    b.mOnUpdate = [&] { manager.RemoveWidget(&b); }; // removes itself
    c.mOnUpdate = [&] { manager.RemoveWidget(&a); }; // removes one already visited
    manager.UpdateFrame();
    EXPECT_EQ(a.mUpdates, 1);
    EXPECT_EQ(b.mUpdates, 1);
    EXPECT_EQ(c.mUpdates, 1);
    EXPECT_EQ(d.mUpdates, 1);
    EXPECT_EQ(Order(manager), "cd");
    // Unlike the drawing walk, the update walk must respect a removal ahead of it: d is gone
    // before its turn, so its count stays at 1.
    c.mOnUpdate = [&] { manager.RemoveWidget(&d); }; // removes the next one
    manager.UpdateFrame();
    EXPECT_EQ(c.mUpdates, 2);
    EXPECT_EQ(d.mUpdates, 1);
    manager.RemoveAllWidgets();
}

// Drawing walks the children as they were when it reached their parent, however many there are:
// one drawn removes a sibling still to come, which is drawn all the same, and adds one, which is
// not drawn until the next walk.
TEST(WidgetTree, TheDrawingWalkTakesTheChildrenAsTheyWere)
{
    // Runs a hook after its draw is recorded, which lets a test change the tree while the parent
    // is still walking its children.
    class DrawHook : public RecordingWidget {
    public:
        using RecordingWidget::RecordingWidget;
        std::function<void()> mOnDraw;
        void Draw(Engine::Graphics* g) override
        {
            RecordingWidget::Draw(g);
            if (mOnDraw)
                mOnDraw();
        }
    };
    for (const int count : {4, 40}) {
        SCOPED_TRACE(count);
        WidgetManager manager;
        MemoryImage screen;
        screen.Create(100, 100);
        manager.mImage = &screen;
        std::vector<std::string> log;
        RecordingWidget parent("p", &log, 0, 0, 50, 50);
        std::vector<std::unique_ptr<DrawHook>> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(std::make_unique<DrawHook>(std::to_string(i), &log, 0, 0, 10, 10));
            parent.AddWidget(children.back().get());
        }
        DrawHook added("added", &log, 0, 0, 10, 10);
        // With four children, child 1 removes child 3 and adds a new one in mid-walk. Child 3 must
        // still reach one draw and the new one stay at none. The hook clears itself, so the second
        // walk makes no further changes.
        children[1]->mOnDraw = [&] {
            parent.RemoveWidget(children.back().get());
            parent.AddWidget(&added);
            children[1]->mOnDraw = nullptr;
        };
        manager.AddWidget(&parent);
        manager.DrawScreen();
        for (const auto& child : children)
            EXPECT_EQ(child->mDraws, 1) << child->mName;
        EXPECT_EQ(added.mDraws, 0);
        // Without this the second draw would have no reason to visit the parent. This time the
        // removed child stays at one draw and the added one gets its first.
        parent.MarkDirty();
        manager.DrawScreen();
        EXPECT_EQ(children.back()->mDraws, 1);
        EXPECT_EQ(added.mDraws, 1);
        manager.RemoveAllWidgets();
        // The children and the added widget are destroyed before the parent, so it has to let go
        // of them as well.
        parent.RemoveAllWidgets();
    }
}

TEST(WidgetTree, FlagsChangesDecideUpdateAndDraw)
{
    WidgetManager manager;
    MemoryImage screen;
    screen.Create(100, 100);
    manager.mImage = &screen;
    std::vector<std::string> log;
    RecordingWidget parent("p", &log, 0, 0, 50, 50), child("c", &log, 0, 0, 10, 10);
    parent.AddWidget(&child);
    manager.AddWidget(&parent);
    // The first argument adds flags and the second takes them away, and the result carries down
    // the tree. The parent loses update and draw; the child adds draw back but not update, so it
    // is drawn under an undrawn parent and never counts an update.
    parent.mWidgetFlagsMod = FlagsChange(0, WidgetFlag::Update | WidgetFlag::Draw);
    child.mWidgetFlagsMod = FlagsChange(WidgetFlag::Draw | WidgetFlag::Repaint, 0);
    manager.UpdateFrame();
    manager.DrawScreen();
    EXPECT_EQ(parent.mUpdates, 0);
    EXPECT_EQ(child.mUpdates, 0);
    EXPECT_EQ(parent.mDraws, 0);
    EXPECT_EQ(child.mDraws, 1);
    // The repaint bit marks the child (and so its top-level ancestor) dirty on every update.
    manager.UpdateFrame();
    EXPECT_TRUE(parent.mDirty);
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(child.mDraws, 2);
    manager.RemoveAllWidgets();
}

TEST(WidgetTree, DirtyMarkingRedrawsWhatOverlaps)
{
    // bottom covers everything; middle overlaps top; far touches nothing.
    WidgetManager manager;
    manager.SetMouseRects(Rect(0, 0, 200, 200), Rect(0, 0, 200, 200));
    std::vector<std::string> log;
    RecordingWidget bottom("b", &log, 0, 0, 200, 200), middle("m", &log, 10, 10, 50, 50),
        top("t", &log, 40, 40, 50, 50), far("f", &log, 150, 150, 20, 20);
    for (RecordingWidget* w : {&bottom, &middle, &top, &far})
        manager.AddWidget(w);
    // Clears only the widgets' own flags, so each scenario below starts with nothing marked.
    auto clean = [&] {
        for (Widget* w : manager.mWidgets)
            w->mDirty = false;
    };
    auto dirty = [&] {
        std::string out;
        for (Widget* w : manager.mWidgets)
            if (w->mDirty)
                out += static_cast<RecordingWidget*>(w)->mName;
        return out;
    };

    clean();
    // Middle covers 10 to 60 on both axes and top starts at 40, so top must be redrawn over it.
    // Far starts at 150 and is left alone, and an opaque middle does not need bottom.
    middle.MarkDirty(); // itself and what lies above it
    EXPECT_EQ(dirty(), "mt");

    clean();
    // Hiding redraws what lay under it; redrawing the bottom widget redraws all above it.
    middle.SetVisible(false);
    EXPECT_EQ(dirty(), "bmtf");
    clean();
    middle.SetVisible(true); // showing redraws only it and what is above
    EXPECT_EQ(dirty(), "mt");

    clean();
    middle.mHasAlpha = true; // a translucent widget needs what is under it too
    middle.MarkDirty();
    EXPECT_EQ(dirty(), "bmtf");

    clean();
    middle.mHasAlpha = false;
    // Bottom is about to be redrawn, which would mark far as well, since far lies above it;
    // hidden, it stays out of the result.
    far.SetVisible(false);
    clean();
    // Top leaves 40 to 90, where it lay over both bottom and middle, for x 120 to 170, where only
    // bottom lies under it.
    top.Move(120, 0); // the old area and the new one
    EXPECT_EQ(dirty(), "bmt");
    manager.RemoveAllWidgets();
}

TEST(WidgetTree, ColorsInsetsAndSmallHelpers)
{
    std::vector<std::string> log;
    RecordingWidget w("w", &log, 5, 5, 20, 10);
    const int two[][3] = {{1, 2, 3}, {4, 5, 6}};
    w.SetColorsRGB(two, 2);
    // Two colours fill entries 0 and 1; setting entry 5 grows the list to six, and the gap from 2
    // to 4 is filled with opaque black.
    w.SetColor(5, Color(9, 9, 9));
    ASSERT_EQ(w.mColors.size(), 6u);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(w.GetColor(i), Color(0, 0, 0, 255));
    // Reading past the end does not grow the list: it gives opaque black, or the fallback passed
    // in.
    EXPECT_EQ(w.GetColor(9), Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(9, Color(7, 7, 7)), Color(7, 7, 7));

    EXPECT_EQ(w.CountDigits(0), 1);
    EXPECT_EQ(w.CountDigits(9), 1);
    EXPECT_EQ(w.CountDigits(10), 2);
    EXPECT_EQ(w.CountDigits(123456), 6);

    EXPECT_TRUE(w.Contains(5, 5));
    // The right edge is exclusive: x 5 plus width 20 makes 25 the first column outside.
    EXPECT_FALSE(w.Contains(25, 5));
    w.mMouseInsets = WidgetInsets(1, 2, 3, 4);
    // Insets are left, top, right, bottom: the corner moves to 5+1 and 5+2, and the size shrinks
    // to 20-1-3 = 16 by 10-2-4 = 4.
    EXPECT_EQ(w.GetInsetRect(), Rect(6, 7, 16, 4));
}

TEST(WidgetTree, IsBelowWalksInPreOrder)
{
    WidgetContainer root;
    std::vector<std::string> log;
    RecordingWidget p("p", &log, 0, 0, 1, 1), c("c", &log, 0, 0, 1, 1), q("q", &log, 0, 0, 1, 1);
    root.AddWidget(&p);
    p.AddWidget(&c);
    root.AddWidget(&q);
    RecordingWidget stranger("s", &log, 0, 0, 1, 1);
    // The walk visits p, then its child c, then q, and the widget met first counts as the lower
    // one. A widget in the tree is below itself, but one that is never met is not.
    EXPECT_TRUE(root.IsBelow(&p, &c));
    EXPECT_TRUE(root.IsBelow(&c, &q));
    EXPECT_FALSE(root.IsBelow(&q, &c));
    EXPECT_TRUE(root.IsBelow(&c, &c));
    EXPECT_FALSE(root.IsBelow(&stranger, &stranger));
    EXPECT_EQ(c.GetAbsolutePosition(), WidgetPoint(0, 0));
    root.RemoveAllWidgets(false, true);
}

TEST(WidgetTree, HitSearchHonoursVisibilityMouseVisibilityInsetsAndDisabling)
{
    WidgetManager manager;
    std::vector<std::string> log;
    RecordingWidget back("b", &log, 0, 0, 100, 100), front("f", &log, 10, 10, 50, 50), inner("i", &log, 5, 5, 10, 10);
    manager.AddWidget(&back);
    manager.AddWidget(&front);
    front.AddWidget(&inner);
    int lx = 0, ly = 0;
    // Inner lies at 10+5 = 15 on both axes of the screen, so the point (16, 17) is (1, 2) in its
    // own coordinates.
    EXPECT_EQ(manager.GetWidgetAt(16, 17, &lx, &ly), &inner);
    EXPECT_EQ(lx, 1);
    EXPECT_EQ(ly, 2);
    EXPECT_EQ(manager.GetWidgetAt(40, 40), &front);
    front.mMouseVisible = false; // its children can still be hit
    EXPECT_EQ(manager.GetWidgetAt(40, 40), &back);
    EXPECT_EQ(manager.GetWidgetAt(16, 17), &inner);
    front.mMouseVisible = true;
    // A left inset of 20 moves front's hit area from x 10 to x 30, so x 25 falls through to back
    // while x 40 still hits front.
    front.mMouseInsets = WidgetInsets(20, 0, 0, 0);
    EXPECT_EQ(manager.GetWidgetAt(25, 40), &back);
    front.SetDisabled(true); // a disabled widget is hit but counts as none
    // The search stops at the disabled widget and does not go on to back; only hiding front,
    // below, lets back be found.
    EXPECT_EQ(manager.GetWidgetAt(40, 40), nullptr);
    front.SetVisible(false);
    EXPECT_EQ(manager.GetWidgetAt(40, 40), &back);
    manager.RemoveAllWidgets();
}

} // namespace
