// The pointer's work in the editor's modes: pick radii and ties, picking by picture, nothing
// picked or made outside window 0, the corner handle locking to an edge, the edge handles,
// raising a place that overlaps nothing, and a new mask made from another place's picture.
#include "Core/ObjsDataReader.h"
#include "EditorFixture.h"

namespace editortest {
namespace {

class EditorModesTest : public EditorTest {
protected:
    // The brass key's place selected, in the texture-corners mode; null when the editor was not
    // reached. The panel docks at the right: at the left it covers the key's handles, and a press
    // there would go to its controls too.
    LevelEditor* key_in_corners_mode()
    {
        enter_editor();
        if (HasFatalFailure())
            return nullptr;
        LevelEditor& e = editor();
        e.show_at_right();
        e.select_place(place_of("brass_key"));
        key('T');
        step(2);
        return &e;
    }
    LevelEditor::PlaceIt nearest_at(int x, int y)
    {
        move(x, y);
        step();
        return editor().nearest_place(0);
    }
};

TEST_F(EditorModesTest, TheDefaultRadiusPicksUpToSixUnitsAndTheFirstOfEquallyNearPlacesWins)
{
    enter_editor();
    LevelEditor& e = editor();
    const auto free = lone_new_place();
    ASSERT_NE(free, e.document().places().end());
    const auto reach = rightmost_within(free, 6.0f);
    EXPECT_EQ(nearest_at(reach.x, reach.y), free);
    EXPECT_EQ(nearest_at(reach.x + 1, reach.y), e.document().places().end());

    // Two new places 10 units apart, on a spot no other place's point is near.
    const auto lone = lone_new_place(40.0f);
    ASSERT_NE(lone, e.document().places().end());
    const float x = lone->m_presentations.at(0).m_point.x + 20.0f, y = lone->m_presentations.at(0).m_point.y;
    e.create_place({x - 5.0f, y});
    e.create_place({x + 5.0f, y});
    const auto second_last = std::prev(e.document().places().end(), 2);
    EXPECT_EQ(nearest_at(static_cast<int>(x), static_cast<int>(y)), second_last);
}

TEST_F(EditorModesTest, ALargerRadiusPicksFartherAway)
{
    extra_config = {{"editor/@place_radius", "10"}};
    enter_editor();
    LevelEditor& e = editor();
    const auto free = lone_new_place(25.0f);
    ASSERT_NE(free, e.document().places().end());
    const auto reach = rightmost_within(free, 10.0f);
    EXPECT_EQ(nearest_at(reach.x, reach.y), free);
    EXPECT_EQ(nearest_at(reach.x + 1, reach.y), e.document().places().end());
}

TEST_F(EditorModesTest, SelectModeOnABarePixelKeepsTheSelection)
{
    enter_editor();
    LevelEditor& e = editor();
    const auto key_place = place_of("brass_key");
    e.select_place(key_place);
    key('E');
    step();
    EXPECT_EQ(e.mode(), LevelEditor::mode_select);
    // Far from every place's point, on the clear glass of the study's window.
    move(300, 100);
    step();
    e.mode_action();
    EXPECT_EQ(e.selected(), key_place);
    // On the study's wall above the window, clear of the clutter: the backdrop's place is picked
    // by its picture.
    move(400, 20);
    step(2);
    e.mode_action();
    ASSERT_NE(e.selected(), e.document().places().end());
    EXPECT_EQ(e.selected()->m_obj_name, "study");
}

// The differences level shows its plane in two windows side by side: the right one is window 1.
TEST_F(EditorModesTest, OutsideWindowZeroNothingIsPickedOrMade)
{
    enter_editor();
    LevelEditor& e = editor();
    int differences = -1;
    for (size_t i = 0; i < e.level_entries().size(); ++i)
        if (e.level_entries()[i].name().ends_with("chapter1/level5"))
            differences = static_cast<int>(i);
    ASSERT_GE(differences, 0);
    e.choose_level(differences);
    ASSERT_TRUE(step_until_within([this] { return top_as<gui::GameScreen>() != nullptr && screens().queue_empty(); }));
    ASSERT_EQ(game().windows().size(), 2u);
    // Seen through window 0, the wall plate's place at (200, 200) of the plane is picked at its point.
    EXPECT_NE(nearest_at(200, 200), e.document().places().end());
    const auto kept = nearest_at(200, 200);
    e.select_place(kept);
    const size_t count = e.document().places().size();
    // The same point of the plane seen through window 1.
    const int x = 200 + static_cast<int>(game().windows()[1].m_position.x), y = 200;
    for (const int key_of_mode : {'D', 'E'}) {
        key(key_of_mode);
        step();
        EXPECT_EQ(nearest_at(x, y), e.document().places().end()) << "mode key " << char(key_of_mode);
        EXPECT_EQ(e.selected_place_by_image(0), e.document().places().end());
        press(x, y);
        step(2);
        release(x, y);
        step(2);
        EXPECT_EQ(e.document().places().size(), count) << "nothing made, mode key " << char(key_of_mode);
        EXPECT_EQ(e.selected(), kept) << "the selection stays, mode key " << char(key_of_mode);
    }
}

TEST_F(EditorModesTest, ACornersFirstMovementAlongAnEdgeLocksItThere)
{
    LevelEditor* editing = key_in_corners_mode();
    ASSERT_NE(editing, nullptr);
    LevelEditor& e = *editing;
    const logic::Presentation& shown = e.selected()->m_presentations.at(0);
    // Corner 1, the picture's top right: an unturned picture's corners are offsets from its anchor,
    // which stands at the place's point.
    const auto& c1 = shown.m_params.m_corners[1];
    const auto& c0 = shown.m_params.m_corners[0];
    const auto key_point = e.selected()->m_presentations.at(0).m_point;
    const int x = static_cast<int>(key_point.x + c1.x), y = static_cast<int>(key_point.y + c1.y);
    press(x, y);
    step(2);
    const auto* handle = dynamic_cast<const editor::MoveablePoint_TextureCorner*>(e.held_handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->neighbour(), -1);
    move(x + 4, y);
    step(2);
    EXPECT_EQ(handle->neighbour(), 0) << "moved along the edge from corner 0";
    const float top = e.selected()->m_presentations.at(0).m_params.m_corners[1].y;
    move(x + 4, y + 10);
    step(2);
    EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_params.m_corners[1].y, top) << "it stays on that edge";
    EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_params.m_corners[0].x, c0.x);
    release(x + 4, y + 10);
    step(2);
}

