// Buttons driven through the real dispatch: hover, press and release, masks, actions that
// destroy the button, skin styles, auto size, state sounds, error lines and the four looks.
#include "engine/app/AppBase.h"
#include "engine/sound/DSoundManager.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/BasicButton.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/EventDispatch.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/Input.h"
#include "platform/DebugOutput.h"
#include "tests/library/ui/gui/GuiFixture.h"
#include "tests/support/SoundFixtures.h"

#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace tovak::ui;

// A control over the button that takes every press.
class PressTaker : public Control {
public:
    EventResult accept_event(events::Event&) override { return EventResult::handled(); }
    EventResult on_event(events::Event& event) override
    {
        // A move is neither kind, so the result is 0 and the event goes on to the button below.
        // The casts let one handler tell the event types apart.
        const bool press = dynamic_cast<SelectPressEvent*>(&event) != nullptr;
        const bool release = dynamic_cast<SelectReleaseEvent*>(&event) != nullptr;
        return EventResult((press && take_presses) || (release && take_releases) ? 1 : 0);
    }
    // The flags are separate so that a test can let a press through to the button and still take
    // the release that follows.
    bool take_presses = false;
    bool take_releases = false;
};

class ButtonTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Events are dispatched to the manager, so the root must be in it before a button made
        // under m_root can receive anything.
        m_manager.AddWidget(&m_root.widget());
    }
    void TearDown() override
    {
        // m_root is declared after m_manager and is therefore destroyed first. Emptying the
        // manager here keeps it from holding a widget that is gone.
        m_manager.RemoveAllWidgets();
        GuiTest::TearDown();
    }

    // "move", "press", "release" at (x, y) on the screen.
    void Send(const std::string& kind, int x, int y)
    {
        // The old position is needed for the distance a move reports: from (12, 12) to (40, 12) it
        // is 28 and 0. A press or release also sets the position but sends no move, so a button
        // can be pressed without ever being activated.
        const auto old = m_input.position();
        m_input.set_position(x, y);
        if (kind == "move") {
            PositionEvent event(&m_input, x - old.x, y - old.y);
            dispatch_event(m_manager, event);
        } else if (kind == "press") {
            SelectPressEvent event(&m_input);
            dispatch_event(m_manager, event);
        } else {
            // Every word other than "move" and "press" ends up here, a misspelt one too.
            SelectReleaseEvent event(&m_input);
            dispatch_event(m_manager, event);
        }
    }

    // Logged lines while `run` runs.
    template <class Run>
    std::string Logged(Run run)
    {
        std::string logged;
        platform::SetDebugSink(
            [](std::string_view text, void* to) { static_cast<std::string*>(to)->append(text); }, &logged);
        run();
        // The sink writes into the local string, so it is taken away before the function returns.
        platform::SetDebugSink(nullptr, nullptr);
        return logged;
    }

    Engine::WidgetManager m_manager;
    Control m_root;
    Input m_input;
};

// Each element serves one test through its path, such as "menu/plain". The styled one carries
// dimensions of 1 by 1 that its type must override, auto has no dimensions so that an image
// decides, and nofont names a text without a font to draw it.
const char* const kSkin = "<menu>"
                          "<plain position=\"10; 10\" dimensions=\"20; 10\"/>"
                          "<masked position=\"10; 10\" dimensions=\"4; 2\"/>"
                          "<styled position=\"50; 60\" type=\"big\" text_path=\"ok\" dimensions=\"1; 1\"/>"
                          "<auto position=\"100; 100\"/>"
                          "<nofont position=\"0; 0\" dimensions=\"8; 8\" text_path=\"ok\"/>"
                          "<buttons><big dimensions=\"40; 20\" sound_path=\"sounds/big_%state%\">"
                          "<normal color=\"1; 2; 3\"/><active color=\"4; 5; 6\"/>"
                          "<selected color=\"7; 8; 9\"/><disabled color=\"10; 11; 12\"/>"
                          "</big></buttons>"
                          "</menu>";

