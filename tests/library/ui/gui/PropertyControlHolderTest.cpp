// The holder that places a control from a property group: stored values move the control at once
// and on every change, missing values are taken from the control, and a control that is gone is
// neither moved nor picked.
#include "library/ui/gui/PropertyControlHolder.h"

#include "library/Properties.h"
#include "library/Property.h"
#include "library/ui/gui/Control.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <memory>
#include <optional>

namespace {

using tovak::ui::Control;
using tovak::ui::Point;
using tovak::ui::PropertyControlHolder;
using tovak::ui::Size;

// The tests link a control to a property group through a PropertyControlHolder and check both
// sides after each change. Where values should already be stored, a plain UiPropertyHolder writes
// them to the same group before the holder is constructed, because construction is when stored
// values are applied or missing ones filled in. Later writes go through the holder or straight to
// the property.
class PropertyControlHolderTest : public guitest::GuiTest {
protected:
    // The holder must have a group here, while a property missing from it is reported as text so
    // that the comparison fails readably.
    static std::string Stored(PropertyControlHolder& holder, const std::string& name)
    {
        const auto property = holder.group()->find(name);
        return property ? property->value() : "(missing)";
    }
};

TEST_F(PropertyControlHolderTest, TheControlFollowsTheStoredValuesAtOnceAndOnChange)
{
    for (const bool common : {false, true}) {
        SCOPED_TRACE(common);
        const std::string group = common ? "editor/common_panel" : "editor/panel";
        tovak::ui::UiPropertyHolder stored(group, common);
        stored.value("position", "12; 7");
        stored.value("dimensions", "30; 20");
        Control control;
        // These values differ from the stored ones, so the checks below can pass only if the
        // constructor moved and resized the control.
        control.set_position({1, 1});
        control.set_dimensions({5, 5});
        PropertyControlHolder holder(control, group, common);
        EXPECT_EQ(holder.manager(), common ? &mCommon : &mLanguage);
        EXPECT_EQ(control.position(), Point(12, 7));
        EXPECT_EQ(control.dimensions(), Size(30, 20));

        // This write bypasses the holder's setters, so the control can follow only if the holder
        // is told of changes in the property itself.
        holder.group()->find("position")->set_value("3; 4");
        EXPECT_EQ(control.position(), Point(3, 4));
        holder.set_dimensions({8, 9});
        EXPECT_EQ(control.dimensions(), Size(8, 9));
        EXPECT_EQ(holder.dimensions(), Size(8, 9));
        holder.set_position({40, 2});
        EXPECT_EQ(control.position(), Point(40, 2));
        EXPECT_EQ(Stored(holder, "position"), "40; 2");
    }
}

// The plain rectangle's "0; 0" and "50; 50" never appear: what is missing comes from the control.
TEST_F(PropertyControlHolderTest, MissingValuesAreStoredFromTheControl)
{
    // Position and dimensions are filled in separately. With only "9; 8" stored, the position
    // comes from the group and the size 6 by 7 from the control, and both end up in the group.
    const struct {
        const char* name;
        std::optional<std::string> position, dimensions;
        Point placed;
        Size sized;
        const char* stored_position;
        const char* stored_dimensions;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, {4, 5}, {6, 7}, "4; 5", "6; 7"},
        {"only position", "9; 8", std::nullopt, {9, 8}, {6, 7}, "9; 8", "6; 7"},
        {"only dimensions", std::nullopt, "11; 12", {4, 5}, {11, 12}, "4; 5", "11; 12"},
    };
    int group = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a group of its own, such as "editor/case0", so values stored by one case
        // cannot count as present in the next.
        const std::string name = "editor/case" + std::to_string(group++);
        tovak::ui::UiPropertyHolder stored(name, false);
        if (c.position)
            stored.value("position", *c.position);
        if (c.dimensions)
            stored.value("dimensions", *c.dimensions);
        Control control;
        control.set_position({4, 5});
        control.set_dimensions({6, 7});
        PropertyControlHolder holder(control, name, false);
        EXPECT_EQ(control.position(), c.placed);
        EXPECT_EQ(control.dimensions(), c.sized);
        EXPECT_EQ(holder.position(), c.placed);
        EXPECT_EQ(holder.dimensions(), c.sized);
        EXPECT_EQ(Stored(holder, "position"), c.stored_position);
        EXPECT_EQ(Stored(holder, "dimensions"), c.stored_dimensions);
    }
}

TEST_F(PropertyControlHolderTest, WithoutAPropertyManagerTheControlKeepsItsPlace)
{
    // The manager has to be gone before the holder is constructed, as that leaves it without a
    // group. The later set_position then has nowhere to store 1; 1, and the control stays at 4; 5.
    tovak::ui::set_language_property_manager(nullptr);
    Control control;
    control.set_position({4, 5});
    PropertyControlHolder holder(control, "editor/panel", false);
    EXPECT_FALSE(holder.group());
    holder.set_position({1, 1});
    EXPECT_EQ(control.position(), Point(4, 5));
}

// A holder kept longer than its control must not reach the control any more.
TEST_F(PropertyControlHolderTest, AHolderOutlivingItsControlMovesAndPicksNothing)
{
    // The control is on the heap so that it can be destroyed while the holder still exists.
    auto control = std::make_unique<Control>();
    PropertyControlHolder holder(*control, "editor/panel", false);
    control.reset();
    holder.set_position({20, 30});
    EXPECT_EQ(Stored(holder, "position"), "20; 30");
    EXPECT_FALSE(holder.is_active());
    // With no control left, the absolute position is just the stored one.
    EXPECT_EQ(holder.absolute_position(), Point(20, 30));
}

} // namespace
