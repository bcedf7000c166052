/*
 * Exercises the button through a real widget manager: mouse calls and frame updates go in, and
 * listener messages, fade values and screen pixels come out. ButtonScreen wires up an application,
 * a manager, a memory image and one button for most tests. The image-state test instead sets the
 * button's fields and calls Draw directly, so that it can reach each state without playing through
 * the mouse events.
 */
#include "engine/widgets/ButtonWidget.h"

#include "WidgetTestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/ButtonListener.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace WidgetTest;

namespace {

// Writes each callback with the button's id as one line, so a test can compare the order of events
// as well as their number.
class RecordingButtonListener : public ButtonListener {
public:
    std::vector<std::string> mLog;
    void OnButtonDown(int id) override { mLog.push_back("down " + std::to_string(id)); }
    void OnButtonClicked(int id) override { mLog.push_back("clicked " + std::to_string(id)); }
    void OnButtonHeld(int id) override { mLog.push_back("held " + std::to_string(id)); }
    void OnButtonEnter(int id) override { mLog.push_back("enter " + std::to_string(id)); }
    void OnButtonLeave(int id) override { mLog.push_back("leave " + std::to_string(id)); }
};

// Member order matters: the manager takes the address of the application and the button that of
// the listener, so those are built first and destroyed later.
struct ButtonScreen {
    FakeApp app;
    WidgetManager manager{&app};
    MemoryImage screen;
    RecordingButtonListener listener;
    ButtonWidget button{7, &listener};

    ButtonScreen()
    {
        screen.Create(200, 100);
        manager.mImage = &screen;
        // Equal rectangles map mouse positions to screen pixels one to one.
        manager.SetMouseRects(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100));
        // The button covers x 10 to 69 and y 10 to 33, so (20, 20) is on it and (150, 80) is off
        // it.
        button.Resize(10, 10, 60, 24);
        manager.AddWidget(&button);
    }
    // The button is destroyed before the manager, so it has to be taken out while both still
    // exist.
    ~ButtonScreen() { manager.RemoveAllWidgets(); }

    // Pixels are stored row by row, 200 to a row.
    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 200 + x]; }
};

TEST(ButtonWidget, FadesInAndOutByItsSpeeds)
{
    ButtonScreen s;
    s.button.mOverAlphaFadeInSpeed = 0.1;
    s.button.mOverAlphaSpeed = 0.1;
    s.manager.MouseMove(20, 20);
    for (int i = 0; i < 10; ++i)
        s.manager.UpdateFrame();
    // Ten steps of 0.1 in double arithmetic stop just short of 1.0; the eleventh caps it.
    EXPECT_NEAR(s.button.mOverAlpha, 1.0, 1e-12);
    s.manager.UpdateFrame();
    EXPECT_EQ(s.button.mOverAlpha, 1.0);

    s.manager.MouseMove(150, 80);
    // Leaving does not change the value by itself; it falls during the frame updates that follow.
    EXPECT_EQ(s.button.mOverAlpha, 1.0);
    for (int i = 0; i < 10; ++i)
        s.manager.UpdateFrame();
    EXPECT_NEAR(s.button.mOverAlpha, 0.0, 1e-12);
    s.manager.UpdateFrame();
    EXPECT_EQ(s.button.mOverAlpha, 0.0);
}

TEST(ButtonWidget, WithoutFadeSpeedsTheOverStateIsImmediate)
{
    ButtonScreen s;
    s.button.mOverAlpha = 0.5;
    s.manager.MouseMove(20, 20); // entering without fade-in clears a leftover alpha
    EXPECT_EQ(s.button.mOverAlpha, 0.0);
    s.button.mOverAlpha = 0.5;
    s.manager.MouseMove(150, 80); // leaving without fade-out clears it too
    EXPECT_EQ(s.button.mOverAlpha, 0.0);
}

TEST(ButtonWidget, ReportsPressesClicksAndHeldTicks)
{
    // Pressing without an earlier move still reports enter before down. An inactive application
    // gets the same messages except the click, and a button that was left before the release
    // reports neither a second held tick nor a click.
    struct Case {
        const char* name;
        bool appActive;
        int releaseX;
        const char* expected;
    } cases[] = {
        {"click", true, 20, "enter 7 | down 7 | held 7 | held 7 | clicked 7"},
        {"inactive application: no click", false, 20, "enter 7 | down 7 | held 7 | held 7"},
        {"dragged off before release", true, 150, "enter 7 | down 7 | held 7 | leave 7"},
    };
    for (const Case& c : cases) {
        ButtonScreen s;
        // Focus is lost before the press, so the whole press happens while the application is
        // inactive.
        if (!c.appActive)
            s.manager.LostFocus();
        s.manager.MouseDown(20, 20, 1);
        s.manager.UpdateFrame(); // held with the mouse over it
        s.manager.MouseMove(c.releaseX, 20);
        s.manager.UpdateFrame(); // held ticks only while the mouse is on it
        s.manager.MouseUp(c.releaseX, 20, 1);
        EXPECT_EQ(Join(s.listener.mLog), c.expected) << c.name;
        // The release ends the pressed state even when it happens off the button.
        EXPECT_FALSE(s.button.IsButtonDown());
    }
}

