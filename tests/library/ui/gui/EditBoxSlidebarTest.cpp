// The skinned edit box and slide bar: replacing the whole text after set_text, the pixel-width
// limit with its handler still called, percent values through the shared slider listener.
#include "engine/widgets/EditListener.h"
#include "engine/widgets/SliderListener.h"
#include "engine/widgets/Widget.h"
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/Slidebar.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <vector>

namespace {

using namespace tovak::ui;

// Drives the skinned edit box and slide bar through their input calls and through the listener
// that each class shares among its instances. The fixtures first run the base setup, then register
// a font or thumb image under the control's own key and make the skin; a test that needs another
// element makes a new skin. The shared listeners find their target by id, so calls with an id that
// no control has are tried as well.
class EditBoxTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mResources.AddFont("menu/name/font");
        MakeSkin("<menu><name position=\"4; 6\" dimensions=\"200; 20\"><text color=\"1; 2; 3\"/></name></menu>");
    }
    Engine::Widget mParent;
};

TEST_F(EditBoxTest, NextCharacterReplacesTheTextSet)
{
    EditBox box(mParent, "menu/name");
    EXPECT_EQ(box.mX, 4);
    EXPECT_EQ(box.mWidth, 200);
    EXPECT_TRUE(mParent.HasWidget(&box));
    box.set_text(L"Old name");
    // After set_text the first character typed replaces the whole text; the next one is appended
    // as usual.
    box.KeyChar(L'N');
    EXPECT_EQ(box.text(), L"N");
    box.KeyChar(L'o');
    EXPECT_EQ(box.text(), L"No");
}

TEST_F(EditBoxTest, WidthLimitKeepsTheTextButStillCallsTheHandler)
{
    EditBox box(mParent, "menu/name");
    box.set_max_text_width(40); // five characters of the test font
    int calls = 0;
    box.set_on_char([&] { ++calls; });
    for (wchar_t ch : std::wstring(L"abcdef"))
        box.KeyChar(ch);
    EXPECT_EQ(box.text(), L"abcde");
    // Five characters of 8 pixels fill the 40 exactly, so the sixth is refused, yet the handler is
    // called for it too.
    EXPECT_EQ(calls, 6);
}

TEST_F(EditBoxTest, ListenerAsksTheBoxOfTheIdAndRefusesUnknownIds)
{
    EditBox box(mParent, "menu/name");
    Engine::EditListener& listener = EditBox::listener();
    EXPECT_TRUE(listener.AcceptsKey(box.id(), 37));
    EXPECT_FALSE(listener.AcceptsKey(box.id() + 1000, 37));
    // For an unknown id the two questions differ: keys are refused, but characters are accepted.
    EXPECT_TRUE(listener.AcceptsChar(box.id() + 1000, L'x'));
    const int id = box.id();
    {
        EditBox other(mParent, "menu/name");
        // Ids count up by one. The inner box ends with its block, after which its id must no
        // longer be found.
        EXPECT_EQ(other.id(), id + 1);
    }
    EXPECT_EQ(EditBox::find(id + 1), nullptr);
}

TEST_F(EditBoxTest, WithoutASkinnedFontTypingStillWorks)
{
    MakeSkin("<menu><bare dimensions=\"100; 20\"/></menu>");
    EditBox box(mParent, "menu/bare");
    box.KeyChar(L'a');
    EXPECT_EQ(box.text(), L"a");
}

// The bar needs a thumb image under its own key, so the setup registers one 10 pixels wide for a
// bar of 110.
class SlidebarTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mResources.AddImage("menu/volume/thumb", 10, 10);
        MakeSkin("<menu><volume position=\"0; 0\" dimensions=\"110; 10\"/></menu>");
    }
    Engine::Widget mParent;
};

TEST_F(SlidebarTest, SetValueClampsWithoutTellingTheHandler)
{
    Slidebar bar(mParent, "menu/volume");
    std::vector<int> reports;
    bar.set_on_change([&](int percent) { reports.push_back(percent); });
    // The argument is a percentage while mVal is a fraction: 150 is clamped to 100 and stored as
    // 1.0, and 30 is stored as 0.3.
    bar.set_value(150);
    EXPECT_DOUBLE_EQ(bar.mVal, 1.0);
    bar.set_value(30);
    EXPECT_DOUBLE_EQ(bar.mVal, 0.3);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SlidebarTest, DragToTheEndReportsAHundredAndValuesAreTruncated)
{
    Slidebar bar(mParent, "menu/volume");
    std::vector<int> reports;
    bar.set_on_change([&](int percent) { reports.push_back(percent); });
    bar.MouseDownCounted(5, 5, 1); // on the thumb at 0
    // Far beyond the right end, so the value stops at its maximum and is reported as 100.
    bar.MouseDrag(500, 5);
    bar.MouseUpAt(500, 5);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 100);

    reports.clear();
    Engine::SliderListener& listener = Slidebar::listener();
    // 0.499 is 49.9 percent and is cut to 49, not rounded to 50. The call after it names an id
    // without a bar and must add no report.
    listener.OnSliderValueChanged(bar.id(), 0.499);
    listener.OnSliderValueChanged(bar.id() + 1000, 0.5);
    EXPECT_EQ(reports, std::vector<int>{49});
}

TEST_F(SlidebarTest, MissingThumbIsAnError)
{
    MakeSkin("<menu><other dimensions=\"110; 10\"/></menu>");
    EXPECT_THROW(Slidebar(mParent, "menu/other"), std::exception);
}

} // namespace