TEST_F(ButtonTest, PressesReleasesAndMovesFollowTheScript)
{
    MakeSkin(kSkin);
    // The plain button covers x 10 to 29 and y 10 to 19, so 40 and 9 are misses. The flags and the
    // click count are what must hold after the step. The second script starts with a press and no
    // move, hence selected but not activated.
    const struct Step {
        const char* kind;
        int x, y;
        bool activated, selected;
        int clicks;
    } scripts[][4] = {
        // A click: press and release inside.
        {{"move", 12, 12, true, false, 0}, {"press", 12, 12, true, true, 0}, {"release", 12, 12, true, false, 1},
            {"move", 40, 12, false, false, 1}},
        // Pressed inside, released outside: deselected only.
        {{"press", 12, 12, false, true, 0}, {"move", 40, 40, false, true, 0}, {"release", 40, 40, false, false, 0},
            {"release", 12, 12, false, false, 0}},
        // A second press while still selected ends the press.
        {{"press", 12, 12, false, true, 0}, {"press", 12, 12, false, false, 0}, {"release", 12, 12, false, false, 0},
            {"press", 9, 12, false, false, 0}},
    };
    for (const auto& script : scripts) {
        // The button is made anew for each script and starts neither activated nor selected, while
        // the input keeps its last position from the script before.
        BasicButton button(m_root, "menu/plain");
        int clicks = 0;
        button.set_callback([&clicks] { ++clicks; });
        for (const Step& step : script) {
            Send(step.kind, step.x, step.y);
            EXPECT_EQ(button.is_activated(), step.activated) << step.kind << " " << step.x;
            EXPECT_EQ(button.is_selected(), step.selected) << step.kind << " " << step.x;
            EXPECT_EQ(clicks, step.clicks) << step.kind << " " << step.x;
        }
    }
}

TEST_F(ButtonTest, AnotherControlsPressSelectsNothingButAReleaseAlwaysDeselects)
{
    MakeSkin(kSkin);
    BasicButton button(m_root, "menu/plain");
    PressTaker cover; // added later, so above the button
    m_root.add_child(cover);
    cover.set_dimensions({100, 100});
    cover.take_presses = true;
    Send("move", 12, 12);
    EXPECT_TRUE(button.is_activated()); // the cover does not take moves
    // The cover answers the press first, so it never selects the button.
    Send("press", 12, 12);
    EXPECT_FALSE(button.is_selected());

    cover.take_presses = false;
    // With the flags swapped the press reaches the button and the release is taken by the cover.
    // The button must still hear of that release, or it would stay selected; being under the
    // pointer, it also counts the click.
    cover.take_releases = true;
    Send("press", 12, 12);
    ASSERT_TRUE(button.is_selected());
    int clicks = 0;
    button.set_callback([&clicks] { ++clicks; });
    Send("release", 12, 12);
    EXPECT_FALSE(button.is_selected());
    EXPECT_EQ(clicks, 1);
    // The cover is a local and m_root outlives it, so it is taken out of the tree while both
    // exist.
    cover.remove_from_parent();
}

