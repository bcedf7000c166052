// The control base: place and size with their hooks, the mouse calls of its widget, vitality
// references, skin placement with property binding, and drawing into a chosen place.
#include "library/ui/gui/Control.h"

#include "engine/widgets/WidgetManager.h"
#include "library/Properties.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/ControlPropertyHolder.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tovak::ui::Control;
using tovak::ui::Point;
using tovak::ui::Size;

// Checks the control base by what its hooks report: a recording subclass turns each hook call it
// overrides into a string, and the tests compare whole lists, so they pin both which hooks ran and
// in which order. Mouse input goes in through the control's widget, drawing through draw_at, and
// the answers come back through the hooks or the control's getters. Most tests need no skin; the
// last one uses the shared fixture, because the property managers and a skin must exist before a
// control with a skin path is constructed.
class HookControl : public Control {
public:
    using Control::Control;
    // Entries in call order. Nothing in the class clears the list, so a test that looks at one
    // later step has to empty it first.
    std::vector<std::string> log;
    bool snap_back = false; // adjust_position turns every request into (1, 1)

    // The point is passed by reference before it becomes the position, so writing to it changes
    // what is stored: with snap_back set, a request for (5, 6) ends as (1, 1).
    void adjust_position(Point& point) override
    {
        log.push_back("adjust_position");
        if (snap_back)
            point = {1, 1};
    }
    void on_position_changed() override { log.push_back("position_changed"); }
    void adjust_dimensions(Size&) override { log.push_back("adjust_dimensions"); }
    void on_dimensions_changed() override { log.push_back("dimensions_changed"); }
    void on_child_added() override { log.push_back("child_added"); }
    void on_mouse_move(int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void on_mouse_enter() override { log.push_back("enter"); }
    void on_mouse_leave() override { log.push_back("leave"); }
    void on_left_press(int, int) override { log.push_back("left_press"); }
    void on_left_release(int, int) override { log.push_back("left_release"); }
    void on_left_double_click(int, int) override { log.push_back("left_double"); }
    void on_right_press(int, int) override { log.push_back("right_press"); }
    void on_right_release(int, int) override { log.push_back("right_release"); }
    void on_right_double_click(int, int) override { log.push_back("right_double"); }
    // Logs the translation in force during the call, cut to whole pixels, which tells where the
    // control's own origin falls on the target.
    void on_draw(Engine::Graphics& g) override
    {
        log.push_back(
            "draw " + std::to_string(static_cast<int>(g.mTransX)) + "," + std::to_string(static_cast<int>(g.mTransY)));
    }
};

using ControlTest = guitest::GuiTest;

TEST(ControlBase, SizesClampAndUnchangedPlacesCallNoHook)
{
    HookControl control;
    control.set_dimensions({-5, 10});
    EXPECT_EQ(control.dimensions(), Size(0, 10));
    EXPECT_EQ(control.log, (std::vector<std::string>{"adjust_dimensions", "dimensions_changed"}));

    control.log.clear();
    // The comparison with the current size comes after the clamp: (-1, 10) becomes (0, 10), which
    // is already stored, so not even the adjusting hook is called.
    control.set_dimensions({-1, 10}); // clamps to the current size
    control.set_position({0, 0});
    EXPECT_TRUE(control.log.empty());

    // Made while snap_back is still off, so that (1, 1) is the current place when the adjustment
    // later produces the same point.
    control.set_position({1, 1});
    control.log.clear();
    control.snap_back = true;
    control.set_position({5, 6}); // the adjustment turns it back into the current place
    EXPECT_EQ(control.position(), Point(1, 1));
    // The request itself differs from the current place, so the adjusting hook runs; its result
    // does not, so the changed hook must stay silent.
    EXPECT_EQ(control.log, std::vector<std::string>{"adjust_position"});
}

TEST(ControlBase, ContainsTheLeftAndTopEdgesOnly)
{
    Control parent;
    parent.set_position({100, 50});
    Control child;
    parent.add_child(child);
    child.set_position({10, 20});
    child.set_dimensions({30, 40});
    // A child's position is relative to its parent: 100 + 10 and 50 + 20.
    EXPECT_EQ(child.absolute_position(), Point(110, 70));
    // The child covers x from 110 to 139 and y from 70 to 109, since 110 + 30 and 70 + 40 are
    // already outside. Each outside point misses on one axis only, so a wrong comparison on either
    // axis shows up by itself.
    const struct {
        Point point;
        bool inside;
    } cases[] = {{{110, 70}, true}, {{139, 109}, true}, {{140, 80}, false}, {{120, 110}, false}, {{109, 80}, false},
        {{120, 69}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(child.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(ControlBase, WidgetMouseCallsReachTheHooksByButtonAndClicks)
{
    // Button 0 leads to the left hooks, 1 to the right ones and 2 to none. A press with two clicks
    // calls the double-click hook instead of the press hook, and a release with two clicks calls
    // nothing.
    const struct {
        bool down;
        int button;
        int clicks;
        const char* hook; // "" for none
    } cases[] = {{true, 0, 1, "left_press"}, {true, 0, 2, "left_double"}, {true, 1, 1, "right_press"},
        {true, 1, 2, "right_double"}, {true, 2, 1, ""}, {false, 0, 1, "left_release"}, {false, 0, 2, ""},
        {false, 1, 1, "right_release"}, {false, 1, 2, ""}, {false, 2, 1, ""}};
    for (const auto& c : cases) {
        // A new control for each row, so that its log holds the calls of that row alone.
        HookControl control;
        if (c.down)
            control.widget().MouseDown(3, 4, c.button, c.clicks);
        else
            control.widget().MouseUp(3, 4, c.button, c.clicks);
        const std::vector<std::string> expected
            = *c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{};
        EXPECT_EQ(control.log, expected) << c.down << " " << c.button << " " << c.clicks;
    }
    HookControl control;
    control.widget().MouseEnter();
    control.widget().MouseMove(7, 8);
    control.widget().MouseLeave();
    EXPECT_EQ(control.log, (std::vector<std::string>{"enter", "move 7,8", "leave"}));
}

TEST(ControlBase, ChildrenAttachToTheirParentAndLeaveIt)
{
    HookControl parent;
    HookControl first;
    HookControl second;
    parent.add_child(first);
    parent.add_child(second);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"child_added", "child_added"}));
    EXPECT_EQ(first.parent(), &parent);
    EXPECT_EQ(parent.widget().mWidgets.back(), &second.widget()); // on top of the earlier ones
    HookControl other;
    other.add_child(first); // moves from the former parent
    // Only the second control is left here: adding the first one elsewhere also took it out of
    // this list, so a control sits under one parent at a time.
    EXPECT_EQ(parent.widget().mWidgets.size(), 1u);
    EXPECT_EQ(first.parent(), &other);
    // Leaving has to clear both sides, the child's parent pointer and the entry in the parent's
    // widget list.
    first.remove_from_parent();
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_TRUE(other.widget().mWidgets.empty());
}

// A reference learns of the control's end whether it was made from the control or copied from
// another reference. A copy taken afterwards takes over the dead state, and a reference made from
// null is not alive either.
TEST(ControlBase, VitalityReferencesDieWithTheControl)
{
    auto control = std::make_unique<Control>();
    tovak::VitalityRef before(control.get());
    tovak::VitalityRef copy_before(before);
    EXPECT_TRUE(before.is_alive());
    EXPECT_TRUE(copy_before.is_alive());
    control.reset();
    EXPECT_FALSE(before.is_alive());
    EXPECT_FALSE(copy_before.is_alive());
    tovak::VitalityRef copy_after(before);
    EXPECT_FALSE(copy_after.is_alive());
    EXPECT_FALSE(tovak::VitalityRef(nullptr).is_alive());
    // Releasing is also tried after the control is gone; the reference must simply stay dead.
    copy_before.release();
    EXPECT_FALSE(copy_before.is_alive());
}

TEST(ControlBase, DrawAtReplacesTheTranslationAndRestoresIt)
{
    HookControl parent;
    HookControl child;
    parent.add_child(child);
    child.set_position({5, 6});
    // Takes the draw flag away from the parent's widget. draw_at has to draw in spite of this and
    // then put the change back, which the check of mRemoveFlags below confirms.
    parent.widget().mWidgetFlagsMod = Engine::FlagsChange(0, Engine::WidgetFlag::Draw);
    Engine::MemoryImage image;
    image.Create(4, 4);
    Engine::Graphics g(&image);
    // Starts from a translation other than zero, to tell replacing from adding: the parent must
    // log 10,20 and not 110,20. The child then adds its own (5, 6) and logs 15,26.
    g.mTransX = 100;
    g.SetFastStretch(true);
    parent.log.clear();
    child.log.clear();
    parent.draw_at(g, 10, 20);
    EXPECT_EQ(parent.log, std::vector<std::string>{"draw 10,20"}); // drawn although its flags say not
    EXPECT_EQ(child.log, std::vector<std::string>{"draw 15,26"});
    EXPECT_EQ(g.mTransX, 100);
    EXPECT_TRUE(g.GetFastStretch());
    EXPECT_EQ(parent.widget().mWidgetFlagsMod.mRemoveFlags, Engine::WidgetFlag::Draw);
    parent.log.clear();
    // Hiding counts for more than the flag above: draw_at overrides a removed draw flag but draws
    // nothing for a hidden control.
    parent.hide();
    parent.draw_at(g, 0, 0);
    EXPECT_TRUE(parent.log.empty());
}

TEST(ControlBase, ASkinPathWithoutASkinIsAnError)
{
    // No skin is made in this test, and the fixture destroys its own after each test, so there is
    // nothing in which to look up the path.
    EXPECT_THROW(Control("menu/ok"), std::runtime_error);
    EXPECT_NO_THROW(Control(""));
}

TEST_F(ControlTest, SkinPlacesTheControlAndStoredPropertiesWin)
{
    MakeSkin("<menu><ok position=\"10; 20\" dimensions=\"30; 40\"/>"
             "<item position=\"1; 2\" dimensions=\"3; 4\" multi_instances=\"true\"/>"
             "<moved position=\"10; 20\" dimensions=\"30; 40\"/></menu>");
    Control ok("menu/ok");
    EXPECT_EQ(ok.position(), Point(10, 20));
    EXPECT_EQ(ok.dimensions(), Size(30, 40));
    EXPECT_FALSE(ok.is_multi_instance());
    // An ASSERT, because the lines below use the holder and must not run without it.
    ASSERT_NE(ok.property_holder(), nullptr);
    // A later edit of the property moves the control.
    ok.property_holder()->set_position({11, 12});
    EXPECT_EQ(ok.position(), Point(11, 12));
    ok.property_holder()->set_dimensions({5, 6});
    EXPECT_EQ(ok.dimensions(), Size(5, 6));
    // Setting the size through the holder must leave the position stored there before as it was.
    EXPECT_EQ(ok.property_holder()->position(), Point(11, 12));

    // With multi_instances set the skin still places the control, but there is no holder, so no
    // property edit can move it.
    Control item("menu/item");
    EXPECT_TRUE(item.is_multi_instance());
    EXPECT_EQ(item.property_holder(), nullptr);
    EXPECT_EQ(item.position(), Point(1, 2));

    // Stores a position through a temporary holder before the control exists. The control then
    // starts at (70, 80) and not at the skin's (10, 20).
    tovak::ui::UiPropertyHolder("menu/moved", false).value("position", "70; 80");
    HookControl parent;
    HookControl moved(parent, "menu/moved");
    EXPECT_EQ(moved.position(), Point(70, 80));
    EXPECT_EQ(moved.absolute_position(), Point(70, 80));
    EXPECT_EQ(moved.skin_path(), "menu/moved");
    // The constructor that takes a parent attaches the control itself, and the parent hears of it
    // through the same hook as with add_child.
    EXPECT_EQ(parent.log, std::vector<std::string>{"child_added"});
    EXPECT_FALSE(moved.property_holder()->is_active()); // not editable
}

} // namespace
