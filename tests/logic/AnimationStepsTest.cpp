/*
 * Checks how animation steps are read from keyed texts, how the current step advances, and how the
 * list is stored as bytes and read back. A flat document supplies the texts for the reading test,
 * and string buffers carry the streams. The other step tests fill the list directly, so they need
 * no document.
 */
#include "FlatDocument.h"
#include "library/Exception.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/AnimatedObjData.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tovak::brakken::logic;

namespace {

TEST(AnimationStepsTest, StepsAreReadUpToTheFirstMissingIndex)
{
    logictest::FlatDocument document;
    // State 1 is left out, so reading stops there and state 2 is not reached: one step comes back,
    // not two.
    document.values = {
        {"obj0/AnimatedObj/state0/presentation/@file_name", "closed"},
        {"obj0/AnimatedObj/state0/animation/@file_name", "opening"},
        {"obj0/AnimatedObj/state0/@animation_time", "1.5"},
        {"obj0/AnimatedObj/state0/@obj_new_name", "bird"},
        {"obj0/AnimatedObj/state0/@obj_new_position_delta", "10; -4"},
        {"obj0/AnimatedObj/state0/@obj_new_limitation", "disable_parent"},
        {"obj0/AnimatedObj/state2/presentation/@file_name", "never"},
    };
    AnimatedObjData object;
    object.read(document, "obj0");
    ASSERT_EQ(object.state_count(), 1u);
    const AnimationStep& step = object.m_steps.m_steps[0];
    EXPECT_EQ(step.presentation, "closed");
    EXPECT_EQ(step.animation, "opening");
    // 1.5 has an exact binary form, so the parsed time can be compared without a tolerance.
    EXPECT_EQ(step.animation_time, 1.5f);
    EXPECT_EQ(step.new_obj_name, "bird");
    EXPECT_EQ(step.position_delta, (tovak::math::Vector2<float>(10.0f, -4.0f)));
    EXPECT_EQ(step.limitation, limitation_disable_parent);
    // Reading leaves the index on the first step, which is why presentation_name gives "closed".
    EXPECT_EQ(object.m_steps.m_index, 0);
    EXPECT_EQ(object.presentation_name(), "closed");
}

TEST(AnimationStepsTest, LimitationsAreMatchedExactly)
{
    EXPECT_EQ(limitation_from_str("none"), limitation_none);
    EXPECT_EQ(limitation_from_str("disable_parent"), limitation_disable_parent);
    // These texts differ from a valid one by case or a trailing space, or are empty; each must be
    // refused with the text repeated unchanged in the message.
    for (const char* text : {"Disable_parent", "NONE", "", "disable_parent "}) {
        try {
            limitation_from_str(text);
            // Reached only when no exception came, so a text accepted by mistake fails the test.
            ADD_FAILURE() << text;
        } catch (const tovak::Exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Wrong limitation: ") + text);
        }
    }
}

TEST(AnimationStepsTest, AdvanceWrapsToTheFirstStep)
{
    AnimationSteps steps;
    steps.m_steps.resize(2);
    steps.m_index = 0;
    steps.advance();
    EXPECT_EQ(steps.m_index, 1);
    steps.advance();
    EXPECT_EQ(steps.m_index, 0);
}

TEST(AnimationStepsTest, StoredFormRoundTrips)
{
    AnimationSteps steps;
    steps.m_steps.resize(1);
    steps.m_steps[0].presentation = "a";
    steps.m_index = 0;
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    steps.write(out);
    // Pins the size for one step with a one-letter presentation, so a field added to or dropped
    // from the stored form shows up here.
    EXPECT_EQ(buffer.str().size(), 39u);

    AnimationStep second;
    second.presentation = "b";
    second.animation = "anim";
    second.animation_time = 2.5f;
    second.new_obj_name = "n";
    second.position_delta = {3.0f, -1.0f};
    second.limitation = limitation_disable_parent;
    steps.m_steps.push_back(second);
    steps.m_index = 1;
    std::stringbuf two;
    tovak::io::OStream out2(&two);
    steps.write(out2);

    // The buffer just written is read directly: a stringbuf keeps separate read and write
    // positions, so reading starts at the first byte.
    tovak::io::IStream in(&two);
    AnimationSteps read;
    read.read(in);
    EXPECT_TRUE(in.good());
    ASSERT_EQ(read.m_steps.size(), 2u);
    EXPECT_EQ(read.m_steps[1].animation, "anim");
    EXPECT_EQ(read.m_steps[1].animation_time, 2.5f);
    EXPECT_EQ(read.m_steps[1].position_delta, (tovak::math::Vector2<float>(3.0f, -1.0f)));
    EXPECT_EQ(read.m_steps[1].limitation, limitation_disable_parent);
    EXPECT_EQ(read.m_index, 1);
}

TEST(AnimationStepsTest, ACutStreamKeepsTheStepsReadBeforeIt)
{
    AnimationSteps steps;
    steps.m_steps.resize(2);
    steps.m_steps[0].presentation = "a";
    steps.m_steps[1].presentation = "b";
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    steps.write(out);
    std::string bytes = buffer.str();
    // Losing the last five bytes breaks the second step but leaves the first whole, and only the
    // whole one is kept.
    std::stringbuf cut(bytes.substr(0, bytes.size() - 5));
    tovak::io::IStream in(&cut);
    // With the usual mask the failed read would raise, and the steps kept so far could not be
    // looked at this simply.
    in.exceptions(0);
    AnimationSteps read;
    read.read(in);
    EXPECT_FALSE(in.good());
    ASSERT_EQ(read.m_steps.size(), 1u);
    EXPECT_EQ(read.m_steps[0].presentation, "a");
}

} // namespace
