// The best results: the time text, the default rows of an empty store, at most ten rows, the
// clear button without rows, and clearing after the confirmation.
#include "gui/screens/BestResultsScreen.h"

#include "Core/PlaySession.h"
#include "Core/ResultsLevelResult.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/SessionController.h"
#include "tests/game/GameAppFixture.h"

#include <boost/make_shared.hpp>
#include <fstream>
#include <iterator>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace core = tovak::brakken::core;

TEST(ResultTimeText, HoursMinutesAndSecondsOfTwoDigitsAtLeast)
{
    // 3725 is 1 x 3600 + 2 x 60 + 5, so it reads 01:02:05. 360000 seconds are 100 hours: the hours
    // grow to a third digit instead of wrapping or being cut.
    const std::pair<int, const wchar_t*> cases[] = {{0, L"00:00:00"}, {59, L"00:00:59"}, {60, L"00:01:00"},
        {3725, L"01:02:05"}, {36000, L"10:00:00"}, {360000, L"100:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(result_time_text(seconds), text) << seconds;
}

class BestResultsScreenTest : public GameAppTest {
protected:
    // Needs the main menu on top, since the click goes to a fixed point of the window. Rows a test
    // stores itself are added before this call.
    void open_results()
    {
        click(400, 315);
        ASSERT_TRUE(step_until_top<BestResultsScreen>());
    }
    // The texts come in one flat list, two for a row: the name, then the time. Row n is at 2n and
    // 2n + 1. The results screen must be on top.
    std::vector<std::wstring> rows() const
    {
        std::vector<std::wstring> texts;
        for (const auto& spot : top_as<BestResultsScreen>()->row_texts())
            texts.push_back(spot->text());
        return texts;
    }
    core::Session& session() const { return controller().session(); }
};

TEST_F(BestResultsScreenTest, AnEmptyStoreShowsTheDefaultRowsAndKeepsThem)
{
    reach_menu_as_known_player();
    // Checked before the screen opens, because opening it puts the two default rows into the
    // session's store, as the size of 2 below shows.
    ASSERT_TRUE(session().best_results(10).empty());
    open_results();
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Bob", L"00:00:59", L"Ann", L"01:02:05"}));
    EXPECT_EQ(session().best_results(10).size(), 2u);
    EXPECT_TRUE(top_as<BestResultsScreen>()->clear_button().is_enabled());
    // The second row one offset below the first.
    const auto& spots = top_as<BestResultsScreen>()->row_texts();
    // Spots 0 and 2 are the names of the two rows, 20 pixels apart; spot 3 is the second row's
    // time, in the column at x 300.
    EXPECT_EQ(spots[0]->position(), (tovak::math::Point2<int>{30, 40}));
    EXPECT_EQ(spots[2]->position(), (tovak::math::Point2<int>{30, 60}));
    EXPECT_EQ(spots[3]->position(), (tovak::math::Point2<int>{300, 60}));
    EXPECT_TRUE(TestSupport::MatchesGolden("game/best-results-default", picture()));
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
}

TEST_F(BestResultsScreenTest, WithoutAnyRowTheClearButtonIsDisabled)
{
    std::string skin;
    {
        // The inner block closes the file before it is opened again for writing.
        std::ifstream in(program() / "data/skin_en.xml");
        skin.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Cuts from the opening tag through the closing one; 10 is the length of "</default>".
    skin.replace(skin.find("<default>"), skin.find("</default>") + 10 - skin.find("<default>"), "");
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before the menu is reached.
    std::ofstream(program() / "data/skin_en.xml") << skin;
    reach_menu_as_known_player();
    open_results();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(top_as<BestResultsScreen>()->clear_button().is_enabled());
}

TEST_F(BestResultsScreenTest, ElevenRowsShowTen)
{
    reach_menu_as_known_player();
    // The times run from 100 to 110 seconds, P0 the quickest.
    for (int i = 0; i < 11; ++i)
        session().add_best_result(
            core::ResultEntry("P" + std::to_string(i), boost::make_shared<core::PlayResult>(100 + i)));
    open_results();
    // Ten rows of two texts. The last is P9 with 109 seconds, 00:01:49; P10 is left out.
    ASSERT_EQ(rows().size(), 20u);
    EXPECT_EQ(rows()[0], L"P0");
    EXPECT_EQ(rows()[19], L"00:01:49");
}

TEST_F(BestResultsScreenTest, ClearingAfterTheConfirmationBringsTheDefaultRowsBack)
{
    reach_menu_as_known_player();
    session().add_best_result(core::ResultEntry("Zed", boost::make_shared<core::PlayResult>(10)));
    open_results();
    // One row only: with a result stored, the default rows are not added.
    EXPECT_EQ(rows().size(), 2u);
    click(200, 515); // clear
    ASSERT_TRUE(step_until_top<ConfirmRemoveResultsScreen>());
    key(platform::VK_ESCAPE); // declined: nothing goes
    ASSERT_TRUE(step_until_top<BestResultsScreen>());
    EXPECT_EQ(session().best_results(10).size(), 1u);
    click(200, 515);
    ASSERT_TRUE(step_until_top<ConfirmRemoveResultsScreen>());
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<BestResultsScreen>());
    // Zed is gone, and the emptied list is filled with the default rows again, as on a first
    // opening.
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Bob", L"00:00:59", L"Ann", L"01:02:05"}));
}

} // namespace
} // namespace gametest
