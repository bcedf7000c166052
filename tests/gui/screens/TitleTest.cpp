// The title's letters and their stars: letters found in the masks, star lifetimes, the mouse's
// winds, the missing pictures, and the stars frozen without 3-D drawing.
#include "gui/screens/Title.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Graphics.h"
#include "gui/render/MovableAnimationSpot.h"
#include "library/Properties.h"
#include "library/PropertyManager.h"
#include "library/ui/UiPropertyManager.h"
#include "tests/gui/screens/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace gui = tovak::brakken::gui;
using scenetest::Paint;
using scenetest::SceneRecorder;
using tovak::math::Point2;

const std::string kWind = "<wind speed_x=\"1; 1\" time=\"1; 1\" dtime=\"1; 1\" impulse_abs=\"0; 0\" width=\"1; 1\"/>";

// A letters mask of w x h whose column x is opaque from row tops[x] down (tops[x] < 0: empty).
boost::shared_ptr<Engine::MemoryImage> Letters(int h, const std::vector<int>& tops)
{
    return Paint(static_cast<int>(tops.size()), h, [&tops](int x, int y) {
        return tops[static_cast<size_t>(x)] >= 0 && y >= tops[static_cast<size_t>(x)] ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
}

class TitleTest : public scenetest::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UseSkin(kWind, "1", "2");
        Scene("title_star", scenetest::Solid(4, 8, 0xFFFFFFFF));
        TopShape({10, 10, 10, 10}); // n = 4 columns, each 10 high
    }
    void UseSkin(const std::string& wind, const std::string& rate, const std::string& life)
    {
        MakeCommonSkin("<menu><main><effects><title>" + wind + "<fair stars_per_sec_per_pixel=\"" + rate
            + "\"/><star animation_rows=\"2\" animation_time=\"" + life + "\"/></title></effects></main></menu>");
    }
    // A top-shape picture 10 high whose columns are the given heights.
    void TopShape(const std::vector<int>& heights)
    {
        std::vector<int> tops;
        for (int h : heights)
            tops.push_back(h > 0 ? 10 - h : -1);
        Scene("title_fair_top_shape", Letters(10, tops));
        gui::build_top_shape();
    }
    void LettersShape(const std::vector<int>& tops, int h = 20) { Scene("title_letters_shape", Letters(h, tops)); }

    tovak::brakken::core::ImageCache cache;
};

TEST_F(TitleTest, EveryRunOfOpaqueColumnsIsALetterAndASingleColumnEmitsNothing)
{
    // Columns 1-3, 5 and 7-9 of 10; the last run is closed by the picture's edge.
    LettersShape({-1, 4, 3, 5, -1, 6, -1, 2, 2, 2});
    Scene("title_letters_shape1", Letters(20, {-1, 8, 8, -1}));
    gui::Title title(&cache);
    ASSERT_EQ(title.fairs().size(), 4u);
    const gui::BoundsF first = title.fairs()[0].bounds();
    EXPECT_EQ(first.left, 1.0f);
    EXPECT_EQ(first.right, 3.0f);
    EXPECT_EQ(first.bottom, 5.0f); // the lowest point of the top edge
    EXPECT_EQ(title.fairs()[0].contour_point(0.25f), (Point2<float>{1.5f, 3.5f}));
    EXPECT_EQ(title.fairs()[0].contour_point(1.0f), (Point2<float>{3, 5}));
    EXPECT_EQ(title.fairs()[2].bounds().left, 7.0f);
    EXPECT_EQ(title.fairs()[2].bounds().right, 9.0f);
    EXPECT_EQ(title.fairs()[3].bounds().left, 1.0f); // the second picture's letter

    for (int i = 0; i < 10; ++i)
        title.update(0.1f, {-5, -5}, true);
    EXPECT_FALSE(title.fairs()[0].stars().empty());
    EXPECT_TRUE(title.fairs()[1].stars().empty()); // width 0
    EXPECT_FALSE(title.fairs()[2].stars().empty());
}

