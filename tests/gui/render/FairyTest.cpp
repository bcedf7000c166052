// The fairy: when she comes, how she is caught, what she gives, and how she leaves.
#include "RenderFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/FairyAppearance.h"
#include "gui/render/FairyRenderer.h"
#include "logic/GameActionData.h"
#include "logic/LevelMarking.h"

#include <cmath>

namespace rendertest {
namespace {

using tovak::brakken::gui::FairyAppearance;
using tovak::brakken::gui::FairyRenderer;

// Fixture for her tests. Time comes from m_field->m_time, which the tests set by hand; the tip's
// charge sits in m_game; the sounds, actions and renderers she causes are collected in m_field,
// where the tests read them.
class FairyTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A fixed seed repeats the same random waits and paths on each run; the tests still check
        // ranges rather than drawn values.
        Engine::SeedRuntimeRand(5);
        catalogue("cup", "cup");
        write_level(leveltest::by_title("num=\"1\" obj0=\"cup\" output_group=\"1\"") + leveltest::kOneWindow);
        logic::LevelMarking writer;
        writer.m_name = level_name();
        writer.m_places = {leveltest::make_place(100)};
        writer.write_places();
        start().update(0.0f);
        m_field = std::make_unique<TestField>(*m_game, m_creator->reader());
        m_pictures.pictures["data/gui/images/fairy_hint"] = painted(30, 30, [](int, int) { return 0xFFFFFFFFu; });
        m_pictures.pictures["data/gui/images/fairy_hint_light"] = painted(8, 8, [](int, int) { return 0xFF202020u; });
    }
    // Spends the tip, which leaves its charge at 0 and so starts the recharging she depends on. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void use_tip()
    {
        ASSERT_FALSE(m_game->use_tip().empty());
        ASSERT_EQ(m_game->tip_readiness(), 0.0f);
    }
    // A click of the field at the point, as the field hands it to the listeners; false when a
    // listener swallowed it.
    bool click(int x, int y)
    {
        // The payload is given no position, so the point has to be in m_mouse before the action is
        // dispatched.
        m_field->m_mouse = {x, y};
        auto payload = boost::make_shared<logic::GameActionData_OnClick>();
        m_field->dispatch_game_action(logic::GameAction(logic::action_click, payload));
        // With nobody listening the flag keeps its initial true; the check after she is gone
        // relies on that.
        return payload->m_go_on;
    }
    // Builds her directly, without waiting for FairyAppearance, and runs one short update before a
    // test reads her position. The field's clock is not moved.
    boost::shared_ptr<FairyRenderer> fairy()
    {
        gui::FairyLook look;
        look.animation_num_rows = 1;
        look.speed_average = 200.0f;
        look.num_points = 4;
        look.animation_time = 1.0f;
        look.speed_after_click = 600.0f;
        auto fairy = boost::make_shared<FairyRenderer>(m_field.get(), look);
        fairy->update(0.01f);
        return fairy;
    }
    tovak::math::Point2<int> centre(const FairyRenderer& fairy) { return tovak::math::to_point(fairy.position()); }
};

TEST_F(FairyTest, SheComesOnlyWhileTheTipRecharges)
{
    // The tip is still full, so a hundred seconds of steps must plan nothing.
    FairyAppearance appearance(m_field.get());
    for (float t = 0.0f; t < 100.0f; t += 1.0f) {
        m_field->m_time = t;
        appearance.step();
    }
    EXPECT_TRUE(m_field->m_renderers.empty());
    // Infinity stands for "no visit planned".
    EXPECT_TRUE(std::isinf(appearance.next_time()));

    use_tip();
    m_field->m_time = 100.0f;
    appearance.step();
    // The first step that sees the tip recharging draws the wait: from 100 s, the range 110 to 115
    // means 10 to 15 s ahead.
    EXPECT_GE(appearance.next_time(), 110.0f);
    EXPECT_LE(appearance.next_time(), 115.0f);
    const float when = appearance.next_time();
    m_field->m_time = when - 0.01f;
    appearance.step();
    EXPECT_TRUE(m_field->m_renderers.empty());
    // The planned moment itself counts: nothing at when - 0.01, but she is there at exactly when.
    m_field->m_time = when;
    appearance.step();
    ASSERT_EQ(m_field->m_renderers.size(), 1u);
    EXPECT_TRUE(dynamic_cast<FairyRenderer*>(m_field->m_renderers[0].get()) != nullptr);
    EXPECT_EQ(m_field->m_sounds, (std::vector<std::string>{"data//sound//game//fairy_appear"}));
    EXPECT_EQ(m_field->m_actions, (std::vector<int32_t>{22}));
    // Adding her clears the plan, so one plan brings one fairy.
    EXPECT_TRUE(std::isinf(appearance.next_time()));
}

TEST_F(FairyTest, EqualBoundsGiveAFixedInterval)
{
    coretest::Settings settings;
    settings.set("fairy/@appear_interval_min", 7.0f);
    settings.set("fairy/@appear_interval_max", 7.0f);
    use_tip();
    FairyAppearance appearance(m_field.get());
    m_field->m_time = 3.0f;
    appearance.step();
    // 3 + 7 = 10 with nothing left to chance, hence the exact comparison.
    EXPECT_EQ(appearance.next_time(), 10.0f);
}

