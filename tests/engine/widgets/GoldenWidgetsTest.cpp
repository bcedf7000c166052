// The stock widgets as the toolkit draws them, against golden pictures.
#include "GoldenImage.h"
#include "WidgetTestSupport.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/EditListener.h"
#include "engine/widgets/EditWidget.h"
#include "engine/widgets/ListListener.h"
#include "engine/widgets/ListWidget.h"
#include "engine/widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace WidgetTest;

namespace {

// A widget manager drawing into a memory image of the given size.
struct Screen {
    FakeApp app;
    WidgetManager manager{&app};
    MemoryImage image;

    Screen(int width, int height)
    {
        image.Create(width, height);
        manager.SetMouseRects(Rect(0, 0, width, height), Rect(0, 0, width, height));
        manager.mImage = &image;
    }
    // Empties the manager while it and the image it draws into still exist.
    ~Screen() { manager.RemoveAllWidgets(); }

    TestSupport::Picture Picture()
    {
        // The last value is the number of bytes in a row, at four bytes a pixel: 960 for a width
        // of 240. The image has to be drawn before this is called, hence the DrawScreen assertions
        // in the tests.
        return {image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 4};
    }
};

// Overrides nothing: the base class has a default for every callback, and a picture test has no
// interest in the events.
class NoEditListener : public EditListener { };

class NoListListener : public ListListener { };

TEST(GoldenWidgets, DialogWithButtons)
{
    Screen s(240, 160);
    auto dialog
        = std::make_unique<Dialog>(nullptr, nullptr, 5, true, L"Header", L"Body text", L"foot", Dialog::BUTTONS_YES_NO);
    dialog->Resize(10, 10, 220, 140);
    s.manager.AddWidget(dialog.get());
    s.manager.AddBaseModal(dialog.get());
    ASSERT_TRUE(s.manager.DrawScreen());
    EXPECT_TRUE(TestSupport::MatchesGolden("widgets/dialog", s.Picture()));
    s.manager.RemoveBaseModal(dialog.get());
    s.manager.RemoveWidget(dialog.get());
}

TEST(GoldenWidgets, EditBoxWithASelection)
{
    Screen s(160, 40);
    NoEditListener listener;
    EditWidget edit(9, &listener);
    edit.Resize(10, 10, 140, 20);
    s.manager.AddWidget(&edit);
    s.manager.SetFocus(&edit);
    edit.SetText(L"hidden objects", false);
    // Set directly, and after SetText, which moves both itself. Cursor 3 and anchor 9 select
    // characters 3 to 8, "den ob", leaving plain text on both sides.
    edit.mCursorPos = 3;
    edit.mHilitePos = 9;
    ASSERT_TRUE(s.manager.DrawScreen());
    EXPECT_TRUE(TestSupport::MatchesGolden("widgets/edit-selection", s.Picture()));
}

TEST(GoldenWidgets, ListWithASelection)
{
    Screen s(120, 100);
    TestFont font;
    NoListListener listener;
    ListWidget list(1, &font, &listener);
    for (const wchar_t* line : {L"anna", L"john", L"mike", L"zed"})
        list.AddLine(line, false);
    list.Resize(10, 10, 100, 80);
    // Counted from 0, so the third line, "mike", is drawn as selected.
    list.SetSelection(2);
    s.manager.AddWidget(&list);
    ASSERT_TRUE(s.manager.DrawScreen());
    EXPECT_TRUE(TestSupport::MatchesGolden("widgets/list", s.Picture()));
}

TEST(GoldenWidgets, ScrollBar)
{
    Screen s(40, 100);
    TestFont font;
    NoListListener listener;
    // Only there because the scroll bar needs something to report to. It is not added to the
    // manager and so does not appear in the picture.
    ListWidget list(1, &font, &listener);
    ScrollbarWidget bar(3, &list);
    s.manager.AddWidget(&bar);
    bar.ResizeScrollbar(15, 10, 10, 80);
    bar.SetMaximum(100);
    bar.SetPageSize(25);
    // Between 0 and 100 - 25 = 75, so the bar is drawn at neither end of its range.
    bar.SetValue(40);
    ASSERT_TRUE(s.manager.DrawScreen());
    EXPECT_TRUE(TestSupport::MatchesGolden("widgets/scrollbar", s.Picture()));
}

} // namespace
