// The main menu: a player made current on every activation, the welcome line, the brackets of
// the hovered buttons, the version, the exit, the developers' catalogue, and the pictures of the
// menu under its first dialogs.
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "engine/graphics/TestFont.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// Plays the real game from start-up and checks the main menu by what its screens report, by single
// drawn pixels and by golden pictures. A test puts settings and saved players in place first, then
// starts the game, then steps frames until the expected screen is on top of the stack. Input is
// posted at fixed 800 x 600 screen positions from the test data and shows its effect in the frames
// stepped afterwards. Progress is read and changed directly in the running game's current profile,
// so a change made there decides what the next click on play leads to.
class MainMenuTest : public GameAppTest {
protected:
    // Works only with no players saved: the game then opens the name dialog by itself, and the
    // name goes in by keyboard as a player would type it.
    void new_player(const std::string& name)
    {
        configure({{"debug/@skip_logo", "true"}});
        start();
        ASSERT_TRUE(step_until_top<NewPlayerScreen>());
        type(name);
        key(platform::VK_RETURN);
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
    }
    void remembered_player(const std::string& name)
    {
        // The players and the settings have to be in place before start(), so that the game finds
        // them as it comes up.
        save_players({name}, name);
        // Cheating is on for every test that uses this helper; a test that needs it off does these
        // steps itself.
        configure({{"debug/@skip_logo", "true"}, {"debug/@cheating", "true"}});
        start();
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
    }
    // top_as gives null when another screen is on top, so call this only once the menu has been
    // reached.
    const MainMenuScreen& menu() const { return *top_as<MainMenuScreen>(); }
    // The running game's own progress, not a copy: what a test writes here is what play acts on.
    // It needs a current profile.
    tovak::brakken::core::CampaignPlayer& progress() const
    {
        return *controller().session().current_profile()->get_property<tovak::brakken::core::CampaignPlayer>();
    }
    // A button of the test data's answer dialogs (400 x 200, centred, three in a row at y 150).
    void click_answer(int place) { click(200 + 30 + 120 * place + 50, 200 + 150 + 15); }
    // The picture is stored row by row, 800 pixels to a row, so (340, 195) is at index 195 * 800 +
    // 340 = 156340. The mask drops the top byte, leaving a plain RRGGBB value to compare.
    uint32_t pixel(int x, int y) { return picture().pixels[y * 800 + x] & 0xFFFFFF; }
};

TEST_F(MainMenuTest, TheFirstStartAsksForANameWithoutCancelAndGreetsThePlayerCentred)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    EXPECT_FALSE(top_as<NewPlayerScreen>()->cancel_button().is_visible());
    EXPECT_TRUE(TestSupport::MatchesGolden("game/menu-new-player", picture()));
    type("Ann");
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_EQ(menu().welcome().text(), L"Hello, Ann!");
    // Centred on the skin's point (400, 150): the line's rendering is its text and 20 pixels.
    const int width = menu().welcome().text_size().width;
    // "Hello, Ann!" has 11 characters of 8 pixels each, so the width is 88 + 20 = 108 and the line
    // starts at x = 400 - 54 = 346.
    EXPECT_EQ(width, 11 * 8 + 20);
    EXPECT_EQ(menu().welcome().position(), (tovak::math::Point2<int>{400 - width / 2, 150}));
    EXPECT_EQ(controller().session().current_profile()->name(), "Ann");
}

TEST_F(MainMenuTest, ANameWithTheTokenInItIsShownAsTyped)
{
    // The name is itself the token, so a substitution run again over its own result would show
    // here.
    new_player("%name%");
    EXPECT_EQ(menu().welcome().text(), L"Hello, %name%!");
}

TEST_F(MainMenuTest, ARememberedPlayerNeedsNoDialog)
{
    remembered_player("Bob");
    // Five further frames give an unwanted dialog time to come up; the moment the menu is first on
    // top would be too early to tell.
    step(5);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
    EXPECT_EQ(menu().welcome().text(), L"Hello, Bob!");
}

