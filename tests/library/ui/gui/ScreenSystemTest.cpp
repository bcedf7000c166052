// The screen system on the widget tree: shades, the input pump, the top screen's slots, modal
// screens and tooltips.
#include "engine/graphics/Graphics.h"
#include "library/ui/gui/Input.h"
#include "tests/library/ui/gui/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using tovak::ui::events::Event;
using uitest::Log;
using uitest::ProbeControl;
using uitest::ScreenTest;

// These equal the Win32 window message numbers, for example 256 for WM_KEYDOWN and 673 for
// WM_MOUSEHOVER.
constexpr uint32_t kKeyDown = 256, kKeyUp = 257, kChar = 258, kMouseMove = 512, kLeftDown = 513, kLeftDoubleClick = 515,
                   kWheel = 522, kHover = 673;

// The expected values follow 128 / (n + 1) in whole numbers, where n counts the modal screens open
// when the screen is made: 128 for none, 64 for one and 42 for two.
TEST_F(ScreenTest, ShadeDarknessDependsOnTheModalScreensOpenAtConstruction)
{
    auto& base = make_screen("base");
    system->push_screen(&base);
    system->calculate();
    // The base screen is on the stack but was not pushed as modal, so n is 0 here.
    auto& none_open = make_screen("a");
    system->push_modal_screen(&none_open);
    system->calculate();
    auto& one_open = make_screen("b");
    system->push_modal_screen(&one_open);
    system->calculate();
    // Both earlier modal screens are open now, so n is 2 and 128 / 3 is cut to 42.
    auto& two_open = make_screen("c");
    // Made with one modal screen open and pushed after another: still the darkness of one.
    system->pop_screen();
    system->calculate();
    // After the pop just none_open is left as a modal screen, so n is 1.
    auto& later = make_screen("d");
    system->push_modal_screen(&two_open);
    // By the time this push runs, two modal screens are open. A shade computed at the push would
    // be 42 and not 64.
    system->push_modal_screen(&later);
    system->calculate();

    EXPECT_EQ(system->modal_count(), 3);
    EXPECT_FLOAT_EQ(none_open.shade_alpha(), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(one_open.shade_alpha(), 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(two_open.shade_alpha(), 42.0f / 255.0f);
    EXPECT_FLOAT_EQ(later.shade_alpha(), 64.0f / 255.0f);
}

TEST_F(ScreenTest, OnlyTheTopScreenGetsEnterEscapeAndClicks)
{
    auto& below = make_screen("below");
    auto& top = make_screen("top");
    // The probe covers the point (5, 5) used below, so it would show a click that went to the
    // covered screen.
    add_probe(below, "below.probe", Engine::Rect(0, 0, 20, 20));
    system->push_screen(&below);
    system->push_screen(&top);
    system->calculate();
    take();

    input(kKeyDown, 27);
    input(kKeyDown, 13);
    input(kMouseMove, 0, at(5, 5));
    input(kLeftDown, 0, at(5, 5));
    // The covered screen's controls still see the events, but its slots stay quiet.
    const Log log = take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "top:escape"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "top:enter"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "top:click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "below:escape"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "below:click"), 0);
    // Two keys, one move and one press make four events, and the probe sees all of them as already
    // taken.
    EXPECT_EQ(std::count(log.begin(), log.end(), "below.probe:taken"), 4);
}

TEST_F(ScreenTest, AKeyTakenByAControlDoesNotReachTheScreensSlot)
{
    auto& screen = make_screen("screen");
    ProbeControl& edit = add_probe(screen, "edit", Engine::Rect(10, 10, 50, 20));
    // Claims key presses by their event type and lets other events pass.
    edit.takes = [](Event& e) { return dynamic_cast<tovak::ui::KeyPressEvent*>(&e) != nullptr; };
    system->push_screen(&screen);
    system->calculate();
    take();
    input(kKeyDown, 27);
    // The whole log is compared, so an extra "screen:escape" would fail the test. The suffix
    // describes the event on arrival: the probe takes the key itself and still logs "free".
    EXPECT_EQ(take(), (Log{"edit:free"}));
}

TEST_F(ScreenTest, AModalDialogTakesClicksOnItsEmptyArea)
{
    auto& game = make_screen("game");
    // The field fills the window, so it would get a free click if the dialog let one through its
    // empty area.
    add_probe(game, "game.field", Engine::Rect(0, 0, kWidth, kHeight));
    auto& dialog = make_screen("dialog", Engine::Rect(0, 0, 80, 60));
    system->push_screen(&game);
    system->push_modal_screen(&dialog);
    system->calculate();
    take();
    // Centred: (200 / 2 - 80 / 2, 150 / 2 - 60 / 2).
    EXPECT_EQ(dialog.control().position(), tovak::ui::Point(60, 45));
    // The dialog spans x from 60 to 140 and y from 45 to 105, so (70, 50) lies inside it, where it
    // has no control of its own.
    input(kMouseMove, 0, at(70, 50));
    input(kLeftDown, 0, at(70, 50));
    // The first entry belongs to the move and the other two to the press, which the dialog handles
    // before the field below sees it as taken.
    EXPECT_EQ(take(), (Log{"game.field:taken", "dialog:click", "game.field:taken"}));
}

TEST_F(ScreenTest, MouseAndKeyMessagesBecomeEvents)
{
    auto& screen = make_screen("screen");
    std::vector<std::string> seen;
    ProbeControl& probe = add_probe(screen, "probe", Engine::Rect(0, 0, kWidth, kHeight));
    // The probe fills the window and takes every event, so the list records what the pump makes of
    // each message, in order.
    probe.takes = [&](Event& e) {
        auto& input = system->input();
        // The x coordinate is read from the event and the y coordinate from the input object, so
        // the text checks that both were updated before the event arrives.
        if (auto* move = dynamic_cast<tovak::ui::PositionEvent*>(&e))
            seen.push_back("move " + std::to_string(move->dx()) + "," + std::to_string(move->dy()) + " at "
                + std::to_string(move->position().x) + "," + std::to_string(input.position().y));
        else if (dynamic_cast<tovak::ui::OpenEvent_*>(&e))
            seen.push_back("open");
        else if (dynamic_cast<tovak::ui::SelectPressEvent*>(&e))
            seen.push_back("press");
        else if (auto* wheel = dynamic_cast<tovak::ui::WheelEvent*>(&e))
            seen.push_back("wheel " + std::to_string(wheel->delta()));
        else if (auto* key = dynamic_cast<tovak::ui::KeyPressEvent*>(&e))
            seen.push_back("key " + std::to_string(key->key()) + " repeat " + std::to_string(key->repeat()));
        else if (auto* c = dynamic_cast<tovak::ui::CharEvent*>(&e))
            seen.push_back("char " + std::to_string(c->character()));
        return true;
    };
    system->push_screen(&screen);
    system->calculate();

    // The pointer starts at (0, 0), so the first move has the deltas 10 and 20. The second goes
    // from (10, 20) to (15, 18), which gives 5 and -2.
    input(kMouseMove, 0, at(10, 20));
    input(kMouseMove, 0, at(15, 18));
    // One double-click message yields two events, a press followed by an open.
    input(kLeftDoubleClick, 0, at(15, 18));
    // The wheel distance travels in the upper 16 bits of the parameter. The value -120 is packed
    // as an unsigned 65416 and has to come out signed again.
    input(kWheel, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16, at(15, 18));
    input(kKeyDown, 65, 0);
    // Bit 30 of a key message's second parameter says that the key was already down, which makes
    // this press a repeat.
    input(kKeyDown, 65, 1 << 30);
    input(kChar, 0x0416, 0); // Cyrillic Zhe: byte 0xC6
    input(kChar, 0x4E2D, 0); // no byte in the code page: no event
    EXPECT_EQ(seen,
        (std::vector<std::string>{"move 10,20 at 10,20", "move 5,-2 at 15,18", "press", "open", "wheel -120",
            "key 65 repeat 0", "key 65 repeat 1", "char 198"}));
    // No key-up message was sent, so the key still counts as held.
    EXPECT_TRUE(system->input().is_key_down(65));
}

TEST_F(ScreenTest, KeysArrivingWhileAPushWaitsReachNoControlButTheKeyStateFollows)
{
    auto& screen = make_screen("screen");
    add_probe(screen, "probe", Engine::Rect(0, 0, kWidth, kHeight));
    system->push_screen(&screen);
    system->calculate();
    // Pressed while nothing waits, so key 65 is down when the push is requested.
    input(kKeyDown, 65);
    take();

    // No calculate follows, so the push keeps waiting while the messages below are handled. The
    // take() after it discards what the request itself may have logged.
    system->push_screen(&make_screen("next"));
    take();
    input(kKeyUp, 65);
    input(kKeyDown, 66);
    input(kMouseMove, 0, at(30, 40));
    EXPECT_TRUE(take().empty());
    // The release must be recorded although no control hears of it. Otherwise key 65 would still
    // count as held once the new screen is up.
    EXPECT_FALSE(system->input().is_key_down(65));
    EXPECT_TRUE(system->input().is_key_down(66));
    EXPECT_EQ(system->input().position(), tovak::ui::Point(30, 40));
}

TEST_F(ScreenTest, TooltipsComeOnlyFromTheTopScreenAndStayOnTheScreen)
{
    auto& below = make_screen("below");
    ProbeControl& hidden = add_probe(below, "below.probe", Engine::Rect(0, 0, kWidth, kHeight));
    // The covered probe has a tooltip of its own and fills the window, so asking the wrong screen
    // would produce a tooltip and not silently nothing.
    hidden.tip = boost::make_shared<tovak::ui::Control>();
    auto& top = make_screen("top", Engine::Rect(0, 0, kWidth, 100));
    ProbeControl& probe = add_probe(top, "probe", Engine::Rect(0, 0, kWidth, 100));
    probe.tip = boost::make_shared<tovak::ui::Control>();
    probe.tip->set_dimensions(tovak::ui::Size(40, 30));
    system->push_screen(&below);
    system->push_modal_screen(&top);
    system->calculate();
    // The step centres a modal screen. Moving it back to the origin makes window coordinates and
    // the probe's coordinates agree, and leaves the area below y = 100 uncovered.
    top.control().set_position(tovak::ui::Point(0, 0));

    const int width = app->mWidth;
    const struct {
        int x, y;
        // The 40 x 30 tooltip is centred on the pointer and starts 28 above it: (100, 50) gives
        // (80, 22). At (5, 10) that would be (-15, -18), held at (0, 0), and near the right edge x
        // is held at width - 40.
        tovak::ui::Point expected;
    } cases[] = {
        {100, 50, {80, 22}},
        {5, 10, {0, 0}},
        {width - 3, 40, {width - 40, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Each case starts without a popup, so the check below cannot pass on the one left by the
        // case before.
        widgets->RemovePopup();
        input(kHover, 0, at(c.x, c.y));
        ASSERT_EQ(system->tooltip(), probe.tip.get());
        EXPECT_EQ(widgets->mPopupWidget, &probe.tip->widget());
        EXPECT_EQ(probe.tip->position(), c.expected);
    }
    // Below the top screen's root control, over the covered screen: none.
    input(kHover, 0, at(100, 120));
    EXPECT_EQ(system->tooltip(), nullptr);
    EXPECT_EQ(widgets->mPopupWidget, nullptr);

    // A move that leaves the tooltip takes it away.
    input(kHover, 0, at(100, 50));
    ASSERT_NE(system->tooltip(), nullptr);
    // The tooltip stands at (80, 22) and reaches to (120, 52), so (10, 90) is well outside it.
    input(kMouseMove, 0, at(10, 90));
    EXPECT_EQ(system->tooltip(), nullptr);
}

TEST_F(ScreenTest, HoverReachesThePumpAtOnce)
{
    auto& screen = make_screen("screen");
    ProbeControl& probe = add_probe(screen, "probe", Engine::Rect(0, 0, kWidth, kHeight));
    probe.tip = boost::make_shared<tovak::ui::Control>();
    system->push_screen(&screen);
    system->calculate();
    // Uses send() where the other tests use input(). The tooltip must be there straight away and
    // the application's input queue must stay empty.
    send(kHover, 0, at(50, 50));
    EXPECT_EQ(system->tooltip(), probe.tip.get());
    EXPECT_EQ(app->queued_input_count(), 0u);
}

TEST_F(ScreenTest, ARootControlAnswersWhetherItsControlsAreOnTheTopScreen)
{
    auto& below = make_screen("below");
    auto& top = make_screen("top");
    ProbeControl& low = add_probe(below, "low", Engine::Rect(0, 0, 5, 5));
    ProbeControl& high = add_probe(top, "high", Engine::Rect(0, 0, 5, 5));
    // A control that belongs to no screen; the question must be answered with false.
    tovak::ui::Control loose;
    system->push_screen(&below);
    system->push_screen(&top);
    system->calculate();
    EXPECT_FALSE(tovak::ui::is_on_top_screen(low));
    EXPECT_TRUE(tovak::ui::is_on_top_screen(high));
    EXPECT_FALSE(tovak::ui::is_on_top_screen(loose));
}

TEST_F(ScreenTest, PoppingTakesTheScreenOutOfTheWidgetTree)
{
    auto& game = make_screen("game");
    auto& dialog = make_screen("dialog", Engine::Rect(0, 0, 80, 60));
    system->push_screen(&game);
    system->push_modal_screen(&dialog);
    system->calculate();
    EXPECT_TRUE(widgets->HasWidget(&dialog.control().widget()));
    // The shade is a widget of its own beside the dialog's root control, so both must enter the
    // tree and both must leave it.
    EXPECT_TRUE(widgets->HasWidget(&dialog.shade_control().widget()));
    system->pop_screen();
    system->calculate();
    EXPECT_FALSE(widgets->HasWidget(&dialog.control().widget()));
    EXPECT_FALSE(widgets->HasWidget(&dialog.shade_control().widget()));
    EXPECT_EQ(system->modal_count(), 0);
    EXPECT_EQ(take().back(), "dialog:popped");
}

TEST_F(ScreenTest, AModalDialogDrawsOverItsShade)
{
    // Fills its root control with one colour, so the picture shows plainly which parts are dialog
    // and which are game seen through the shade.
    struct Painted : uitest::SlotScreen {
        Painted(tovak::ui::ScreenSystem& s, Log& l, Engine::Color colour)
            : SlotScreen(s, "painted", l), m_colour(colour)
        {
        }
        void on_screen_control_draw(Engine::Graphics& g) override
        {
            g.SetColor(m_colour);
            const tovak::ui::Size size = control_dimensions();
            g.FillRect(Engine::Rect(0, 0, size.width, size.height));
        }
        Engine::Color m_colour;
    };
    Painted game(*system, log, Engine::Color(40, 160, 220));
    game.control().set_dimensions(tovak::ui::Size(kWidth, kHeight));
    Painted dialog(*system, log, Engine::Color(240, 200, 60));
    dialog.control().set_dimensions(tovak::ui::Size(90, 50));
    system->push_screen(&game);
    system->push_modal_screen(&dialog);
    system->calculate();
    draw_frame();
    EXPECT_TRUE(TestSupport::MatchesGolden("ui/modal-dialog-over-shade", picture_of()));
    // Both screens are locals of this test and die at its end. Popping them first takes them out
    // of the stack and the widget tree while they still exist.
    system->queue_command(tovak::screens::ScreenSystem::pop_all_command, nullptr);
    system->calculate();
}

} // namespace

namespace {

using uitest::ScreenTest;

TEST_F(ScreenTest, TheLoadingCursorHidesTheCursorAndGivesItBack)
{
    system->set_cursor(3);
    EXPECT_EQ(system->cursor(), 3);
    // The argument reads the other way round from the method's name: false brings up the loading
    // cursor, 11, and true returns to the cursor set before it, 3.
    system->switch_loading_cursor(false);
    EXPECT_EQ(system->cursor(), 11);
    system->switch_loading_cursor(true);
    EXPECT_EQ(system->cursor(), 3);
    // An activated screen puts the ordinary cursor back.
    auto& screen = make_screen("screen");
    system->push_screen(&screen);
    system->calculate();
    // The cursor was still 3 before the step, so the 0 comes from the activation.
    EXPECT_EQ(system->cursor(), 0);
}

} // namespace
