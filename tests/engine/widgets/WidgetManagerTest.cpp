/*
 * Feeds WidgetManager mouse, key, focus and modal calls and checks which widget hooks run, and in
 * what order. Each script works on a fresh Tree whose recording widgets append to one shared log;
 * the log is joined into a single string, so an extra, lost or swapped hook fails the comparison.
 * The tests after the scripts build their own managers and check coordinate mapping, modal layers,
 * the drawing of widgets and overlays, and what happens when a widget or its manager is destroyed
 * first.
 */
#include "WidgetTestSupport.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

using namespace Engine;
using namespace WidgetTest;

namespace {

// A at (10,10), B at (200,10) holding C at (20,30) (absolute 220,40), all top-level under one
// manager over an 800 x 600 screen.
struct Tree {
    FakeApp app;
    WidgetManager manager{&app};
    // Declared before the widgets, which keep a pointer to it: members are destroyed in reverse
    // order, so the log outlives every widget that may write to it.
    std::vector<std::string> log;
    RecordingWidget a{"A", &log, 10, 10, 100, 100};
    RecordingWidget b{"B", &log, 200, 10, 100, 100};
    RecordingWidget c{"C", &log, 20, 30, 40, 40};
    // The popup and the modal widget are not added by the constructor; the scripts that need them
    // hand them to the manager.
    RecordingWidget popup{"P", &log, 400, 400, 50, 50};
    RecordingWidget modal{"M", &log, 500, 10, 100, 100};

