// Spots: animation timing over image grids, cached text renderings, image clipping and scaling,
// and the check button's flip at the end of a press.
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/AnimationSpot.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/EventDispatch.h"
#include "library/ui/gui/ImageCheckButton.h"
#include "library/ui/gui/ImageSpot.h"
#include "library/ui/gui/Input.h"
#include "library/ui/gui/StringSpot.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <stdexcept>

namespace {

using namespace tovak::ui;

// A grid image of columns x rows cells of 10 x 10 pixels.
std::unique_ptr<Engine::MemoryImage> Grid(int columns, int rows)
{
    auto image = std::make_unique<Engine::MemoryImage>();
    image->Create(columns * 10, rows * 10);
    // Create is given pixel sizes alone, so the cell counts have to be set separately.
    image->mNumCols = columns;
    image->mNumRows = rows;
    return image;
}

// The corner of the source rectangle identifies the cell: the column is left / 10 and the row is
// top / 10.
Point SourceCorner(const AnimationSpot& spot)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    spot.source_rect(left, top, right, bottom);
    return {left, top};
}

TEST(AnimationSpot, FramesSplitTheDurationOverTheGrid)
{
    auto grid = Grid(4, 2);
    AnimationSpot spot;
    spot.set_image(grid.get());
    // The spot takes the size of one cell, not the 40 x 20 of the whole image.
    EXPECT_EQ(spot.dimensions(), Size(10, 10));
    spot.set_duration(1.0f);
    // 1000 ms over 4 x 2 cells gives 125 ms for a frame.
    EXPECT_EQ(spot.frame_time_ms(), 125);
    spot.play();
    // At 100 ms the first frame is still showing. The return value tells whether the picture
    // changed, not whether time passed.
    EXPECT_FALSE(spot.update(0.1f));
    EXPECT_TRUE(spot.update(0.03f)); // 130 ms: the second cell of the first row
    EXPECT_EQ(SourceCorner(spot), Point(10, 0));
    EXPECT_EQ(spot.current_frame(), 1);
    // 600 / 125 is 4.8, so frame 4 shows. With four columns that is row 1, column 0.
    spot.set_time(0.6f);
    EXPECT_EQ(SourceCorner(spot), Point(0, 10)); // frame 4: the second row

    const struct {
        float seconds;
        // With 20 cells, 4 ms gives 0.2 ms a frame, which rounds to zero and falls back to 100. 10
        // ms gives 0.5, which becomes 1, and 2000 ms gives exactly 100.
        int frame_time;
    } durations[] = {{0.004f, 100}, {0.01f, 1}, {2.0f, 100}};
    auto twenty = Grid(5, 4);
    for (const auto& d : durations) {
        AnimationSpot other;
        other.set_image(twenty.get());
        other.set_duration(d.seconds);
        EXPECT_EQ(other.frame_time_ms(), d.frame_time) << d.seconds;
    }
}

TEST(AnimationSpot, RunsEndAfterTheDurationOrLoop)
{
    auto grid = Grid(4, 1);
    AnimationSpot spot;
    spot.set_image(grid.get());
    spot.set_duration(0.4f);
    spot.play();
    spot.update(0.4f); // equal to the duration: still running
    EXPECT_TRUE(spot.is_playing());
    // Frame 4 of a one-row grid: the row is held at the last one, the column wraps round.
    EXPECT_EQ(SourceCorner(spot), Point(0, 0));
    // One millisecond past the 400 ms the run stops and its time returns to 0, which also counts
    // as a change of picture.
    EXPECT_TRUE(spot.update(0.001f));
    EXPECT_FALSE(spot.is_playing());
    EXPECT_EQ(spot.time_ms(), 0);

    spot.set_looped(true);
    // Direction 1 runs backward and 0 forward.
    spot.set_direction(1);
    spot.play();
    spot.update(0.05f); // below 0: a looped backward run jumps to the duration
    EXPECT_TRUE(spot.is_playing());
    EXPECT_EQ(spot.time_ms(), 400);
    spot.set_direction(0);
    // 450 ms exceeds the duration, so the loop starts again at 0. The extra 50 ms are not carried
    // over.
    spot.update(0.05f);
    EXPECT_EQ(spot.time_ms(), 0);

    // Other directions are accepted by the setter and rejected at the next update.
    spot.set_direction(2);
    EXPECT_THROW(spot.update(0.01f), std::exception);
}

