// Push effects and the logo fader: controls hidden while an effect runs, effects advanced only
// after drawn frames, and the logo sequence's timing, cancelling and end.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/gui/LogoFader.h"
#include "library/ui/gui/PushScreenEffect.h"
#include "tests/library/ui/gui/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using uitest::Log;
using uitest::ScreenTest;

// Steps a screen system by hand to check when push effects and the logo fader move on. A calculate
// call is one step and draw_frame one drawn frame; a running effect or fade advances only in a
// step that follows a drawn frame, so the tests alternate the two. Effects write to the same log
// as the screens, which shows their order, while the fader is judged by its phase, its logo count
// and the number of finished calls. The effect under test comes from the screen's make_effect
// function, which must be set before the screen is pushed.
constexpr uint32_t kEffectKeyDown = 256, kEffectMouseMove = 512, kEffectLeftDown = 513;

// An effect that runs for a given number of drawn frames.
class CountedEffect : public tovak::ui::PushScreenEffect {
public:
    CountedEffect(tovak::ui::BasicScreen* screen, int frames, Log& log)
        : PushScreenEffect(screen), m_frames(frames), m_log(log)
    {
    }
    void start() override { m_log.push_back("effect:start"); }
    bool update() override
    {
        m_log.push_back("effect:update");
        // True keeps the effect running. Made with 3 frames, it returns true twice and false on
        // the third update, so the third drawn frame is the one that ends it.
        return --m_frames > 0;
    }

private:
    int m_frames;
    // Refers to the test's log and does not copy it, so the log has to outlive the effect.
    Log& m_log;
};

TEST_F(ScreenTest, APlainEffectEndsAfterTheFirstDrawnFrame)
{
    auto& screen = make_screen("screen");
    screen.make_effect = [](tovak::ui::BasicScreen* s) { return new tovak::ui::PushScreenEffect(s); };
    system->push_screen(&screen);
    system->calculate();
    ASSERT_NE(screen.push_effect(), nullptr);
    EXPECT_TRUE(screen.push_effect()->is_started());
    EXPECT_FALSE(screen.control().is_visible());
    system->calculate(); // nothing drawn yet: the effect waits
    EXPECT_NE(screen.push_effect(), nullptr);
    draw_frame();
    system->calculate();
    EXPECT_EQ(screen.push_effect(), nullptr);
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_EQ(take(), (Log{"screen:effect_finished"}));
}

TEST_F(ScreenTest, ControlsStayHiddenUntilTheEffectEndsAndInputReachesNoneOfThem)
{
    auto& screen = make_screen("screen");
    // The probe covers the whole screen, so input that got through to the controls would reach it
    // and leave an entry in the log.
    add_probe(screen, "probe", Engine::Rect(0, 0, kWidth, kHeight));
    screen.make_effect = [this](tovak::ui::BasicScreen* s) { return new CountedEffect(s, 3, log); };
    system->push_screen(&screen);
    system->calculate();
    // Two of the effect's three frames; the third is drawn after the input below, which therefore
    // arrives while the controls are still hidden.
    for (int frame = 0; frame < 2; ++frame) {
        draw_frame();
        system->calculate();
        EXPECT_FALSE(screen.control().is_visible());
    }
    input(kEffectKeyDown, 27);
    input(kEffectMouseMove, 0, at(5, 5));
    input(kEffectLeftDown, 0, at(5, 5));
    draw_frame();
    system->calculate();
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_EQ(
        take(), (Log{"effect:start", "effect:update", "effect:update", "effect:update", "screen:effect_finished"}));
}

TEST_F(ScreenTest, ACoveredScreenEndsItsEffectAtOnce)
{
    auto& screen = make_screen("screen");
    // With 100 frames to go and none drawn in this test, only being covered by the next screen can
    // end the effect.
    screen.make_effect = [this](tovak::ui::BasicScreen* s) { return new CountedEffect(s, 100, log); };
    system->push_screen(&screen);
    system->calculate();
    system->push_screen(&make_screen("next"));
    system->calculate();
    EXPECT_EQ(screen.push_effect(), nullptr);
    EXPECT_TRUE(screen.control().is_visible());
}

