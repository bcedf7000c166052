/*
 * Checks how the records of the object catalogue report the presentations they show and the keys
 * those carry. The tests build records on the stack and pass the fixture's catalogue handle with
 * each key question, so a record finds presentations by name without being entered itself.
 * Presentation names come from the record alone, with no catalogue passed. The last test checks
 * that copies of the handle see the same data.
 */
#include "KeySets.h"
#include "logic/AnimatedObjData.h"
#include "logic/CompoundObjData.h"
#include "logic/DynamicObjData.h"
#include "logic/ObjsDataManager.h"
#include "logic/StaticObjData.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <string>

using namespace tovak::brakken::logic;

namespace {

using logictest::keys;

// A catalogue with the presentations "ab" (keys a, b), "c" (key c) and "plain" (no keys).
class ObjDataTest : public ::testing::Test {
protected:
    ObjDataTest()
    {
        add_presentation("ab", {"a", "b"});
        add_presentation("c", {"c"});
        add_presentation("plain", {});
    }
    void add_presentation(const char* name, std::initializer_list<const char*> names)
    {
        auto presentation = boost::make_shared<PresentationData>();
        presentation->m_file_name = name;
        presentation->m_keys = keys(names);
        // The map key equals the file name, so a record that names "ab" finds this entry.
        m_objects.data().presentations[name] = presentation;
    }

    ObjsDataManager m_objects;
};

TEST_F(ObjDataTest, AStaticObjectCarriesTheKeysOfItsPresentation)
{
    StaticObjData object;
    object.set("chair", "ab");
    EXPECT_TRUE(object.contain_keys(m_objects, keys({})));
    EXPECT_TRUE(object.contain_keys(m_objects, keys({"a"})));
    EXPECT_TRUE(object.contain_keys(m_objects, keys({"a", "b"})));
    EXPECT_FALSE(object.contain_keys(m_objects, keys({"a", "c"})));
    // A name the catalogue lacks fails even for the empty key set, which a known presentation
    // satisfies above.
    object.set("chair", "missing");
    EXPECT_FALSE(object.contain_keys(m_objects, keys({})));
}

TEST_F(ObjDataTest, AnimatedAndCompoundObjectsCarryTheKeysOfAnyOnePresentation)
{
    AnimatedObjData animated;
    animated.m_steps.m_steps.resize(2);
    animated.m_steps.m_steps[0].presentation = "plain";
    animated.m_steps.m_steps[1].presentation = "c";
    EXPECT_TRUE(animated.contain_keys(m_objects, keys({"c"})));
    EXPECT_FALSE(animated.contain_keys(m_objects, keys({"a", "c"})));

    CompoundObjData compound;
    compound.m_presentation_name = "ab";
    compound.m_parts.push_back({"item", "c"});
    EXPECT_TRUE(compound.contain_keys(m_objects, keys({"b"})));
    EXPECT_TRUE(compound.contain_keys(m_objects, keys({"c"})));
    // "b" and "c" are each found alone above, but in different presentations; keys are not pooled
    // over the frame and its parts.
    EXPECT_FALSE(compound.contain_keys(m_objects, keys({"b", "c"})));
}

TEST_F(ObjDataTest, ADynamicObjectNeverCarriesKeysAndLogsTheQuestion)
{
    std::string logged;
    // The sink writes through a pointer to the local string, so it has to be taken out before that
    // string dies. The check in between is an EXPECT, which lets the removal run even when it
    // fails.
    platform::SetDebugSink([](std::string_view text, void* out) { *static_cast<std::string*>(out) += text; }, &logged);
    DynamicObjData dynamic;
    dynamic.m_name = "door";
    // "ab" does carry "a", so the false below comes from the kind of record and not from a missing
    // key.
    dynamic.m_presentations = {"ab"};
    EXPECT_FALSE(dynamic.contain_keys(m_objects, keys({"a"})));
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_NE(logged.find("DynamicObjData::contain_keys door"), std::string::npos) << logged;
}

TEST_F(ObjDataTest, PresentationNamesOfEachKind)
{
    StaticObjData still;
    still.set("cup", "ab");
    DynamicObjData dynamic;
    dynamic.m_presentations = {"closed", "open"};
    AnimatedObjData animated;
    animated.m_steps.m_steps.resize(2);
    animated.m_steps.m_steps[0].presentation = "first";
    animated.m_steps.m_steps[1].presentation = "second";
    // The index picks the current step, so the name is "second" while the list still gives both
    // steps in order.
    animated.m_steps.m_index = 1;
    CompoundObjData compound;
    compound.m_presentation_name = "frame";
    compound.m_parts = {{"x", "half"}, {"y", "full"}};

    // Records are held by reference to the base class, so the calls below reach each kind's own
    // answer.
    struct Case {
        const ObjData& object;
        std::string name;
        std::vector<std::string> names;
    } cases[] = {
        {still, "ab", {"ab"}},
        {dynamic, "open", {"closed", "open"}},
        {animated, "second", {"first", "second"}},
        {compound, "full", {"frame", "half", "full"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object.presentation_name(), c.name);
        EXPECT_EQ(c.object.presentation_names(), c.names);
    }
    // What a place naming the entry shows: a compound its incomplete look.
    EXPECT_EQ(obj_data_presentation_name(still), "ab");
    EXPECT_EQ(obj_data_presentation_name(dynamic), "open");
    EXPECT_EQ(obj_data_presentation_name(animated), "second");
    // Here the free function and the method differ: presentation_name() gave "full", the last
    // part.
    EXPECT_EQ(obj_data_presentation_name(compound), "frame");
}

TEST_F(ObjDataTest, RecordsWithoutStatesStepsOrPartsHaveNoPresentationName)
{
    DynamicObjData dynamic;
    AnimatedObjData animated;
    CompoundObjData compound;
    // The frame alone is not enough: without parts the compound's current name stays empty.
    compound.m_presentation_name = "frame";
    EXPECT_EQ(dynamic.presentation_name(), "");
    EXPECT_EQ(animated.presentation_name(), "");
    EXPECT_EQ(compound.presentation_name(), "");
}

TEST_F(ObjDataTest, CopiesOfTheHandleShareOneCatalogue)
{
    ObjsDataManager copy = m_objects;
    auto shadow = boost::make_shared<ShadowData>();
    copy.data().shadows["s"] = shadow;
    EXPECT_TRUE(m_objects.shadow_exist("s"));
    EXPECT_EQ(m_objects.shadow("s"), shadow);
    EXPECT_FALSE(m_objects.shadow_exist("S"));
    EXPECT_FALSE(m_objects.shadow("S"));
    EXPECT_FALSE(m_objects.obj_data("none"));
    // The fixture gave "ab" a file name and keys but no icon, so an existing presentation can
    // still lack a representation.
    EXPECT_FALSE(m_objects.has_representation("ab", PresentationData::icon));
}

} // namespace
