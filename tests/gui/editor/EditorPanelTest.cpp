// The panel's controls on the selected place: typed coordinates and row values, the rows' ends,
// which check boxes record snapshots, the refresh that records none, the shadow, plane and key
// controls, and the position fields over undo and redo.
#include "EditorFixture.h"
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/ImageCheckButton.h"
#include "library/ui/gui/ListBox.h"

#include <iterator>

namespace editortest {
namespace {

class EditorPanelTest : public EditorTest {
protected:
    // The first place selected.
    logic::Place& select_first()
    {
        LevelEditor& e = editor();
        e.select_place(e.document().places().begin());
        return *e.selected();
    }
};

TEST_F(EditorPanelTest, TypedValuesMoveThePlaceAndTheRowsKeepTheirRange)
{
    enter_editor();
    LevelEditor& e = editor();
    select_first();
    type_into(e.edit("/coord_x"), L"12.7");
    EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_point.x, 12.7f);
    e.refresh();
    EXPECT_EQ(e.edit("/coord_x").text(), L"12");

    type_into(e.row("/alpha").edit(), L"3");
    EXPECT_FLOAT_EQ(e.row("/alpha").position(), 1.0f);
    EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_params.m_alpha, 1.0f);
    EXPECT_EQ(e.row("/alpha").edit().text(), L"3") << "the box keeps what was typed";
    // Text that is no number leaves the row and the place alone.
    type_into(e.row("/alpha").edit(), L"x");
    EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_params.m_alpha, 1.0f);

    editor::SlidebarWithEdit& brush = e.row("/brush_size");
    brush.set_range(4.0f, 4.0f);
    brush.set_value(9.0f);
    EXPECT_FLOAT_EQ(brush.position(), 0.5f);
}

TEST_F(EditorPanelTest, VisibleIsUndoneColouringIsNotAndTheRefreshRecordsNothing)
{
    enter_editor();
    LevelEditor& e = editor();
    select_first();
    const size_t before = e.document().snapshot_count();
    e.check("/colouring").set_checked(true);
    EXPECT_EQ(e.document().snapshot_count(), before) << "colouring is not recorded";
    e.check("/visible").set_checked(false);
    EXPECT_EQ(e.document().snapshot_count(), before + 1);
    EXPECT_FALSE(e.selected()->m_presentations.at(0).m_shown);

    // The hidden place selected anew: showing it records nothing, so one Z undoes the last change.
    e.select_place(e.document().places().end());
    select_first();
    const size_t shown = e.document().snapshot_count();
    EXPECT_FALSE(e.check("/visible").is_checked());
    e.check("/obj_light_on").set_checked(true);
    EXPECT_EQ(e.document().snapshot_count(), shown + 1);
    key('Z');
    step(2);
    const logic::Place& first = e.document().places().front();
    EXPECT_FALSE(first.m_lit) << "Z undid the light";
    EXPECT_FALSE(first.m_presentations.at(0).m_shown) << "and only the light";
    key('Z');
    step(2);
    EXPECT_TRUE(e.document().places().front().m_presentations.at(0).m_shown);
}

// A place dragged and the drag undone and redone: the place stays selected and its fields show
// where each step puts it; a step that brings back a deleted place selects none and empties them.
TEST_F(EditorPanelTest, ThePositionFieldsFollowUndoAndRedo)
{
    enter_editor();
    LevelEditor& e = editor();
    // At the right the panel leaves the sample level's free place at (300, 330) open.
    e.show_at_right();
    press(300, 330);
    step(2);
    ASSERT_TRUE(e.has_selection());
    const auto dragged = std::distance(e.document().places().begin(), e.selected());
    ASSERT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_point.x, 300.0f);
    move(320, 345);
    step(2);
    release(320, 345);
    step(2);
    auto shows = [&e](const std::wstring& x, const std::wstring& y) {
        EXPECT_EQ(e.edit("/coord_x").text(), x);
        EXPECT_EQ(e.edit("/coord_y").text(), y);
    };
    shows(L"320", L"345");
    const struct {
        int key;
        float x;
        const wchar_t *shown_x, *shown_y;
    } steps[] = {{'Z', 300.0f, L"300", L"330"}, {'X', 320.0f, L"320", L"345"}, {'Z', 300.0f, L"300", L"330"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<char>(s.key));
        key(s.key);
        step(2);
        ASSERT_TRUE(e.has_selection());
        EXPECT_EQ(std::distance(e.document().places().begin(), e.selected()), dragged);
        EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_point.x, s.x);
        shows(s.shown_x, s.shown_y);
    }

    const size_t count = e.document().places().size();
    e.delete_selected();
    key('Z');
    step(2);
    EXPECT_EQ(e.document().places().size(), count);
    EXPECT_FALSE(e.has_selection());
    shows(L"", L"");
}

TEST_F(EditorPanelTest, ShadowPlaneAndKeyControls)
{
    enter_editor();
    LevelEditor& e = editor();
    logic::Place& place = select_first();
    place.m_shadow_name = "shadow";
    tovak::ui::ListBox& shadows = e.list("/shadows");
    ASSERT_GT(shadows.line_count(), 0);
    EXPECT_EQ(shadows.item_text(0), L"<empty>");
    shadows.on_line_clicked(0);
    EXPECT_TRUE(e.selected()->m_shadow_name.empty());

    EXPECT_EQ(e.plane_threshold(), 0u);
    e.plane_dec();
    EXPECT_EQ(e.plane_threshold(), 0u) << "plane 0 is the first";
    const auto planes = static_cast<uint32_t>(game().level_marking().m_planes.size());
    ASSERT_EQ(planes, 2u);
    e.plane_inc();
    e.plane_inc();
    EXPECT_EQ(e.plane_threshold(), planes - 1) << "no plane after the last";
    e.plane_dec();

    // "/add-key" twice with the same key adds it once.
    const tovak::ui::Point add = e.button("/add-key").absolute_position();
    for (int i = 0; i < 2; ++i) {
        e.edit("/key-curr").set_text(L"brass");
        click(add.x + 4, add.y + 4);
        step(2);
    }
    EXPECT_EQ(e.list("/keys-list").line_count(), 1);
    EXPECT_TRUE(e.selected()->m_keys.contains("brass"));
}

} // namespace
} // namespace editortest