TEST_F(ButtonTest, ATransparentMaskPixelIsNoHit)
{
    Engine::MemoryImage* mask = mResources.AddImage("menu/masked/input_mask", 2, 2, 0xFF000000);
    // The pixel keeps a white colour and loses only its alpha, so a miss here can come from alpha
    // alone.
    mask->GetBits()[1] = 0x00FFFFFF; // (1, 0) transparent
    MakeSkin(kSkin);
    BasicButton button(m_root, "menu/masked");
    // The button starts at (10, 10), so the screen point (11, 10) falls on mask pixel (1, 0). The
    // button is 4 wide and the mask only 2, which makes x = 12 a miss inside the rectangle, while
    // x = 14 is already outside it.
    const struct {
        int x, y;
        bool hit;
    } cases[]
        = {{10, 10, true}, {11, 10, false}, {11, 11, true}, {12, 10, false} /* beyond the mask */, {14, 10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(button.hit_test({c.x, c.y}), c.hit) << c.x << "," << c.y;
    // The same rule must hold through the dispatch, not only in a direct hit test.
    Send("press", 11, 10);
    EXPECT_FALSE(button.is_selected());
}

TEST_F(ButtonTest, AnActionThatDestroysTheButtonTouchesNothingOfIt)
{
    MakeSkin(kSkin);
    auto button = std::make_unique<BasicButton>(m_root, "menu/plain");
    // The action runs while the button is still handling the release, so the button dies in the
    // middle of its own method. Whatever follows the callback there must not use a member.
    button->set_callback([&button] { button.reset(); });
    Send("press", 12, 12);
    Send("release", 12, 12); // under ASan, a write to the freed button would stop here
    EXPECT_EQ(button, nullptr);
}

TEST_F(ButtonTest, ATypeTakesItsLookFromTheSharedStyle)
{
    mResources.AddImage("menu/buttons/big/normal", 40, 20);
    mResources.AddImage("menu/buttons/big/active", 40, 20);
    // Selected gets a font of its own and the other states share this one, so the list a draw call
    // lands in tells which state was drawn.
    Engine::TestFont* font = mResources.AddFont("menu/buttons/big/font");
    Engine::TestFont* selected_font = mResources.AddFont("menu/buttons/big/selected/font");
    MakeSkin(kSkin, "<menu><buttons><ok>OK</ok></buttons></menu>");
    ImageTextPushButton button(m_root, "menu/styled");
    EXPECT_EQ(button.position(), Point(50, 60));
    // The size comes from the shared style and beats the element's own 1 by 1, while the position
    // stays the element's.
    EXPECT_EQ(button.dimensions(), Size(40, 20));
    EXPECT_EQ(button.sound_path(), "sounds/big_%state%");
    EXPECT_EQ(button.text(), L"OK");
    EXPECT_TRUE(button.is_editable());

    Engine::MemoryImage target;
    target.Create(40, 20);
    Engine::Graphics g(&target);
    button.draw_at(g, 0, 0);
    ASSERT_EQ(font->mDrawCalls.size(), 1u);
    // Centred: (40 - 16) / 2, ascent + (20 - 10) / 2, in the normal colour.
    EXPECT_EQ(font->mDrawCalls[0].mX, 12);
    // Of the 13, 5 is the centring, (20 - 10) / 2, which leaves 8 for the font's ascent.
    EXPECT_EQ(font->mDrawCalls[0].mY, 13);
    EXPECT_EQ(font->mDrawCalls[0].mColor, Engine::Color(1, 2, 3).ToInt());
    Send("press", 55, 65);
    button.draw_at(g, 0, 0);
    ASSERT_EQ(selected_font->mDrawCalls.size(), 1u);
    EXPECT_EQ(selected_font->mDrawCalls[0].mColor, Engine::Color(7, 8, 9).ToInt());
    // Releasing away from the button ends the selection, so the next draw shows the disabled look
    // alone.
    Send("release", 0, 0);
    button.disable();
    button.draw_at(g, 0, 0);
    // The selected draw went to the other font, so this one has the first and the third drawing.
    ASSERT_EQ(font->mDrawCalls.size(), 2u);
    EXPECT_EQ(font->mDrawCalls[1].mColor, Engine::Color(10, 11, 12).ToInt());
}

TEST_F(ButtonTest, AnUnsizedButtonTakesItsImageSizeAndKeepsItsCentre)
{
    mResources.AddImage("menu/auto/normal", 20, 10);
    mResources.AddImage("menu/auto/active", 30, 16);
    mResources.AddFont("menu/auto/font");
    MakeSkin(kSkin);
    ImageTextPushButton button(m_root, "menu/auto");
    EXPECT_EQ(button.dimensions(), Size(20, 10));
    EXPECT_EQ(button.position(), Point(100, 100));
    Engine::MemoryImage target;
    target.Create(40, 40);
    Engine::Graphics g(&target);
    // The point lies within the 20 by 10 area that the normal image gave the button.
    Send("move", 105, 105);
    ASSERT_TRUE(button.is_activated());
    button.draw_at(g, 0, 0);
    EXPECT_EQ(button.dimensions(), Size(30, 16));
    // Half the new size is taken from the centre: 110 - 30 / 2 = 95 and 105 - 16 / 2 = 97.
    EXPECT_EQ(button.position(), Point(95, 97)); // centre (110, 105) kept
    Send("move", 0, 0);
    button.draw_at(g, 0, 0);
    EXPECT_EQ(button.dimensions(), Size(20, 10));
    // Going back to the smaller image restores the first position exactly, so repeated hovering
    // does not make the button drift.
    EXPECT_EQ(button.position(), Point(100, 100));
}

TEST_F(ButtonTest, MissingFontsAreLoggedAtConstructionAndAtDrawing)
{
    MakeSkin(kSkin, "<menu><buttons><ok>OK</ok></buttons></menu>");
    std::unique_ptr<ImageTextPushButton> button;
    // The pointer lives outside the lambda, so the button made while logging is still there for
    // the drawing below.
    const std::string made = Logged([&] { button = std::make_unique<ImageTextPushButton>(m_root, "menu/nofont"); });
    for (const char* state : {"normal", "active", "selected", "disabled"})
        EXPECT_NE(made.find(std::string("No ") + state + ".font for menu/nofont"), std::string::npos) << made;
    Engine::MemoryImage target;
    target.Create(8, 8);
    Engine::Graphics g(&target);
    // Drawing without a font must leave a line in the log and return, not fail.
    const std::string drawn = Logged([&] { button->draw_at(g, 0, 0); });
    EXPECT_NE(drawn.find("!m->current->font, base = menu/nofont"), std::string::npos) << drawn;
}

TEST_F(ButtonTest, TheFourStatesLookAsTheirImages)
{
    mResources.AddImage("menu/plain/normal", 20, 10, 0xFF0000C0);
    mResources.AddImage("menu/plain/active", 20, 10, 0xFF00C000);
    mResources.AddImage("menu/plain/selected", 20, 10, 0xFFC00000);
    mResources.AddImage("menu/plain/disabled", 20, 10, 0xFF808080);
    MakeSkin(kSkin);
    // The picture has four slots of 20 pixels, one per state, from left to right: normal, active,
    // selected, disabled.
    Engine::MemoryImage target;
    target.Create(80, 10);
    Engine::Graphics g(&target);
    // Both button classes are held to one reference picture, so their state images must come out
    // the same. The picture is cleared between them so that the second cannot pass on the first
    // one's pixels.
    for (const bool text_button : {true, false}) {
        target.ClearBits();
        std::unique_ptr<BasicButton> button;
        if (text_button)
            button = std::make_unique<ImageTextPushButton>(m_root, "menu/plain");
        else
            button = std::make_unique<ImagePushButton>(m_root, "menu/plain");
        button->draw_at(g, 0, 0);
        Send("move", 12, 12);
        button->draw_at(g, 20, 0);
        Send("press", 12, 12);
        button->draw_at(g, 40, 0);
        // No release was sent, so the button is still activated and selected here, and the
        // disabled look has to win over both.
        button->disable();
        button->draw_at(g, 60, 0);
        EXPECT_TRUE(TestSupport::MatchesGolden("gui/button_states", PictureOf(target))) << text_button;
    }
}

TEST_F(ButtonTest, ADisabledImageButtonWithoutADisabledImageKeepsItsCurrentOne)
{
    mResources.AddImage("menu/plain/normal", 20, 10, 0xFF0000C0);
    MakeSkin(kSkin);
    Engine::MemoryImage target;
    target.Create(20, 10);
    Engine::Graphics g(&target);
    ImagePushButton image_button(m_root, "menu/plain");
    image_button.disable();
    image_button.draw_at(g, 0, 0);
    // The low byte is blue. The normal image has 0xC0 there, which is 192 and above the limit of
    // 128, while an undrawn pixel would be 0.
    EXPECT_GT(target.GetBits()[0] & 0xFF, 0x80u); // the blue normal image
    target.ClearBits();
    ImageTextPushButton text_button(m_root, "menu/plain");
    text_button.disable();
    text_button.draw_at(g, 0, 0);
    // The text button differs: without a disabled image it draws nothing, so the cleared pixel
    // stays 0.
    EXPECT_EQ(target.GetBits()[0], 0u);
}

// An application that was never started: only its sound manager is made.
class SoundApp : public Engine::AppBase {
public:
    SoundApp() { mSoundManager = std::make_unique<Engine::DSoundManager>(reinterpret_cast<const void*>(0x77), false); }
};

TEST_F(ButtonTest, StateSoundsPutTheStateIntoThePath)
{
    soundtest::ClockScope clock;
    // The sound path below is relative, so the current folder decides where the placeholders
    // appear; this puts them in the scratch folder, where the checks look.
    platform::test::CurrentFolderScope current{mFolder.Path()};
    Engine::SetAppDataFolder(mFolder / "appdata");
    auto app = std::make_unique<SoundApp>();
    MakeSkin(kSkin);
    BasicButton button(m_root, "menu/plain");
    // The marker is replaced by the name of the change: activated, deactivated, selected or
    // deselected.
    button.set_sound_path("sounds/b_%state%");
    // Each missing sound that is played leaves a silent placeholder at its path.
    Send("move", 12, 12);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "sounds/b_activated.wav"));
    // Checked before the pointer leaves, so that the file found afterwards can only come from the
    // deactivation.
    EXPECT_FALSE(std::filesystem::exists(mFolder / "sounds/b_deactivated.wav"));
    Send("move", 0, 0);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "sounds/b_deactivated.wav"));
    Send("press", 12, 12);
    // A second press ends the selection, so these two presses play both the selected and the
    // deselected sound without a release.
    Send("press", 12, 12);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "sounds/b_selected.wav"));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "sounds/b_deselected.wav"));
    // The application goes while the clock and the data folder it was made under are still in
    // place; only then is the global folder setting cleared for other tests.
    app.reset();
    Engine::SetAppDataFolder("");
}

} // namespace
