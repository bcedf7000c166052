// What the editor draws over the field and the mask painting that follows the pointer: markers,
// corner handles with their labels and edges, the status lines and hue strips (gone with the
// panel), and the left and right buttons raising and lowering a mask.
#include "Core/MaskData.h"
#include "Core/ObjsDataReader.h"
#include "EditorFixture.h"
#include "library/ui/Skin.h"
#include "tests/support/GoldenImage.h"

namespace editortest {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class EditorOverlayTest : public EditorTest {
protected:
    Rgb pixel_at(const TestSupport::Picture& picture, int x, int y)
    {
        const auto* row = reinterpret_cast<const uint8_t*>(picture.pixels) + static_cast<size_t>(y) * picture.pitch;
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }
    LevelEditor::PlaceIt place_at(float x, float y)
    {
        LevelEditor& e = editor();
        for (auto it = e.document().places().begin(); it != e.document().places().end(); ++it)
            if (it->m_presentations.at(0).m_point.x == x && it->m_presentations.at(0).m_point.y == y)
                return it;
        return e.document().places().end();
    }
};

TEST_F(EditorOverlayTest, TheSelectedPlacesOutlineAndTheMarkers)
{
    enter_editor();
    LevelEditor& e = editor();
    e.select_place(place_at(310.0f, 170.0f));
    move(420, 300);
    step(2);
    const TestSupport::Picture shot = picture();
    EXPECT_EQ(pixel_at(shot, 305, 165), (Rgb{0, 0, 0})) << "the outline's corner at (x - 5, y - 5)";
    EXPECT_EQ(pixel_at(shot, 315, 175), (Rgb{0, 0, 0})) << "the outline covers one pixel more";
    EXPECT_EQ(pixel_at(shot, 307, 167), (Rgb{255, 0, 0})) << "the red square at (x - 3, y - 3)";
    EXPECT_EQ(pixel_at(shot, 312, 172), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel_at(shot, 507, 167), (Rgb{255, 0, 0})) << "every place of the plane has its marker";
    EXPECT_NE(pixel_at(shot, 505, 165), (Rgb{0, 0, 0})) << "only the selected one an outline";
}

TEST_F(EditorOverlayTest, CornersLabelsEdgesAndStrips)
{
    test_fonts = true;
    enter_editor();
    LevelEditor& e = editor();
    e.select_place(place_at(700.0f, 170.0f));
    key('T');
    move(420, 300);
    step(3);
    EXPECT_TRUE(TestSupport::MatchesGolden("editor/overlay-corners", picture()));

    // The strips and status lines go with the panel (F6); the markers stay.
    const tovak::math::Point2<int> strip = tovak::ui::skin()->position("menu/editor-interface/colors_lines/line0");
    EXPECT_EQ(pixel_at(picture(), strip.x, strip.y + 2), (Rgb{255, 0, 0}));
    key(0x75); // F6
    step(2);
    const TestSupport::Picture hidden = picture();
    EXPECT_NE(pixel_at(hidden, strip.x, strip.y + 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel_at(hidden, 507, 167), (Rgb{255, 0, 0}));
}

TEST_F(EditorOverlayTest, TheLeftButtonRaisesTheMaskAndTheRightLowersIt)
{
    enter_editor();
    LevelEditor& e = editor();
    e.select_place(place_at(310.0f, 170.0f));
    key('S');
    move(700, 170);
    step();
    e.mode_action();
    const boost::shared_ptr<core::MaskData> mask
        = desktop().session().objs_data_reader().find_mask(e.selected()->m_obj_name);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->coverage.size(), static_cast<size_t>(mask->area_width) * static_cast<size_t>(mask->area_height));
    auto coverage = [&](int lx, int ly) {
        return mask->coverage[static_cast<size_t>(ly - mask->crop_y) * mask->crop_width
            + static_cast<size_t>(lx - mask->crop_x)];
    };
    key('M');
    step();
    // A still pointer: one stamp of the 5-pixel brush, 219 at its centre.
    press(710, 180);
    step(2);
    release(710, 180);
    step();
    EXPECT_GE(coverage(10, 10), 219);
    // A drag paints every pixel step between the frames' pointers.
    press(710, 200);
    step();
    move(720, 200);
    step();
    release(720, 200);
    step();
    for (int x = 10; x <= 20; ++x)
        EXPECT_GE(coverage(x, 30), 219) << "x " << x;
    // The right button lowers to 255 minus the brush's alpha: the centre to 36.
    move(710, 180);
    step();
    post(window().Input().MouseButtonEvent(platform::MouseButton::Right, true, 1, 710, 180));
    step(2);
    post(window().Input().MouseButtonEvent(platform::MouseButton::Right, false, 1, 710, 180));
    step();
    EXPECT_LE(coverage(10, 10), 36);
}

} // namespace
} // namespace editortest
