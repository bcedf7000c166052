// The particle effects: stars spaced along the drawn outline, the take effect's fade and its count
// at the field, the open effect's draws, sparkles and continuation, the tip stars that follow
// their object.
#include "gui/render/Effects.h"

#include "RenderFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/EffectRenderers.h"
#include "gui/render/ImageContours.h"
#include "gui/render/ObjRenderer.h"
#include "tests/support/GoldenImage.h"

#include <cmath>

namespace rendertest {
namespace {

uint32_t opaque_white(int, int) { return 0xFFFFFFFFu; }

class EffectsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Owns the picture that the effects see only through raw pointers; as a fixture member it
        // outlives the effects made in a test.
        m_star = painted(4, 4, opaque_white);
        // Gives each test the same random sequence, whichever tests ran before it.
        Engine::SeedRuntimeRand(1);
    }
    gui::EffectStars stars() { return {m_star.get(), m_star.get()}; }
    // Casting to a reference throws on the wrong type, so a test fails there instead of reading
    // through null. The result is valid only while the effect lives.
    static const gui::EffectRendererSimple& simple(const boost::shared_ptr<gui::BasicRenderer>& effect)
    {
        return dynamic_cast<const gui::EffectRendererSimple&>(*effect);
    }
    // Adds up all contours of the picture fitted to its own size, so the expected star counts come
    // from the measured outline rather than from four times the side.
    static float outline_length(const boost::shared_ptr<Engine::MemoryImage>& image)
    {
        gui::ImageContours contours(
            *image, fitted(static_cast<float>(image->mWidth), static_cast<float>(image->mHeight)));
        float total = 0.0f;
        for (size_t i = 0; i < contours.size(); ++i)
            total += contours.length(i);
        return total;
    }
    boost::shared_ptr<Engine::MemoryImage> m_star;
};

TEST_F(EffectsTest, StarsAreSpacedByTheIntervalOrByTheCap)
{
    field();
    struct Case {
        int side;
        float spacing;
    };
    // About 1000 px of outline: 200 stars every 5 px; about 100 px: a star every pixel.
    for (const Case c : {Case{252, 5.0f}, Case{26, 1.0f}}) {
        const auto image = painted(c.side, c.side, opaque_white);
        const float length = outline_length(image);
        const auto effect
            = gui::make_take_obj_effect(m_field.get(), stars(), image, {100, 50}, placed(0, 0, fitted(c.side, c.side)));
        const auto& particles = simple(effect).particles();
        // The spacing aims at 200 stars but never drops below one pixel: about 100 px would ask
        // for 0.5 and gets 1.
        const float spacing = std::max(1.0f, length / 200.0f);
        EXPECT_NEAR(spacing, c.spacing, 0.05f) << c.side;
        // Stars sit at 0, one spacing, two spacings and so on below the length, hence the rounding
        // up: 100 px at spacing 1 holds 100 stars, the last at 99.
        EXPECT_EQ(particles.size(), static_cast<size_t>(std::ceil(length / spacing))) << c.side;
        // Stops here if there are too few, because the checks below index the first two.
        ASSERT_GE(particles.size(), 2u);
        // Along the top edge from its first pixel, relative to the drawn position.
        EXPECT_EQ(particles[0].spot->position(), (Point{100, 50}));
        EXPECT_NEAR(particles[1].spot->position().x - 100.0f, spacing, 1e-3f) << c.side;
        EXPECT_EQ(particles[1].spot->position().y, 50.0f);
    }
}

TEST_F(EffectsTest, ATakeEffectFadesForASecondWhileTheFieldCountsIt)
{
    field();
    auto effect = gui::make_take_obj_effect(
        m_field.get(), stars(), painted(20, 20, opaque_white), {10, 10}, placed(10, 10, fitted(20, 20)));
    EXPECT_EQ(m_field->m_take_effects, 1);
    EXPECT_EQ(effect->plane(), -1);
    EXPECT_EQ(effect->draw_level(), 5000);
    EXPECT_FALSE(effect->visible_when_paused());
    // Nine steps make 0.9 seconds, just short of the end.
    for (int i = 0; i < 9; ++i)
        effect->update(0.1f);
    EXPECT_FALSE(effect->is_finished());
    // Half way the object is a dark silhouette: drawn black over the white screen.
    m_screen.GetBits()[15 * 800 + 15] = 0xFFFFFFFFu;
    effect->draw(m_g);
    EXPECT_LT(screen(15, 15) & 0xFFu, 0xFFu);
    // The second step carries the total clearly past one second, so rounding in the summed tenths
    // cannot decide the result.
    effect->update(0.1f);
    effect->update(0.1f);
    EXPECT_TRUE(effect->is_finished());
    // The field's count is read after the effect is destroyed, as that is when it must have been
    // given back.
    effect.reset();
    EXPECT_EQ(m_field->m_take_effects, 0);
}