// An edge handle, at the middle of corners e and e + 1, slides its edge along itself: its two
// corners move by the movement's part along the edge, the other two stay.
TEST_F(EditorModesTest, AnEdgeHandleSlidesItsEdgeAlongItself)
{
    LevelEditor* editing = key_in_corners_mode();
    ASSERT_NE(editing, nullptr);
    LevelEditor& e = *editing;
    // An unturned picture: edges 0 and 2 run along x, 1 and 3 along y. Each movement has a part
    // across its edge, which does nothing.
    const struct {
        int edge;
        int dx, dy;
        float along_x, along_y;
    } cases[] = {{0, 6, 3, 6, 0}, {1, -2, 5, 0, 5}, {2, -4, -3, -4, 0}, {3, 3, -6, 0, -6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        // Each case on the unturned picture: the last one's drag undone.
        if (c.edge > 0) {
            key('Z');
            step(2);
            e.select_place(place_of("brass_key"));
        }
        const auto before = e.selected()->m_presentations.at(0).m_params.m_corners;
        const auto& a = before[static_cast<size_t>(c.edge)];
        const auto& b = before[static_cast<size_t>((c.edge + 1) % 4)];
        const auto key_point = e.selected()->m_presentations.at(0).m_point;
        const int x = static_cast<int>(key_point.x + (a.x + b.x) * 0.5f),
                  y = static_cast<int>(key_point.y + (a.y + b.y) * 0.5f);
        press(x, y);
        step(2);
        const auto* handle = dynamic_cast<const editor::MoveablePoint_TextureCorner*>(e.held_handle());
        ASSERT_NE(handle, nullptr);
        move(x + c.dx, y + c.dy);
        step(2);
        release(x + c.dx, y + c.dy);
        step(2);
        const auto& after = e.selected()->m_presentations.at(0).m_params.m_corners;
        for (int i = 0; i < 4; ++i) {
            const bool on_edge = i == c.edge || i == (c.edge + 1) % 4;
            EXPECT_FLOAT_EQ(
                after[static_cast<size_t>(i)].x, before[static_cast<size_t>(i)].x + (on_edge ? c.along_x : 0))
                << "corner " << i;
            EXPECT_FLOAT_EQ(
                after[static_cast<size_t>(i)].y, before[static_cast<size_t>(i)].y + (on_edge ? c.along_y : 0))
                << "corner " << i;
        }
    }
}

TEST_F(EditorModesTest, RaisingAPlaceThatOverlapsNothingAboveChangesNoLevel)
{
    enter_editor();
    LevelEditor& e = editor();
    // A teacup high in the window, below most places by its level: of the plane's pictures it
    // overlaps the study's alone.
    e.create_place({420.0f, 120.0f});
    const auto made = std::prev(e.document().places().end());
    made->m_obj_name = "teacup";
    made->m_presentations.at(0).m_level = 50;
    e.select_place(made);
    std::vector<int32_t> before;
    for (const logic::Place& place : e.document().places())
        before.push_back(place.m_presentations.at(0).m_level);
    e.raise_place();
    std::vector<int32_t> after;
    for (const logic::Place& place : e.document().places())
        after.push_back(place.m_presentations.at(0).m_level);
    EXPECT_EQ(after, before);
    // Lowered, it goes just under the backdrop it overlaps, which keeps its level.
    e.lower_place();
    EXPECT_EQ(e.selected()->m_presentations.at(0).m_level, -1);
    EXPECT_EQ(place_of("study")->m_presentations.at(0).m_level, 0);
}

TEST_F(EditorModesTest, ANewMaskIsNamedAfterItsSourcePicture)
{
    enter_editor();
    LevelEditor& e = editor();
    // The source is the place nearest the pointer: the key's, clear of the panel docked at the
    // right.
    e.show_at_right();
    const auto key_point = place_of("brass_key")->m_presentations.at(0).m_point;
    e.select_place(lone_new_place());
    key('S');
    step();
    move(static_cast<int>(std::round(key_point.x)), static_cast<int>(std::round(key_point.y)));
    step();
    e.mode_action();
    core::ObjsDataReader& reader = desktop().session().objs_data_reader();
    EXPECT_EQ(e.selected()->m_obj_name, "mask_brass_key_0");
    ASSERT_NE(reader.find_mask("mask_brass_key_0"), nullptr);
    EXPECT_EQ(reader.find_mask("mask_brass_key_0")->source, "brass_key");
}

} // namespace
} // namespace editortest
