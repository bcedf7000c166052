// The in-game panel as the player sees it on the first sample level: its buttons, clock, task
// lines and small ghosts; the tip's filling progress; the big ghost a lost life lets loose, which
// locks the tip and the map until it is clicked down; no panel at all on a level opened by name;
// and a steady frame of the panel that allocates nothing.
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/FoulsCounter.h"
#include "gui/field/Interface.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/FairyRenderer.h"
#include "gui/render/Ghost.h"
#include "gui/render/GhostRenderer.h"
#include "library/ui/Config.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/Game.h"
#include "logic/TasksList.h"
#include "tests/gui/screens/SampleLevelFixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAKKEN_PANEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRAKKEN_PANEL_ASAN 1
#endif
#ifdef BRAKKEN_PANEL_ASAN
// The sanitizer's runtime reports every allocation and release of the process to these hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*on_allocation)(const volatile void*, size_t), void (*on_free)(const volatile void*));
#endif

namespace gametest {
namespace {

#ifdef BRAKKEN_PANEL_ASAN
thread_local long* t_panel_allocations = nullptr; // counting while set
void count_panel_allocation(const volatile void*, size_t)
{
    if (t_panel_allocations != nullptr)
        ++*t_panel_allocations;
}
void ignore_panel_free(const volatile void*) { }
#endif

using namespace tovak::brakken::gui;

class InterfacePanelTest : public SampleLevelTest {
protected:
    // The first level, opened at its campaign place (or by name alone), loaded and playable.
    void open_first_level(bool at_campaign_place = true) { open_level("chapter1/level1", at_campaign_place ? 0 : -1); }
    Interface& panel() const { return desktop().interface(); }
    template <class Renderer>
    std::vector<boost::shared_ptr<Renderer>> renderers_of() const
    {
        std::vector<boost::shared_ptr<Renderer>> found;
        for (const boost::shared_ptr<BasicRenderer>& renderer : desktop().renderers())
            if (auto one = boost::dynamic_pointer_cast<Renderer>(renderer))
                found.push_back(one);
        return found;
    }
    std::vector<boost::shared_ptr<GhostRenderer>> big_ghosts() const { return renderers_of<GhostRenderer>(); }
};

TEST_F(InterfacePanelTest, TheFirstLevelShowsItsButtonsClockTaskLinesAndOneSmallGhostPerLife)
{
    open_first_level();
    move(400, 300);
    step(30);
    const tovak::brakken::logic::Game& game = desktop().game();
    EXPECT_TRUE(panel().tip_button().is_visible());
    EXPECT_FALSE(panel().tip_progress_visible());
    EXPECT_EQ(panel().task_elements_count(), 5) << "the teacup, the candlestick and three drawn at the start";
    EXPECT_EQ(panel().task_element_alpha(0), 255);
    EXPECT_EQ(panel().fouls_counter().ghosts().size(), static_cast<size_t>(game.lives()));
    EXPECT_GE(panel().clock_time(), 0.0f);
    const tovak::math::Box2 rect = panel().rect();
    EXPECT_EQ(rect, (tovak::math::Box2{0, 510, 800, 600}));
    EXPECT_TRUE(panel().is_opaque_at({400, 550}));
    EXPECT_FALSE(panel().is_opaque_at({400, 500}));
    // The panel alone: the scene above it grows with the sample level.
    EXPECT_TRUE(TestSupport::MatchesGolden("game/field-panel", picture(), 0, 510, 800, 90));
}

TEST_F(InterfacePanelTest, HalfATipShowsTheProgressHalfWayAndHidesTheTipButton)
{
    open_first_level();
    tovak::brakken::logic::Game& game = desktop().game();
    ASSERT_FALSE(game.use_tip().empty());
    game.restore_tip(0.5f - game.tip_readiness());
    desktop().pause(); // the readiness stays where it is while the panel draws
    step(1);
    EXPECT_FALSE(panel().tip_button().is_visible());
    EXPECT_TRUE(panel().tip_progress_visible());
    EXPECT_EQ(panel().tip_progress_frame(), 5) << "of ten rows";
}

TEST_F(InterfacePanelTest, ALostLifeLetsTheLastSmallGhostLooseWhichLocksTheTipAndTheMapUntilClickedDown)
{
    open_first_level();
    tovak::brakken::logic::Game& game = desktop().game();
    const size_t small = panel().fouls_counter().ghosts().size();
    ASSERT_GT(small, 0u);
    const boost::shared_ptr<Ghost> last = panel().fouls_counter().ghosts().back();
    game.lose_life();
    step(1);
    ASSERT_EQ(big_ghosts().size(), 1u);
    EXPECT_EQ(big_ghosts()[0]->ghost(), last) << "the counter's last ghost is the big one";
    EXPECT_EQ(panel().fouls_counter().ghosts().size(), small - 1) << "none replaces it";
    EXPECT_TRUE(desktop().has_live_ghosts());
    EXPECT_TRUE(panel().tip_button().is_visible());
    EXPECT_FALSE(panel().tip_button().is_enabled());

    // Grown, it takes ten hits; clicks on it do not reach the scene meanwhile.
    ASSERT_TRUE(step_until([this] { return big_ghosts().size() == 1u && big_ghosts()[0]->is_active(); }, 600));
    const int32_t open_tasks = game.tasks_list()->open_tasks();
    for (int hit = 0; hit < 10 && !big_ghosts().empty() && big_ghosts()[0]->life() > 0.0f; ++hit) {
        const auto ghost = big_ghosts()[0];
        // The ghost's middle is opaque in its picture.
        const tovak::math::Point2<float> at = ghost->ghost()->position();
        click(static_cast<int>(at.x), static_cast<int>(at.y));
        step(1);
    }
    ASSERT_FALSE(big_ghosts().empty());
    EXPECT_EQ(big_ghosts()[0]->life(), 0.0f);
    EXPECT_EQ(game.tasks_list()->open_tasks(), open_tasks);
    ASSERT_TRUE(step_until([this] { return big_ghosts().empty(); }, 600)) << "it fades away";
    step(1);
    EXPECT_FALSE(desktop().has_live_ghosts());
    EXPECT_TRUE(panel().tip_button().is_enabled());
}

TEST_F(InterfacePanelTest, AfterATipTheFairyComesAndCaughtSheFliesToTheTipButtonAndFillsItByAQuarter)
{
    open_first_level();
    tovak::ui::app_config().set_value<float>("fairy/@appear_interval_min", 0.5f);
    tovak::ui::app_config().set_value<float>("fairy/@appear_interval_max", 0.5f);
    tovak::ui::app_config().refresh_values();
    tovak::brakken::logic::Game& game = desktop().game();
    ASSERT_FALSE(game.use_tip().empty());
    ASSERT_TRUE(step_until([this] { return !renderers_of<FairyRenderer>().empty(); }, 300));
    // Held by the field alone: her bonus comes as she goes.
    FairyRenderer* fairy = renderers_of<FairyRenderer>()[0].get();
    ASSERT_TRUE(step_until(
        [fairy] {
            const tovak::math::Point2<float> at = fairy->position();
            return at.x > 20 && at.x < 780 && at.y > 20 && at.y < 490;
        },
        600))
        << "she comes onto the field";
    const tovak::math::Point2<float> at = fairy->position();
    click(static_cast<int>(at.x) + 30, static_cast<int>(at.y));
    step(1);
    EXPECT_TRUE(fairy->is_caught());
    EXPECT_EQ(game.bad_click_error(), 0.0f) << "a caught click is no bad click";
    float before = game.tip_readiness();
    bool gone = false;
    for (int frame = 0; frame < 300 && !gone; ++frame) {
        before = game.tip_readiness();
        step(1);
        gone = !desktop().find_renderer(fairy);
    }
    ASSERT_TRUE(gone) << "she reaches the tip button";
    EXPECT_GE(game.tip_readiness() - before, 0.25f - 1e-3f);
}

TEST_F(InterfacePanelTest, ASteadyFrameOfThePanelAllocatesNothing)
{
#ifndef BRAKKEN_PANEL_ASAN
    GTEST_SKIP() << "allocations are counted through the address sanitizer's hooks";
#else
    open_first_level();
    tovak::brakken::logic::Game& game = desktop().game();
    ASSERT_FALSE(game.use_tip().empty());
    game.restore_tip(0.5f - game.tip_readiness()); // the tip filling
    desktop().pause();
    step(30);
    Engine::MemoryImage screen;
    screen.Create(800, 600);
    // Each frame a little later within the clock's second; the first frames build the pictures.
    const auto frame = [&] {
        Engine::Graphics g(&screen);
        panel().draw(g, 0.01f, 0.01f);
    };
    frame();
    frame();
    ASSERT_TRUE(panel().tip_progress_visible());
    ASSERT_GT(panel().task_elements_count(), 0);
    long allocations = 0;
    __sanitizer_install_malloc_and_free_hooks(count_panel_allocation, ignore_panel_free);
    t_panel_allocations = &allocations;
    frame();
    t_panel_allocations = nullptr;
    EXPECT_EQ(allocations, 0) << "the panel allocates every frame";
#endif
}

TEST_F(InterfacePanelTest, ALevelOpenedByNameShowsNoPanel)
{
    open_first_level(false);
    step(5);
    EXPECT_FALSE(panel().tip_button().is_visible());
    EXPECT_LT(panel().clock_time(), 0.0f) << "the clock never ran";
    EXPECT_TRUE(panel().fouls_counter().ghosts().empty());
}

} // namespace
} // namespace gametest
