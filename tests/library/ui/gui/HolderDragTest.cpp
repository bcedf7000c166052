// Dragging controls with the developer's overlay in a running interface application: window
// messages reach the overlay once Ctrl+H shows it, the overlay picks only holders of visible
// editable controls of the top screen, and a drag rewrites "position", which moves the control.
#include "library/Properties.h"
#include "library/Property.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/UiPropertyHolder.h"
#include "library/ui/gui/ControlPropertyHolder.h"
#include "library/ui/gui/PropertyControlHolder.h"
#include "library/ui/gui/VisualHoldersManager.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowsMessages.h"
#include "tests/library/ui/gui/GuiFixture.h"
#include "tests/library/ui/gui/ScreenFixture.h"

#include <map>

namespace {

using tovak::ui::Control;
using tovak::ui::Point;

class EditableControl : public Control {
public:
    using Control::Control;
    bool is_editable() override { return true; }
};

class HolderDragTest : public uitest::ScreenTest {
protected:
    void configure() override { write_app_config("use_visual_property_holders=\"true\""); }
    void SetUp() override
    {
        ScreenTest::SetUp();
        guitest::MakeSkinIn(skin_folder, app->resource_manager(),
            "<menu>"
            "<low position=\"10; 10\" dimensions=\"20; 20\"/>"
            "<high position=\"60; 10\" dimensions=\"20; 20\"/>"
            "<plain position=\"110; 10\" dimensions=\"20; 20\"/>"
            "</menu>");
    }
    void TearDown() override
    {
        guitest::DropSkin();
        ScreenTest::TearDown();
    }

    void toggle_overlay()
    {
        app->mWidgetManager->mKeyDown[platform::VK_CONTROL] = true;
        send(platform::WM_KEYDOWN, 'H');
        app->mWidgetManager->mKeyDown[platform::VK_CONTROL] = false;
    }
    // Press at `from`, move with the button held to `to`, release there.
    void drag(Point from, Point to)
    {
        send(platform::WM_MOUSEMOVE, 0, at(from.x, from.y));
        send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at(from.x, from.y));
        send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, at(to.x, to.y));
        send(platform::WM_LBUTTONUP, 0, at(to.x, to.y));
        app->HandleDeferredMessages(false);
    }
    static std::string stored(tovak::ui::UiPropertyHolder& holder) { return holder.group()->find("position")->value(); }

    platform::test::ScratchFolder skin_folder;
};

TEST_F(HolderDragTest, OnlyVisibleEditableControlsOfTheTopScreenAreDragged)
{
    auto& below = make_screen("below");
    auto& top = make_screen("top");
    EditableControl low(below.control(), "menu/low");
    EditableControl high(top.control(), "menu/high");
    Control plain(top.control(), "menu/plain"); // not editable
    Control under;
    below.control().add_child(under);
    tovak::ui::PropertyControlHolder under_holder(under, "editor/under", false);
    under_holder.set_position({10, 60});
    under_holder.set_dimensions({20, 20});
    Control panel;
    top.control().add_child(panel);
    tovak::ui::PropertyControlHolder panel_holder(panel, "editor/panel", false);
    panel_holder.set_position({60, 60});
    panel_holder.set_dimensions({30, 30});
    system->push_screen(&below);
    system->push_screen(&top);
    system->calculate();
    toggle_overlay();
    ASSERT_TRUE(tovak::ui::is_capturing_input());
    app->language_properties().set_modified(false);

    drag({15, 15}, {25, 45}); // the covered screen's controls
    drag({15, 65}, {25, 95});
    drag({115, 15}, {125, 45}); // the control that is not editable
    EXPECT_EQ(stored(*low.property_holder()), "10; 10");
    EXPECT_EQ(stored(under_holder), "10; 60");
    EXPECT_EQ(stored(*plain.property_holder()), "110; 10");
    EXPECT_EQ(low.position(), Point(10, 10));
    EXPECT_EQ(plain.position(), Point(110, 10));
    EXPECT_FALSE(app->language_properties().modified());

    drag({65, 15}, {75, 45});
    EXPECT_EQ(stored(*high.property_holder()), "70; 40");
    EXPECT_EQ(high.position(), Point(70, 40));
    EXPECT_TRUE(app->language_properties().modified());

    drag({61, 61}, {51, 71});
    EXPECT_EQ(stored(panel_holder), "50; 70");
    EXPECT_EQ(panel.position(), Point(50, 70));

    panel.hide();
    drag({51, 71}, {91, 71});
    EXPECT_EQ(panel.position(), Point(50, 70));

    // Once the overlay is gone the screens have the mouse again and nothing is dragged.
    toggle_overlay();
    drag({75, 45}, {95, 45});
    EXPECT_EQ(high.position(), Point(70, 40));
}

} // namespace
