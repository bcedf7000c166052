// The small controls beside the game field: the pause screen's any-key control, the campaign
// screen's level buttons and the level editor's parameter rows.
#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/sound/DSoundManager.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/widgets/WidgetManager.h"
#include "gui/screens/DummyAnyKeyScreenControl.h"
#include "gui/screens/LevelButton.h"
#include "gui/screens/SliderEditPair.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/EventDispatch.h"
#include "library/ui/gui/Input.h"
#include "tests/Core/CatalogueFixture.h"
#include "tests/library/ui/gui/GuiFixture.h"
#include "tests/support/SoundFixtures.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using namespace tovak::ui;
using tovak::brakken::gui::DummyAnyKeyScreenControl;
using tovak::brakken::gui::LevelButton;
using tovak::brakken::gui::SliderEditPair;

// A control behind the others that counts the events that reach it untaken.
class Behind : public Control {
public:
    // Claims whatever it is offered, so an event that gets past the controls in front is sure to
    // be delivered here.
    EventResult accept_event(events::Event&) override { return EventResult::handled(); }
    EventResult on_event(events::Event& event) override
    {
        // An event that another control has already taken carries its handler and is not counted.
        if (event.handler() == nullptr)
            ++reached;
        return EventResult::handled();
    }
    int reached = 0;
};

class SmallControlsTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_manager.AddWidget(&m_root.widget());
        m_root.set_dimensions({800, 600});
    }
    void TearDown() override
    {
        // The manager holds a bare pointer to the root's widget, so it is emptied before the
        // members are destroyed.
        m_manager.RemoveAllWidgets();
        GuiTest::TearDown();
    }
    void Move(int x, int y)
    {
        // The old position is read before the new one is set, because the event carries the
        // distance: from (105, 105) to (0, 0) it is -105, -105.
        const auto old = m_input.position();
        m_input.set_position(x, y);
        PositionEvent event(&m_input, x - old.x, y - old.y);
        dispatch_event(m_manager, event);
    }
    void Press(int x, int y)
    {
        // The pointer is placed without a move event, so a press alone tells no control that the
        // cursor has entered it.
        m_input.set_position(x, y);
        SelectPressEvent event(&m_input);
        dispatch_event(m_manager, event);
    }
    // Sends the press and its release as a pair, so a control that answered both would show up as
    // two callbacks.
    void Key(int key)
    {
        KeyPressEvent press(&m_input, key, 0);
        dispatch_event(m_manager, press);
        KeyReleaseEvent release(&m_input, key);
        dispatch_event(m_manager, release);
    }

    Engine::WidgetManager m_manager;
    Control m_root;
    Input m_input;
};

TEST_F(SmallControlsTest, TheAnyKeyControlTurnsAClickOrSpaceIntoOneCallback)
{
    Behind behind;
    m_root.add_child(behind);
    behind.set_dimensions({800, 600});
    // Made after the control behind and of the same size, so both cover the point pressed below.
    DummyAnyKeyScreenControl any(m_root);
    any.set_dimensions({800, 600});
    int called = 0;
    any.set_callback([&] { ++called; });
    Press(100, 100);
    EXPECT_EQ(called, 1);
    Key(32);
    EXPECT_EQ(called, 2);
    // Codes 65 and 13, the letter A and Enter, must leave the count at 2: of the keys tried, only
    // the space bar, 32, calls back.
    Key(65);
    Key(13);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(behind.reached, 0) << "neither clicks nor keys get past it";
}

class LevelButtonTest : public SmallControlsTest {
protected:
    void SetUp() override
    {
        SmallControlsTest::SetUp();
        // The 30 x 30 here is not the size the tests expect in the end: a button with pictures
        // takes their 30 x 20, and one without takes 50 x 50.
        MakeSkin("<menu><level position=\"100; 100\" dimensions=\"30; 30\"/></menu>");
    }
    // A 30 x 20 picture of the level buttons' folder.
    void Picture(const std::string& name, uint32_t pixel)
    {
        auto image = boost::make_shared<Engine::MemoryImage>();
        image->Create(30, 20);
        for (int i = 0; i < 30 * 20; ++i)
            image->GetBits()[i] = pixel;
        m_pictures.pictures["data/Gui/Buttons/Levels/" + name] = image;
    }
    coretest::MemoryPictures m_pictures;
};

