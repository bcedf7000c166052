#include "WidgetTestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/ScrollListener.h"
#include "engine/widgets/ScrollbarWidget.h"
#include "engine/widgets/ScrollbuttonWidget.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/SliderListener.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace WidgetTest;

namespace {

struct Report {
    int update;
    double value;
    bool operator==(const Report& o) const { return update == o.update && value == o.value; }
};

std::ostream& operator<<(std::ostream& out, const Report& r) { return out << r.update << ":" << r.value; }

class Recorder : public ScrollListener, public SliderListener {
public:
    std::vector<Report> mReports;
    const int* mClock = nullptr;
    void OnScrollPositionChanged(int, double value) override { mReports.push_back({mClock ? *mClock : 0, value}); }
    void OnSliderValueChanged(int, double value) override { mReports.push_back({mClock ? *mClock : 0, value}); }
};

// A vertical bar 10 wide and 70 high at (100, 100): arrows 10 x 10, track 50.
struct BarScreen {
    FakeApp app;
    WidgetManager manager{&app};
    Recorder recorder;
    ScrollbarWidget bar{3, &recorder};
    int clock = 0;

    BarScreen()
    {
        recorder.mClock = &clock;
        manager.SetMouseRects(Rect(0, 0, 400, 400), Rect(0, 0, 400, 400));
        manager.AddWidget(&bar);
        bar.ResizeScrollbar(100, 100, 10, 70);
    }
    ~BarScreen() { manager.RemoveAllWidgets(); }
    void Updates(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++clock;
            manager.UpdateFrame();
        }
    }
};

TEST(ScrollbarWidget, NothingToScrollDisablesAndHides)
{
    BarScreen s;
    s.bar.SetHideWhenNotNeeded(true);
    EXPECT_FALSE(s.bar.mVisible);
    s.bar.SetMaximum(10);
    s.bar.SetPageSize(10);
    EXPECT_TRUE(s.bar.mDisabled);
    EXPECT_TRUE(s.bar.mUpButton->mDisabled);
    EXPECT_TRUE(s.bar.mDownButton->mDisabled);
    EXPECT_FALSE(s.bar.mVisible);
    EXPECT_FALSE(s.bar.mDownButton->mVisible);
    EXPECT_EQ(s.bar.GetThumbSize(), 50);
    EXPECT_EQ(s.bar.GetThumbPosition(), 10);
    s.bar.SetValue(5);
    EXPECT_EQ(s.bar.mValue, 0.0);

    s.bar.SetMaximum(100);
    EXPECT_FALSE(s.bar.mDisabled);
    EXPECT_TRUE(s.bar.mVisible);
    EXPECT_TRUE(s.bar.mUpButton->mVisible);
}

TEST(ScrollbarWidget, ThumbGeometry)
{
    BarScreen s;
    EXPECT_EQ(s.bar.GetThumbSize(), 0); // maximum 0 after construction: no thumb
    s.bar.SetMaximum(100);
    s.bar.SetPageSize(10);
    EXPECT_EQ(s.bar.GetTrackLength(), 50);
    EXPECT_EQ(s.bar.GetThumbSize(), 8); // 5 raised to the minimum
    s.bar.SetValue(45);
    EXPECT_EQ(s.bar.GetThumbPosition(), 10 + static_cast<int>(42 * 45 / 90.0 + 0.5));
    s.bar.SetPageSize(50);
    EXPECT_EQ(s.bar.GetThumbSize(), 25);
    EXPECT_EQ(s.bar.CompareWithThumb(0, 10), -1);
    EXPECT_FALSE(s.bar.IsAtEnd());
    s.bar.ScrollToEnd();
    EXPECT_TRUE(s.bar.IsAtEnd());
    EXPECT_EQ(s.bar.mValue, 50.0);
}

TEST(ScrollbarWidget, ClampedSetValueReportsTwice)
{
    BarScreen s;
    s.bar.SetMaximum(100);
    s.bar.SetPageSize(10);
    s.recorder.mReports.clear();
    s.bar.SetValue(1000);
    EXPECT_EQ(s.recorder.mReports, (std::vector<Report>{{0, 90}, {0, 90}}));
    s.recorder.mReports.clear();
    s.bar.SetValue(40);
    EXPECT_EQ(s.recorder.mReports, (std::vector<Report>{{0, 40}}));
}

