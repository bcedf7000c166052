// The puzzle's settings from its element of the mini-game file.
#include "puzzle/PuzzleSettings.h"

#include "library/ui/XmlFile.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tovak::math::Point2i;
using tovak::puzzle::PuzzleSettings;

// Checks how PuzzleSettings turns an XML element into typed values. The fixture writes this text
// to a scratch folder and loads it before each test, and each test then builds settings from one
// element of it: a full board inside a group, one with almost no keys, and one whose only key is
// malformed. The expected values in the tests are tied to this text, so the two must change
// together.
const char* const kFile = R"(<mini_games>
  <group>
    <jigsaw image_fname="data/puzzle/picture" mask_fname="data/puzzle/mask" back_fname="data/puzzle/back"
            screen_size="800;600" image_pos="100.9; 50.2">
      <piece>
        <shadow shift="5; -3" alpha="128"/>
        <attach distance="20" initial_speed="0.5" acceleration="4.25"/>
      </piece>
    </jigsaw>
  </group>
  <bare screen_size="640"/>
  <bad><piece><attach distance="far"/></piece></bad>
</mini_games>
)";

class PuzzleSettingsTest : public ::testing::Test {
protected:
    PuzzleSettingsTest()
    {
        scratch.Put("mini_games.xml", kFile);
        EXPECT_TRUE(document.load((scratch / "mini_games.xml").c_str()));
    }

    platform::test::ScratchFolder scratch;
    tovak::ui::XmlFile document;
};

TEST_F(PuzzleSettingsTest, ABoardInAGroupIsReadByItsPath)
{
    int attached = 0;
    // The path starts below the root element, so mini_games is not part of it.
    const PuzzleSettings s(
        document, "group/jigsaw",
        [] {
            return Point2i{7, 8};
        },
        [&attached] { ++attached; });
    EXPECT_EQ(s.m_image_fname, "data/puzzle/picture");
    EXPECT_EQ(s.m_mask_fname, "data/puzzle/mask");
    EXPECT_EQ(s.m_back_fname, "data/puzzle/back");
    EXPECT_EQ(s.m_screen_size, (Point2i{800, 600}));
    EXPECT_EQ(s.m_image_pos, (Point2i{100, 50})); // truncated toward zero
    EXPECT_EQ(s.m_shadow_shift, (Point2i{5, -3}));
    EXPECT_EQ(s.m_shadow_alpha, 128u);
    EXPECT_EQ(s.m_attach_distance, 20u);
    EXPECT_FLOAT_EQ(s.m_initial_speed, 0.5f);
    EXPECT_FLOAT_EQ(s.m_acceleration, 4.25f);
    EXPECT_EQ(s.m_mouse_position(), (Point2i{7, 8}));
    // The count of 1 after this call also shows that building the settings did not call the
    // function itself.
    s.m_on_piece_attached();
    EXPECT_EQ(attached, 1);
}

TEST_F(PuzzleSettingsTest, AbsentKeysGiveEmptyTextsAndZeros)
{
    // Empty functions are accepted for both callbacks and stay empty, so code holding the settings
    // can test them before a call.
    const PuzzleSettings s(document, "bare", {}, {});
    EXPECT_EQ(s.m_image_fname, "");
    EXPECT_EQ(s.m_screen_size, (Point2i{640, 0})); // no ";": the second number is 0
    EXPECT_EQ(s.m_image_pos, (Point2i{0, 0}));
    EXPECT_EQ(s.m_shadow_alpha, 0u);
    EXPECT_EQ(s.m_attach_distance, 0u);
    EXPECT_EQ(s.m_initial_speed, 0.0f);
    EXPECT_EQ(s.m_acceleration, 0.0f);
    EXPECT_FALSE(s.m_on_piece_attached);
}

TEST_F(PuzzleSettingsTest, ANumberThatIsNoNumberRaisesTheConversionError)
{
    try {
        // The distance is the only key in this element, so the error can come from nothing else.
        // It is raised while the settings are built, not when the value is first used.
        PuzzleSettings(document, "bad", {}, {});
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Cannot convert value to UInt");
    }
}

} // namespace
