/*
 * Checks what loading a level file leaves in its layout: object records with their states and
 * levels, windows, planes, sound file names and places. The loading tests write XML and, where
 * needed, a placement file into the scratch folder, call start() and read the LevelMarking of the
 * returned game, so files and catalogue must be ready before that call. Several tests share the
 * same XML pieces, so a change to one of them shifts the expected lists in each. The last two
 * tests build Windows and Planes directly and load no level.
 */
#include "LevelFixture.h"
#include "logic/DynamicObjData.h"
#include "logic/Planes.h"
#include "logic/Windows.h"

#include <cmath>

namespace leveltest {
namespace {

// The odd parts are deliberate input for the expectations below. The position "12" of state1 has
// one number and reads as (12, 0), state2 is dropped for want of a level, and dyn_obj2 is not
// reached because dyn_obj1 is absent and reading stops at the gap.
const std::string kLockedDoor
    = "<dyn_obj0 id=\"door\" locked=\"true\" key_name=\"key\"><name value=\"door\"/>"
      "<mini_game type=\"puzzle\" id=\"p1\"/>"
      "<state0 plane_index=\"0\" position=\"10;20\" level=\"5\"><presentation file_name=\"door_shut.png\"/></state0>"
      "<state1 plane_index=\"0\" position=\"12\" level=\"3\"><presentation file_name=\"door_open.png\"/></state1>"
      "<state2 plane_index=\"0\" position=\"1;1\"><presentation file_name=\"door_gone.png\"/></state2>"
      "</dyn_obj0>"
      "<dyn_obj2 id=\"never\"><name value=\"never\"/></dyn_obj2>";
// The vase has no position and lands at (0, 0); the lamp's position has a space after the
// semicolon and still reads as (7, 8). Both become records of the same type as the door, with one
// state each.
const std::string kPlain = "<obj0 level=\"5\"><name value=\"vase\"/><presentation file_name=\"vase.png\"/></obj0>"
                           "<obj1 plane_index=\"0\" position=\"7; 8\" level=\"10\"><name value=\"lamp\"/>"
                           "<presentation file_name=\"lamp.png\"/></obj1>";

class LevelLayoutTest : public LevelTest { };

TEST_F(LevelLayoutTest, ReadsObjectsWithRankedLevelsAndAsksTheCreatorInOrder)
{
    write_level(by_title("") + kOneWindow + kLockedDoor + kPlain);
    LevelMarking& layout = start().level_marking();

    ASSERT_EQ(layout.m_objs.size(), 3u);
    const DynObjPlacement& door = layout.m_objs[0];
    EXPECT_EQ(door.m_name, "door");
    EXPECT_EQ(door.m_id, "door");
    EXPECT_TRUE(door.m_locked);
    EXPECT_EQ(door.m_key_name, "key");
    EXPECT_EQ(door.m_mini_game_type, "puzzle");
    EXPECT_EQ(door.m_mini_game_id, "p1");
    ASSERT_EQ(door.m_states.size(), 2u); // state2 lacks its level
    EXPECT_EQ(door.m_states[1].m_presentation_name, "door_open.png");
    EXPECT_EQ(door.m_states[1].m_presentation.m_point, (tovak::math::Point2<float>(12.0f, 0.0f)));
    EXPECT_TRUE(door.m_states[1].m_presentation.m_shown);

    EXPECT_TRUE(layout.m_objs[1].m_id.empty());
    EXPECT_EQ(layout.m_objs[1].m_states[0].m_presentation.m_point, (tovak::math::Point2<float>(0.0f, 0.0f)));
    EXPECT_EQ(layout.m_objs[2].m_states[0].m_presentation.m_point, (tovak::math::Point2<float>(7.0f, 8.0f)));

    // The file's levels stand in reading order: the door's two states, the vase, the lamp.
    // collect_levels() gives their ranks, equal levels keeping reading order: 3 becomes 0, the
    // door's 5 becomes 1, the vase's 5 becomes 2 and 10 becomes 3.
    EXPECT_EQ(layout.m_xml_levels, (std::vector<int32_t>{5, 3, 5, 10}));
    EXPECT_EQ(layout.collect_levels(), (std::vector<int32_t>{1, 0, 2, 3}));
    ASSERT_EQ(layout.m_windows.size(), 1u);
    EXPECT_EQ(layout.m_windows[0].width, 800);
    EXPECT_EQ(layout.m_planes.size(), 1u);

    // A new game: the callbacks, the catalogue and the name, the level's objects, then the mission
    // and the play history.
    const std::vector<std::string> expected{"slot 2", "slot 3", "slot 4", "slot 5", "slot 6", "slot 7", "slot 9",
        "slot 8", "slot 10", "slot 11", "slot 13", "object level/dyn_obj0",
        "presentation door level/dyn_obj0/state0/presentation", "presentation door level/dyn_obj0/state1/presentation",
        "object level/obj0", "presentation vase level/obj0/presentation", "object level/obj1",
        "presentation lamp level/obj1/presentation", "object level/obj2", "slot 1", "slot 12"};
    // The request for obj2, which the file does not have, is the probe that ends the list of plain
    // objects. Nothing is requested for the dropped state2 or for dyn_obj2.
    EXPECT_EQ(m_creator->m_requests, expected);
}

TEST_F(LevelLayoutTest, DifferencesListDynamicObjectsPerPictureAndPlainObjectsInPairs)
{
    write_level("<play_params play_mode=\"search_differences\"/>"
                "<window0 position=\"0;0\" dimensions=\"400;600\"/><window1 position=\"400;0\" dimensions=\"400;600\"/>"
                "<plane0 dimensions=\"400;600\"/>"
        + kLockedDoor + kPlain);
    LevelMarking& layout = start().level_marking();
    std::vector<std::pair<std::string, int32_t>> records;
    // The window index in a record's first state tells which picture it belongs to. Each of the
    // three objects appears once for window 0 and once for window 1, which makes six records.
    for (const DynObjPlacement& record : layout.m_objs)
        records.emplace_back(record.m_name, record.m_states[0].m_presentation.m_window);
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"door", 0}, {"door", 1}, {"vase", 0}, {"vase", 1}, {"lamp", 0}, {"lamp", 1}};
    EXPECT_EQ(records, expected);
}

