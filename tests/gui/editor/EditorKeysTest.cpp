// The editor's keys as the field passes them: only while editing and while no edit box of the
// panel has the focus; F4 leaving a layout the filling cannot serve warns and leaves all the same.
#include "EditorFixture.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/EditBox.h"

namespace editortest {
namespace {

TEST_F(EditorTest, ModeKeysActOnlyWhileEditingAndWithoutFocus)
{
    reach_first_level();
    LevelEditor& e = editor();
    key('T');
    step(2);
    EXPECT_EQ(e.mode(), LevelEditor::mode_default) << "not editing: the key is not the editor's";
    key(platform::VK_F4);
    step(2);
    ASSERT_EQ(game().marking_mode(), logic::Game::kMarkingEdit);
    const struct {
        uint32_t key;
        int32_t mode;
    } modes[] = {{'T', 1}, {'M', 2}, {'S', 3}, {'E', 4}, {'D', 0}};
    for (const auto& m : modes) {
        key(m.key);
        step();
        EXPECT_EQ(e.mode(), m.mode) << "key " << char(m.key);
    }
    // Typing into a field of the panel: the letters are the field's.
    screens().widget_manager()->SetFocus(&e.edit("/coord_x"));
    key('T');
    step(2);
    EXPECT_EQ(e.mode(), LevelEditor::mode_default);
    screens().widget_manager()->SetFocus(nullptr);
    const uint32_t planes = static_cast<uint32_t>(game().level_marking().m_planes.size());
    key(platform::VK_OEM_PLUS);
    step();
    EXPECT_EQ(e.plane_threshold(), planes - 1);
    key(platform::VK_OEM_MINUS);
    step();
    EXPECT_EQ(e.plane_threshold(), 0u);
    // F5, F6, F7: the panel docks left, hides, docks right.
    key(0x75); // F6
    step();
    EXPECT_FALSE(e.is_visible());
    key(0x76); // F7
    step();
    EXPECT_TRUE(e.is_visible());
    EXPECT_GT(e.panel().position().x, 0);
    key(0x74); // F5
    step();
    EXPECT_EQ(e.panel().position().x, 0);
}

TEST_F(EditorTest, LeavingALayoutTheFillingCannotServeWarnsAndLeaves)
{
    enter_editor();
    LevelEditor& e = editor();
    // Only the backdrops stay: no place is left for the level's objects.
    for (auto it = e.document().places().begin(); it != e.document().places().end();) {
        if (it->m_obj_name == "study" || it->m_obj_name == "valley") {
            ++it;
            continue;
        }
        e.select_place(it);
        e.delete_place();
        it = e.document().places().begin();
    }
    key(platform::VK_F4);
    step(2);
    EXPECT_EQ(game().marking_mode(), logic::Game::kMarkingPlay);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().caption, L"Error");
    EXPECT_EQ(
        boxes().back().text, L"Алгоритм авторазметки не всегда сможет заполнить уровень в соответствии с заданием");
    EXPECT_EQ(game().level_marking().m_places.size(), 2u) << "the places stay in the layout all the same";
}

} // namespace
} // namespace editortest
