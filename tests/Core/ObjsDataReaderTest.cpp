/*
 * Checks how the object catalogue is built from the static, animated, compound and shadow XML
 * files plus an optional file of scaling factors, and how dynamic objects are added from a level
 * document. Most tests write small files into a temporary folder, call reload(true) and look at
 * the resulting objects and presentations through objects(). Numbered elements and attributes
 * count up from 0 and reading stops at the first gap, so test data has to be numbered without
 * holes unless the hole is the point. One reader is often reloaded several times within a test,
 * and entries from earlier readings stay in its catalogue.
 */
#include "Core/ObjsDataReader.h"

#include "CatalogueFixture.h"
#include "LogCapture.h"
#include "library/Exception.h"
#include "library/Failure.h"
#include "library/ui/XmlFile.h"
#include "logic/AnimatedObjData.h"
#include "logic/CompoundObjData.h"
#include "logic/DynamicObjData.h"
#include "logic/StaticObjData.h"
#include "tests/library/TestFolder.h"

#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>
#include <cstring>
#include <filesystem>
#include <stdexcept>

using namespace tovak::brakken;
using core::ObjsDataReader;
using tovak::math::Vector2;

namespace {

// A scalings file: the stream header, a version byte, the count, then (name, factor) pairs.
std::string scalings(const std::vector<std::pair<std::string, float>>& factors)
{
    // With the number that follows, this header takes 17 + 4 = 21 bytes.
    std::string bytes = "tovak::io::Stream";
    // Appends a number as four bytes, lowest first, whatever the byte order of the machine: 2
    // becomes 02 00 00 00.
    auto i32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    i32(2);
    bytes += '\0';
    i32(static_cast<uint32_t>(factors.size()));
    for (const auto& [name, factor] : factors) {
        i32(static_cast<uint32_t>(name.size()));
        bytes += name;
        uint32_t bits;
        // Copies the float's bit pattern, so the factor is stored exactly and not converted to an
        // integer.
        std::memcpy(&bits, &factor, 4);
        i32(bits);
    }
    return bytes;
}

// A catalogue in a temporary folder: the four XML files (empty lists unless written) and the
// settings pointing at it.
class ObjsDataReaderTest : public ::testing::Test {
protected:
    // The reader is a member and so already constructed when this body sets the folders. The tests
    // therefore depend on it looking the folders up when it reloads, not when it is constructed.
    ObjsDataReaderTest()
    {
        std::filesystem::create_directories(m_folder / "objects");
        std::filesystem::create_directories(m_folder / "images/shadows");
        // The helpers return a path ending in a slash for an empty name. It is cut off here
        // because the reader puts its own slash between folder and file name.
        m_settings.set<std::string>("data/@objects_folder", objects("").substr(0, objects("").size() - 1));
        m_settings.set<std::string>("data/@objects_images_folder", images("").substr(0, images("").size() - 1));
        for (const char* name : {"Static.xml", "Animated.xml", "Compound.xml"})
            write(objects(name), "");
        write(images("shadows/shadows.xml"), "");
    }
    std::string objects(const std::string& name) const { return m_folder / ("objects/" + name); }
    std::string images(const std::string& name) const { return m_folder / ("images/" + name); }
    // Wraps the body in a root element, so callers pass just the numbered entries and an empty
    // body gives a valid empty list.
    static void write(const std::string& path, const std::string& body)
    {
        tovak::test::write_file(path, "<objects>\n" + body + "</objects>\n");
    }
    // Gives null when the name belongs to an object of another kind, which lets a test check the
    // kind and the presence together.
    template <class Kind>
    boost::shared_ptr<Kind> object(const std::string& name) const
    {
        return boost::dynamic_pointer_cast<Kind>(m_reader.objects().obj_data(name));
    }
    boost::shared_ptr<logic::PresentationData> presentation(const std::string& name) const
    {
        return m_reader.objects().presentation(name);
    }