TEST_F(LevelLayoutTest, EveryStartLeavesTheDynamicRecordsAsTheFirstStartMadeThem)
{
    const std::string shut = "door_shut.png", open = "door_open.png";
    struct Case {
        std::string file;
        std::string layout;
        std::vector<std::string> door;
    };
    // The differences mode reads each dynamic object once per picture.
    const Case cases[] = {{"single", by_title("") + kOneWindow, {shut, open}},
        {"differences",
            "<play_params play_mode=\"search_differences\"/><window0 position=\"0;0\" dimensions=\"400;600\"/>"
            "<window1 position=\"400;0\" dimensions=\"400;600\"/><plane0 dimensions=\"400;600\"/>",
            {shut, open, shut, open}}};
    for (const Case& c : cases) {
        // The level name changes but the creator and its catalogue stay, through the three starts
        // and into the next case. A start that appended to the door's existing list would
        // therefore make it longer each time. The differences case expects four entries for the
        // door, yet still one for the vase.
        m_creator->m_level_name = (m_folder / c.file).string();
        std::ofstream(m_creator->m_level_name + ".xml")
            << "<file><level>" << c.layout << kLockedDoor << kPlain << "</level></file>";
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(c.file + " start " + std::to_string(round));
            start();
            auto door = boost::dynamic_pointer_cast<DynamicObjData>(m_creator->catalogue().obj_data("door"));
            auto vase = boost::dynamic_pointer_cast<DynamicObjData>(m_creator->catalogue().obj_data("vase"));
            // A failed cast gives null, so the test must stop here before either pointer is used.
            ASSERT_TRUE(door && vase);
            EXPECT_EQ(door->m_presentations, c.door);
            EXPECT_EQ(vase->m_presentations, std::vector<std::string>{"vase.png"});
        }
    }
}

TEST_F(LevelLayoutTest, NamesMusicAndAmbienceAfterTheLevelsLastPart)
{
    std::filesystem::create_directories(m_folder / "chapter1");
    std::ofstream(m_folder / "chapter1" / "level3.xml")
        << "<file><level>" << by_title("") << kOneWindow << "</level></file>";
    // The name mixes the platform's separator with a backslash. Both must count as separators:
    // otherwise level3.xml would not be found, and the last part would be "chapter1\level3"
    // instead of "level3".
    m_creator->m_level_name = (m_folder / "chapter1").string() + "\\level3";
    LevelMarking& layout = start().level_marking();
    EXPECT_EQ(layout.m_music, "data/music/level3.txt");
    EXPECT_EQ(layout.m_ambient, "data/sound/game/amb/level3.xml");
}