TEST_F(TitleTest, AStarLivesTheLettersWidthOverTheProfilesWidthTimesTheAnimationTime)
{
    LettersShape({5, 5, 5, 5, 5, -1, 5, 5, 5, 5, 5, 5, 5, 5, 5}); // 4 + 1 columns, then 2 * 4 + 1
    gui::Title title(&cache);
    ASSERT_EQ(title.fairs().size(), 2u);
    title.update(0.5f, {-5, -5}, true);
    const auto& short_lived = title.fairs()[0].stars();
    const auto& long_lived = title.fairs()[1].stars();
    ASSERT_EQ(short_lived.size(), 2u); // width 4 at one star per pixel and second, half a second
    ASSERT_EQ(long_lived.size(), 4u);
    EXPECT_EQ(short_lived[0]->duration_ms(), 2000);
    EXPECT_EQ(long_lived[0]->duration_ms(), 4000);
    // Each rises by the stretched profile's height during its life: 10 over 2 s, 20 over 4 s.
    EXPECT_EQ(short_lived[0]->velocity(), (tovak::math::Vector2<float>{0, -5}));
    EXPECT_EQ(long_lived[0]->velocity(), (tovak::math::Vector2<float>{0, -5}));
    EXPECT_EQ(title.fairs()[1].top(), -15.0f); // 5 less the profile stretched to twice its height
}

TEST_F(TitleTest, EveryLetterEmitsWithTheSkinsValuesOfTheUpdateAndALiveEditShowsAtTheNext)
{
    LettersShape({5, 5, 5, 5, 5, -1, 5, 5, 5, 5, 5}); // two letters of width 4
    gui::Title title(&cache);
    ASSERT_EQ(title.fairs().size(), 2u);
    title.update(0.5f, {-5, -5}, true);
    for (const gui::Fair& fair : title.fairs()) {
        ASSERT_EQ(fair.stars().size(), 2u);
        EXPECT_EQ(fair.stars()[0]->duration_ms(), 2000);
    }
    // The values are properties by now; an edit of them must reach every letter at the next update.
    const auto edit = [](const std::string& path, const std::string& attr, const std::string& text) {
        const auto group = tovak::ui::property_manager_for(path, true)->find_group(path);
        ASSERT_TRUE(group);
        const tovak::properties::PropertyPtr property = group->find(attr);
        ASSERT_TRUE(property);
        property->set_value(text);
    };
    edit("menu/main/effects/title/fair", "stars_per_sec_per_pixel", "2");
    edit("menu/main/effects/title/star", "animation_time", "3");
    edit("menu/main/effects/title/star", "animation_rows", "4");
    title.update(0.5f, {-5, -5}, true);
    for (const gui::Fair& fair : title.fairs()) {
        ASSERT_EQ(fair.stars().size(), 6u); // four more: twice the rate
        EXPECT_EQ(fair.stars()[5]->duration_ms(), 3000);
        EXPECT_EQ(fair.stars()[5]->cell_size().height, 2); // the 8 rows high picture in 4 rows
    }
}

TEST_F(TitleTest, AMouseMoveToTheRightPushesTheStarsInItsBandToTheRightUntilItsFrontPassedTheEnd)
{
    UseSkin(kWind, "20", "100");
    std::vector<int> tops(41, 200);
    LettersShape(tops, 210);
    gui::Title title(&cache);
    ASSERT_EQ(title.fairs().size(), 1u);
    title.update(0.5f, {10, 200}, true); // stars appear along the top edge at y 200
    const size_t old = title.fairs()[0].stars().size();
    title.update(0.5f, {20, 200}, true); // the wind of the move: front at 15 now
    ASSERT_EQ(title.mouse_wind_count(), 1u);
    int pushed = 0, still = 0;
    for (size_t i = 0; i < old; ++i) { // the stars born in this update feel nothing yet
        const auto& star = title.fairs()[0].stars()[i];
        const Point2<float> c = star->centre();
        const bool inside = std::fabs(c.y - 200) <= 15 && c.x >= 10 && c.x <= 15;
        EXPECT_EQ(star->acceleration().x, inside ? 200.0f : 0.0f) << c.x << ", " << c.y;
        EXPECT_EQ(star->acceleration().y, 0.0f);
        ++(inside ? pushed : still);
    }
    EXPECT_GT(pushed, 0);
    EXPECT_GT(still, 0);
    title.update(0.5f, {20, 200}, true); // the front reaches the end
    EXPECT_EQ(title.mouse_wind_count(), 1u);
    title.update(0.5f, {20, 200}, true); // and passes it
    EXPECT_EQ(title.mouse_wind_count(), 0u);
    EXPECT_TRUE(title.winds_of(0).empty());
}

