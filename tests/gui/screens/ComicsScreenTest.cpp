// The comics screen on the test data's three pictures, at the test game's frame step of 0.033 s:
// the fade-in, the glide into the page, skipping it, the end of the story, and the cases that end
// it at once.
#include "gui/screens/ComicsScreen.h"

#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/SessionController.h"
#include "tests/game/GameAppFixture.h"

#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

class ComicsScreenTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        save_players({"Ann"}, "Ann");
    }
    void TearDown() override
    {
        comics.reset(); // a screen goes before the application that holds its pictures
        GameAppTest::TearDown();
    }
    void open_comics(const std::string& images = "data/Gui/Comics/start")
    {
        if (!app) {
            configure(settings);
            start();
            ASSERT_TRUE(step_until_top<MainMenuScreen>());
        }
        comics = boost::make_shared<ComicsScreen>(screens(), images, "menu/comics/start", [this] { ++done; });
        controller().push_screen(comics);
        step();
    }

    std::map<std::string, std::string> settings{{"debug/@skip_logo", "true"}};
    boost::shared_ptr<ComicsScreen> comics;
    int done = 0;
};

TEST_F(ComicsScreenTest, APictureFadesInByTwoAStepAndItsTextIsTheFragmentsOrItsKey)
{
    open_comics();
    ASSERT_EQ(top(), comics.get());
    EXPECT_EQ(comics->fragment_count(), 3u);
    EXPECT_EQ(comics->alpha(), 2); // one step run
    step(126);
    EXPECT_EQ(comics->alpha(), 254);
    step();
    EXPECT_EQ(comics->alpha(), 255); // on the 128th step
    EXPECT_EQ(comics->text().text(), L"Once upon a time.");
    comics->on_next();
    comics->on_next();
    comics->on_next();
    comics->on_next();
    EXPECT_EQ(comics->current(), 2u);
    EXPECT_EQ(comics->text().text(), L"menu/comics/start/@text2");
}

TEST_F(ComicsScreenTest, TheGlideTakesTwentyThreeStepsAndTwoClicksSkipIt)
{
    open_comics();
    comics->on_next();
    EXPECT_EQ(comics->stage(), ComicsScreen::gliding);
    step(22);
    EXPECT_EQ(comics->stage(), ComicsScreen::gliding);
    EXPECT_EQ(comics->current(), 0u);
    step();
    EXPECT_EQ(comics->stage(), ComicsScreen::showing);
    EXPECT_EQ(comics->current(), 1u);
    EXPECT_EQ(comics->alpha(), 0);

    comics->on_next();
    comics->on_next(); // the second click shows the next fragment at once
    EXPECT_EQ(comics->stage(), ComicsScreen::showing);
    EXPECT_EQ(comics->current(), 2u);
    EXPECT_EQ(comics->alpha(), 0);
}

TEST_F(ComicsScreenTest, MidGlideThePictureShrinksTowardsItsPlaceOverTheDimmedPage)
{
    open_comics();
    comics->on_next();
    comics->on_next(); // fragment 1
    step(127);
    comics->on_next();
    step(12);
    EXPECT_TRUE(TestSupport::MatchesGolden("game/comics-mid-glide", picture()));
}

TEST_F(ComicsScreenTest, AfterTheLastFragmentThePageShowsUndimmedAndTheNextClickEndsTheStoryOnce)
{
    open_comics();
    for (int i = 0; i < 6; ++i)
        comics->on_next();
    EXPECT_EQ(comics->stage(), ComicsScreen::finished);
    step();
    const TestSupport::Picture page = picture();
    // Fragments 0 and 2 undimmed (the stretched one within its filter's rounding), black around.
    auto near = [&page](int x, int y, uint32_t rgb) {
        const uint32_t p = page.pixels[y * 800 + x];
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((rgb >> shift) & 255)) > 8)
                return false;
        return true;
    };
    EXPECT_TRUE(near(30, 30, 0xC83232));
    EXPECT_TRUE(near(300, 300, 0x3232C8));
    EXPECT_TRUE(near(700, 150, 0x000000));
    click(730, 565); // the next button
    click(730, 565); // again, before the pop has run
    step(2);
    EXPECT_EQ(done, 1);
    EXPECT_NE(top(), comics.get());
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
}

TEST_F(ComicsScreenTest, SkippingOrNoPicturesEndTheStoryWhenItIsPushed)
{
    settings["debug/@skip_comics"] = "true";
    open_comics();
    step();
    EXPECT_EQ(done, 1);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);

    comics.reset();
    app.reset();
    settings["debug/@skip_comics"] = "false";
    open_comics("data/Gui/Comics/none");
    EXPECT_EQ(comics->fragment_count(), 0u);
    step();
    EXPECT_EQ(done, 2);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
}

TEST_F(ComicsScreenTest, ANewPlayersFirstPlayShowsTheOpeningStory)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    click(400, 215); // play
    ASSERT_TRUE(step_until_top<ComicsScreen>());
    EXPECT_EQ(top_as<ComicsScreen>()->fragment_count(), 3u);
}

} // namespace
} // namespace gametest