    tovak::test::TestFolder m_folder;
    coretest::Settings m_settings;
    coretest::MemoryPictures m_pictures;
    ObjsDataReader m_reader;
};

TEST_F(ObjsDataReaderTest, StaticObjectsAreReadUpToTheFirstMissingName)
{
    // obj3 has no name and ends the list, so the named obj4 after it is not read and three objects
    // remain. The keys follow the same rule: key2 is missing, so key3 is left out.
    write(objects("Static.xml"), R"(
  <obj0><name value="cup"/><group value="Kitchen"/><item value="true"/><randomable value="1"/>
    <presentation file_name="cup_p" title_key="t_cup" key0="k" key1="j" key3="never"/></obj0>
  <obj1><name value="pen"/><presentation file_name="pen_p"/></obj1>
  <obj2><name value="box"/></obj2>
  <obj3><group value="Lost"/></obj3>
  <obj4><name value="late"/></obj4>
)");
    m_reader.reload(true);
    EXPECT_EQ(m_reader.objects().data().objects.size(), 3u);
    EXPECT_FALSE(m_reader.objects().obj_data_exist("late"));
    auto cup = object<logic::StaticObjData>("cup");
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->m_group, "Kitchen");
    EXPECT_TRUE(cup->m_item);
    EXPECT_TRUE(cup->m_randomable);
    EXPECT_EQ(cup->m_presentation_name, "cup_p");
    auto pen = object<logic::StaticObjData>("pen");
    // The values of an object that states neither group nor flags: the group Others, and false for
    // both flags.
    EXPECT_EQ(pen->m_group, "Others");
    EXPECT_FALSE(pen->m_item);
    EXPECT_FALSE(pen->m_randomable);
    EXPECT_EQ(presentation("cup_p")->m_title_key, "t_cup");
    EXPECT_EQ(presentation("cup_p")->m_keys.keys(), (std::set<std::string>{"j", "k"}));
    // An object without a presentation element reads the presentation of the empty name.
    EXPECT_EQ(object<logic::StaticObjData>("box")->m_presentation_name, "");
    EXPECT_TRUE(m_reader.objects().presentation_exist(""));
}

TEST_F(ObjsDataReaderTest, AScalingFactorScalesTheJunctionPoint)
{
    tovak::test::write_file(objects("scalings.dat"), scalings({{"p", 2.0f}}));
    // 21 bytes of header, 1 version byte, 4 for the count, 4 for the name length, 1 for the name
    // and 4 for the factor: 35.
    EXPECT_EQ(std::filesystem::file_size(objects("scalings.dat")), 35u);
    write(objects("Static.xml"), R"(
  <obj0><name value="a"/><presentation file_name="p" junction_point="10;4"/></obj0>
  <obj1><name value="b"/><presentation file_name="q" junction_point="10;4"/></obj1>
)");
    m_reader.reload(true);
    EXPECT_EQ(m_reader.scalings().at("p"), 2.0f);
    // Both coordinates are multiplied by the factor of the presentation's file name: 10 * 2 = 20
    // and 4 * 2 = 8. The presentation q has no factor and keeps 10;4.
    EXPECT_EQ(presentation("p")->m_junction_point, (Vector2<float>(20.0f, 8.0f)));
    EXPECT_EQ(presentation("q")->m_junction_point, (Vector2<float>(10.0f, 4.0f)));

    // The scalings file is optional. Reloading without it succeeds and drops the factors of the
    // previous reading.
    std::filesystem::remove(objects("scalings.dat"));
    m_reader.reload(true);
    EXPECT_TRUE(m_reader.scalings().empty());

    const std::string whole = scalings({{"p", 2.0f}, {"q", 3.0f}});
    // Cutting two bytes leaves half of the factor of q. The reading fails, but p was complete and
    // already stored, which is why one entry is left at the end.
    tovak::test::write_file(objects("scalings.dat"), whole.substr(0, whole.size() - 2));
    try {
        m_reader.reload(true);
        ADD_FAILURE() << "no failure";
    } catch (const tovak::io::Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("scalings.dat"), std::string::npos) << failure.what();
    }
    EXPECT_EQ(m_reader.scalings().size(), 1u);
}