TEST_F(TitleTest, AVerticalMoveOrOneOffTheLettersLeavesNoWind)
{
    LettersShape(std::vector<int>(41, 200), 210);
    gui::Title title(&cache);
    title.update(0.1f, {10, 190}, true);
    title.update(0.1f, {10, 205}, true); // vertical: impulse 0, gone at its first update
    EXPECT_EQ(title.mouse_wind_count(), 0u);
    title.update(0.1f, {100, 205}, true); // from x 10 to 100 is over the letter: kept
    EXPECT_EQ(title.mouse_wind_count(), 1u);
    title.update(0.1f, {200, 205}, true); // right of the letter: none
    title.update(0.1f, {200, 205}, true);
    title.update(0.1f, {200, 205}, true);
    EXPECT_EQ(title.mouse_wind_count(), 0u);
}

TEST_F(TitleTest, WithoutThreeDimensionalDrawingTheStarsStandStillAndNothingIsDrawn)
{
    LettersShape({5, 5, 5, 5, 5});
    gui::Title title(&cache);
    title.update(0.5f, {-5, -5}, true);
    ASSERT_EQ(title.fairs()[0].stars().size(), 2u);
    const Point2<float> before = title.fairs()[0].stars()[0]->centre();
    SceneRecorder screen(100, 100);
    Engine::Graphics g(&screen);
    title.draw(g);
    ASSERT_EQ(screen.mCalls.size(), 1u);
    EXPECT_TRUE(screen.mCalls[0].mFlag); // drawn additively
    EXPECT_EQ(g.GetDrawMode(), 0); // and the mode restored

    title.update(0.5f, {-5, -5}, false);
    EXPECT_FALSE(title.enabled());
    EXPECT_EQ(title.fairs()[0].stars().size(), 2u);
    EXPECT_EQ(title.fairs()[0].stars()[0]->centre(), before);
    screen.mCalls.clear();
    title.draw(g);
    EXPECT_TRUE(screen.mCalls.empty());
    title.update(0.5f, {-5, -5}, true); // on again: they move
    EXPECT_NE(title.fairs()[0].stars()[0]->centre(), before);
}

TEST_F(TitleTest, MissingPicturesAreReportedAndMakeNoLettersOrNoStars)
{
    {
        coretest::LogCapture log;
        gui::Title title(&cache);
        EXPECT_TRUE(log.contains("EXPECT: letters_shape_\n"));
        EXPECT_TRUE(log.contains("EXPECT: letters_shape\n"));
        EXPECT_TRUE(title.fairs().empty());
    }
    pictures.erase("data\\Gui\\Effects\\MainMenu\\title_fair_top_shape");
    LettersShape({5, 5, 5, 5, 5});
    coretest::LogCapture log;
    gui::build_top_shape();
    EXPECT_TRUE(log.contains("EXPECT: top_shape_\n")) << log.text();
    EXPECT_TRUE(log.contains("EXPECT: top_shape\n"));
    gui::Title title(&cache);
    for (int i = 0; i < 5; ++i)
        title.update(0.5f, {-5, -5}, true);
    EXPECT_TRUE(title.fairs()[0].stars().empty());
    EXPECT_TRUE(log.contains("EXPECT: !m_top_shape.empty()\n"));
}

TEST_F(TitleTest, AProfileOfOneColumnAndAFlatLetterAreReadWithoutDividingByZero)
{
    TopShape({6});
    LettersShape({5, 5, 5});
    gui::Title title(&cache);
    const gui::Fair& fair = title.fairs()[0];
    EXPECT_EQ(fair.top_shape(0.5f), 12.0f); // the one column stretched to the width 2
    EXPECT_EQ(fair.top(), -7.0f);
    title.update(1.0f, {-5, -5}, true);
    ASSERT_FALSE(fair.stars().empty());
    for (const auto& star : fair.stars())
        EXPECT_TRUE(std::isfinite(star->centre().x) && std::isfinite(star->centre().y));

    TopShape({0, 0}); // a flat profile makes a flat letter: its top is its bottom
    gui::Title flat(&cache);
    EXPECT_EQ(flat.fairs()[0].top(), flat.fairs()[0].bottom());
    for (int i = 0; i < 3; ++i)
        flat.update(1.0f, {-5, -5}, true);
    for (const auto& star : flat.fairs()[0].stars())
        EXPECT_EQ(star->centre().y, 5.0f);
}

} // namespace
