/*
 * Plays an animated catalogue object through its steps in a running game. A click starts the
 * current step's animation, and game updates that add up to its time bring in the next step's look
 * and may leave a new object beside the clock. Depending on the step's limitation, that object
 * blocks further clicks while it lives. The tests follow this through the shown presentation, the
 * cursor, the recorded actions and the objects in the game.
 */
#include "logic/AnimatedObj.h"

#include "../CatalogueFixture.h"
#include "GameFixture.h"
#include "logic/AnimatedObjData.h"
#include "logic/GameActionData.h"

namespace gametest {
namespace {

class AnimatedObjTest : public GameTest {
protected:
    static AnimationStep step(const std::string& look, const std::string& animation, float time = 1.0f,
        const std::string& new_obj = {}, int32_t limitation = limitation_none)
    {
        AnimationStep result;
        result.presentation = look;
        result.animation = animation;
        result.animation_time = time;
        result.new_obj_name = new_obj;
        // The new object appears this far from the clock: from (100, 100) it lands at (110, 95).
        result.position_delta = {10.0f, -5.0f};
        result.limitation = limitation;
        return result;
    }

    // An animated catalogue object "clock" with those steps, put at (100, 100) on level 100.
    boost::shared_ptr<AnimatedObj> put_clock(const std::vector<AnimationStep>& steps)
    {
        auto record = boost::make_shared<AnimatedObjData>();
        record->m_name = "clock";
        record->m_steps.m_steps = steps;
        record->m_steps.m_index = 0;
        // The record has to be in the catalogue before put(), which looks it up by name. If no
        // object is created, the cast passes the null pointer on.
        m_creator->catalogue().data().objects["clock"] = record;
        return boost::dynamic_pointer_cast<AnimatedObj>(put("clock", at(100, 100)));
    }

    // The objects named `name` in the game.
    size_t count(const std::string& name) const
    {
        size_t found = 0;
        for (const auto& obj : m_game->objs()) {
            auto material = boost::dynamic_pointer_cast<MaterialObj>(obj);
            // Adds 1 for a match and 0 otherwise; objects that are not MaterialObj give a null
            // cast and are skipped.
            found += material && material->m_name == name;
        }
        return found;
    }
    boost::shared_ptr<MaterialObj> find(const std::string& name) const
    {
        for (const auto& obj : m_game->objs()) {
            auto material = boost::dynamic_pointer_cast<MaterialObj>(obj);
            if (material && material->m_name == name)
                return material;
        }
        return {};
    }
    // Clicks the clock and lets its animation end.
    void play(AnimatedObj& clock, float time = 1.0f)
    {
        // A failed ASSERT leaves this helper but not the calling test. The time passed on must
        // cover the step's animation, which lasts 1 by default.
        ASSERT_TRUE(clock.on_click());
        m_game->update(time);
    }
};

TEST_F(AnimatedObjTest, AStepLeavesItsObjectOnceAndWaitsUntilItIsTaken)
{
    catalogue("x", "x");
    empty_level();
    auto clock = put_clock({step("a.png", "a_anim", 1.0f, "x", limitation_disable_parent), step("b.png", "b_anim")});
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->presentation_name(), "a.png");
    m_game->update(0.0f);
    EXPECT_EQ(cursor_at(100, 100), cursor_lock_open);

    ASSERT_TRUE(clock->on_click());
    // While the animation plays the clock shows no presentation of its own.
    EXPECT_EQ(clock->presentation_name(), "");
    ASSERT_EQ(kinds(), (std::vector<int32_t>{3}));
    // The cast is unchecked; it relies on the assertion before it that exactly one action of kind
    // 3 was recorded.
    const auto& animation = static_cast<const GameActionAnimation&>(*m_creator->m_actions[0]->payload);
    EXPECT_EQ(animation.m_name, "a_anim");
    EXPECT_EQ(animation.m_presentation, clock->m_presentation);
    EXPECT_EQ(animation.m_time, 1.0f);

    m_game->update(0.5f); // still playing
    EXPECT_EQ(clock->presentation_name(), "");
    EXPECT_EQ(count("x"), 0u);
    // The two halves add up to the animation time of 1, and reaching it exactly is enough to end
    // the step.
    m_game->update(0.5f);
    EXPECT_EQ(clock->presentation_name(), "b.png");
    auto x = find("x");
    ASSERT_TRUE(x);
    // One level above the clock, which stands on 100.
    EXPECT_EQ(x->m_presentation->m_level, 101);
    EXPECT_EQ(x->m_presentation->m_point, (tovak::math::Point2<float>(110.0f, 95.0f)));

    // B is blocked while X lives.
    clear_events();
    // Events were cleared first, so the empty list below shows that the refused click recorded
    // nothing.
    EXPECT_FALSE(clock->can_animate());
    EXPECT_FALSE(clock->on_click());
    EXPECT_TRUE(kinds().empty());
    EXPECT_EQ(cursor_at(100, 100), cursor_pointer);
    m_game->take_obj(x.get());
    // The test's own pointer would keep the object alive after it is taken from the game.
    x.reset();
    m_game->update(0.0f);
    EXPECT_TRUE(clock->can_animate());
    play(*clock); // B
    EXPECT_EQ(clock->presentation_name(), "a.png");

    // A second whole cycle leaves no second X.
    play(*clock);
    play(*clock);
    play(*clock);
    // The first step has now played three times, yet its object was left once, and the count of 1
    // remains after the object is gone. With no X alive, the limitation no longer blocks the
    // second step.
    EXPECT_EQ(count("x"), 0u);
    EXPECT_EQ(clock->m_created[0].count, 1);
}

TEST_F(AnimatedObjTest, WithoutLimitationTheNextStepPlaysAtOnce)
{
    catalogue("x", "x");
    empty_level();
    auto clock = put_clock({step("a.png", "a_anim", 1.0f, "x"), step("b.png", "b_anim")});
    play(*clock);
    EXPECT_EQ(count("x"), 1u);
    // X is still in the game here, so its presence alone does not block the clock.
    EXPECT_TRUE(clock->can_animate());
    EXPECT_TRUE(clock->on_click());
}

TEST_F(AnimatedObjTest, AStepWithoutAnimationGivesOnlyTheLightSourceResult)
{
    empty_level();
    auto clock = put_clock({step("clock.png", "")});
    // With no animation to play, the click is refused and the step does not advance.
    EXPECT_FALSE(clock->on_click());
    EXPECT_TRUE(kinds().empty());
    auto look = boost::make_shared<PresentationData>();
    look->m_file_name = "clock.png";
    m_creator->catalogue().data().presentations["clock.png"] = look;
    light("clock", "", true);
    EXPECT_TRUE(clock->on_click());
    // After the light call the same click succeeds with one action of kind 4 and no animation, and
    // the look stays.
    EXPECT_EQ(kinds(), (std::vector<int32_t>{4}));
    EXPECT_EQ(clock->presentation_name(), "clock.png");
}

TEST_F(AnimatedObjTest, AnAnimatedRecordWithoutStepsIsRefusedByName)
{
    empty_level();
    // The capture has to exist before put_clock, since the refusal is logged during that call.
    logictest::LogCapture capture;
    const size_t before = m_game->objs().size();
    EXPECT_FALSE(put_clock({}));
    // The refused record leaves nothing behind among the game's objects.
    EXPECT_EQ(m_game->objs().size(), before);
    EXPECT_NE(capture.text().find("\"clock\" has no steps"), std::string::npos) << capture.text();
}

} // namespace
} // namespace gametest
