// The game's screen system and screen bases: the system cursor kept balanced while custom cursors
// are drawn, the message dialogs' layout from the skin, and the session controller keeping the
// screens it pushed until their pop has run.
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/Config.h"
#include "tests/game/GameAppFixture.h"

#include <boost/weak_ptr.hpp>
#include <stdexcept>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

using ScreenSystemTest = GameAppTest;

TEST_F(ScreenSystemTest, WithCustomCursorsTheSystemCursorIsHiddenOverTheWindowAndShownOutside)
{
    reach_menu_as_new_player();
    move(400, 300);
    step();
    const int inside = window().CursorDisplayCount();
    EXPECT_FALSE(window().CursorDisplayed());
    for (int i = 0; i < 100; ++i) {
        const bool out = i % 2 == 0;
        move(out ? 900 : 400, out ? -20 : 300);
        step();
        EXPECT_EQ(window().CursorDisplayCount(), out ? inside + 1 : inside) << "move " << i;
    }
    tovak::ui::user_config().set_value<bool>("screen/@custom_cursors", false);
    step();
    EXPECT_TRUE(window().CursorDisplayed()) << "custom cursors off: the system cursor is back at once";
    step(3);
    EXPECT_EQ(window().CursorDisplayCount(), inside + 1);
}

TEST_F(ScreenSystemTest, ADialogCentresItsTitleAndPlacesItsTextAtItsKeysPosition)
{
    reach_menu_as_new_player();
    boost::shared_ptr<ConfirmCloseGameScreen> dialog = controller().confirm_close_game_screen();
    EXPECT_EQ(dialog->skin_root(), "menu/dialogs/question");
    EXPECT_EQ(dialog->control_dimensions().width, 400);
    EXPECT_EQ(dialog->title().text(), L"Quit?");
    // "Quit?" is 40 pixels wide; the line's rendering starts its text 10 pixels in.
    EXPECT_EQ(dialog->title().position().x + 10, 180);
    EXPECT_EQ(dialog->title().position().y, 20);
    EXPECT_EQ(dialog->text().position(), (tovak::math::Point2<int>{0, 60}));
    EXPECT_EQ(dialog->text().dimensions(), (tovak::math::Dimensions2<int>{400, 200}));
}

// A 500 x 500 background of the dialog's own over the 400 x 200 question type: the dialog takes
// the picture's size, but its title and text keep the type's layout.
TEST_F(ScreenSystemTest, ADialogWithItsOwnBackgroundLaysOutOnItsTypesSize)
{
    reach_menu_as_new_player();
    ModalScreenWithText dialog(screens(), "menu/own-background-notice");
    EXPECT_EQ(dialog.control_dimensions(), (tovak::ui::Size{500, 500}));
    const int title_width = dialog.title().text_size().width;
    EXPECT_EQ(dialog.title().position().x, (400 - title_width) / 2);
    EXPECT_EQ(dialog.title().position().y, 20);
    EXPECT_EQ(dialog.text().position(), (tovak::math::Point2<int>{0, 60}));
    EXPECT_EQ(dialog.text().dimensions(), (tovak::math::Dimensions2<int>{400, 200}));
}

TEST_F(ScreenSystemTest, ADialogKeyWithoutATypeHasTheBareLookAndItsMissingFontIsNamed)
{
    reach_menu_as_new_player();
    EXPECT_EQ(ModalScreenWithText::dialog_root("menu/no-such-dialog"), "menu/dialogs/");
    try {
        ModalScreenWithText untyped(screens(), "menu/no-such-dialog");
        FAIL() << "made without fonts";
    } catch (const std::exception& failure) {
        EXPECT_EQ(std::string(failure.what()), "Font resource not found: menu/dialogs//title/font");
    }
}

TEST_F(ScreenSystemTest, AKeptDialogReplacedInItsSlotDiesOneFrameAfterItsPop)
{
    reach_menu_as_new_player();
    boost::weak_ptr<ConfirmCloseGameScreen> first = controller().confirm_close_game_screen();
    controller().push_modal_screen(first.lock());
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    controller().confirm_close_game_screen(); // the slot lets the first one go
    EXPECT_FALSE(first.expired()) << "still on the stack";
    screens().pop_screen();
    step();
    EXPECT_FALSE(first.expired()) << "popped in this frame";
    EXPECT_FALSE(screens().contains(first.lock().get()));
    step();
    EXPECT_TRUE(first.expired()) << "let go the frame after";
}

TEST_F(ScreenSystemTest, EscapeOnTheAskedPlayerChoiceAsksAgainWithANewScreen)
{
    // A player whose remembered name is gone: the menu asks for a choice of player.
    save_players({"Ann"}, "Zed");
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    SelectPlayerScreen* first = top_as<SelectPlayerScreen>();
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until([&] { return top_as<SelectPlayerScreen>() != nullptr && top() != first; }));
    step(3);
    EXPECT_TRUE(step_until_top<SelectPlayerScreen>());
    EXPECT_FALSE(controller().session().has_current_profile());
}

} // namespace
} // namespace gametest