TEST(AnimationSpot, PlayingWithoutADurationOrImage)
{
    AnimationSpot empty;
    // Without an image there are no frames to run, so play() leaves the spot stopped.
    empty.play();
    EXPECT_FALSE(empty.is_playing());
    empty.set_duration(0.5f); // stored alone
    EXPECT_EQ(empty.duration_ms(), 500);
    auto grid = Grid(2, 1);
    AnimationSpot spot;
    spot.set_image(grid.get());
    spot.play();
    // With no duration set, the frame time is the same 100 ms used as the fallback for very short
    // durations.
    EXPECT_EQ(spot.frame_time_ms(), 100);
    spot.update(0.0f);
    EXPECT_EQ(spot.current_frame(), 0);
}

TEST(AnimationSpot, ClonesCopyTheRunButNotThePlace)
{
    auto grid = Grid(4, 2);
    AnimationSpot spot;
    spot.set_image(grid.get());
    spot.set_duration(0.8f);
    spot.set_looped(true);
    spot.set_scale(2.0f);
    spot.set_position(3.5f, 4.25f);
    EXPECT_EQ(spot.float_position(), (tovak::math::Point2<float>(3.5f, 4.25f)));
    spot.play();
    // The clone takes over the image, timing and scale, but starts stopped at (0, 0) even though
    // its source is playing.
    const auto copy = spot.clone();
    EXPECT_EQ(copy->image(), grid.get());
    EXPECT_EQ(copy->duration_ms(), 800);
    EXPECT_EQ(copy->frame_time_ms(), 100);
    EXPECT_EQ(copy->scale(), 2.0f);
    EXPECT_FALSE(copy->is_playing());
    EXPECT_EQ(copy->position(), Point(0, 0));
    // The whole-number setter must replace the fractional position too, or the old 3.5 and 4.25
    // would remain in it.
    spot.set_position(Point(1, 1));
    EXPECT_EQ(spot.float_position(), (tovak::math::Point2<float>(1.0f, 1.0f)));
}

TEST(StringSpots, ANewColourRedrawsAnOrientedString)
{
    Engine::TestFont font;
    Engine::MemoryImage target;
    target.Create(60, 20);
    Engine::Graphics g(&target);
    OrientedString spot;
    spot.set_font(&font);
    spot.draw(g); // empty text: nothing drawn, yet measured as the margins by the font's height
    EXPECT_TRUE(font.mDrawCalls.empty());
    EXPECT_EQ(spot.text_size(), Size(20, 10));
    StringSpot straight;
    straight.set_font(&font);
    EXPECT_EQ(straight.text_size(), Size(0, 0));
    spot.set_text(L"abc");
    // Three characters of 8 pixels and a margin of 10 on either side make 44.
    EXPECT_EQ(spot.text_size(), Size(44, 10));
    spot.set_dimensions(44, 10);
    spot.draw(g);
    spot.draw(g); // from the cache
    ASSERT_EQ(font.mDrawCalls.size(), 1u);
    // The colour is part of what the cached rendering holds, so changing it must bring a second
    // call to the font.
    spot.set_color(Engine::Color(255, 0, 0));
    spot.draw(g);
    ASSERT_EQ(font.mDrawCalls.size(), 2u);
    EXPECT_EQ(font.mDrawCalls[1].mColor, Engine::Color(255, 0, 0).ToInt());
    // The text starts after the left margin, with its baseline one ascent below the top.
    EXPECT_EQ(font.mDrawCalls[1].mX, 10);
    EXPECT_EQ(font.mDrawCalls[1].mY, Engine::TestFont::Ascent);

    StringSpot line;
    line.set_text(L"ab");
    EXPECT_EQ(line.text_size(), Size(0, 0)); // no font yet
    // The text was set before the font, so its size has to be worked out again here: 2 x 8 + 20 =
    // 36.
    line.set_font(&font);
    EXPECT_EQ(line.text_size(), Size(36, 10));
}

