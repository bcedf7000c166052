/*
 * Runs the catalogue's lookups and the search for a lamp and its key over small catalogues with
 * known answers. Each fixture fills its catalogue in the constructor, so a test starts from fresh
 * records and adds or erases what its own case needs. Lookup results are compared as lists of
 * names, order included.
 */
#include "CatalogueFixture.h"
#include "logic/DynamicObjData.h"
#include "logic/LightKeys.h"

#include <gtest/gtest.h>

using namespace logictest;

namespace {

// Keeps order and duplicates, so comparing the names also checks the sorting and that no record is
// listed twice.
std::vector<std::string> names(const std::vector<boost::shared_ptr<ObjData>>& objects)
{
    std::vector<std::string> result;
    for (const auto& object : objects)
        result.push_back(object->m_name);
    return result;
}

// "B" sorts before "a", and "\xC0" (a Cyrillic letter) after both.
class CatalogueLookupsTest : public ::testing::Test {
protected:
    CatalogueLookupsTest()
    {
        m_catalogue.presentation("pa", "cup").presentation("pB", "cup", {"gold"}).presentation("pc", "Cup");
        // "a" is only an item, "B" only randomable and the third record both, so the flag settings
        // can be told apart by their results.
        m_catalogue.still("a", "pa", "Kitchen").m_item = true;
        m_catalogue.still("B", "pB", "Hall").m_randomable = true;
        StaticObjData& c = m_catalogue.still("\xC0", "pc", "Kitchen");
        c.m_randomable = true;
        c.m_item = true;
        // This look is not in the catalogue. Lookups that go through the look pass the record
        // over, while those by kind and by group name still list it.
        m_catalogue.still("lost", "missing", "Attic");
        // Added in reverse order, to show that the names come back sorted.
        m_catalogue.m_objects.data().shadows["round"] = boost::make_shared<ShadowData>();
        m_catalogue.m_objects.data().shadows["long"] = boost::make_shared<ShadowData>();
    }
    Catalogue m_catalogue;
    const ObjsDataManager& objects() const { return m_catalogue.m_objects; }
};

TEST_F(CatalogueLookupsTest, SelectionsWalkTheCatalogueInByteOrderAndHonourTheFlags)
{
    // An empty key set asks for nothing, so only the flags and a missing look narrow the list.
    const KeysHolder none;
    // With randomable set, "a" drops out. With not_item set, "a" and "\xC0" drop out, as both are
    // items, which leaves "B" whatever the other flag says.
    struct Case {
        bool randomable, not_item;
        std::vector<std::string> expected;
    } cases[] = {
        {false, false, {"B", "a", "\xC0"}},
        {true, false, {"B", "\xC0"}},
        {false, true, {"B"}},
        {true, true, {"B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(objects().objs_with_keys(none, c.randomable, c.not_item)), c.expected);
    KeysHolder gold;
    gold.add("gold");
    EXPECT_EQ(names(objects().objs_with_keys(gold, false, false)), (std::vector<std::string>{"B"}));
    // "lost" falls between "a" and "\xC0" because std::string compares its characters as unsigned
    // bytes.
    EXPECT_EQ(
        names(objects().objs_of_kind(ObjData::static_kind)), (std::vector<std::string>{"B", "a", "lost", "\xC0"}));
    EXPECT_TRUE(objects().objs_of_kind(ObjData::compound_kind).empty());
}

TEST_F(CatalogueLookupsTest, TitlesAndPresentationsMatchByteForByte)
{
    struct Case {
        std::vector<boost::shared_ptr<ObjData>> found;
        std::vector<std::string> expected;
    } cases[] = {
        {objects().objs_with_title("cup", false, false), {"B", "a"}},
        {objects().objs_with_title("Cup", false, false), {"\xC0"}},
        {objects().objs_with_title("cup ", false, false), {}},
        {objects().objs_with_title("cup", false, true), {"B"}},
        {objects().objs_with_title("", false, false), {}}, // not the record whose look is missing
        {objects().objs_with_presentation("pa", false, false), {"a"}},
        {objects().objs_with_presentation("PA", false, false), {}},
        {objects().objs_with_presentation("missing", false, false), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(c.found), c.expected);
}

TEST_F(CatalogueLookupsTest, GroupsAndShadowsAreListedForTheEditor)
{
    EXPECT_EQ(objects().group_names(), (std::vector<std::string>{"Attic", "Hall", "Kitchen"}));
    EXPECT_EQ(names(objects().objs_of_group("Kitchen")), (std::vector<std::string>{"a", "\xC0"}));
    EXPECT_EQ(objects().shadow_names(), (std::vector<std::string>{"long", "round"}));
}

class LightKeysTest : public ::testing::Test {
protected:
    LightKeysTest()
    {
        // The lit looks hold "fire" as their turn-on key, and matches and flint carry the same
        // word among their ordinary keys. That shared word ties a lamp to the object that lights
        // it.
        m_catalogue.presentation("lamp_off").presentation("lamp_on", "", {}, "fire");
        m_catalogue.presentation("candle_on", "", {}, "fire").presentation("matches", "", {"fire"});
        m_catalogue.presentation("flint", "", {"fire"});
        m_catalogue.still("match", "matches");
        m_catalogue.still("flint", "flint");
    }
    Catalogue m_catalogue;
};

TEST_F(LightKeysTest, TheLampWhoseNameSortsLastAndTheFirstKeyCarrierFillTheRecord)
{
    m_catalogue.compound("candle", "candle_off", {{"wick", "candle_on"}});
    m_catalogue.compound("lamp", "lamp_off", {{"oil", "lamp_on"}});
    m_catalogue.compound("two_parts", "lamp_off", {{"oil", "lamp_on"}, {"wick", "candle_on"}});
    // "two_parts" and "unlit" sort after "lamp" but are not taken: one has two parts, the other a
    // part whose look is missing.
    m_catalogue.compound("unlit", "lamp_off", {{"oil", "missing"}});
    const LightKeys& keys = light_keys(m_catalogue.m_objects);
    EXPECT_EQ(keys.m_light_item, "oil");
    EXPECT_EQ(keys.m_lamp, "lamp");
    // Both "flint" and "match" have a look with the key "fire"; "flint" sorts first.
    EXPECT_EQ(keys.m_key_obj, "flint");
    EXPECT_EQ(keys.m_lamp_presentation, "lamp_off");
    EXPECT_EQ(keys.m_lit_presentation, "lamp_on");

    // Complete, it stays as it was built, and another catalogue has its own.
    m_catalogue.m_objects.data().objects.erase("lamp");
    EXPECT_EQ(light_keys(m_catalogue.m_objects).m_lamp, "lamp");
    Catalogue other;
    EXPECT_EQ(light_keys(other.m_objects).m_lamp, "");
}

TEST_F(LightKeysTest, WithoutALampTheRecordStaysEmptyOnEveryCall)
{
    // The look of the lid carries a key but has no light source, so the box does not count as a
    // lamp.
    m_catalogue.compound("box", "lamp_off", {{"lid", "matches"}});
    for (int call = 0; call < 2; ++call) {
        const LightKeys& keys = light_keys(m_catalogue.m_objects);
        // The joined text is empty only if all five fields are.
        EXPECT_EQ(
            keys.m_light_item + keys.m_lamp + keys.m_key_obj + keys.m_lamp_presentation + keys.m_lit_presentation, "");
    }
    // A lamp added later is found; the box's matches carry its key, and "box" sorts first.
    m_catalogue.compound("lamp", "lamp_off", {{"oil", "lamp_on"}});
    EXPECT_EQ(light_keys(m_catalogue.m_objects).m_key_obj, "box");
}

} // namespace