TEST_F(EffectsTest, WithoutItsStarATakeEffectStillFades)
{
    field();
    // This overload gets no star pictures: the particles stay empty and the log names the missing
    // effect, but the fade runs on its own.
    auto effect
        = gui::make_take_obj_effect(m_field.get(), painted(20, 20, opaque_white), {0, 0}, placed(0, 0, fitted(20, 20)));
    EXPECT_TRUE(simple(effect).particles().empty());
    EXPECT_TRUE(m_log.contains("effect_take_obj")) << m_log.text();
    EXPECT_FALSE(effect->is_finished());
    effect->update(1.01f);
    EXPECT_TRUE(effect->is_finished());
}

TEST_F(EffectsTest, AnOpenEffectStartsItsStarsAndSparklesAndContinuesOnceAtTheEnd)
{
    field();
    // Must be declared before the effect, since destroying the effect can still run the
    // continuation that writes to it.
    int continued = 0;
    auto effect = gui::make_open_obj_effect(m_field.get(), stars(), painted(300, 300, opaque_white), {100, 100},
        placed(100, 100, fitted(300, 300)), [&] { ++continued; });
    const auto& particles = simple(effect).particles();
    size_t outline = 0;
    size_t sparkles = 0;
    for (const auto& particle : particles) {
        // The start time is the only mark that tells the two kinds apart. It is compared exactly,
        // so any other value counts as a failure.
        if (particle.start_time == 0.01f)
            ++outline;
        else if (particle.start_time == 0.0f)
            ++sparkles;
        else
            ADD_FAILURE() << particle.start_time;
    }
    // The outline is about 1200 px, so the spacing grows to about 6 and the count stays at 200.
    EXPECT_EQ(outline, 200u);
    EXPECT_EQ(sparkles, 900u);
    // The outline stars fly upward at 30 to 70 px/s.
    for (const auto& particle : particles) {
        if (particle.start_time != 0.01f)
            continue;
        const auto v = particle.spot->velocity();
        const float speed = std::hypot(v.x, v.y);
        // Screen y grows downward, so upward means a negative y. The speed limits leave 0.01 of
        // room for rounding.
        ASSERT_LE(v.y, 0.0f);
        ASSERT_GE(speed, 29.99f);
        ASSERT_LE(speed, 70.01f);
    }
    // Checks before each step that nothing has continued yet, so the call must come from the very
    // step that finishes the effect. The limit of 15 keeps a stuck effect from looping for ever.
    for (int i = 0; i < 15 && !effect->is_finished(); ++i) {
        EXPECT_EQ(continued, 0);
        effect->update(0.1f);
    }
    EXPECT_TRUE(effect->is_finished());
    EXPECT_EQ(continued, 1);
    // Neither a further update nor the destruction may call it a second time.
    effect->update(0.1f);
    effect.reset();
    EXPECT_EQ(continued, 1);
}

TEST_F(EffectsTest, AnOpenEffectDroppedEarlyOrFinishedAheadStillContinuesOnce)
{
    field();
    int continued = 0;
    auto effect = gui::make_open_obj_effect(m_field.get(), stars(), painted(10, 10, opaque_white), {0, 0},
        placed(0, 0, fitted(10, 10)), [&] { ++continued; });
    effect->update(0.1f);
    // Destroying the effect after 0.1 seconds must still run the continuation, or whatever waits
    // for it would never go on.
    effect.reset();
    EXPECT_EQ(continued, 1) << "dropped with its stars alive";

    continued = 0;
    effect = gui::make_open_obj_effect(m_field.get(), stars(), painted(10, 10, opaque_white), {0, 0},
        placed(0, 0, fitted(10, 10)), [&] { ++continued; });
    // Runs the continuation at once; the updates and the destruction that follow must then leave
    // it alone.
    dynamic_cast<gui::OpenObjRenderer&>(*effect).finish_opening();
    EXPECT_EQ(continued, 1) << "finished ahead, as before a save";
    for (int i = 0; i < 15; ++i)
        effect->update(0.1f);
    EXPECT_TRUE(effect->is_finished());
    effect.reset();
    EXPECT_EQ(continued, 1);
}