TEST_F(ObjsDataReaderTest, APresentationReadTwiceKeepsWhatTheLaterReadingLacks)
{
    // Both objects name the presentation p, so the second element is read into the entry the first
    // one filled. It carries just a key, which shows what happens to each attribute it leaves out.
    write(objects("Static.xml"), R"(
  <obj0><name value="a"/><presentation file_name="p" title_key="first" takeable="false" take_by_box="true"
      junction_point="1;2" num_rows="3" additive="true" play_time="1.5" lighting_center="5;6" key0="x"
      ><light_source fire_presentation="fire"/></presentation></obj0>
  <obj1><name value="b"/><presentation file_name="p" key0="y"/></obj1>
)");
    m_reader.reload(true);
    auto p = presentation("p");
    // Title, the two take flags, the junction point and the keys are overwritten at each reading,
    // with a default when absent: takeable goes back to true, and the key x gives way to y.
    EXPECT_EQ(p->m_title_key, "");
    EXPECT_TRUE(p->m_takeable);
    EXPECT_FALSE(p->m_take_by_box);
    EXPECT_EQ(p->m_junction_point, (Vector2<float>(0.0f, 0.0f)));
    EXPECT_EQ(p->m_keys.keys(), (std::set<std::string>{"y"}));
    // Rows, the additive flag, play time, lighting centre and light source are written just when
    // present, so the first reading's values survive. A catalogue that shares a presentation
    // between objects depends on this split.
    EXPECT_EQ(p->m_rows, 3u);
    EXPECT_TRUE(p->m_additive);
    EXPECT_EQ(p->m_play_time, 1.5f);
    EXPECT_EQ(p->m_lighting_center, (Vector2<float>(5.0f, 6.0f)));
    ASSERT_TRUE(p->m_light_source);
    EXPECT_EQ(p->m_light_source->m_fire_presentation, "fire");
}

TEST_F(ObjsDataReaderTest, EachLightSourceAttributeMakesALightSource)
{
    // One attribute per presentation, so each is shown to be enough on its own. The position in
    // this list is the number in the names l0 to l4 checked below.
    const char* attributes[] = {"fire_presentation=\"f\"", "fire_point=\"3; 4\"", "lighting_image=\"glow\"",
        "turn_on_obj_key=\"match\"", "turn_off_available=\"true\""};
    std::string body = "<obj0><name value=\"plain\"/><presentation file_name=\"plain\"/></obj0>\n";
    for (int i = 0; i < 5; ++i) {
        // Elements are numbered one higher than the names because obj0 is the plain object, and a
        // gap in the numbering would end the list.
        body += "<obj" + std::to_string(i + 1) + "><name value=\"n" + std::to_string(i)
            + "\"/><presentation file_name=\"l" + std::to_string(i) + "\"><light_source " + attributes[i]
            + "/></presentation></obj" + std::to_string(i + 1) + ">\n";
    }
    write(objects("Static.xml"), body);
    m_reader.reload(true);
    EXPECT_FALSE(presentation("plain")->m_light_source);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(presentation("l" + std::to_string(i))->m_light_source) << i;
    EXPECT_EQ(presentation("l1")->m_light_source->m_fire_point, (Vector2<float>(3.0f, 4.0f)));
    EXPECT_EQ(presentation("l3")->m_light_source->m_turn_on_obj_key, "match");
    EXPECT_TRUE(presentation("l4")->m_light_source->m_turn_off_available);
    EXPECT_FALSE(presentation("l3")->m_light_source->m_turn_off_available);
}

TEST_F(ObjsDataReaderTest, PlayTimeIsReadInSeconds)
{
    struct Case {
        // The words true and false are accepted as well as numbers and count as 1 and 0 seconds.
        // Each case writes the attribute, since the same presentation is reused and a missing one
        // would leave the previous case's time in place.
        const char* text;
        float seconds;
    } cases[] = {{"1.5", 1.5f}, {"true", 1.0f}, {"false", 0.0f}, {"3", 3.0f}};
    for (const Case& c : cases) {
        write(objects("Static.xml"),
            std::string("<obj0><name value=\"a\"/><presentation file_name=\"p\" play_time=\"") + c.text
                + "\"/></obj0>");
        m_reader.reload(true);
        EXPECT_EQ(presentation("p")->m_play_time, c.seconds) << c.text;
    }
}

