// The panel's tasks list over a headless game: the text of a line in every play mode, lines that
// do not fit left out and offered again, finished lines fading out while the lines below close up,
// counters in lines following the game, and the title over the lines.
#include "gui/field/InterfaceTasksList.h"

#include "../render/RenderFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/FoulsCounter.h"
#include "gui/render/FairyRenderer.h"
#include "library/ui/UiPropertyManager.h"
#include "logic/TasksListDifferences.h"
#include "logic/TasksListGroups.h"
#include "logic/TasksListImages.h"
#include "logic/TasksListPairs.h"
#include "logic/TasksListTitles.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <algorithm>

namespace rendertest {
namespace {

using namespace tovak::brakken::gui;
using leveltest::by_title;
namespace logic = tovak::brakken::logic;

// Path of the panel's values in the skin. It follows the nesting of the elements in skin(), so the
// two must change together.
constexpr const char* kPanel = "menu/game/interface/tasks_list";

// A by-title list whose tasks a test may finish without objects.
struct Titles : logic::TasksListTitles {
    // The tests use m_output_group as the number of lines wanted at once: 3 with three titles asks
    // for all of them, even where the panel has room for two.
    explicit Titles(std::vector<std::string> titles, uint32_t shown)
    {
        m_titles = std::move(titles);
        m_output_group = shown;
    }
    // Moves the task from the shown set to the done set by hand. The panel is not told; it picks
    // the change up in a later draw().
    void finish(int32_t task)
    {
        m_done.insert(task);
        m_shown.erase(task);
    }
    bool is_shown(int32_t task) const { return m_shown.count(task) != 0; }
};

// A panel test writes the skin, sets up a level and a field, puts a tasks list into m_game, then
// builds a TasksListPanel and calls draw() over and over. The seconds passed to draw() are the
// panel's clock, so fades and climbs can be counted in passes.
class TasksListPanelTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Both managers are set globally but are members of this fixture, so TearDown() has to
        // take them back before they are destroyed.
        tovak::ui::set_language_property_manager(&m_language);
        tovak::ui::set_common_property_manager(&m_common);
        m_resources.AddFont("font/elements");
        m_resources.AddFont("font/title");
    }
    void TearDown() override
    {
        // The skin goes first, while the managers and resources it was made with still exist; the
        // base fixture goes last, the reverse of SetUp().
        guitest::DropSkin();
        tovak::ui::set_language_property_manager(nullptr);
        tovak::ui::set_common_property_manager(nullptr);
        RenderTest::TearDown();
    }
    // The panel at (100, 500), `height` high, lines 2 px apart, fading at 510 alpha a second.
    void skin(int height = 30)
    {
        // The first document holds the panel's look, the second the texts. A text's key is its
        // path of elements, so the cup is menu/objs/cup and the pair of forks menu/objs/fork/pair.
        // There are no values for the fouls counter or the fairy, which the test of missing values
        // relies on.
        guitest::MakeSkinIn(m_folder, &m_resources,
            "<menu><game><interface><tasks_list position=\"100; 500\" dimensions=\"200; " + std::to_string(height)
                + "\" elements_interval=\"2\" image_height=\"30\" disappear_alpha_speed=\"510\" "
                  "disappear_alpha_value=\"10\" title_color=\"1; 2; 3\" text_elements_color=\"200; 100; 50\">"
                  "<elements_font id=\"font/elements\"/><title_font id=\"font/title\"/>"
                  "<joining acceleration=\"400\" speed_max=\"300\" back_acceleration=\"600\"/>"
                  "</tasks_list></interface></game></menu>",
            "<menu><objs><cup>Cup</cup><plate>Plate</plate><spoon>Spoon</spoon><fork><pair>Forks</pair></fork></objs>"
            "<actions><open_chest>Open the chest</open_chest></actions>"
            "<groups><objects><tableware>Tableware</tableware></objects></groups>"
            "<tasks><title>Find</title></tasks>"
            "<game><interface><tasks_list><pairs><left>Pairs left=</left></pairs>"
            "<differences><left>Differences left=</left></differences></tasks_list></interface></game></menu>");
    }
    // The game and the test share the returned list, so a test can finish tasks or add a closing
    // action while a panel shows them.
    boost::shared_ptr<Titles> titles(std::vector<std::string> names, uint32_t shown)
    {
        auto list = boost::make_shared<Titles>(std::move(names), shown);
        m_game->set_tasks_list(list);
        return list;
    }
    // Task numbers from the top line down, the order in which elements() holds the lines.
    static std::vector<int32_t> tasks_of(const TasksListPanel& panel)
    {
        std::vector<int32_t> tasks;
        for (const TaskElement& element : panel.elements())
            tasks.push_back(element.task);
        return tasks;
    }