TEST(ScrollbarWidget, HeldTrackPagesAtThePressThe25thUpdateThenEveryFifth)
{
    BarScreen s;
    s.bar.SetMaximum(100);
    s.bar.SetPageSize(10);
    s.bar.SetValue(90);
    s.recorder.mReports.clear();
    s.manager.MouseDown(105, 112, 1); // on the track just below the up arrow, before the thumb
    EXPECT_EQ(s.bar.mUpdateMode, 1);
    s.Updates(80);
    std::vector<Report> expected = {{0, 80}};
    for (int v = 70, u = 25; v >= 0; v -= 10, u += 5)
        expected.push_back({u, static_cast<double>(v)});
    EXPECT_EQ(s.recorder.mReports, expected);
    EXPECT_EQ(s.bar.mUpdateMode, 0); // the thumb reached the mouse
    s.manager.MouseUp(105, 112, 1);
}

TEST(ScrollbarWidget, HeldArrowStepsAtThePressThe25thTickThenEveryTick)
{
    BarScreen s;
    s.bar.SetMaximum(100);
    s.bar.SetPageSize(10);
    s.recorder.mReports.clear();
    s.manager.MouseDown(105, 165, 1); // the down arrow
    s.Updates(27);
    s.manager.MouseUp(105, 165, 1);
    s.Updates(5);
    EXPECT_EQ(s.recorder.mReports, (std::vector<Report>{{0, 1}, {25, 2}, {26, 3}, {27, 4}}));
}

TEST(ScrollbarWidget, DraggingTheThumb)
{
    BarScreen s;
    s.bar.SetMaximum(100);
    s.bar.SetPageSize(10);
    s.manager.MouseDown(105, 112, 1); // thumb at 10..17 with value 0
    EXPECT_TRUE(s.bar.mPressedOnThumb);
    s.manager.MouseMove(105, 133); // 21 pixels of 42 free: half way
    EXPECT_EQ(s.bar.mValue, 45.0);
    s.manager.MouseMove(105, 400);
    EXPECT_EQ(s.bar.mValue, 90.0);
    s.manager.MouseUp(105, 400, 1);
    EXPECT_FALSE(s.bar.mPressedOnThumb);
}

TEST(ScrollbarWidget, DeletingRemovalOfTheTreeDeletesTheArrowsOnce)
{
    // The application's last clean-up removes and deletes every widget, recursively; the bar's
    // arrows are its children and its own. ASan reports a second deletion.
    Recorder recorder;
    WidgetManager manager;
    auto* panel = new Widget();
    auto* bar = new ScrollbarWidget(1, &recorder);
    auto* extra = new Widget();
    bar->ResizeScrollbar(0, 0, 10, 70);
    bar->AddWidget(extra); // anything else on the bar is deleted as usual
    panel->AddWidget(bar);
    manager.AddWidget(panel);
    manager.AddWidget(new ScrollbarWidget(2, &recorder));
    manager.RemoveAllWidgets(true, true);
    EXPECT_TRUE(manager.mWidgets.empty());
}

struct SliderScreen {
    FakeApp app;
    WidgetManager manager{&app};
    MemoryImage track;
    MemoryImage thumb;
    Recorder recorder;
    Slider slider{&track, &thumb, 4, &recorder};

    explicit SliderScreen(int width)
    {
        track.Create(30, 10);
        thumb.Create(20, 10);
        manager.SetMouseRects(Rect(0, 0, 400, 400), Rect(0, 0, 400, 400));
        slider.Resize(100, 100, width, 20);
        manager.AddWidget(&slider);
    }
    ~SliderScreen() { manager.RemoveAllWidgets(); }
};

TEST(Slider, DragReportsEachChangeAndOnceMoreAtRelease)
{
    SliderScreen s(100);
    s.manager.MouseDown(105, 110, 1); // on the thumb, 5 pixels in
    EXPECT_TRUE(s.slider.mDragging);
    EXPECT_EQ(s.app.LastCursor(), 2);
    s.manager.MouseMove(145, 110); // (40 - 0) / 80
    s.manager.MouseMove(145, 130); // same value: no report
    s.manager.MouseMove(500, 110); // clamped to 1.0
    s.manager.MouseUp(500, 110, 1);
    EXPECT_FALSE(s.slider.mDragging);
    EXPECT_EQ(s.recorder.mReports, (std::vector<Report>{{0, 0.5}, {0, 1.0}, {0, 1.0}}));
}