TEST_F(ObjsDataReaderTest, AnimatedAndCompoundObjects)
{
    // state1 is absent, so reading ends after state0 and the presentation of state2 is not even
    // entered in the catalogue. The presentation and the animation of a state are separate
    // entries, each under its own file name.
    write(objects("Animated.xml"), R"(
  <obj0><name value="clock"/><AnimatedObj>
    <state0 animation_time="2" obj_new_name="bird" obj_new_limitation="none">
      <presentation file_name="clock_0" key0="tick"/><animation file_name="clock_anim" num_rows="4"/></state0>
    <state2><presentation file_name="clock_2"/></state2>
  </AnimatedObj></obj0>
)");
    // state1 exists but has no presentation, which ends the parts just as a missing element would:
    // one part remains and the wick is not read.
    write(objects("Compound.xml"), R"(
  <obj0><name value="lamp"/><CompoundObj><presentation file_name="lamp_empty"/>
    <state0 item_obj_name="bulb"><presentation file_name="lamp_bulb"/></state0>
    <state1 item_obj_name="oil"/>
    <state2 item_obj_name="wick"><presentation file_name="lamp_wick"/></state2>
  </CompoundObj></obj0>
)");
    m_reader.reload(true);
    auto clock = object<logic::AnimatedObjData>("clock");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->state_count(), 1u);
    EXPECT_EQ(clock->m_steps.m_steps[0].new_obj_name, "bird");
    EXPECT_EQ(presentation("clock_0")->m_keys.keys(), (std::set<std::string>{"tick"}));
    EXPECT_EQ(presentation("clock_anim")->m_rows, 4u);
    EXPECT_FALSE(m_reader.objects().presentation_exist("clock_2"));

    auto lamp = object<logic::CompoundObjData>("lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->m_presentation_name, "lamp_empty");
    ASSERT_EQ(lamp->m_parts.size(), 1u);
    EXPECT_EQ(lamp->m_parts.front().m_item_obj_name, "bulb");
    EXPECT_TRUE(m_reader.objects().presentation_exist("lamp_bulb"));
    EXPECT_FALSE(m_reader.objects().presentation_exist("lamp_wick"));
}

TEST_F(ObjsDataReaderTest, AWrongLimitationStopsTheReading)
{
    // An unknown limitation is not replaced by a default. The exception carries the text exactly
    // as written in the file.
    write(objects("Animated.xml"), R"(<obj0><name value="a"/><AnimatedObj>
      <state0 obj_new_limitation="Disable_parent"><presentation file_name="p"/></state0></AnimatedObj></obj0>)");
    try {
        m_reader.reload(true);
        ADD_FAILURE() << "no failure";
    } catch (const tovak::Exception& e) {
        EXPECT_STREQ(e.what(), "Wrong limitation: Disable_parent");
    }
}

TEST_F(ObjsDataReaderTest, ShadowsAndReloadsKeepEveryEntry)
{
    write(objects("Static.xml"), R"(<obj0><name value="gone"/><presentation file_name="gone_p"/></obj0>
      <obj1><name value="stays"/><presentation file_name="stays_p"/></obj1>)");
    write(images("shadows/shadows.xml"), R"(<obj0 file_name="round" junction_point="3;-2" num_rows="2"/>
      <obj1 file_name="flat"/>)");
    m_reader.reload(true);
    // These pointers are held across the reload to show that it updates objects in place. Code
    // that keeps such a pointer goes on seeing the current data.
    const boost::shared_ptr<logic::ObjData> gone = m_reader.objects().obj_data("gone");
    const boost::shared_ptr<logic::ObjData> stays = m_reader.objects().obj_data("stays");
    // Shadow attributes stand on the numbered element itself, without a presentation element, and
    // the row count is 1 when not given.
    EXPECT_EQ(m_reader.objects().shadow("round")->m_junction_point, (Vector2<float>(3.0f, -2.0f)));
    EXPECT_EQ(m_reader.objects().shadow("round")->m_rows, 2u);
    EXPECT_EQ(m_reader.objects().shadow("flat")->m_rows, 1u);

    write(objects("Static.xml"), R"(<obj0><name value="stays"/><group value="Moved"/>
      <presentation file_name="stays_p"/></obj0>)");
    m_reader.reload(true);
    // An object that has disappeared from the file stays in the catalogue under the same pointer;
    // a reload adds and updates but does not remove.
    EXPECT_EQ(m_reader.objects().obj_data("gone"), gone);
    EXPECT_EQ(m_reader.objects().obj_data("stays"), stays);
    EXPECT_EQ(stays->m_group, "Moved");
}