TEST_F(LevelButtonTest, HalfASecondOfFadingDrawsItHalfShownAndSilent)
{
    // The sound's path is relative, so the current folder is moved to the scratch folder, where
    // the test looks for the file.
    platform::test::CurrentFolderScope current{mFolder.Path()};
    Picture("one-normal", 0xFFFFFFFFu);
    Picture("one-normal-active ", 0xFFFF0000u); // the trailing-space name
    soundtest::ClockScope clock;
    Engine::SetAppDataFolder(mFolder / "appdata");
    struct SoundApp : Engine::AppBase {
        SoundApp()
        {
            mSoundManager = std::make_unique<Engine::DSoundManager>(reinterpret_cast<const void*>(0x77), false);
        }
    };
    auto app = std::make_unique<SoundApp>();
    {
        // The inner scope destroys the button while the app and its sound manager are still alive.
        LevelButton button(m_root, "menu/level", "one");
        ASSERT_TRUE(button.look().m_normal);
        ASSERT_TRUE(button.look().m_active) << "found under its trailing-space name";
        button.set_available(true);
        button.fade(0.5f);
        // Half of 255 is 127.5, which the cast cuts to 127; the drawn pixel's alpha below is the
        // same 127.
        EXPECT_EQ(static_cast<int>(button.shine()), 127);
        Engine::MemoryImage screen;
        screen.Create(800, 600);
        screen.ClearBits();
        Engine::Graphics g(&screen);
        button.draw(g);
        // Pixels are indexed as y * 800 + x. The point (105, 105) lies inside the button, whose
        // corner is at (100, 100).
        EXPECT_EQ(screen.GetBits()[105 * 800 + 105] >> 24, 127u);
        EXPECT_EQ(button.dimensions(), (Size{30, 20}));
        Move(105, 105);
        // The file's presence serves as the sign that the sound was asked for, so it must be
        // absent here and present after the second entry.
        EXPECT_FALSE(std::filesystem::exists(mFolder / "data/gui/sound/level_button_activated.wav"))
            << "no sound until fully shown";
        // The cursor has to leave first, so that the next move enters the button anew.
        Move(0, 0);
        // Fading adds up and is capped: 127.5 + 255 would be 382.5, but the shine stops at 255. In
        // the same way the fade of 2 below stops at 0.
        button.fade(1.0f);
        EXPECT_EQ(button.shine(), 255.0f);
        Move(105, 105);
        EXPECT_TRUE(std::filesystem::exists(mFolder / "data/gui/sound/level_button_activated.wav"));
        // Without clearing, the half-shown picture drawn earlier would still lie under this one.
        screen.ClearBits();
        button.draw(g);
        const uint32_t red = screen.GetBits()[105 * 800 + 105];
        // Blending may lose one step of red, so 0xFE is accepted; green and blue must be exactly
        // 0.
        EXPECT_GE((red >> 16) & 255u, 0xFEu) << "the active picture under the cursor";
        EXPECT_EQ(red & 0xFFFFu, 0u);
        button.set_available(false);
        button.fade(2.0f);
        EXPECT_EQ(button.shine(), 0.0f);
    }
    app.reset();
    // This setting outlives the test, so it must not go on naming the scratch folder. It is
    // changed only after the app is gone.
    Engine::SetAppDataFolder("");
}

TEST_F(LevelButtonTest, WithoutPicturesAnAvailableButtonIsAnOutline)
{
    LevelButton button(m_root, "menu/level", "none");
    Engine::MemoryImage screen;
    screen.Create(800, 600);
    screen.ClearBits();
    Engine::Graphics g(&screen);
    button.draw(g);
    EXPECT_EQ(screen.GetBits()[100 * 800 + 100], 0u) << "unavailable: nothing";
    button.set_available(true);
    button.fade(1.0f);
    button.draw(g);
    EXPECT_EQ(button.dimensions(), (Size{50, 50}));
    // The point (120, 100) is on the top edge of the 50 x 50 outline, which is green until the
    // cursor is inside and red after that.
    EXPECT_EQ(screen.GetBits()[100 * 800 + 120], 0xFF00FF00u);
    Move(120, 120);
    button.draw(g);
    EXPECT_EQ(screen.GetBits()[100 * 800 + 120], 0xFFFF0000u);
}

TEST_F(SmallControlsTest, TheEditorRowsTakeTheirRanges)
{
    struct Case {
        const char* suffix;
        float min, max;
    };
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    // Rows are compared by index, so the order here is part of the check. The floats must match
    // exactly, without a tolerance.
    const Case expected[] = {{"/brightness", -1, 1}, {"/contrast", -1, 1}, {"/saturation", -1, 1},
        {"/colors_shift", -1, 1}, {"/alpha", -1, 1}, {"/shadow_alpha", -1, 1}, {"/angle", -kTwoPi, kTwoPi},
        {"/shadow_angle", -kTwoPi, kTwoPi}, {"/scale", 0, 2}, {"/shadow_scale", 0, 2}, {"/brush_size", 1, 40}};
    // A differing count ends the test here, before the loop could read past the end of the
    // expected table.
    ASSERT_EQ(SliderEditPair::kRowCount, std::size(expected));
    for (size_t i = 0; i < SliderEditPair::kRowCount; ++i) {
        EXPECT_STREQ(SliderEditPair::kRowRanges[i].suffix, expected[i].suffix);
        EXPECT_EQ(SliderEditPair::kRowRanges[i].min, expected[i].min) << expected[i].suffix;
        EXPECT_EQ(SliderEditPair::kRowRanges[i].max, expected[i].max) << expected[i].suffix;
    }
}

} // namespace
