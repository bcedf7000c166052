// The ghosts: the small ones' flights and pauses by the error level, the big one's growth, hits,
// speed-up, time penalty, death and life bar.
#include "gui/render/Ghost.h"

#include "RenderFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/GhostRenderer.h"

#include <cmath>

namespace rendertest {
namespace {

using tovak::brakken::gui::Ghost;
using tovak::brakken::gui::GhostRenderer;
using IntPoint = tovak::math::Point2<int>;

// Fixture for the small ghost (Ghost) and the big one (GhostRenderer), which is built from a small
// one. Both read the field's clock, and the tests judge them by the sounds, actions and counters
// they leave in m_field.
class GhostTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        Engine::SeedRuntimeRand(1);
        field();
    }
    // A small ghost of 10 x 10 in the panel's region, flying at 100 px/s with pauses of 1 to 2 s.
    boost::shared_ptr<Ghost> small_ghost(float scale_time = 1.0f)
    {
        // The scale time is how long a ghost released from this one takes to grow to full size, 1
        // s by default.
        auto ghost = boost::make_shared<Ghost>(m_field.get(), scale_time);
        ghost->set_image(painted(10, 10, [](int, int) { return 0xFFFFFFFFu; }), 1.0f, {600, 20}, {700, 20}, {700, 60});
        ghost->set_flight(100.0f, 1.0f, 2.0f, 5);
        return ghost;
    }
    // The big ghost's picture: 40 x 40 of that alpha.
    void big_picture(uint32_t alpha)
    {
        // The picture is found by this name when a GhostRenderer is built, so this has to be
        // called first.
        m_pictures.pictures["data/gui/images/ghost_big"]
            = painted(40, 40, [alpha](int, int) { return (alpha << 24) | 0xFFFFFFu; });
    }
    // A released ghost, grown to full size.
    boost::shared_ptr<GhostRenderer> grown(uint32_t alpha = 255)
    {
        big_picture(alpha);
        // Steps until the ghost becomes active, which with a scale time of 1 s is well within the
        // 2 s allowed (200 x 0.01).
        auto renderer = boost::make_shared<GhostRenderer>(m_field.get(), small_ghost());
        for (int i = 0; i < 200 && !renderer->is_active(); ++i)
            step(*renderer, 0.01f);
        EXPECT_TRUE(renderer->is_active());
        return renderer;
    }
    void step(GhostRenderer& renderer, float dt)
    {
        // The clock moves before the update, so the ghost sees the time at the end of the step.
        // Updating without moving the clock would leave whatever is timed by it standing still.
        m_field->m_time += dt;
        renderer.update(dt);
    }
    // The ghost moves with each step, so the tests ask for this point anew at each click.
    IntPoint on(const GhostRenderer& renderer) { return tovak::math::to_point(renderer.ghost()->position()); }
    size_t count(const std::string& sound)
    {
        return static_cast<size_t>(std::count(m_field->m_sounds.begin(), m_field->m_sounds.end(), sound));
    }
};

TEST_F(GhostTest, TenHitsKillAndEachHitCounts)
{
    auto renderer = grown();
    // The field counts the ghost from its construction on.
    EXPECT_EQ(m_field->m_live_ghosts, 1);
    for (int i = 0; i < 9; ++i)
        renderer->on_click(on(*renderer));
    // Nine hits leave 0.0991, so one costs 0.1001. The tenth would bring the life to -0.001, and
    // it is held at exactly 0.
    EXPECT_NEAR(renderer->life(), 0.0991f, 1e-4f);
    EXPECT_EQ(count("data//sound//game//ghost_damage"), 9u);
    EXPECT_FALSE(renderer->ghost()->is_dying());
    renderer->on_click(on(*renderer));
    EXPECT_EQ(renderer->life(), 0.0f);
    EXPECT_EQ(count("data//sound//game//ghost_kill"), 1u);
    EXPECT_EQ(m_field->m_ghost_kicks, 10);
    EXPECT_TRUE(renderer->ghost()->is_dying());
    // A dying ghost is no longer active but not yet finished; in between it fades.
    EXPECT_FALSE(renderer->is_active());
    renderer->on_click(on(*renderer)); // dead: nothing, not even a miss
    // Nine damage sounds and one kill: the eleventh click added none.
    EXPECT_EQ(m_field->m_sounds.size(), 10u);
    // It fades out over a second, then the field may drop it.
    step(*renderer, 0.5f);
    EXPECT_FALSE(renderer->is_finished());
    // 0.5 + 0.6 = 1.1 s, just past the one-second fade.
    step(*renderer, 0.6f);
    EXPECT_TRUE(renderer->is_finished());
    renderer.reset();
    // The live count falls when the renderer is destroyed, not when the ghost dies.
    EXPECT_EQ(m_field->m_live_ghosts, 0);
}