    tovak::ui::UiPropertyManager m_language;
    tovak::ui::UiPropertyManager m_common;
    platform::test::ScratchFolder m_folder;
    guitest::TestResources m_resources;
};

TEST_F(TasksListPanelTest, ALineTextFollowsThePlayModeAndAMissingKeyShowsTheKey)
{
    skin();
    struct Case {
        std::string play_params;
        boost::shared_ptr<logic::TasksList> list;
        int32_t task;
        std::wstring text;
    };
    auto titles_of = [](std::vector<std::string> names) {
        auto list = boost::make_shared<logic::TasksListTitles>();
        list->m_titles = std::move(names);
        return list;
    };
    // In the titles mode the text comes from the pair element under the object's key, hence Forks.
    auto pairs_titles = boost::make_shared<logic::TasksListPairs>(logic::TasksListPairs::titles);
    pairs_titles->m_titles = {"fork"};
    auto pairs_num = boost::make_shared<logic::TasksListPairs>(logic::TasksListPairs::num);
    pairs_num->m_pairs_left = 3;
    auto groups = boost::make_shared<logic::TasksListGroups>();
    // The same group added twice gives the 2 in the expected text "Tableware 2".
    groups->add_group("objects/tableware", {});
    groups->add_group("objects/tableware", {});
    auto images = boost::make_shared<logic::TasksListImages>();
    images->m_tasks.push_back({"cup.png", 0.0f, false, false});
    // There are no titles here: the text for kNecessaryActionTask comes from the action and not
    // from an index into the titles.
    auto closing = titles_of({});
    closing->set_necessary_action({"open_chest", "chest"});
    const std::string pairs = "<play_params play_mode=\"search_pairs\" task_mode=\"titles\"><necessary_objects "
                              "num=\"0\"/></play_params>";
    const std::string pairs_by_num = "<play_params play_mode=\"search_pairs\" task_mode=\"num\"><necessary_objects "
                                     "num=\"0\"/></play_params>";
    const std::string differences = "<play_params play_mode=\"search_differences\"><necessary_objects "
                                    "num=\"0\"/></play_params><window1 position=\"0;0\" dimensions=\"800;600\"/>";
    const std::string keys = "<play_params play_mode=\"by_keys\"><necessary_objects/></play_params>";
    const std::string by_image
        = "<play_params play_mode=\"by_image\" image_type=\"icon\"><necessary_objects num=\"0\"/></play_params>";
    const Case cases[] = {
        {by_title(""), titles_of({"cup"}), 0, L"Cup"},
        {by_title(""), titles_of({"jug"}), 0, L"menu/objs/jug"},
        {pairs, pairs_titles, 0, L"Forks"},
        {pairs_by_num, pairs_num, 0, L"Pairs left=3"},
        {differences, boost::make_shared<logic::TasksListDifferences>(5u), 0, L"Differences left=5"},
        {keys, groups, 0, L"Tableware 2"},
        {by_image, images, 0, L""},
        {by_title(""), closing, kNecessaryActionTask, L"Open the chest"},
    };
    for (const Case& c : cases) {
        // The text depends on the level's play mode as well as on the list, so each case sets up
        // its own level first and then puts its list into the game.
        empty_level(c.play_params);
        m_game->set_tasks_list(c.list);
        EXPECT_EQ(task_element_text(*m_game, c.task), c.text) << c.play_params;
    }
}