TEST_F(MainMenuTest, TheBracketsOfAHoveredButtonAreCentredOnItAndChangePlayerHasNone)
{
    remembered_player("Bob");
    // The play button is 100 x 30 at (350, 200); the brackets are 20 wide and 40 high.
    move(400, 215);
    step();
    EXPECT_TRUE(menu().button(0).is_activated());
    // The bracket is 10 pixels higher than the button, so centring puts its top at 200 + (30 - 40)
    // / 2 = 195. Row 194 must be free of it, and its last row is 195 + 40 - 1 = 234, checked on
    // the right-hand bracket.
    EXPECT_EQ(pixel(340, 195), 0xFFD700u) << "5 pixels higher";
    EXPECT_NE(pixel(340, 194), 0xFFD700u);
    EXPECT_EQ(pixel(455, 234), 0xFFD700u);
    move(400, 435);
    step();
    EXPECT_NE(pixel(340, 195), 0xFFD700u) << "gone from play";
    EXPECT_NE(pixel(340, 430), 0xFFD700u) << "none on change player";
}

TEST_F(MainMenuTest, AShorterBracketSitsLowerOnItsButton)
{
    // Both pictures are replaced before the game starts, so that it loads these and not the 40
    // pixel ones.
    for (const char* side : {"left", "right"})
        write_picture(program() / "data/gui/buttons/main-menu-bracket-" + side + ".png", 20, 20, 0xFFD700);
    remembered_player("Bob");
    move(400, 215);
    step();
    // The same centring with a 20 pixel bracket: 200 + (30 - 20) / 2 = 205.
    EXPECT_EQ(pixel(340, 205), 0xFFD700u) << "5 pixels lower";
    EXPECT_NE(pixel(340, 204), 0xFFD700u);
}

// Play leads through the choice of mode, when the player has it, to the opening story for a
// player who never played, else to the offer to continue the saved game.
TEST_F(MainMenuTest, PlayAsksForTheModeOnlyWhenSingleModeIsOpenAndBackChangesNothing)
{
    remembered_player("Bob");
    // A time above zero makes this a game in progress, so that play offers to continue it instead
    // of opening the story.
    progress().current().time = 5.0f;
    // Mode 1 is set although single mode is not open; play then has to go back to mode 0 by
    // itself, as checked below.
    progress().set_mode(1);
    click(400, 215);
    ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>()) << "no mode screen";
    EXPECT_EQ(progress().mode(), 0);
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>()) << "cancel closes the offer";
    EXPECT_EQ(progress().current().time, 5.0f);

    progress().set_single_mode_open(true);
    progress().set_mode(1);
    click(400, 215);
    ASSERT_TRUE(step_until_top<SelectGameModeScreen>());
    // Place 2 is clicked at x = 200 + 30 + 240 + 50 = 520, y = 365.
    click_answer(2); // back
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    step(3);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
    EXPECT_EQ(progress().mode(), 1) << "unchanged";

    // Pairs the place of a button in the mode dialog with the mode it must set.
    struct Choice {
        int button;
        int mode;
    } const choices[] = {{0, 0}, {1, 1}};
    for (const Choice& choice : choices) {
        click(400, 215);
        ASSERT_TRUE(step_until_top<SelectGameModeScreen>());
        click_answer(choice.button);
        ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
        EXPECT_EQ(progress().mode(), choice.mode);
        // The two left are the menu and the offer above it; a mode screen still underneath would
        // make it three.
        EXPECT_EQ(screens().stack_size(), 2u) << "the mode screen has gone";
        key(platform::VK_ESCAPE);
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
    }
}

TEST_F(MainMenuTest, TheOfferToContinueLoadsOrStartsAfreshWithTheOpeningStory)
{
    remembered_player("Bob");
    progress().current().time = 5.0f;
    click(400, 215);
    ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
    click_answer(1); // start a new game
    ASSERT_TRUE(step_until_top<ComicsScreen>());
    EXPECT_EQ(progress().current().time, 0.0f) << "the progress is reset";
    // The first game is destroyed before the second is set up and started; references taken from
    // it are dead from here on.
    app.reset();

    remembered_player("Ann");
    progress().current().time = 5.0f;
    click(400, 215);
    ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
    click_answer(0); // load the saved game, though there is none
    EXPECT_TRUE(step_until_top<CampaignScreen>());
}