TEST(ImageSpot, AtScaleOneItStaysInsideItsRectangle)
{
    Engine::MemoryImage picture;
    picture.Create(8, 8);
    picture.FillRect(Engine::Rect(0, 0, 8, 8), Engine::Color(255, 255, 255), 0);
    Engine::MemoryImage target;
    target.Create(12, 12);
    Engine::Graphics g(&target);
    ImageSpot spot;
    spot.set_image(&picture);
    EXPECT_EQ(spot.image_size(), Size(8, 8));
    spot.set_position({2, 2});
    // Smaller than the 8 x 8 image, so drawing has to cut the image off at the rectangle.
    spot.set_dimensions(4, 3);
    spot.draw(g);
    int lit = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (target.GetBits()[y * 12 + x] != 0) {
                ++lit;
                EXPECT_TRUE(x >= 2 && x < 6 && y >= 2 && y < 5) << x << "," << y;
            }
    // 4 x 3 pixels. As each lit pixel was checked to lie inside the rectangle, this count means
    // the rectangle is completely filled.
    EXPECT_EQ(lit, 12);
    target.ClearBits();
    spot.set_scale(2.0f); // the whole image stretched to twice the spot's size
    spot.draw(g);
    // Doubled, the 4 x 3 spot covers 8 x 6 pixels from (2, 2), so (9, 7) is its last pixel and
    // (10, 8) lies just outside.
    EXPECT_NE(target.GetBits()[7 * 12 + 9], 0u);
    EXPECT_EQ(target.GetBits()[8 * 12 + 10], 0u);
}

// Hands events straight to the widget manager, with the pointer position taken from an Input that
// the test sets by hand.
class CheckButtonTest : public guitest::GuiTest {
protected:
    void Send(events::Event& event) { dispatch_event(m_manager, event); }
    Engine::WidgetManager m_manager;
    Control m_root;
    Input m_input;
};

TEST_F(CheckButtonTest, APressFlipsItOnceAtItsEndAlsoOutside)
{
    Engine::MemoryImage* unchecked = mResources.AddImage("menu/check/normal", 10, 10);
    Engine::MemoryImage* checked = mResources.AddImage("menu/check/checked-normal", 10, 10);
    MakeSkin("<menu><check position=\"0; 0\" dimensions=\"10; 10\"/></menu>");
    m_manager.AddWidget(&m_root.widget());
    ImageCheckButton button(m_root, "menu/check");
    std::vector<bool> heard;
    button.set_on_toggle([&heard](bool on) { heard.push_back(on); });
    EXPECT_EQ(button.current_image(), unchecked);
    // The button covers 0 to 10, so the first release at x = 5 is inside it and the second at 50
    // is outside. Both must flip the button.
    for (const int release_x : {5, 50}) {
        m_input.set_position(5, 5);
        SelectPressEvent press(&m_input);
        Send(press);
        // Checked between press and release: the press alone must not add a flip.
        EXPECT_EQ(heard.size(), release_x == 5 ? 0u : 1u);
        m_input.set_position(release_x, 5);
        SelectReleaseEvent release(&m_input);
        Send(release);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The button is already unchecked, so nothing changes and the handler stays silent. The next
    // call does change it and is heard, although no press was involved.
    button.set_checked(false);
    EXPECT_EQ(heard.size(), 2u);
    button.set_checked(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(button.current_image(), checked);
    // Detaches the root while it and the button still exist; the button is a local and is
    // destroyed before the fixture's members.
    m_manager.RemoveAllWidgets();
}

} // namespace