TEST_F(TasksListPanelTest, ALineThatDoesNotFitIsLeftOutAndComesBackOnceThereIsRoom)
{
    skin(30); // room for two lines of 10 px
    field();
    const auto list = titles({"cup", "plate", "spoon"}, 3);
    // Fixes the runtime random numbers so that runs repeat. The checks still read from the panel
    // which tasks it took and in what order.
    Engine::SeedRuntimeRand(1);
    TasksListPanel panel(m_field.get(), kPanel, {});
    panel.draw(m_g, 0.01f);
    // Two lines need 10 + 2 + 10 = 22 px of the 30; a third would need 34.
    ASSERT_EQ(panel.elements().size(), 2u);
    ASSERT_EQ(panel.elements()[0].image->GetHeight(), 10);
    for (int pass = 0; pass < 60; ++pass)
        panel.draw(m_g, 0.01f); // fully shown
    ASSERT_EQ(panel.elements().size(), 2u);
    const std::vector<int32_t> shown = tasks_of(panel);
    // Finds the smallest task number not on the panel. Two of the tasks 0 to 2 are shown, so the
    // search stops at 2 at the latest.
    int32_t left_out = 0;
    while (std::find(shown.begin(), shown.end(), left_out) != shown.end())
        ++left_out;
    EXPECT_FALSE(list->is_shown(left_out)) << "its task leaves the shown set";
    // The second line's top is the panel's top, one line and one gap: 500 + 10 + 2.
    EXPECT_EQ(panel.elements()[1].state.y, 512.0f);

    // Finishing the top line makes room, but only once it has faded out. The loop gives the
    // missing task 3 seconds to return, and in none of these passes may the panel hold a third
    // line.
    list->finish(shown[0]);
    bool came_back = false;
    for (int pass = 0; pass < 300 && !came_back; ++pass) {
        panel.draw(m_g, 0.01f);
        const std::vector<int32_t> now = tasks_of(panel);
        came_back = std::find(now.begin(), now.end(), left_out) != now.end();
        EXPECT_LE(now.size(), 2u);
    }
    EXPECT_TRUE(came_back);
    // The task that returns is added at the bottom, so the line that stayed is now the first.
    EXPECT_EQ(tasks_of(panel), (std::vector<int32_t>{shown[1], left_out}));
    EXPECT_EQ(panel.elements()[0].state.y, 500.0f) << "the line below climbed exactly to the top";
}

TEST_F(TasksListPanelTest, AFinishedLineFadesAtItsSpeedAndGoesAtTheDisappearValueThenTheNextClimbs)
{
    skin(60);
    field();
    const auto list = titles({"cup", "plate"}, 2);
    TasksListPanel panel(m_field.get(), kPanel, {});
    // These 0.6 seconds bring both lines to full alpha, the value from which the fade below is
    // counted.
    for (int pass = 0; pass < 60; ++pass)
        panel.draw(m_g, 0.01f);
    ASSERT_EQ(panel.elements().size(), 2u);
    EXPECT_EQ(panel.elements()[0].state.alpha, 255.0f) << "new lines fade in";
    const int32_t first = panel.elements()[0].task;
    list->finish(first);
    // At 510 alpha a second, a pass of 0.1 seconds takes off 51 and leaves 204.
    panel.draw(m_g, 0.1f);
    EXPECT_NEAR(panel.elements()[0].state.alpha, 255.0f - 51.0f, 0.01f);
    // Starts at 1 because the pass above already counts. The alpha after passes 1 to 5 is 204,
    // 153, 102, 51 and 0, and 51 is still above the limit of 10.
    int passes = 1;
    while (panel.elements().size() == 2u && passes < 100) {
        panel.draw(m_g, 0.1f);
        ++passes;
    }
    EXPECT_EQ(passes, 5) << "255 - 5 x 51 = 0 is at or below 10; 4 passes leave 51";
    ASSERT_EQ(panel.elements().size(), 1u);
    EXPECT_NE(panel.elements()[0].task, first);
    float last = panel.elements()[0].state.y;
    EXPECT_LT(last, 512.0f) << "it starts to climb in the pass the line above goes";
    int steps = 0;
    // In each short pass y may only fall or stay, so a bounce would fail. The comparison with 500
    // is exact: a line that stopped near it or went past it would run the loop to its cap and fail
    // the check below. The speed must be zero as well, so that nothing carries the line on.
    while (panel.elements()[0].state.y != 500.0f && steps < 500) {
        panel.draw(m_g, 0.01f);
        EXPECT_LE(panel.elements()[0].state.y, last);
        last = panel.elements()[0].state.y;
        ++steps;
    }
    EXPECT_GT(steps, 1) << "it climbs rather than jumps";
    EXPECT_EQ(panel.elements()[0].state.y, 500.0f);
    EXPECT_EQ(panel.elements()[0].state.speed, 0.0f);
}