    Tree()
    {
        // Equal rectangles map the mouse one to one, so the scripts can use screen coordinates
        // directly.
        manager.SetMouseRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        manager.AddWidget(&a);
        manager.AddWidget(&b);
        b.AddWidget(&c);
        // Only A asks for the focus, which is why a press on A logs "gotfocus" while presses on C,
        // P and M do not.
        a.mWantsFocus = true;
        // Drops anything logged while the tree was built, so an expected string starts with the
        // script's first call.
        log.clear();
    }
    // Detaches the widgets while they and the log are still alive, since this body runs before any
    // member is destroyed.
    ~Tree() { manager.RemoveAllWidgets(); }
};

struct Script {
    // For the reader of the table; the generated test names use the index instead.
    const char* name;
    std::function<void(Tree&)> run;
    const char* expected;
};

// The last argument of MouseDown and MouseUp carries button and click count: 1 is logged as b0 c1,
// 2 as b0 c2, -1 as b1 c1 and 3 as b2 c1. Logged positions are local to the receiving widget, so a
// press at 20,20 on A, which sits at (10,10), reads 10,10.
const Script kScripts[] = {
    {"capture across the edge",
        [](Tree& t) {
            t.manager.MouseDown(20, 20, 1); // left on A
            // A holds the capture and gets the drag as 250 - 10 = 240, far outside its width of
            // 100. Hovering is tracked separately, so A still gets its leave and B its enter and
            // move.
            t.manager.MouseMove(250, 20); // dragged onto B
            t.manager.MouseDown(250, 20, -1); // right press still goes to A
            t.manager.MouseUp(250, 20, 1); // left up: A keeps the capture
            t.manager.MouseMove(260, 20); // still a drag of A
            // The capture lasts until no button is held. Only after this release does B get its
            // enter and a move to 260 - 200 = 60.
            t.manager.MouseUp(260, 20, -1); // right up ends the capture
        },
        "A enter | A move 10,10 | A gotfocus | A down 10,10 b0 c1 | A drag 240,10 | A leave | B enter | B move 50,10 | "
        "A down 240,10 b1 c1 | A up 240,10 b0 c1 | B leave | A drag 250,10 | A up 250,10 b1 c1 | B enter | "
        "B move 60,10"},
    {"nested widgets get presses and releases in their own coordinates",
        [](Tree& t) {
            t.manager.MouseDown(225, 45, 2);
            // C is at absolute 220,40, so 226,47 becomes 6,7. A move at the same point follows the
            // release.
            t.manager.MouseUp(226, 47, 2);
        },
        "C enter | C move 5,5 | C down 5,5 b0 c2 | C up 6,7 b0 c2 | C move 6,7"},
    {"middle button",
        [](Tree& t) {
            t.manager.MouseDown(20, 20, 3);
            t.manager.MouseUp(20, 20, 3);
        },
        "A enter | A move 10,10 | A gotfocus | A down 10,10 b2 c1 | A up 10,10 b2 c1"},
    {"a press outside the popup removes it before the press is delivered",
        [](Tree& t) {
            t.manager.SetPopup(&t.popup);
            t.manager.MouseDown(20, 20, 1);
            // Pushed after MouseDown has returned, so it stands behind A's press in the log. The
            // press that dismisses the popup is not swallowed.
            t.log.push_back(t.manager.HasWidget(&t.popup) ? "popup kept" : "popup gone");
            t.manager.MouseUp(20, 20, 1);
        },
        "A enter | A move 10,10 | A gotfocus | A down 10,10 b0 c1 | popup gone | A up 10,10 b0 c1"},
    {"a press inside the popup reaches it",
        [](Tree& t) {
            t.manager.SetPopup(&t.popup);
            t.manager.MouseDown(410, 410, 1);
            t.log.push_back(t.manager.HasWidget(&t.popup) ? "popup kept" : "popup gone");
        },
        "P enter | P move 10,10 | P down 10,10 b0 c1 | popup kept"},
    {"modal push shuts off the widgets below and takes their focus; pop gives it back",
        [](Tree& t) {
            t.manager.MouseDown(20, 20, 1);
            t.manager.MouseUp(20, 20, 1);
            t.manager.AddWidget(&t.modal);
            // Pushing the layer takes both hover and focus from A at once, before any further
            // input.
            t.manager.AddBaseModal(&t.modal);
            // A lies under this point but is shut off, so neither this press nor its release adds
            // a line to the log.
            t.manager.MouseDown(30, 30, 1); // below the modal widget: nobody
            t.manager.MouseUp(30, 30, 1);
            t.manager.MouseDown(510, 20, 1); // the modal widget itself
            t.manager.MouseUp(510, 20, 1);
            t.manager.RemoveBaseModal(&t.a); // not the last layer: nothing
            // Popping the last layer returns the focus saved when it was pushed, here to A.
            t.manager.RemoveBaseModal(&t.modal);
            t.manager.RemoveWidget(&t.modal);
        },
        "A enter | A move 10,10 | A gotfocus | A down 10,10 b0 c1 | A up 10,10 b0 c1 | A leave | A lostfocus | "
        "M enter | M move 10,10 | M down 10,10 b0 c1 | M up 10,10 b0 c1 | A gotfocus | M leave"},
    {"Ctrl+Tab goes to the default tab widget only and its key-up is not passed on",
        [](Tree& t) {
            t.manager.SetFocus(&t.a);
            t.manager.mDefaultTab = &t.b;
            t.manager.KeyDown(17);
            t.manager.KeyDown(9);
            // With Ctrl held the tab character goes to B, although the focus never leaves A. The
            // last KeyChar(9), sent after Ctrl is up, goes to A again.
            t.manager.KeyChar(9);
            t.manager.KeyUp(9);
            t.manager.KeyUp(17);
            t.manager.KeyChar(9);
        },
        "A gotfocus | A keydown 17 | A keydown 9 | B char 9 | A keyup 17 | A char 9"},
    {"losing the activation releases held keys in increasing order; regaining it refocuses",
        [](Tree& t) {
            t.manager.SetFocus(&t.a);
            t.manager.KeyDown(65);
            t.manager.KeyDown(16);
            // The held keys are released by code, not by order of pressing: 16 comes before 65
            // though 65 went down first. The releases precede "lostfocus", so the widget still has
            // the focus when it gets them.
            t.manager.LostFocus();
            t.manager.KeyChar(L'x'); // still delivered to the focus widget
            t.manager.GotFocus();
        },
        "A gotfocus | A keydown 65 | A keydown 16 | A keyup 16 | A keyup 65 | A lostfocus | A char 120 | "
        "A gotfocus"},
    {"a widget disabled while held gets its release at once and loses the focus",
        [](Tree& t) {
            t.manager.MouseDown(20, 20, 1);
            // The release is made up from the last mouse position and arrives between leave and
            // lostfocus. The real MouseUp that follows adds nothing, so A sees exactly one release
            // for its press.
            t.a.SetDisabled(true);
            t.manager.MouseUp(20, 20, 1);
        },
        "A enter | A move 10,10 | A gotfocus | A down 10,10 b0 c1 | A leave | A up 10,10 b0 c1 | A lostfocus"},
    {"Tab and Shift+Tab move the focus along the tab chain",
        [](Tree& t) {
            // Both directions are linked by hand: Tab follows mTabNext from A, Shift+Tab follows
            // mTabPrev from B. The key-up of the first Tab goes to B, which has the focus by then.
            t.a.mTabNext = &t.b;
            t.b.mTabPrev = &t.a;
            t.manager.SetFocus(&t.a);
            t.manager.KeyDown(9);
            t.manager.KeyUp(9);
            t.manager.KeyDown(16);
            t.manager.KeyDown(9);
        },
        "A gotfocus | A keydown 9 | A lostfocus | B gotfocus | B keyup 9 | B keydown 16 | B keydown 9 | B lostfocus | "
        "A gotfocus"},
    {"losing the activation with Ctrl+Tab held releases Ctrl only",
        [](Tree& t) {
            t.manager.SetFocus(&t.a);
            t.manager.KeyDown(17);
            t.manager.KeyDown(9);
            // The key-up of Tab is left out as in the Ctrl+Tab script above, yet the manager's own
            // key state is cleared for both keys.
            t.manager.LostFocus();
            t.log.push_back(t.manager.IsKeyDown(9) || t.manager.IsKeyDown(17) ? "keys held" : "keys clear");
        },
        "A gotfocus | A keydown 17 | A keydown 9 | A keyup 17 | A lostfocus | keys clear"},
    {"the mouse leaving the window leaves the widget; wheel goes to the focus",
        [](Tree& t) {
            // An explicit SetFocus works on B even though B does not set mWantsFocus.
            t.manager.SetFocus(&t.b);
            t.manager.MouseMove(20, 20);
            t.manager.MouseExit(0, 0);
            t.manager.MouseWheel(-120);
        },
        "B gotfocus | A enter | A move 10,10 | A leave | B wheel -120"},
};

class ScriptedInput : public ::testing::TestWithParam<Script> { };

TEST_P(ScriptedInput, DeliversEventsAsExpected)
{
    auto tree = std::make_unique<Tree>();
    GetParam().run(*tree);
    EXPECT_EQ(Join(tree->log), GetParam().expected);
}

// GoogleTest allows only letters, digits and underscores in these names, and the script names
// contain spaces, so the index is used. Inserting a script renumbers those after it.
INSTANTIATE_TEST_SUITE_P(WidgetManager, ScriptedInput, ::testing::ValuesIn(kScripts),
    [](const auto& info) { return "Script" + std::to_string(info.index); });

TEST(WidgetManager, DefaultsAndModalFlags)
{
    WidgetManager manager;
    EXPECT_EQ(manager.mWidgetFlags, 61);
    EXPECT_EQ(manager.mDefaultBelowModalFlagsMod.mRemoveFlags, 48);
    EXPECT_EQ(manager.mWidgetManager, &manager);
}

TEST(WidgetManager, RemovingTheModalWidgetPopsItsStaleLayerToo)
{
    Tree t;
    RecordingWidget second{"N", &t.log, 600, 300, 50, 50};
    // Gives the first layer a focus to save; the end of the test expects it back on A.
    t.manager.SetFocus(&t.a);
    t.manager.AddWidget(&t.modal);
    t.manager.AddBaseModal(&t.modal);
    t.manager.AddWidget(&second);
    t.manager.AddBaseModal(&second);
    // The first modal widget goes away while a second layer sits above it.
    t.manager.RemoveWidget(&t.modal);
    // This one call has to undo two layers, its own and the one left behind by the removed widget.
    // Otherwise the list would not be empty and A would stay shut off.
    t.manager.RemoveBaseModal(&second);
    EXPECT_TRUE(t.manager.mPreModalInfoList.empty());
    EXPECT_EQ(t.manager.mBaseModalWidget, nullptr);
    EXPECT_EQ(t.manager.mFocusWidget, &t.a);
    EXPECT_EQ(t.manager.GetWidgetAt(20, 20), &t.a);
    // second is destroyed before t, so it is taken out while both still exist.
    t.manager.RemoveWidget(&second);
}

TEST(WidgetManager, MapMousePoint)
{
    // A point is scaled from src to dest and then shifted by the origin of dest: in the second
    // case x = 400 * 600 / 800 + 100 = 400 and y = 400 * 600 / 800 = 300. An empty src gives no
    // scale, so the point stays as it was and the result is false.
    struct Case {
        Rect dest, src;
        int x, y, ex, ey;
        bool mapped;
    } cases[] = {
        {Rect(0, 0, 800, 600), Rect(0, 0, 1024, 768), 512, 384, 400, 300, true},
        {Rect(100, 0, 600, 600), Rect(0, 0, 800, 800), 400, 400, 400, 300, true},
        {Rect(0, 0, 800, 600), Rect(0, 0, 0, 0), 17, 23, 17, 23, false}, // minimised window
    };
    for (const Case& c : cases) {
        WidgetManager manager;
        manager.SetMouseRects(c.dest, c.src);
        int x = c.x;
        int y = c.y;
        EXPECT_EQ(manager.MapMousePoint(x, y), c.mapped);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        // The width counts the margin on both sides, 600 + 2 * 100 = 800 in the second case, and
        // is set even when the mapping fails.
        EXPECT_EQ(manager.mWidth, c.dest.mWidth + 2 * c.dest.mX);
    }
}

// Asks for one overlay at priority 5 on each draw. The base Draw is kept because it does the
// counting in mDraws.
class OverlayWidget : public RecordingWidget {
public:
    using RecordingWidget::RecordingWidget;
    void Draw(Graphics* g) override
    {
        RecordingWidget::Draw(g);
        mWidgetManager->DeferOverlay(this, 5);
    }
    void DrawOverlay(Graphics*) override { mLog->push_back(mName + " overlay"); }
};

TEST(WidgetManager, DrawScreenDrawsOnlyDirtyTopLevelWidgets)
{
    FakeApp app;
    WidgetManager manager(&app);
    MemoryImage screen;
    screen.Create(800, 600);
    manager.mImage = &screen;
    manager.SetMouseRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    std::vector<std::string> log;
    OverlayWidget a("A", &log, 10, 10, 50, 50);
    RecordingWidget b("B", &log, 300, 10, 50, 50);
    manager.AddWidget(&a);
    manager.AddWidget(&b);

    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(a.mDraws, 1);
    EXPECT_EQ(b.mDraws, 1);
    // The base Draw only counts, so the overlay is the sole line in the log.
    EXPECT_EQ(Join(log), "A overlay");
    EXPECT_TRUE(manager.mDeferredOverlayWidgets.empty());

    // Nothing dirty: nothing drawn, and the overlay list is still cleared.
    manager.mDeferredOverlayWidgets.emplace_back(&a, 3);
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(manager.mDeferredOverlayWidgets.empty());
    EXPECT_EQ(manager.mMinDeferredOverlayPriority, WidgetManager::NoOverlayPriority);

    b.MarkDirty();
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(a.mDraws, 1);
    EXPECT_EQ(b.mDraws, 2);
    manager.RemoveAllWidgets();
}

// Logs draws and overlays into one list so that their interleaving can be compared; its Draw does
// not count in mDraws.
class LoggingWidget : public RecordingWidget {
public:
    using RecordingWidget::RecordingWidget;
    std::vector<int> mOverlayRequests;
    void Draw(Graphics*) override
    {
        mLog->push_back(mName + " draw");
        for (int priority : mOverlayRequests)
            mWidgetManager->DeferOverlay(this, priority);
    }
    void DrawOverlay(Graphics*, int priority) override
    {
        mLog->push_back(mName + " overlay " + std::to_string(priority));
    }
};

TEST(WidgetManager, DeferredOverlaysDrawBeforeWidgetsOfHigherPriority)
{
    WidgetManager manager;
    MemoryImage screen;
    screen.Create(100, 100);
    manager.mImage = &screen;
    std::vector<std::string> log;
    LoggingWidget a("A", &log, 0, 0, 10, 10), b("B", &log, 20, 0, 10, 10), c("C", &log, 40, 0, 10, 10);
    // The higher priority is requested first, which shows that overlays run by priority and not by
    // order of request. Overlay 1 must come before B, whose priority is 2, while 7 waits until all
    // the widgets are drawn.
    a.mOverlayRequests = {7, 1};
    b.mPriority = 2;
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    manager.AddWidget(&c);
    manager.DrawScreen();
    EXPECT_EQ(Join(log), "A draw | A overlay 1 | B draw | C draw | A overlay 7");
    manager.RemoveAllWidgets();
}

TEST(WidgetManager, DeletingAWidgetInUseLeavesNoDanglingReference)
{
    FakeApp app;
    WidgetManager manager(&app);
    manager.SetMouseRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    std::vector<std::string> log;
    // Holds the focus before the modal layer is pushed, so there is a widget to give it back to.
    RecordingWidget other("O", &log, 300, 300, 50, 50);
    manager.AddWidget(&other);
    manager.SetFocus(&other);

    auto* doomed = new RecordingWidget("D", &log, 10, 10, 100, 100);
    auto* child = new RecordingWidget("K", &log, 10, 10, 20, 20);
    doomed->AddWidget(child);
    doomed->mWantsFocus = true;
    manager.AddWidget(doomed);
    manager.AddBaseModal(doomed);
    // The point misses the child, which covers 20 to 40 on both axes, so the manager's pointers
    // refer to doomed itself.
    manager.MouseDown(50, 50, 1); // hovered, captured, focused
    manager.mDefaultTab = doomed;
    ASSERT_EQ(manager.mLastDownWidget, doomed);
    ASSERT_EQ(manager.mFocusWidget, doomed);

    delete doomed;
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, &other); // the modal layer it pushed gave the focus back
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    EXPECT_EQ(manager.mDefaultTab, nullptr);
    EXPECT_TRUE(manager.mPreModalInfoList.empty());
    EXPECT_EQ(manager.mWidgets.size(), 1u);
    // A deleted widget detaches its children without deleting them, so the test deletes this one
    // itself below.
    EXPECT_EQ(child->mParent, nullptr);
    EXPECT_EQ(child->mWidgetManager, nullptr);

    // Input after the deletion is clean (ASan watches).
    manager.MouseUp(50, 50, 1);
    manager.MouseMove(20, 20);
    manager.KeyChar(L'a');
    manager.UpdateFrame();
    delete child;
    // The manager was declared before other and log and so outlives them; it has to let go of the
    // widget first.
    manager.RemoveAllWidgets();
}

TEST(WidgetManager, WidgetsOutlivingTheirManagerAreDetached)
{
    std::vector<std::string> log;
    RecordingWidget w("W", &log, 0, 0, 10, 10);
    {
        // The inner scope destroys the manager while w is still attached, the reverse of the
        // deletion test above.
        WidgetManager manager;
        manager.AddWidget(&w);
    }
    EXPECT_EQ(w.mParent, nullptr);
    EXPECT_EQ(w.mWidgetManager, nullptr);
}

} // namespace