TEST_F(EffectsTest, TipStarsFollowTheirObjectAndDriftOutward)
{
    object("cup", painted(20, 20, opaque_white));
    field();
    const auto cup = put("cup", placed(100, 100, fitted(20, 20)));
    auto renderer = boost::make_shared<gui::ObjRenderer>(m_field.get(), cup);
    m_field->add_renderer(renderer);
    renderer->update(0.0f);
    renderer->draw(m_g);
    const auto effect = gui::make_tip_effect(
        m_field.get(), stars(), renderer->drawer().image(), cup->m_presentation->m_params, renderer);
    const auto& particles = simple(effect).particles();
    ASSERT_FALSE(particles.empty());
    std::vector<Point> before;
    // Copies the positions, because the particles are read live and will have moved by the time of
    // the comparison.
    for (const auto& particle : particles)
        before.push_back(particle.spot->position());
    // The first star, at the picture's top-left, flies away from its centre.
    EXPECT_LT(particles[0].spot->velocity().x, 0.0f);
    EXPECT_LT(particles[0].spot->velocity().y, 0.0f);

    cup->m_presentation.edit().m_point.x += 10.0f;
    renderer->update(0.0f);
    renderer->draw(m_g);
    // A step of zero time leaves out the stars' own drift, so the 10 px that remain come from the
    // object alone.
    effect->update(0.0f);
    for (size_t i = 0; i < particles.size(); ++i)
        EXPECT_EQ(particles[i].spot->position(), (before[i] + tovak::math::Vector2<float>{10, 0})) << i;

    // The field and the test each hold the renderer. Once both let go it is gone, which shows that
    // the effect does not keep it alive and ends with it.
    m_field->m_renderers.clear();
    renderer.reset();
    EXPECT_TRUE(effect->is_finished());
}

TEST_F(EffectsTest, ATipMakesThreeEffectsOneASecond)
{
    object("cup", painted(10, 10, opaque_white));
    field();
    const auto renderer
        = boost::make_shared<gui::ObjRenderer>(m_field.get(), put("cup", placed(50, 50, fitted(10, 10))));
    m_field->add_renderer(renderer);
    renderer->update(0.0f);
    renderer->draw(m_g);
    // The pointer cast gives null for other renderers, so the object's own renderer in the same
    // list is not counted.
    const auto effects = [&] {
        return std::count_if(m_field->m_renderers.begin(), m_field->m_renderers.end(),
            [](const auto& r) { return dynamic_cast<gui::EffectTipRenderer*>(r.get()) != nullptr; });
    };
    renderer->start_tips_lights();
    for (const float at : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f}) {
        // Time moves only through the field's clock while the update gets a zero step, so the
        // effects must be scheduled by that clock.
        m_field->m_time = at;
        renderer->update(0.0f);
        // Gives 1, 1, 2, 2, 3, 3 for the six times: a new effect at 0, 1 and 2 seconds, and none
        // at 3.
        EXPECT_EQ(effects(), static_cast<long>(std::floor(std::min(at, 2.0f))) + 1) << at;
    }
}

TEST_F(EffectsTest, AnOpenEffectHalfWay)
{
    field();
    // A soft round star of 9 x 9 and a night-blue screen.
    const auto star = painted(9, 9, [](int x, int y) {
        const float r = std::hypot(static_cast<float>(x) - 4.0f, static_cast<float>(y) - 4.0f) / 4.5f;
        // Alpha falls off in a straight line from 255 at the centre to 28 at the middle of an
        // edge. The corners lie beyond the radius, and without the lower limit a negative float
        // would be converted to unsigned, which is undefined.
        const auto v = static_cast<uint32_t>(std::max(0.0f, 1.0f - r) * 255.0f);
        return (v << 24) | 0xFFE8A0u;
    });
    for (int i = 0; i < 800 * 600; ++i)
        m_screen.GetBits()[i] = 0xFF101828u;
    // A chest-sized object of 160 x 100 with a rounded lid: the outline is not a plain box.
    const auto chest = painted(160, 100, [](int x, int y) {
        // Clears the upper corners: 0, 0 is about 85 from the point 80, 30 and turns transparent,
        // while 80, 0 is 30 away and stays.
        const bool lid = y < 30 && std::hypot(static_cast<float>(x) - 80.0f, static_cast<float>(y) - 30.0f) > 80.0f;
        return lid ? 0u : 0xFF8B5A2Bu;
    });
    // Seeds again right before the effect is made, so the picture does not depend on random
    // numbers drawn during the setup above.
    Engine::SeedRuntimeRand(1);
    auto effect = gui::make_open_obj_effect(
        m_field.get(), {star.get(), star.get()}, chest, {320, 250}, placed(320, 250, fitted(160, 100)), {});
    // Ten steps of 0.05 bring the effect to half a second. Another seed, or another number or
    // order of random draws, would move the stars and no longer match the stored picture.
    for (int i = 0; i < 10; ++i)
        effect->update(0.05f);
    effect->draw(m_g);
    EXPECT_TRUE(TestSupport::MatchesGolden(
        "gui/render/open-effect-half-way", TestSupport::Picture{m_screen.GetBits(), 800, 600, 800 * 4}));
}

} // namespace
} // namespace rendertest
