// The player screens: the list of players with its selection, removal and the new player's name.
#include "gui/screens/PlayerScreens.h"

#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/MainMenuScreen.h"
#include "library/TextConversion.h"
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ListBox.h"
#include "platform/FileSystem.h"
#include "tests/game/GameAppFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// Drives the list of players, the removal question and the name dialog in the running game, by
// keyboard and by clicks at fixed positions of the test data. Tests save players and settings
// before the start, or start with none, in which case the name dialog comes up first. They reach
// the list through the menu's change-player button, or find it open when the remembered player is
// missing. Results are read from the screen on top and from the session, which holds the profiles
// and the current one.
class PlayerScreensTest : public GameAppTest {
protected:
    // The menu with the players saved before, the remembered one current.
    void start_with(const std::vector<std::string>& players, const std::string& remembered)
    {
        // Saving comes before start(), so that the game finds both the players and the remembered
        // name as it comes up.
        save_players(players, remembered);
        configure({{"debug/@skip_logo", "true"}});
        start();
    }
    // The change-player button of the test data's menu.
    void open_player_list()
    {
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
        click(400, 435);
        ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    }
    // A button of the player list's row (the list is 400 x 300, centred).
    void click_list_button(int place) { click(200 + 20 + 100 * place + 50, 150 + 240 + 15); }
    // Copies the texts in the order the list shows them, so that a test can compare order as well
    // as content. The player list must be the top screen.
    std::vector<std::wstring> lines() const
    {
        const tovak::ui::ListBox& list = top_as<SelectPlayerScreen>()->list_box();
        std::vector<std::wstring> texts;
        for (int i = 0; i < list.line_count(); ++i)
            texts.push_back(list.item_text(i));
        return texts;
    }
    // The running game's session; the tests look here to see that a choice on screen really
    // reached the profiles.
    tovak::brakken::core::Session& session() const { return controller().session(); }
};

TEST_F(PlayerScreensTest, RemovingTheFirstOfThreeLeavesTheLastInItsPlaceAndNoPlayerCurrent)
{
    start_with({"A", "B", "C"}, "A");
    open_player_list();
    EXPECT_EQ(top_as<SelectPlayerScreen>()->list_box().selected_index(), 0);
    // Place 2 is the remove button, clicked at x = 200 + 20 + 200 + 50 = 470, y = 405. It acts on
    // the selected line, here A.
    click_list_button(2);
    ASSERT_TRUE(step_until_top<ConfirmRemovePlayerScreen>());
    EXPECT_EQ(top_as<ConfirmRemovePlayerScreen>()->name().text(), L"A");
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    // Removal does not keep the order: the last player moves into the gap, so A, B, C becomes C,
    // B. A line index taken before a removal may then mean another player.
    EXPECT_EQ(lines(), (std::vector<std::wstring>{L"C", L"B"}));
    EXPECT_FALSE(session().has_current_profile()) << "the removed player is current no more";

    key(platform::VK_ESCAPE);
    EXPECT_TRUE(step_until_top<SelectPlayerScreen>()) << "the menu asks again";
}

TEST_F(PlayerScreensTest, AVanishedRememberedNameSelectsTheFirstLine)
{
    // "Zed" is not among the saved players, so nobody becomes current and the game opens the list
    // instead of staying on the menu.
    start_with({"A", "B"}, "Zed");
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    EXPECT_EQ(top_as<SelectPlayerScreen>()->list_box().selected_index(), 0);
    EXPECT_FALSE(session().has_current_profile());
    // Enter takes the selected line, so the first player becomes current without a click.
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_EQ(session().current_profile()->name(), "A");
}

TEST_F(PlayerScreensTest, WithoutPlayersNothingCanBeChosenOrRemoved)
{
    start_with({"A"}, "A");
    open_player_list();
    click_list_button(2);
    ASSERT_TRUE(step_until_top<ConfirmRemovePlayerScreen>());
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    step();
    const SelectPlayerScreen& list = *top_as<SelectPlayerScreen>();
    // -1 means that no line is selected, which is the state of an empty list.
    EXPECT_EQ(list.list_box().selected_index(), -1);
    EXPECT_FALSE(list.ok_button().is_enabled());
    EXPECT_FALSE(list.remove_button().is_enabled());
    // Enter is tried as well as the button's state, since the keyboard is a second way to the same
    // choice.
    key(platform::VK_RETURN);
    step(2);
    // Comparing addresses shows that the very same screen is still on top, not a new one of its
    // kind.
    EXPECT_EQ(top(), &list);
}

