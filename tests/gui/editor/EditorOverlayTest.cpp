// What the editor draws over the field and the mask painting that follows the pointer: markers,
// corner handles with their labels and edges, the status lines and hue strips (gone with the
// panel), and the left and right buttons raising and lowering a mask.
#include "Core/MaskData.h"
#include "Core/ObjsDataReader.h"
#include "EditorFixture.h"
#include "library/ui/Skin.h"
#include "logic/MaterialObj.h"
#include "logic/Shape.h"
#include "tests/support/GoldenImage.h"

namespace editortest {
namespace {

// The top of the game's panel at the bottom of the screen.
constexpr int kGamePanelTop = 505;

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
    static tovak::math::Point2<int> whole_point(LevelEditor::PlaceIt place)
    {
        const auto at = place->m_presentations.at(0).m_point;
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
};

// Entering the editor draws every object where and as the level drew it: beside the editor's own
// marks (the places' markers and their count; the panel hidden with F6) and what the game's panel
// covered, no pixel changes.
TEST_F(EditorOverlayTest, EnteringTheEditorChangesNoDrawnPixelOfTheField)
{
    reach_first_level();
    ASSERT_FALSE(HasFatalFailure());
    move(420, 300);
    step(3);
    auto copy = [](const TestSupport::Picture& shot) {
        std::vector<uint32_t> pixels(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                pixels[static_cast<size_t>(y * shot.width + x)]
                    = reinterpret_cast<const uint32_t*>(
                          reinterpret_cast<const uint8_t*>(shot.pixels) + static_cast<size_t>(y) * shot.pitch)[x]
                    & 0xFFFFFFu;
        return pixels;
    };
    const TestSupport::Picture first = picture();
    const int width = first.width, height = first.height;
    const std::vector<uint32_t> played = copy(first);
    // What the level's start drew on its free places: the editor shows those places empty.
    struct Drawn {
        tovak::math::Point2<float> point;
        logic::FieldRect rect;
    };
    std::vector<Drawn> drawn;
    for (const auto& entry : game().objs())
        if (const auto* obj = dynamic_cast<const logic::MaterialObj*>(entry.get()); obj && obj->m_shape)
            drawn.push_back({obj->m_presentation->m_point, obj->m_shape->drawn_rect()});
    key(platform::VK_F4);
    step(2);
    ASSERT_EQ(game().marking_mode(), 1);
    key(0x75); // F6
    step(2);
    const std::vector<uint32_t> edited = copy(picture());
    std::vector<bool> own(played.size(), false);
    auto mark = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                own[static_cast<size_t>(y * width + x)] = true;
    };
    for (const logic::Place& place : editor().document().places()) {
        const logic::Presentation& at = place.m_presentations.at(0);
        if (at.m_plane != 0)
            continue;
        mark(static_cast<int>(at.m_point.x) - 8, static_cast<int>(at.m_point.y) - 8, static_cast<int>(at.m_point.x) + 9,
            static_cast<int>(at.m_point.y) + 9);
        if (!place.m_obj_name.empty())
            continue;
        for (const Drawn& filled : drawn)
            if (filled.point == at.m_point)
                mark(static_cast<int>(filled.rect.left), static_cast<int>(filled.rect.top),
                    static_cast<int>(filled.rect.right) + 1, static_cast<int>(filled.rect.bottom) + 1);
    }
    mark(596, 486, 660, 520); // the count of places
    // The game's panel, which the editor takes away: the field below its top is seen only there.
    mark(0, kGamePanelTop, width, height);
    int changed = 0, left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            if (own[i] || played[i] == edited[i])
                continue;
            ++changed;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    EXPECT_EQ(changed, 0) << "within (" << left << ", " << top << ") - (" << right << ", " << bottom << ")";
}

TEST_F(EditorOverlayTest, TheSelectedPlacesOutlineAndTheMarkers)
{
    enter_editor();
    LevelEditor& e = editor();
    const auto selected = lone_new_place(), other = lone_new_place();
    ASSERT_NE(other, e.document().places().end());
    const auto [x, y] = whole_point(selected);
    const auto [ox, oy] = whole_point(other);
    e.select_place(selected);
    move(700, 100);
    step(2);
    const TestSupport::Picture shot = picture();
    EXPECT_EQ(pixel_at(shot, x - 5, y - 5), (Rgb{0, 0, 0})) << "the outline's corner at (x - 5, y - 5)";
    EXPECT_EQ(pixel_at(shot, x + 5, y + 5), (Rgb{0, 0, 0})) << "the outline covers one pixel more";
    EXPECT_EQ(pixel_at(shot, x - 3, y - 3), (Rgb{255, 0, 0})) << "the red square at (x - 3, y - 3)";
    EXPECT_EQ(pixel_at(shot, x + 2, y + 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel_at(shot, ox - 3, oy - 3), (Rgb{255, 0, 0})) << "every place of the plane has its marker";
    EXPECT_NE(pixel_at(shot, ox - 5, oy - 5), (Rgb{0, 0, 0})) << "only the selected one an outline";
}

TEST_F(EditorOverlayTest, CornersLabelsEdgesAndStrips)
{
    test_fonts = true;
    enter_editor();
    LevelEditor& e = editor();
    // The teacup, clear of the panel docked at the left.
    e.select_place(place_of("teacup"));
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
    const auto [tx, ty] = whole_point(e.selected());
    EXPECT_EQ(pixel_at(hidden, tx - 3, ty - 3), (Rgb{255, 0, 0}));
}

// The frame of the corners mode runs from corner to corner, each edge in its colour, whatever
// shape the corners take. (Turning a place keeps its corners an upright box, that of the turned
// picture, so the teacup's frame is upright; slanted corners show the edges' course.)
TEST_F(EditorOverlayTest, TheCornerFrameRunsFromCornerToCorner)
{
    enter_editor();
    LevelEditor& e = editor();
    // A free place: no picture, so its corners are offsets from its point.
    const auto free = lone_new_place();
    const auto [px, py] = whole_point(free);
    e.select_place(free);
    ASSERT_NE(e.selected(), e.document().places().end());
    auto& corners = e.selected()->m_presentations.at(0).m_params.m_corners;
    corners = {{{-64.0f, -64.0f}, {64.0f, -40.0f}, {50.0f, 70.0f}, {-70.0f, 60.0f}}};
    key('T');
    move(700, 100);
    step(3);
    const TestSupport::Picture shot = picture();
    const Rgb colours[4] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 4; ++i) {
        const auto& from = corners[static_cast<size_t>(i)];
        const auto& to = corners[static_cast<size_t>((i + 1) % 4)];
        for (const float t : {0.25f, 0.75f}) {
            const int x = static_cast<int>(static_cast<float>(px) + from.x + t * (to.x - from.x));
            const int y = static_cast<int>(static_cast<float>(py) + from.y + t * (to.y - from.y));
            bool on_line = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    on_line |= pixel_at(shot, x + dx, y + dy) == colours[i];
            EXPECT_TRUE(on_line) << "edge " << i << " at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(EditorOverlayTest, TheLeftButtonRaisesTheMaskAndTheRightLowersIt)
{
    enter_editor();
    LevelEditor& e = editor();
    // The panel hidden (F6): docked at the left it covers the key, whose picture the mask takes.
    key(0x75);
    step(2);
    const auto [kx, ky] = whole_point(place_of("brass_key"));
    e.select_place(lone_new_place());
    key('S');
    move(kx, ky);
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
    press(kx + 10, ky + 10);
    step(2);
    release(kx + 10, ky + 10);
    step();
    EXPECT_GE(coverage(10, 10), 219);
    // A drag paints every pixel step between the frames' pointers.
    press(kx + 10, ky + 30);
    step();
    move(kx + 20, ky + 30);
    step();
    release(kx + 20, ky + 30);
    step();
    for (int x = 10; x <= 20; ++x)
        EXPECT_GE(coverage(x, 30), 219) << "x " << x;
    // The right button lowers to 255 minus the brush's alpha: the centre to 36.
    move(kx + 10, ky + 10);
    step();
    post(window().Input().MouseButtonEvent(platform::MouseButton::Right, true, 1, kx + 10, ky + 10));
    step(2);
    post(window().Input().MouseButtonEvent(platform::MouseButton::Right, false, 1, kx + 10, ky + 10));
    step();
    EXPECT_LE(coverage(10, 10), 36);
}

} // namespace
} // namespace editortest