TEST_F(LevelLayoutTest, PlacesNamingUnknownObjectsBecomeFree)
{
    catalogue("cup", "cup");
    write_level(by_title("") + kOneWindow);
    LevelMarking writer;
    writer.m_name = level_name();
    // "ghost" is not in the catalogue, while "cup" was added above. Loading must keep all three
    // places in order and clear just the unknown name.
    writer.m_places = {make_place(10, {}, "ghost"), make_place(20, {}, "cup"), make_place(30)};
    writer.write_places();

    LevelMarking& layout = start().level_marking();
    std::vector<std::string> names;
    for (const Place& place : layout.m_places)
        names.push_back(place.m_obj_name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "cup", ""}));
}

TEST(LevelWindows, IndexAtIncludesBordersAndAnswersNoneOutside)
{
    Windows windows;
    windows.push_back(Window({0, 0}, {400, 600}));
    windows.push_back(Window({400, 0}, {400, 600}));
    // x 400 is both the right border of the first window and the left border of the second; the
    // lower index wins. At 401 only the second fits, and y 600 on its lower border still counts as
    // inside.
    EXPECT_EQ(windows.index_at({400, 300}), 0u);
    EXPECT_EQ(windows.index_at({401, 600}), 1u);
    EXPECT_EQ(windows.index_at({801, 10}), Windows::npos);
    EXPECT_EQ(windows[1].to_local({450, 20}), (tovak::math::Point2<float>(50, 20)));
}

TEST(LevelPlanes, ScrollKeepsTheFirstPlaneOnScreenAndMovesOthersByTheirShare)
{
    Planes planes;
    planes.push_back(
        boost::make_shared<Plane>(tovak::math::Point2<float>(0, 0), tovak::math::Vector2<float>(1600, 600)));
    // The scroll range is the first plane's width less the 800 of the screen: 1600 - 800 = 800. So
    // 1000 is cut to 800 and -50 is raised to 0.
    EXPECT_FLOAT_EQ(planes.scroll_limit(1000), 800);
    EXPECT_FLOAT_EQ(planes.scroll_limit(-50), 0);
    EXPECT_EQ(Planes().at(0), nullptr);
    // An index past the end gives null, even the largest unsigned value, which is what -1 turns
    // into.
    EXPECT_EQ(planes.at(0xFFFFFFFFu), nullptr);

    Planes parallax;
    parallax.push_back(
        boost::make_shared<Plane>(tovak::math::Point2<float>(-400, 0), tovak::math::Vector2<float>(1600, 600)));
    parallax.push_back(
        boost::make_shared<Plane>(tovak::math::Point2<float>(-200, 0), tovak::math::Vector2<float>(1200, 600)));
    // The first plane can move 1600 - 800 = 800 and the second 1200 - 800 = 400, half as far.
    // Scrolling by 100 thus takes the first from -400 to -500 and the second by 50, from -200 to
    // -250.
    parallax.scroll(100);
    EXPECT_FLOAT_EQ(parallax[0]->m_position.x, -500);
    EXPECT_FLOAT_EQ(parallax[1]->m_position.x, -250);

    // A first plane as wide as the screen cannot scroll; nothing moves, nothing becomes NaN.
    Planes still;
    still.push_back(boost::make_shared<Plane>(tovak::math::Point2<float>(0, 0), tovak::math::Vector2<float>(800, 600)));
    still.push_back(
        boost::make_shared<Plane>(tovak::math::Point2<float>(-100, 0), tovak::math::Vector2<float>(1000, 600)));
    // The first plane's range is 800 - 800 = 0, and a share worked out by dividing by it would not
    // be a number. The exact comparisons below would catch that, since NaN equals nothing.
    still.scroll(100);
    EXPECT_EQ(still[0]->m_position.x, 0);
    EXPECT_EQ(still[1]->m_position.x, -100);
}

} // namespace
} // namespace leveltest