TEST_F(PlayerScreensTest, ANameAPlayerHasAlreadyIsNotTakenNorAnEmptyOne)
{
    start_with({"Ann"}, "Ann");
    open_player_list();
    click_list_button(1);
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    const NewPlayerScreen& entry = *top_as<NewPlayerScreen>();
    EXPECT_TRUE(entry.cancel_button().is_visible());
    EXPECT_FALSE(entry.ok_button().is_enabled());
    key(platform::VK_RETURN);
    step(2);
    EXPECT_EQ(top(), &entry) << "Enter with an empty name";

    // Typing adds to what is in the field: "Ann" is taken already, the "a" typed later makes it
    // "Anna", which is free, and Backspace leads back to "Ann". The OK button has to follow each
    // of these edits.
    type("Ann");
    step();
    EXPECT_FALSE(entry.ok_button().is_enabled());
    key(platform::VK_RETURN);
    step(2);
    EXPECT_EQ(top(), &entry) << "Enter with an existing name";

    type("a");
    step();
    EXPECT_TRUE(entry.ok_button().is_enabled());
    key(platform::VK_BACK);
    step();
    EXPECT_FALSE(entry.ok_button().is_enabled()) << "back to an existing name";

    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>()) << "cancel";
    // Cancelling adds no profile, so Ann is still the only one.
    EXPECT_EQ(session().profiles().size(), 1u);
}

TEST_F(PlayerScreensTest, ANameWithLettersTheSavedNameCannotHoldIsNotTaken)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    NewPlayerScreen& entry = *top_as<NewPlayerScreen>();
    // One letter that cannot be saved is enough to refuse the whole name, although "Ann" alone
    // would do. The text is set directly and no frame is stepped, so validate_name() is called by
    // hand.
    entry.edit_box().set_text(L"Ann\u4E2D");
    entry.validate_name();
    EXPECT_FALSE(entry.ok_button().is_enabled());
    entry.edit_box().set_text(L"\u0410\u043D\u043D\u0430"); // Cyrillic letters the saved names hold
    entry.validate_name();
    EXPECT_TRUE(entry.ok_button().is_enabled());
}

TEST_F(PlayerScreensTest, ANewPlayerFromTheListBecomesCurrentAndBothScreensClose)
{
    start_with({"Ann"}, "Ann");
    open_player_list();
    click_list_button(1);
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    type("Bob");
    key(platform::VK_RETURN);
    // A single Enter must close the name dialog and the list beneath it, with no second choice in
    // the list.
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_EQ(session().current_profile()->name(), "Bob");
    EXPECT_EQ(session().profiles().size(), 2u);
}

// A full disk when a player is named: the player is told, play goes on and the players' file is
// the one saved before.
TEST_F(PlayerScreensTest, ANewPlayerWhoseSaveFailsIsToldAndPlayGoesOn)
{
    start_with({"Ann"}, "Ann");
    open_player_list();
    click_list_button(1);
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    const std::string file = save_folder() + "saves/profiles.dat";
    // The content is kept from before the failure, to show later that the failed save left the
    // file as it was.
    const std::string before = platform::test::Slurp(file);
    ASSERT_FALSE(before.empty());
    // Set only now, because the setup above has to write this same file successfully.
    platform::FailWritesToFilesNamed("profiles.dat");
    type("Bob");
    key(platform::VK_RETURN);
    // The result is kept and checked only after the write failure has been lifted. An ASSERT here
    // would leave the test at once and carry the failure into the tests that follow.
    const bool reached = step_until_top<MainMenuScreen>();
    platform::FailWritesToFilesNamed("");
    ASSERT_TRUE(reached);
    // Bob is current in memory although he never reached the disk; that is what lets play go on.
    EXPECT_EQ(session().current_profile()->name(), "Bob");
    EXPECT_EQ(platform::test::Slurp(file), before);
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    // Exactly one message: the player is told once, not once per attempt or frame.
    ASSERT_EQ(boxes.size(), 1u);
    // The file as the log line names it: its separators all "/".
    EXPECT_NE(boxes[0].text.find(L" " + tovak::to_wide_string(file) + L"."), std::wstring::npos) << boxes[0].text;
}

TEST_F(PlayerScreensTest, WithoutCancelEscapeDoesNothingAndOkStandsInTheMiddle)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    const NewPlayerScreen& entry = *top_as<NewPlayerScreen>();
    EXPECT_FALSE(entry.cancel_button().is_visible());
    // Positions are relative to the dialog: a 100 pixel button centred in its 400 pixels starts at
    // x = 150.
    EXPECT_EQ(entry.ok_button().position().x, (400 - 100) / 2);
    EXPECT_EQ(entry.ok_button().position().y, 140);
    // With no cancel button there is nothing for Escape to answer, so the dialog must stay until a
    // name is given.
    key(platform::VK_ESCAPE);
    step(2);
    EXPECT_EQ(top(), &entry);
}

} // namespace
} // namespace gametest