TEST_F(TasksListPanelTest, ThePairsLeftLineFollowsTheCountInThePassAfterItChanges)
{
    skin();
    empty_level("<play_params play_mode=\"search_pairs\" task_mode=\"num\"><necessary_objects "
                "num=\"0\"/></play_params>");
    // Built here instead of through field(), because the level needs the play parameters for
    // counted pairs.
    m_field = std::make_unique<TestField>(*m_game, m_creator->reader());
    auto pairs = boost::make_shared<logic::TasksListPairs>(logic::TasksListPairs::num);
    pairs->m_pairs_left = 3;
    pairs->m_output_group = 1;
    m_game->set_tasks_list(pairs);
    TasksListPanel panel(m_field.get(), kPanel, {});
    panel.draw(m_g, 0.01f);
    ASSERT_EQ(panel.elements().size(), 1u);
    EXPECT_EQ(panel.elements()[0].text, L"Pairs left=3");
    const int width = panel.elements()[0].image->GetWidth();
    // Changing the count does not touch the panel: the old text stands until the next draw()
    // renews it.
    pairs->m_pairs_left = 12;
    EXPECT_EQ(panel.elements()[0].text, L"Pairs left=3");
    panel.draw(m_g, 0.01f);
    EXPECT_EQ(panel.elements()[0].text, L"Pairs left=12");
    // Going from 3 to 12 adds one character, so the line's picture is one advance of the test font
    // wider. This shows that the picture was made anew along with the text.
    EXPECT_EQ(panel.elements()[0].image->GetWidth(), width + Engine::TestFont::Advance);
}

TEST_F(TasksListPanelTest, TheTitleSitsAboveTheLinesUntilTheClosingActionsLineTakesItsSpace)
{
    skin(60);
    // The key leads to the text Find in the language document, which gives this panel its title.
    empty_level(by_title("", "tasks_list_title_key=\"menu/tasks/title\""));
    m_field = std::make_unique<TestField>(*m_game, m_creator->reader());
    const auto list = titles({"cup"}, 1);
    list->set_necessary_action({"open_chest", "chest"});
    TasksListPanel panel(m_field.get(), kPanel, {});
    panel.draw(m_g, 0.01f);
    ASSERT_TRUE(panel.title_image());
    const int title = panel.title_image()->GetHeight();
    // The title's height is taken off the top of the panel's rectangle, 100 to 300 across and 500
    // to 560 down, and the first line starts at the new top.
    EXPECT_EQ(panel.rect(), (tovak::math::Box2{100, 500 + title, 300, 560}));
    ASSERT_EQ(panel.elements().size(), 1u);
    EXPECT_EQ(panel.elements()[0].state.y, static_cast<float>(500 + title));

    // With the only title finished, the closing action is all that is left to show. The loop ends
    // as soon as its line stands alone, and the assert after it fails if 200 passes were not
    // enough.
    list->finish(0);
    for (int pass = 0; pass < 200 && tasks_of(panel) != std::vector<int32_t>{kNecessaryActionTask}; ++pass)
        panel.draw(m_g, 0.01f);
    ASSERT_EQ(tasks_of(panel), std::vector<int32_t>{kNecessaryActionTask});
    EXPECT_EQ(panel.rect(), (tovak::math::Box2{100, 500, 300, 560})) << "the title's space is back";
    EXPECT_EQ(panel.elements()[0].text, L"Open the chest");
}

// skin() gives neither look any values, so both read missing keys and must not throw. The numbers
// fall back to 0, except ghost_num_rows, which is at least 1.
TEST_F(TasksListPanelTest, ASkinWithoutTheCountersGhostsAndFairysValuesReadsThemAsZero)
{
    skin();
    FoulsCounterLook fouls;
    ASSERT_NO_THROW(fouls = FoulsCounterLook::from_skin("menu/game/interface/fouls"));
    EXPECT_EQ(fouls.ghost_speed_average, 0.0f);
    EXPECT_EQ(fouls.ghost_num_rows, 1) << "a picture has one row at least";
    FairyLook fairy;
    ASSERT_NO_THROW(fairy = FairyLook::from_skin());
    EXPECT_EQ(fairy.speed_average, 0.0f);
}

TEST(PanelColorTest, ThreeIntegersSeparatedBySemicolonsMissingPartsReadZero)
{
    // A space after a separator is accepted. "7;8" lacks only the blue part, which becomes 0, and
    // alpha is 255 even for an empty text.
    EXPECT_EQ(panel_color("200; 100; 50"), Engine::Color(200, 100, 50, 255));
    EXPECT_EQ(panel_color("7;8"), Engine::Color(7, 8, 0, 255));
    EXPECT_EQ(panel_color(""), Engine::Color(0, 0, 0, 255));
}

} // namespace
} // namespace rendertest