TEST_F(FairyTest, AClickNearHerCatchesHerAndTheClickGoesNoFurther)
{
    use_tip();
    auto her = fairy();
    EXPECT_EQ(her->plane(), -20000);
    EXPECT_TRUE(her->visible_when_paused());
    // Read once for both clicks, as no update moves her between them. Together they fix the limit:
    // 70 px misses and 69 px catches.
    const auto at = centre(*her);
    EXPECT_TRUE(click(at.x + 70, at.y)) << "70 px away: a miss";
    EXPECT_FALSE(her->is_caught());
    EXPECT_EQ(m_field->m_sounds, (std::vector<std::string>{"data//sound//game//fairy_miss"}));
    EXPECT_FALSE(click(at.x + 69, at.y)) << "69 px away: caught";
    EXPECT_TRUE(her->is_caught());
    EXPECT_EQ(m_field->m_sounds.back(), "data//sound//game//fairy_kill");
    // A second catch on the way plays the sound again.
    her->update(0.05f);
    // She has moved during the update, so her centre is read again.
    const auto again = centre(*her);
    EXPECT_FALSE(click(again.x, again.y));
    EXPECT_EQ(std::count(m_field->m_sounds.begin(), m_field->m_sounds.end(), "data//sound//game//fairy_kill"), 2);

    // She flies to the tip button and fades there; the bonus comes once, as she goes.
    for (int i = 0; i < 2000 && !her->is_finished(); ++i)
        her->update(0.02f);
    // The loop allows up to 40 s of flight (2000 x 0.02), so a fairy who never arrives fails here
    // instead of hanging the test.
    ASSERT_TRUE(her->is_finished());
    EXPECT_LE(std::hypot(her->position().x - 730.0f, her->position().y - 530.0f), 50.0f);
    EXPECT_EQ(m_game->tip_readiness(), 0.0f);
    // This drops the last reference. The bonus is paid as she is destroyed, not when she finishes:
    // the charge is still 0 above and 0.25 below.
    her.reset();
    EXPECT_EQ(m_game->tip_readiness(), 0.25f);
    EXPECT_TRUE(click(0, 0)) << "unsubscribed";
}

TEST_F(FairyTest, TheBonusFillsTheTipNoFurtherThanFull)
{
    use_tip();
    m_game->restore_tip(0.9f);
    auto her = fairy();
    click(centre(*her).x, centre(*her).y);
    // She is dropped before reaching the button and still pays, since the catch is what counts.
    // 0.9 + 0.25 would be 1.15, and the charge stops at 1.
    her.reset();
    EXPECT_EQ(m_game->tip_readiness(), 1.0f);
}

TEST_F(FairyTest, UnclickedSheLeavesAfterTwentyToThirtySecondsAndGivesNothing)
{
    use_tip();
    auto her = fairy();
    float t = 0.0f;
    while (!her->is_leaving() && t < 40.0f) {
        t += 0.1f;
        // The field's clock and her own update advance together, 0.1 s at a time; the 40 s bound
        // ends the loop if she never turns to leave.
        m_field->m_time = t;
        her->update(0.1f);
    }
    EXPECT_GE(t, 20.0f);
    // The extra 0.1 is one step, by which the loop can overshoot the 30 s.
    EXPECT_LE(t, 30.1f);
    for (int i = 0; i < 5000 && !her->is_finished(); ++i)
        her->update(0.1f);
    EXPECT_TRUE(her->is_finished());
    const auto at = her->position();
    // Finished means outside the 800 x 600 screen, on whichever side she left.
    EXPECT_TRUE(at.x < 0.0f || at.x > 800.0f || at.y < 0.0f || at.y > 600.0f) << at.x << ", " << at.y;
    her.reset();
    EXPECT_EQ(m_game->tip_readiness(), 0.0f);
}

TEST_F(FairyTest, WithoutHerPictureSheIsGoneAtOnceYetListensWhileSheExists)
{
    // The picture has to go before she is built. Without it even a nearby click can only miss.
    m_pictures.pictures.erase("data/gui/images/fairy_hint");
    auto her = fairy();
    EXPECT_TRUE(her->is_finished());
    EXPECT_TRUE(click(10, 10));
    EXPECT_EQ(m_field->m_sounds, (std::vector<std::string>{"data//sound//game//fairy_miss"}));
    her.reset();
    click(10, 10);
    // The count stays at 1 because the second click finds no listener.
    EXPECT_EQ(m_field->m_sounds.size(), 1u);
}

TEST_F(FairyTest, SheGlowsAndFadesNearTheButton)
{
    use_tip();
    auto her = fairy();
    for (int i = 0; i < 100; ++i)
        her->update(0.05f);
    her->draw(m_g);
    EXPECT_TRUE(covered(centre(*her).x, centre(*her).y));
    click(centre(*her).x, centre(*her).y);
    for (int i = 0;
         i < 10000 && !her->is_finished() && std::hypot(her->position().x - 730.0f, her->position().y - 530.0f) > 50.0f;
         ++i)
        her->update(0.01f);
    // Wipes the first, opaque drawing, so that the pixel read below comes from the fading one
    // alone.
    m_screen.ClearBits();
    her->draw(m_g);
    // The top byte of a pixel is its alpha. The loop stopped as she came within 50 px of the
    // button, so she must be partly faded: neither gone nor solid.
    const uint32_t alpha = screen(centre(*her).x, centre(*her).y) >> 24;
    EXPECT_GT(alpha, 0u);
    EXPECT_LT(alpha, 255u);
}

} // namespace
} // namespace rendertest