TEST_F(GhostTest, AGrowingGhostIgnoresClicksAndAnnouncesItsFullSizeOnce)
{
    big_picture(255);
    auto renderer = boost::make_shared<GhostRenderer>(m_field.get(), small_ghost());
    EXPECT_EQ(renderer->plane(), -20000);
    EXPECT_TRUE(renderer->visible_when_paused());
    EXPECT_NEAR(renderer->ghost()->scale(), 0.25f, 1e-6f) << "10 x 10 shown as 40 x 40 at first";
    renderer->on_click(on(*renderer));
    // A click during growth makes neither a hit nor a miss sound and costs no life.
    EXPECT_TRUE(m_field->m_sounds.empty());
    EXPECT_EQ(renderer->life(), 1.0f);
    for (int i = 0; i < 150; ++i)
        step(*renderer, 0.01f);
    // 150 steps make 1.5 s, beyond the 1 s of growth. The scale must stop at exactly 1, and action
    // 11 must not be repeated in the steps after that.
    EXPECT_EQ(renderer->ghost()->scale(), 1.0f);
    EXPECT_EQ(m_field->m_actions, (std::vector<int32_t>{11}));
}

TEST_F(GhostTest, AHitNeedsTheAlphaThreshold)
{
    // The two alphas lie on either side of the limit: 99 lets the click through and 100 is a hit.
    for (const auto& [alpha, hit] : {std::pair{99u, false}, std::pair{100u, true}}) {
        auto renderer = grown(alpha);
        // Both passes share the field, so the sounds of the pass before are dropped.
        m_field->m_sounds.clear();
        renderer->on_click(on(*renderer));
        EXPECT_EQ(renderer->life() < 1.0f, hit) << alpha;
        EXPECT_EQ(count("data//sound//game//ghost_miss"), hit ? 0u : 1u) << alpha;
        // Beyond its cell is always a miss.
        renderer->on_click(on(*renderer) + tovak::math::Vector2<int>{25, 0});
        // The 40 px cell reaches 20 px from its middle, so 25 px is outside. That adds one miss:
        // two in all for alpha 99, one for alpha 100.
        EXPECT_EQ(count("data//sound//game//ghost_miss"), hit ? 1u : 2u) << alpha;
    }
}

TEST_F(GhostTest, HitsSpeedItUpForAWhile)
{
    auto renderer = grown();
    renderer->on_click(on(*renderer));
    renderer->on_click(on(*renderer));
    // Counts from the two clicks, apart from the field's clock, which growing has already moved
    // on.
    float t = 0.0f;
    const auto run_until = [&](float until) {
        // The small margin keeps rounding in the summed t from adding one step too many.
        while (t < until - 1e-4f) {
            step(*renderer, 0.01f);
            t += 0.01f;
        }
    };
    run_until(0.25f);
    // The speed rises for half a second, holds at twice the normal for 2 s and falls back over
    // another half. At 0.25 s it is therefore part of the way up.
    EXPECT_GT(renderer->speed_k(), 1.4f);
    EXPECT_LT(renderer->speed_k(), 2.0f);
    run_until(0.51f);
    EXPECT_EQ(renderer->speed_k(), 2.0f);
    run_until(2.45f);
    EXPECT_EQ(renderer->speed_k(), 2.0f) << "held for the two hits' two seconds";
    run_until(2.8f);
    // The fall starts at about 2.5 s, so 2.8 s is in the middle of it, and by 3.1 s the factor is
    // back at exactly 1.
    EXPECT_LT(renderer->speed_k(), 2.0f);
    EXPECT_GT(renderer->speed_k(), 1.0f);
    run_until(3.1f);
    EXPECT_EQ(renderer->speed_k(), 1.0f);
}

TEST_F(GhostTest, WhileItLivesThePlayTimeRunsThreeTimesAsFast)
{
    auto renderer = grown();
    // Clears whatever was added while the ghost grew. The fixture's step moves m_time but not the
    // play time, so all that is measured here comes from the ghost: 20 s in 10 s.
    m_field->m_play_time = 0.0f;
    for (int i = 0; i < 100; ++i)
        step(*renderer, 0.1f);
    // 10 s from the field's own counting, 20 s more from the ghost.
    EXPECT_NEAR(m_field->m_play_time, 20.0f, 1e-3f);
}