TEST(ButtonWidget, FrameWithoutImagesAndWithoutLabel)
{
    ButtonScreen s;
    EXPECT_TRUE(s.manager.DrawScreen());
    EXPECT_EQ(s.button.mFont, nullptr); // no label, no font
    EXPECT_EQ(s.Pixel(10, 10), 0xFFFFFFFFu); // light top-left edge
    // The last pixel inside the button is 10 + 60 - 1 = 69 across and 10 + 24 - 1 = 33 down.
    EXPECT_EQ(s.Pixel(69, 33), 0xFF000000u); // dark bottom-right edge
    EXPECT_EQ(s.Pixel(68, 20), 0xFF848484u); // shadow edge
    EXPECT_EQ(s.Pixel(30, 20), 0xFFD4D4D4u); // face

    // Inverted: drawn pressed while up, so the top-left edge is dark.
    s.button.mInverted = true;
    // Setting the field directly does not ask for a redraw, so the button is marked by hand before
    // the next DrawScreen.
    s.button.MarkDirty();
    s.manager.DrawScreen();
    EXPECT_EQ(s.Pixel(10, 10), 0xFF000000u);
    EXPECT_EQ(s.Pixel(69, 33), 0xFFFFFFFFu);
    EXPECT_EQ(s.Pixel(11, 11), 0xFF848484u);
}

TEST(ButtonWidget, ImageStateByPressOverDisableAndFade)
{
    // Fills a 20 by 10 image with one colour. The bits are written directly, so the change count
    // is raised by hand.
    auto solid = [](MemoryImage& image, uint32_t colour) {
        image.Create(20, 10);
        for (int i = 0; i < 200; ++i)
            image.GetBits()[i] = colour;
        image.mBitsChangedCount++;
    };
    MemoryImage normal, over, down, disabled;
    solid(normal, 0xFFFF0000u);
    solid(over, 0xFF00FF00u);
    solid(down, 0xFF0000FFu);
    solid(disabled, 0xFF808080u);
    // Which image a pixel came from: r(ed) normal, g(reen) over, b(lue) down, d(isabled), m(ix), -.
    auto kind = [](uint32_t p) {
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Zero alpha marks a screen pixel that nothing was drawn on.
        if ((p >> 24) == 0)
            return '-';
        if (r > 100 && g > 100 && r < 160 && g < 160 && b > 100)
            return 'd';
        if (r > 200 && g < 50 && b < 50)
            return 'r';
        if (g > 200 && r < 50 && b < 50)
            return 'g';
        if (b > 200 && r < 50 && g < 50)
            return 'b';
        return r > 50 && g > 50 ? 'm' : '?';
    };
    // Two neighbouring pixels on the diagonal are enough to tell a shifted image. Without a down
    // image the over image moves by one pixel each way, so (0, 0) stays empty and (1, 1) is green.
    // Holding the button with the mouse off it shows the over image, not the down image.
    struct Case {
        const char* name;
        bool isDown, isOver, isDisabled, hasDown;
        double overAlpha;
        char at00, at11;
    } cases[] = {
        {"up", false, false, false, true, 0.0, 'r', 'r'},
        {"mouse over", false, true, false, true, 0.0, 'g', 'g'},
        {"pressed", true, true, false, true, 0.0, 'b', 'b'},
        {"pressed without a down image: over image shifted", true, true, false, false, 0.0, '-', 'g'},
        {"held with the mouse off it", true, false, false, true, 0.0, 'g', 'g'},
        {"disabled", false, false, true, true, 0.0, 'd', 'd'},
        {"fading: normal under a translucent over image", false, false, false, true, 0.5, 'm', 'm'},
    };
    for (const Case& c : cases) {
        // A new button for each case keeps state from carrying over; no listener is needed because
        // no events are sent.
        ButtonWidget button(1, nullptr);
        button.Resize(0, 0, 20, 10);
        button.mButtonImage = &normal;
        button.mOverImage = &over;
        button.mDownImage = c.hasDown ? &down : nullptr;
        button.mDisabledImage = &disabled;
        button.mIsDown = c.isDown;
        button.mIsOver = c.isOver;
        button.mDisabled = c.isDisabled;
        button.mOverAlpha = c.overAlpha;
        MemoryImage screen;
        screen.Create(20, 10);
        Graphics g(&screen);
        button.Draw(&g);
        EXPECT_EQ(kind(screen.GetBits()[0]), c.at00) << c.name;
        // Index 1 * 20 + 1 is the pixel at (1, 1) in an image 20 wide.
        EXPECT_EQ(kind(screen.GetBits()[1 * 20 + 1]), c.at11) << c.name;
    }
}

TEST(ButtonWidget, DefaultLabelFontDrawsVisibleText)
{
    ButtonScreen s;
    s.button.mLabel = L"OK";
    s.button.SetColor(ButtonWidget::COLOR_LABEL, Color(255, 0, 0));
    s.manager.DrawScreen();
    // No font was set, so drawing the label must have supplied one.
    ASSERT_NE(s.button.mFont, nullptr);
    int red = 0;
    // The loops cover the button's own area. Only pure red counts, so edge pixels blended with the
    // face are passed over, and the test does not depend on the exact letter shapes.
    for (int y = 10; y < 34; ++y)
        for (int x = 10; x < 70; ++x)
            if (s.Pixel(x, y) == 0xFFFF0000u)
                ++red;
    EXPECT_GT(red, 0);
}

} // namespace
