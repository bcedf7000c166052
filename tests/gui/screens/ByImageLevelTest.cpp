// The sample campaign's search by image as a player meets it: the panel's list shows a picture
// for every task it lists (as many as fit), and clicking the objects the list asks for wins the
// level.
#include "Targets.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/Interface.h"
#include "gui/field/InterfaceTasksList.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Mission.h"
#include "logic/PlayParams.h"
#include "logic/TasksList.h"
#include "tests/gui/screens/SampleLevelFixture.h"

#include <set>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

class ByImageLevelTest : public SampleLevelTest {
protected:
    // Pixels of the picture that are not see-through.
    static int drawn_pixels(Engine::MemoryImage& image)
    {
        int drawn = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                drawn += (image.PixelAt(x, y) >> 24) > 16 ? 1 : 0;
        return drawn;
    }
};

TEST_F(ByImageLevelTest, EveryListedTaskShowsAPictureAndClickingTheAskedObjectsWinsTheLevel)
{
    open_level("chapter1/level3", 2); // the third level of the chapter's first group
    move(400, 300);
    step(30);
    logic::Game& game = desktop().game();
    ASSERT_EQ(game.play_mode(), logic::PlayParams::by_image);
    const TasksListPanel& list = desktop().interface().tasks_panel();
    ASSERT_EQ(list.elements().size(), game.tasks_list()->shown_tasks().size());
    EXPECT_EQ(game.tasks_list()->num_tasks(), 6) << "five pictures the list names and one drawn at the start";
    EXPECT_EQ(list.elements().size(), 2u) << "two pictures fit the list; the next comes once one is found";
    const tovak::math::Box2 room = list.rect();
    for (const TaskElement& element : list.elements()) {
        SCOPED_TRACE("task " + std::to_string(element.task));
        ASSERT_TRUE(element.image) << "a task of a search by image shows its picture";
        EXPECT_GT(drawn_pixels(*element.image), element.image->GetWidth() * element.image->GetHeight() / 4);
        EXPECT_LE(element.image->GetWidth(), room.right - room.left);
    }

    // The further tasks come in once a picture has gone: they too show their pictures.
    std::set<int32_t> pictured;
    for (int round = 0; round < 40 && game.mission()->state() == logic::Mission::running; ++round) {
        for (const TaskElement& element : list.elements())
            if (element.image && drawn_pixels(*element.image) > 0)
                pictured.insert(element.task);
        for (logic::MaterialObj* obj : logicplay::next_targets(game)) {
            float x = 0.0f, y = 0.0f;
            if (!logicplay::reach_point(game, *obj, x, y))
                continue;
            click(static_cast<int>(x), static_cast<int>(y));
            step(2);
        }
        step(10);
    }
    EXPECT_EQ(game.mission()->state(), logic::Mission::complete_state);
    EXPECT_EQ(game.tasks_list()->open_tasks(), 0);
    EXPECT_EQ(pictured.size(), 6u);
}

} // namespace
} // namespace gametest
