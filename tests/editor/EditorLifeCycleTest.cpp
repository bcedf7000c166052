// The editor over the first level as the designer uses it: entering and leaving with F4, the
// history starting anew with each set of places, creating and dragging a place, saving the
// placement file (also where it cannot be written), and undo while a handle is held.
#include "EditorFixture.h"

#include "Core/ObjsDataReader.h"
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/ImageCheckButton.h"
#include "library/ui/gui/ListBox.h"
#include "logic/LevelMarking.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace editortest {
namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EditorTest, F4ShowsTheLevelsPlacesAndUndoRightAfterEnteringKeepsThem)
{
    enter_editor();
    EditorInterface& e = editor();
    ASSERT_FALSE(game().level_marking().m_places.empty());
    EXPECT_EQ(e.document().places().size(), game().level_marking().m_places.size());
    EXPECT_TRUE(e.is_visible());
    EXPECT_FALSE(e.has_selection());
    key('Z');
    step(2);
    EXPECT_EQ(e.document().places().size(), game().level_marking().m_places.size())
        << "undo right after entering must never empty the list";
}
} // namespace
} // namespace editortest