TEST_F(GhostTest, TheLifeBarSlidesInAndOut)
{
    auto renderer = grown();
    // The offset is static, shared by all GhostRenderers and kept between tests, so the start
    // value is set here.
    GhostRenderer::set_life_bar_offset(150);
    std::vector<int32_t> in;
    for (int i = 0; i < 40; ++i) {
        renderer->draw(m_g);
        in.push_back(GhostRenderer::life_bar_offset());
    }
    // The offset changes per draw, not with time. The values fit a whole-number step of a seventh:
    // 150 - 21 = 129, 129 - 18 = 111, 111 - 15 = 96.
    EXPECT_EQ(std::vector<int32_t>(in.begin(), in.begin() + 3), (std::vector<int32_t>{129, 111, 96}));
    const auto rest = std::find(in.begin(), in.end(), 6);
    ASSERT_NE(rest, in.end());
    // At 7 the step is still 1; at 6 a seventh rounds down to 0, so the bar rests there without a
    // separate check for the end.
    EXPECT_EQ(*(rest - 1), 7);
    EXPECT_EQ(*(rest - 2), 8);
    EXPECT_TRUE(std::all_of(rest, in.end(), [](int32_t o) { return o == 6; }));

    for (int i = 0; i < 10; ++i)
        renderer->on_click(on(*renderer));
    std::vector<int32_t> out;
    for (int i = 0; i < 40; ++i) {
        renderer->draw(m_g);
        out.push_back(GhostRenderer::life_bar_offset());
    }
    // On the way out the step is a seventh plus 1: 6 + 0 + 1 = 7, 7 + 1 + 1 = 9, 9 + 1 + 1 = 11.
    // Without the 1 the bar could never leave 6.
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + 3), (std::vector<int32_t>{7, 9, 11}));
    const auto top = std::find(out.begin(), out.end(), 159);
    ASSERT_NE(top, out.end());
    // The last steps follow the same rule, 121 + 17 + 1 = 139 and 139 + 19 + 1 = 159, and then the
    // bar stays put.
    EXPECT_EQ(*(top - 1), 139);
    EXPECT_EQ(*(top - 2), 121);
    EXPECT_TRUE(std::all_of(top, out.end(), [](int32_t o) { return o == 159; }));
}

TEST_F(GhostTest, TheErrorLevelRushesASmallGhostWithoutPauses)
{
    auto ghost = small_ghost();
    // Flies for that many seconds in steps of 0.05 and reports whether the ghost paused at any
    // step; the flag is cleared at each call.
    const auto fly = [&](float seconds, bool& paused) {
        paused = false;
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            m_field->m_time += 0.05f;
            ghost->update(0.05f);
            paused = paused || ghost->is_pausing(m_field->m_time);
        }
    };
    bool paused = false;
    fly(20.0f, paused);
    EXPECT_TRUE(paused) << "waits between flights";
    ghost->set_error_level(1.5f);
    // The speed grows by the level: 100 x (1 + 1.5) = 250.
    EXPECT_EQ(ghost->speed(), 250.0f);
    // The new level takes effect at once: no pause is running, even without an update.
    EXPECT_FALSE(ghost->is_pausing(m_field->m_time));
    fly(20.0f, paused);
    EXPECT_FALSE(paused);
    ghost->set_error_level(0.0f);
    EXPECT_EQ(ghost->speed(), 100.0f);
    fly(20.0f, paused);
    EXPECT_TRUE(paused);
    // It stays inside its region, where its 10 x 10 picture fits.
    EXPECT_GE(ghost->position().x, 600.0f);
    EXPECT_LE(ghost->position().x, 710.0f);
}

TEST_F(GhostTest, WithoutTheBigPictureOrAScaleTimeTheGhostStillEnds)
{
    // No big picture: it keeps its small one, grown already, and can be hit.
    auto small = boost::make_shared<GhostRenderer>(m_field.get(), small_ghost());
    EXPECT_TRUE(m_log.contains("ghost_big")) << m_log.text();
    // With nothing to grow into, it is active from its construction and needs no step.
    EXPECT_TRUE(small->is_active());
    EXPECT_EQ(small->ghost()->segment_height(), 1) << "a missing wave height is 1";
    small->on_click(on(*small));
    EXPECT_LT(small->life(), 1.0f);

    // A scale time of 0 reaches scale 1 in the first step.
    big_picture(255);
    auto at_once = boost::make_shared<GhostRenderer>(m_field.get(), small_ghost(0.0f));
    // Even a scale time of 0 needs one update, as construction alone does not finish the growth.
    EXPECT_FALSE(at_once->is_active());
    step(*at_once, 0.01f);
    EXPECT_TRUE(at_once->is_active());
    // The count covers both ghosts: only the one that grew announces its full size.
    EXPECT_EQ(std::count(m_field->m_actions.begin(), m_field->m_actions.end(), 11), 1);
}

TEST_F(GhostTest, TheBigGhostIsDrawnWavingOnTheAcceleratedPath)
{
    auto renderer = grown();
    m_field->m_acceleration_3d = true;
    renderer->draw(m_g);
    const IntPoint at = on(*renderer);
    EXPECT_TRUE(covered(at.x, at.y));
    // Kills the ghost directly, without the ten hits; half of the one-second fade is then stepped
    // through.
    renderer->ghost()->kill();
    step(*renderer, 0.5f);
    // The solid drawing has to go first, or its pixels would hide the faded alpha.
    m_screen.ClearBits();
    renderer->draw(m_g);
    EXPECT_GT(screen(on(*renderer).x, on(*renderer).y) >> 24, 0u);
    EXPECT_LT(screen(on(*renderer).x, on(*renderer).y) >> 24, 255u) << "half faded";
}

} // namespace
} // namespace rendertest