TEST_F(ObjsDataReaderTest, ANameUnderTwoKindsIsRefusedNamingIt)
{
    write(objects("Static.xml"), R"(<obj0><name value="twin"/><presentation file_name="p"/></obj0>)");
    // Static objects are read before compound ones, so the second twin is the one refused. The
    // message has to give both the name and the file that brought the duplicate, and the static
    // object stays.
    write(objects("Compound.xml"), R"(<obj0><name value="twin"/><CompoundObj><presentation file_name="q"/>
      </CompoundObj></obj0>)");
    try {
        m_reader.reload(true);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("twin"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Compound.xml"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(object<logic::StaticObjData>("twin"));
}

TEST_F(ObjsDataReaderTest, MissingOrBrokenRequiredFilesRaise)
{
    std::filesystem::remove(images("shadows/shadows.xml"));
    try {
        m_reader.reload(true);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        // The message joins the words and the path without a space between them, and the test
        // compares it whole.
        EXPECT_EQ(std::string(e.what()), "Cannot open" + images("shadows/shadows.xml"));
    }
    // The shadows file is put back first, so the broken Animated.xml is the one cause of the next
    // failure.
    write(images("shadows/shadows.xml"), "");
    tovak::test::write_file(objects("Animated.xml"), "<objects><obj0><name value=\"a\"/></obj0><broken");
    // The name of a broken file is looked for in the log here; the exception is checked by its
    // type alone.
    coretest::LogCapture log;
    EXPECT_THROW(m_reader.reload(true), std::runtime_error);
    EXPECT_TRUE(log.contains("Animated.xml")) << log.text();
}

TEST_F(ObjsDataReaderTest, DynamicObjectsComeFromALevelsOwnDocument)
{
    const std::string level = m_folder / "level.xml";
    // The door has a name element, nameless has none, and the chest takes the name of an object
    // that is static in the catalogue.
    tovak::test::write_file(level, R"(<level><door change_state_sound="creak"><name value="door"/>
      <state0 file_name="door_shut"/><state1 file_name="door_open" key0="brass"/></door>
      <nameless/><chest><name value="cup"/></chest></level>)");
    write(objects("Static.xml"), R"(<obj0><name value="cup"/><presentation file_name="cup_p"/></obj0>)");
    m_reader.reload(true);
    tovak::ui::XmlFile document;
    ASSERT_TRUE(document.load(level.c_str()));
    // An element without a name gives an empty string and no exception, so a caller can tell it
    // from a read object by the result.
    EXPECT_EQ(m_reader.read_dynamic_obj(document, "nameless", level), "");
    // The door has to be entered before its presentations are read, because those are attached to
    // the object of that name.
    EXPECT_EQ(m_reader.read_dynamic_obj(document, "door", level), "door");
    EXPECT_EQ(m_reader.read_obj_presentation("door", document, "door/state0"), "door_shut");
    EXPECT_EQ(m_reader.read_obj_presentation("door", document, "door/state1"), "door_open");
    auto door = object<logic::DynamicObjData>("door");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->m_change_state_sound, "creak");
    EXPECT_EQ(door->m_presentations, (std::vector<std::string>{"door_shut", "door_open"}));
    // Each reading appends a presentation and also makes it the current one, so the state read
    // last decides what the door shows.
    EXPECT_EQ(door->presentation_name(), "door_open");
    // Presentations can be attached to dynamic objects alone, and a dynamic object may not take a
    // name already used by another kind. Both attempts raise.
    EXPECT_THROW(m_reader.read_obj_presentation("cup", document, "door/state0"), std::runtime_error);
    EXPECT_THROW(m_reader.read_dynamic_obj(document, "chest", level), std::runtime_error);
}

} // namespace

namespace {

// The reader with the folders' first settings, run in a fresh current folder.
class DefaultFoldersTest : public ::testing::Test {
protected:
    DefaultFoldersTest() : m_previous(std::filesystem::current_path())
    {
        tovak::ui::app_config().refresh_values();
        std::filesystem::current_path(m_folder.path());
    }
    // The body runs before the members are destroyed, so the temporary folder is no longer the
    // current one when its own destructor runs.
    ~DefaultFoldersTest() override { std::filesystem::current_path(m_previous); }

    std::filesystem::path m_previous;
    tovak::test::TestFolder m_folder;
};

TEST_F(DefaultFoldersTest, AMissingStaticFileRaisesAfterTheScalingsWereRead)
{
    // Written with forward slashes, while the reader's own setting uses backslashes as the message
    // below shows; both have to lead to the same folder.
    std::filesystem::create_directories("data/Logic/Objects");
    tovak::test::write_file("data/Logic/Objects/scalings.dat", scalings({{"p", 2.0f}}));
    ObjsDataReader reader;
    try {
        reader.reload(true);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot opendata\\Logic\\Objects/Static.xml");
    }
    // The factors are read before Static.xml is opened, and the failure does not undo them.
    EXPECT_EQ(reader.scalings().at("p"), 2.0f);
}

} // namespace