TEST_F(MainMenuTest, TheVersionEndsAtTheRightEdge)
{
    remembered_player("Bob");
    auto* font = dynamic_cast<Engine::TestFont*>(tovak::ui::common_skin()->find_font("menu/main/version/font"));
    ASSERT_NE(font, nullptr);
    // Calls recorded in earlier frames are dropped, so that the last one read below comes from the
    // picture drawn next.
    font->mDrawCalls.clear();
    picture();
    ASSERT_FALSE(font->mDrawCalls.empty());
    const Engine::TestFont::DrawCall& call = font->mDrawCalls.back();
    EXPECT_EQ(call.mText, L"1.008");
    // Five characters of 8 pixels take 40, so the text must start at x = 760 to end at 800.
    EXPECT_EQ(call.mX + 5 * 8, 800);
    EXPECT_EQ(call.mY, 590);
}

TEST_F(MainMenuTest, ExitAsksFirstAndDeclinedOnlyTheQuestionGoes)
{
    remembered_player("Bob");
    click(400, 365);
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    // A few frames pass before the check, so that a shutdown begun late by the declined question
    // would be caught too.
    step(3);
    EXPECT_FALSE(app->mShutdown);

    click(400, 365);
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    EXPECT_TRUE(TestSupport::MatchesGolden("game/menu-close-question", picture()));
    key(platform::VK_RETURN);
    step(3);
    EXPECT_TRUE(app->is_finished()) << "the question and the menu leave the stack";
    EXPECT_TRUE(app->mShutdown);
}

TEST_F(MainMenuTest, TheCloseQuestionComesOverTheFirstDialog)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    // can_close() does more than answer: it refuses, and the call itself brings up the question
    // awaited next.
    EXPECT_FALSE(app->can_close());
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    EXPECT_TRUE(TestSupport::MatchesGolden("game/new-player-close-question", picture()));
}

TEST_F(MainMenuTest, ThePauseOverTheMenu)
{
    remembered_player("Bob");
    controller().push_modal_screen(controller().pause_screen());
    ASSERT_TRUE(step_until_top<GamePauseScreen>());
    EXPECT_TRUE(TestSupport::MatchesGolden("game/pause", picture()));
}

TEST_F(MainMenuTest, WithCheatingTheKeyDWritesTheCatalogueOfTitledObjectsAndCopiesTheirPicturesOnce)
{
    // A picture named to lie outside the objects' folder, whose copy would go outside "images".
    write_picture(program() / "data/ladder.png", 8, 8, 0x808080);
    remembered_player("Bob");
    // The key goes down and up in separate frames, so that the second press further on counts as a
    // new one.
    post(window().Input().KeyDown('D'));
    step();
    post(window().Input().KeyUp('D'));
    step();
    EXPECT_FALSE(std::filesystem::exists(program() / "../ladder.jpg"));
    // The whole file is compared, so it also proves that teacup is the sole entry: an object
    // without a usable picture is left out.
    EXPECT_EQ(platform::test::Slurp(program() / "items.html"),
        "<BODY>\n"
        "Language file path: menu/objs/objects/teacup<BR>\n"
        "Title: Teacup<BR>\n"
        "Pair title: Saucer<BR>\n"
        "<img src=\"./images/teacup.jpg\">\n"
        "<BR>\n"
        "</BODY>\n");
    const std::string jpeg = program() / "images/teacup.jpg";
    ASSERT_TRUE(std::filesystem::exists(jpeg));
    // The copied picture is overwritten with a marker, which a second copy would destroy. The
    // temporary stream closes at the end of the statement, so the text is on disk before the key
    // is pressed again.
    std::ofstream(jpeg, std::ios::trunc) << "kept";
    post(window().Input().KeyDown('D'));
    step();
    post(window().Input().KeyUp('D'));
    step();
    EXPECT_EQ(platform::test::Slurp(jpeg), "kept");
    EXPECT_FALSE(std::filesystem::exists(program() / "images/spoon.jpg")) << "no picture, no entry";
}

TEST_F(MainMenuTest, WithoutCheatingTheKeyDDoesNothing)
{
    // Set up by hand because remembered_player() would turn cheating on.
    save_players({"Bob"}, "Bob");
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    post(window().Input().KeyDown('D'));
    step(2);
    EXPECT_FALSE(std::filesystem::exists(program() / "items.html"));
}

} // namespace
} // namespace gametest