class LogoTest : public ScreenTest {
protected:
    // Makes a 60 x 40 image of one colour. The pixels are written directly, so OnBitsChanged has
    // to follow to tell the image that its content is new.
    boost::shared_ptr<Engine::MemoryImage> logo(uint32_t argb)
    {
        boost::shared_ptr<Engine::MemoryImage> image(new Engine::MemoryImage(Engine::gApplication));
        image->Create(60, 40);
        uint32_t* bits = image->GetBits();
        for (int i = 0; i < 60 * 40; ++i)
            bits[i] = argb;
        image->OnBitsChanged();
        return image;
    }
    // Replaces an earlier fader, if there is one. The callback only counts and does not take the
    // screen down, so a finished fader stays up and can report again.
    tovak::ui::LogoFaderScreen& make_fader()
    {
        fader = std::make_unique<tovak::ui::LogoFaderScreen>(*system);
        fader->set_finished_callback([this] { ++finished; });
        return *fader;
    }
    // A drawn frame, then a step.
    void frame()
    {
        draw_frame();
        system->calculate();
    }
    // The fader was built on the screen system, so it goes before the base fixture cleans up.
    void TearDown() override
    {
        fader.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<tovak::ui::LogoFaderScreen> fader;
    int finished = 0;
};

TEST_F(LogoTest, WithoutLogosTheSequenceEndsOnTheFirstStep)
{
    system->push_screen(&make_fader());
    system->calculate();
    EXPECT_EQ(finished, 1);
    system->calculate();
    EXPECT_EQ(finished, 2); // and on every step while it stays up
}

TEST_F(LogoTest, FadingInTakesTheFadeTimeInDrawnSteps)
{
    auto& screen = make_fader();
    screen.add_image(logo(0xFFE04030));
    screen.set_step(0.033f);
    system->push_screen(&screen);
    system->calculate();
    // Starts at 1 for the step just made, which had no drawn frame before it; the check after the
    // loop takes it off again.
    int steps = 1;
    // The limit of 1000 ends the loop if the phase never changes, so the test fails instead of
    // hanging.
    while (screen.phase() == tovak::ui::LogoFaderScreen::fading_in && steps < 1000) {
        // At this count 29 frames have been drawn, so the fade stands at 29 x 0.033 = 0.957 of
        // 2.0, a little under half.
        if (steps == 30) {
            EXPECT_TRUE(TestSupport::MatchesGolden("ui/logo-mid-fade", picture_of()));
        }
        frame();
        ++steps;
    }
    // 2.0 / 0.033 rounded up; the last drawn frame of the fade enters the hold.
    EXPECT_EQ(steps - 1, 61);
    EXPECT_EQ(screen.phase(), tovak::ui::LogoFaderScreen::holding);
    // Without drawn frames nothing advances.
    system->calculate();
    system->calculate();
    // One drawn frame moves the hold on by a single step of 0.033, far too little to end it.
    frame();
    EXPECT_EQ(screen.phase(), tovak::ui::LogoFaderScreen::holding);
}

TEST_F(LogoTest, AClickDuringTheSecondLogoEndsTheSequence)
{
    auto& screen = make_fader();
    screen.add_image(logo(0xFFE04030));
    screen.add_image(logo(0xFF30E040));
    screen.add_image(logo(0xFF3040E0));
    screen.set_step(0.5f);
    system->push_screen(&screen);
    system->calculate();
    // 4 steps in, 4 held, 4 out: the second logo holds after 12 + 4 drawn steps.
    for (int i = 0; i < 17 && !(screen.logo_count() == 2 && screen.phase() == 2); ++i)
        frame();
    // The count covers the logos not yet finished, including the one on show: of three, the first
    // is done, so 2 remain.
    ASSERT_EQ(screen.logo_count(), 2u);
    ASSERT_EQ(screen.phase(), tovak::ui::LogoFaderScreen::holding);
    input(kEffectMouseMove, 0, at(10, 10));
    // A click during a hold ends the whole sequence, not just this logo: the third is dropped too,
    // and the end is reported once.
    input(kEffectLeftDown, 0, at(10, 10));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(screen.logo_count(), 0u);
    // Drawn again, because the picture still holds the frame from before the click.
    draw_frame();
    // Only the background is drawn now.
    EXPECT_EQ(picture.GetBits()[5 * kWidth + 5] & 0xFFFFFF, 0u);
}

} // namespace
