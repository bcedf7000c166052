// The gears settings read from their element of the mini-game file.
#include "gears/GearsSettings.h"

#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tovak::gears::GearsSettings;
using tovak::math::Point2f;
using tovak::math::Point2i;
using tovak::math::Vector2f;

// Checks that the settings constructor turns one element of an XML file into typed fields, lists
// and stored callbacks. The text below is written to a scratch file, and the tests pick an element
// in it by its path. Its gaps are deliberate inputs: gear2 lacks a count, point2 is absent and the
// "bad" element holds a word where a number belongs. An absent element yields defaults, whereas an
// absent file or unreadable number throws.
const char* const kFile = R"(<mini_games>
  <chapter>
    <gears gears_images_dir="data/gears" game_field_border="data/gears/border">
      <gear_attach distance="40" initial_speed="1" speed_max="5" acceleration="10" back_acceleration="20"/>
      <gear_shadow_shift free="8;9" attached="2; 3"/>
      <gears alpha_min="96.5">
        <tooth h="8" l0="10" l1="6" d="5.7"/>
        <gear0 image="small" n="12" num="2"/>
        <gear1 image="large" n="24" num="0"/>
        <gear2 image="odd" n="30"/>
        <gear3 image="after_the_gap" n="8" num="1"/>
      </gears>
      <game_field min="12.9; 40.2" max="700;500"/>
      <points point0="10;20" point1="30.5; -4" point3="1;1"/>
      <ends>
        <start point="1" gear="0" speed="2.5"/>
        <finish point="0" gear="1"/>
      </ends>
    </gears>
  </chapter>
  <bad><gear_attach distance="near"/></bad>
</mini_games>
)";

class GearsSettingsTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each one reads a file of its own. The folder is
    // a member and therefore exists before this body writes into it.
    GearsSettingsTest() { scratch.Put("mini_games.xml", kFile); }
    std::string file() const { return scratch / "mini_games.xml"; }

    platform::test::ScratchFolder scratch;
};

TEST_F(GearsSettingsTest, EveryKeyOfABoardInAGroup)
{
    int attached = 0;
    // The node is a path from below the root, here a group and the element inside it. The two
    // callbacks are kept for later calls.
    const GearsSettings s(
        file(), "chapter/gears",
        [] {
            return Point2i{3, 4};
        },
        [&attached] { ++attached; });
    EXPECT_EQ(s.m_gears_images_dir, "data/gears");
    EXPECT_EQ(s.m_game_field_border, "data/gears/border");
    EXPECT_EQ(s.m_attach_distance, 40.0f);
    EXPECT_EQ(s.m_initial_speed, 1.0f);
    EXPECT_EQ(s.m_speed_max, 5.0f);
    EXPECT_EQ(s.m_acceleration, 10.0f);
    EXPECT_EQ(s.m_back_acceleration, 20.0f);
    EXPECT_EQ(s.m_shadow_shift_free, (Vector2f{8, 9}));
    // The file has a space after the semicolon here and none in the free shift; both forms are
    // read.
    EXPECT_EQ(s.m_shadow_shift_attached, (Vector2f{2, 3}));
    EXPECT_EQ(s.m_alpha_min, 96.5f);
    EXPECT_EQ(s.m_tooth_h, 8.0f);
    EXPECT_EQ(s.m_tooth_l0, 10.0f);
    EXPECT_EQ(s.m_tooth_l1, 6.0f);
    EXPECT_EQ(s.m_tooth_d, 5.7f);
    // gear2 has no "num": the types end there, whatever follows.
    ASSERT_EQ(s.m_gear_types.size(), 2u);
    EXPECT_EQ(s.m_gear_types[0].m_image, "small");
    EXPECT_EQ(s.m_gear_types[0].m_teeth, 12u);
    EXPECT_EQ(s.m_gear_types[1].m_teeth, 24u);
    // A count of 0 keeps its type in the list, so gear1 can still serve as the finish gear. The
    // lists of types and counts stay equally long.
    EXPECT_EQ(s.m_gear_counts, (std::vector<unsigned int>{2, 0}));
    // The field corners are whole numbers: 12.9 and 40.2 lose their fractions and are not rounded,
    // which would give 13.
    EXPECT_EQ(s.m_field_min, (Point2i{12, 40}));
    EXPECT_EQ(s.m_field_max, (Point2i{700, 500}));
    // point2 is missing: point3 is not read.
    EXPECT_EQ(s.m_points, (std::vector<Point2f>{{10, 20}, {30.5f, -4}}));
    EXPECT_EQ(s.m_start_point, 1u);
    EXPECT_EQ(s.m_start_gear, 0u);
    EXPECT_EQ(s.m_start_speed, 2.5f);
    EXPECT_EQ(s.m_finish_point, 0u);
    EXPECT_EQ(s.m_finish_gear, 1u);
    EXPECT_EQ(s.m_file_name, file());
    EXPECT_EQ(s.m_node, "chapter/gears");
    EXPECT_EQ(s.m_mouse_position(), (Point2i{3, 4}));
    s.m_on_gear_attached();
    // One call gives 1, so construction itself did not call the callback.
    EXPECT_EQ(attached, 1);
}

TEST_F(GearsSettingsTest, RadiiFollowTheTeethAndTheirWidths)
{
    // Empty callbacks will do here, since the radii need nothing but the numbers read.
    const GearsSettings s(file(), "chapter/gears", {}, {});
    // 12 teeth of 10 and gaps of 5.7: 12 x 15.7 / 2pi.
    EXPECT_NEAR(s.base_radius(0), 29.985f, 0.001f);
    // The tooth height of 8 is added once to the base radius.
    EXPECT_NEAR(s.outer_radius(0), 37.985f, 0.001f);
    // gear1 has 24 teeth, twice as many as gear0, and the base radius grows in step.
    EXPECT_NEAR(s.base_radius(1), 2 * 29.985f, 0.002f);
}

TEST_F(GearsSettingsTest, AnAbsentElementGivesZerosAndEmptyLists)
{
    const GearsSettings s(file(), "nowhere", {}, {});
    EXPECT_TRUE(s.m_gear_types.empty());
    EXPECT_TRUE(s.m_points.empty());
    EXPECT_EQ(s.m_start_speed, 0.0f);
    EXPECT_EQ(s.m_gears_images_dir, "");
}

TEST_F(GearsSettingsTest, ReadingFailuresLeaveTheConstructor)
{
    struct Case {
        const char* name;
        std::string file;
        const char* node;
        std::string message;
    } const cases[] = {
        {"no file", scratch / "missing.xml", "chapter/gears", "Coldnot load: " + (scratch / "missing.xml")},
        {"no number", file(), "bad", "Cannot convert value to float"},
    };
    for (const Case& c : cases) {
        try {
            // The object is a temporary, built just for the exception its constructor should
            // throw.
            GearsSettings(c.file, c.node, {}, {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception& error) {
            // The whole text is compared, so changing the wording or spelling of either message
            // breaks this test.
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
}

} // namespace
