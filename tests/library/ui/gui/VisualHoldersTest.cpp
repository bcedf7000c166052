// The rectangle holders and the developer's overlay: defaults of a new plain holder, registration
// order, picking only active holders, dragging that rewrites "position", and the drawn frame.
#include "engine/widgets/Widget.h"
#include "library/Properties.h"
#include "library/Property.h"
#include "library/ui/gui/RectanglePropertyHolder.h"
#include "library/ui/gui/VisualHoldersManager.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <boost/make_shared.hpp>
#include <vector>

namespace {

using namespace tovak::ui;

// Drives rectangle holders through the manager and its overlay widget with made-up mouse events,
// and reads the outcome from the properties and from a drawn picture. A holder enters itself with
// the manager that is set when it is constructed and leaves the list when it is destroyed. The
// fixture therefore sets its own manager before a test body runs and takes it away afterwards.
class InactiveHolder : public RectanglePropertyHolder {
public:
    using RectanglePropertyHolder::RectanglePropertyHolder;
    bool is_active() override { return false; }
};

struct CountingUpdater : tovak::properties::PropertyValueUpdaterBase {
    // The count is kept by reference because the updater itself is handed over to the property
    // group; the test reads its own variable.
    explicit CountingUpdater(int& count) : m_count(count) { }
    void update(const std::string&) override { ++m_count; }
    int& m_count;
};

class VisualHoldersTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        set_visual_holders_manager(&mManager);
    }
    void TearDown() override
    {
        // The manager is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        set_visual_holders_manager(nullptr);
        GuiTest::TearDown();
    }

    std::vector<RectanglePropertyHolderBase*> Listed() const
    {
        // Copied into a vector so that the order can be compared in one expression.
        return {mManager.holders().begin(), mManager.holders().end()};
    }

    UiVisualHoldersManager mManager;
};

TEST_F(VisualHoldersTest, NewPlainHolderStoresItsDefaults)
{
    RectanglePropertyHolder holder("editor/box", false);
    ASSERT_TRUE(holder.group());
    EXPECT_EQ(holder.group()->find("position")->value(), "0; 0");
    EXPECT_EQ(holder.group()->find("dimensions")->value(), "50; 50");
    EXPECT_EQ(holder.dimensions(), tovak::math::Dimensions2<int>(50, 50));
}

// Registering a holder again moves it to the end and does not list it twice: a, b becomes b, a.
TEST_F(VisualHoldersTest, HoldersAreListedOnceInRegistrationOrder)
{
    RectanglePropertyHolder a("editor/a", false);
    {
        RectanglePropertyHolder b("editor/b", false);
        EXPECT_EQ(Listed(), (std::vector<RectanglePropertyHolderBase*>{&a, &b}));
        mManager.register_holder(a);
        EXPECT_EQ(Listed(), (std::vector<RectanglePropertyHolderBase*>{&b, &a}));
    }
    EXPECT_EQ(Listed(), std::vector<RectanglePropertyHolderBase*>{&a});
    // With no manager set, a holder can still be constructed; it is just not listed, and no input
    // is captured.
    set_visual_holders_manager(nullptr);
    RectanglePropertyHolder unlisted("editor/c", false);
    EXPECT_EQ(Listed(), std::vector<RectanglePropertyHolderBase*>{&a});
    EXPECT_FALSE(is_capturing_input());
}

TEST_F(VisualHoldersTest, DragRewritesThePositionOfTheHolderUnderThePointer)
{
    RectanglePropertyHolder holder("editor/box", false);
    // Both holders have the default place and size, 50 by 50 at 0, 0, so the press at 10, 10 hits
    // both.
    InactiveHolder inactive("editor/over", false); // later, on top, but never picked
    int updates = 0;
    holder.group()->add_updater("position", &holder, boost::make_shared<CountingUpdater>(updates));
    // New holders write their defaults, so the flag is cleared here and can only come from the
    // drag.
    mLanguage.set_modified(false);

    Engine::Widget& overlay = mManager.overlay();
    overlay.MouseDown(10, 10, 1, 1); // the right button drags nothing
    overlay.MouseDrag(40, 40);
    overlay.MouseUp(40, 40, 1, 1);
    EXPECT_EQ(holder.group()->find("position")->value(), "0; 0");
    overlay.MouseDown(10, 10, 0, 1);
    // The position follows the total way from the press: 17 - 10 = 7 and 13 - 10 = 3. The step in
    // between must not be counted twice.
    overlay.MouseDrag(15, 13);
    overlay.MouseDrag(17, 13);
    overlay.MouseUp(17, 13, 0, 1);
    overlay.MouseDrag(30, 30); // released: nothing is dragged
    EXPECT_EQ(holder.group()->find("position")->value(), "7; 3");
    EXPECT_EQ(inactive.group()->find("position")->value(), "0; 0");
    // The number of notifications is left open, as long as there is at least one.
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(mLanguage.modified());

    // The holder now covers 7 to 57 across and 3 to 53 down, so this press misses it.
    overlay.MouseDown(100, 100, 0, 1); // over nothing
    overlay.MouseDrag(110, 110);
    EXPECT_EQ(holder.position(), tovak::math::Point2<int>(7, 3));
}

TEST_F(VisualHoldersTest, OverlayFramesTheHoveredAndTheDraggedHolder)
{
    RectanglePropertyHolder holder("editor/box", false);
    holder.set_position({2, 2});
    holder.set_dimensions({8, 6});
    Engine::Widget& overlay = mManager.overlay();
    Engine::MemoryImage target;
    // Two pictures in one golden image: the hovered frame in the left 12 columns, the dragged one
    // in the right 12.
    target.Create(24, 12);
    Engine::Graphics g(&target);
    g.SetColor(Engine::Color(1, 2, 3));
    overlay.MouseMove(4, 4);
    overlay.Draw(&g);
    Engine::Graphics shifted(&target);
    shifted.Translate(12, 0);
    // There is no release, so the holder is still being dragged when it is drawn. Mouse positions
    // are unaffected by the shift of the graphics.
    overlay.MouseDown(4, 4, 0, 1);
    overlay.Draw(&shifted);
    EXPECT_TRUE(TestSupport::MatchesGolden("gui/visual_holders_overlay", PictureOf(target)));
    EXPECT_EQ(g.GetColor(), Engine::Color(1, 2, 3)); // restored
}

} // namespace