TEST(Slider, TrackClickMovesAtOnceAndReportsAtRelease)
{
    SliderScreen s(100);
    s.manager.MouseDown(175, 110, 1);
    EXPECT_EQ(s.slider.mVal, 0.75);
    EXPECT_FALSE(s.slider.mDragging);
    EXPECT_TRUE(s.recorder.mReports.empty());
    s.manager.MouseUp(175, 110, 1);
    EXPECT_EQ(s.recorder.mReports, (std::vector<Report>{{0, 0.75}}));
    s.slider.SetValue(7.0); // clamped, never reported
    EXPECT_EQ(s.slider.mVal, 1.0);
    EXPECT_EQ(s.recorder.mReports.size(), 1u);
}

TEST(Slider, TrackAsWideAsTheThumbGivesNoNaN)
{
    SliderScreen s(20);
    s.manager.MouseDown(105, 110, 1);
    ASSERT_TRUE(s.slider.mDragging);
    s.manager.MouseMove(150, 110);
    s.manager.MouseUp(150, 110, 1);
    EXPECT_FALSE(std::isnan(s.slider.mVal));
    EXPECT_EQ(s.slider.mVal, 0.0);
    EXPECT_EQ(s.recorder.mReports, (std::vector<Report>{{0, 0.0}}));
}

TEST(Slider, VerticalTrackTilesItsMiddleCel)
{
    // Cels of 30 pixels: start red, middle green, end blue.
    MemoryImage track;
    track.Create(10, 90);
    uint32_t* bits = track.GetBits();
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 10; ++x)
            bits[y * 10 + x] = y < 30 ? 0xFFFF0000u : (y < 60 ? 0xFF00FF00u : 0xFF0000FFu);
    track.mBitsChangedCount++;
    Recorder recorder;
    Slider slider(&track, nullptr, 1, &recorder);
    slider.mHorizontal = false;
    slider.Resize(0, 0, 10, 100);
    MemoryImage screen;
    screen.Create(10, 100);
    Graphics g(&screen);
    slider.Draw(&g);
    const uint32_t* out = screen.GetBits();
    // Which of the three cels a pixel came from (blending may round a channel by one).
    auto cel = [&](int y) {
        uint32_t p = out[y * 10 + 5];
        return ((p >> 16) & 0xFF) > 200 ? 0 : (((p >> 8) & 0xFF) > 200 ? 1 : ((p & 0xFF) > 200 ? 2 : -1));
    };
    EXPECT_EQ(cel(5), 0);
    EXPECT_EQ(cel(45), 1);
    EXPECT_EQ(cel(65), 1); // second of the (100 - 30 - 1) / 30 = 2 tiles
    EXPECT_EQ(cel(75), 2); // the end cap is not overdrawn
}

TEST(ScrollbuttonWidget, ArrowPointsByIdAndType)
{
    struct Case {
        int id, type;
        bool horizontal;
        int x, y; // the end of the arrow's 7-pixel line, black only for this direction
    } cases[] = {
        {0, 0, false, 4, 9}, // up: the 7-pixel line at the bottom, y = (16 - 4) / 2 + 3
        {1, 0, false, 4, 6}, // down: the 7-pixel line at the top, y = (16 - 4) / 2 - 3 + 3
        {1, 3, true, 9, 4}, // left by type: the 7-pixel line at the right
        {1, 0, true, 6, 4}, // right: the 7-pixel line at the left, x = (16 - 4) / 2 - 3 + 3
    };
    for (const Case& c : cases) {
        ScrollbuttonWidget button(c.id, nullptr, c.type);
        button.mHorizontal = c.horizontal;
        button.Resize(0, 0, 16, 16);
        MemoryImage screen;
        screen.Create(16, 16);
        Graphics g(&screen);
        button.Draw(&g);
        EXPECT_EQ(screen.GetBits()[c.y * 16 + c.x], 0xFF000000u) << c.id << " " << c.type;
    }
}

} // namespace
