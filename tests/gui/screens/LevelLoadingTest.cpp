// The level-loading screen with test renderers that the test releases one by one: the bar, the
// end, renderers that are not object renderers, quitting while loading, a worker that does not
// start, and the threads that build ahead of the worker.
#include "GameApp.h"
#include "gui/render/BasicRenderer.h"
#include "library/ui/gui/StaticImage.h"
#include "tests/gui/screens/CampaignFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

class TestRenderer : public BasicRenderer {
public:
    TestRenderer() : BasicRenderer(nullptr, 0) { }
    bool is_finished() const override { return false; }
    void draw(Engine::Graphics&) override { }
    void draw_shadow(Engine::Graphics&) override { }
    void update(float) override { }
    bool visible_when_paused() const override { return true; }
};

// Lets the worker pass one renderer per release; `open` lets every one pass.
class Gate {
public:
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_open || m_released > m_passed; });
        ++m_passed;
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_released;
        m_changed.notify_all();
    }
    void open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_released = 0;
    int m_passed = 0;
    bool m_open = false;
};

class LevelLoadingTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        LevelLoadingScreen::set_cache_builder([this](BasicRenderer&) { gate.pass(); });
        // The worker alone, unless a test asks for threads ahead of it.
        LevelLoadingScreen::set_builders_ahead(0);
    }
    void TearDown() override
    {
        gate.open();
        CampaignTest::TearDown();
    }
    static LevelLoadingScreen::Renderers renderers(int count)
    {
        LevelLoadingScreen::Renderers list;
        for (int i = 0; i < count; ++i)
            list.push_back(boost::shared_ptr<BasicRenderer>(new TestRenderer));
        return list;
    }
    boost::shared_ptr<LevelLoadingScreen> show(int count)
    {
        reach_menu_as_new_player();
        boost::shared_ptr<LevelLoadingScreen> screen(new LevelLoadingScreen(screens(), renderers(count)));
        screen->set_on_finished([this] { ++finished; });
        controller().push_modal_screen(screen);
        step();
        return screen;
    }
    void wait_for(const LevelLoadingScreen& screen, size_t count)
    {
        while (screen.loaded_count() < count)
            std::this_thread::yield();
    }
    // Whether `done` came true within a time far beyond any build here (a missing thread would
    // otherwise hang the test).
    template <class Done>
    static bool comes(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    Gate gate;
    int finished = 0;
};

TEST_F(LevelLoadingTest, TheBarGrowsWithEveryRendererAndTheScreenClosesAfterTheLast)
{
    boost::shared_ptr<LevelLoadingScreen> screen = show(5);
    for (int width : {60, 120, 180, 240}) {
        gate.release();
        wait_for(*screen, static_cast<size_t>(width / 60));
        step();
        EXPECT_EQ(screen->progress().dimensions().width, width);
        EXPECT_FALSE(screen->is_done());
        if (width == 180) {
            EXPECT_TRUE(TestSupport::MatchesGolden("game/level-loading", picture()));
        }
    }
    gate.release();
    wait_for(*screen, 5);
    step();
    EXPECT_EQ(screen->progress().dimensions().width, 300);
    EXPECT_TRUE(screen->is_done());
    EXPECT_EQ(finished, 0);
    step(2);
    EXPECT_EQ(finished, 1);
    EXPECT_NE(top(), screen.get());
}

TEST_F(LevelLoadingTest, OnlyObjectRenderersAreBuiltButEveryOneIsCounted)
{
    TestRenderer plain;
    EXPECT_FALSE(LevelLoadingScreen::build_image_cache(plain));
    LevelLoadingScreen::set_cache_builder({});
    boost::shared_ptr<LevelLoadingScreen> screen = show(2);
    EXPECT_TRUE(step_until([&] { return finished == 1; }));
    EXPECT_EQ(screen->loaded_count(), 2u);
}

TEST_F(LevelLoadingTest, QuittingOrLeavingWhileLoadingStopsTheWorker)
{
    // The worker is held inside the second renderer while the program quits; it is let go only
    // once told to stop, so it must end after that renderer.
    std::atomic<int> started{0};
    LevelLoadingScreen::set_cache_builder([this, &started](BasicRenderer&) {
        ++started;
        gate.pass();
    });
    boost::shared_ptr<LevelLoadingScreen> screen = show(5);
    gate.release();
    wait_for(*screen, 1);
    step();
    while (started.load() < 2)
        std::this_thread::yield();
    std::thread opener([this, &screen] {
        while (!screen->stop_requested())
            std::this_thread::yield();
        gate.open();
    });
    app->quit();
    opener.join();
    EXPECT_TRUE(app->is_finished());
    screen->stop_loading_thread(); // a second stop does nothing more
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(screen->loaded_count(), 2u);

    // A screen let go while its worker waits joins it.
    Gate second;
    LevelLoadingScreen::set_cache_builder([&second](BasicRenderer&) { second.pass(); });
    auto other = std::make_unique<LevelLoadingScreen>(screens(), renderers(3));
    second.release();
    wait_for(*other, 1);
    second.open();
    other.reset();
}

TEST_F(LevelLoadingTest, ThreadsAheadBuildWhatTheWorkerHasNotReachedWhileItCountsInOrder)
{
    // The worker is held in the first renderer: the threads ahead build all the others meanwhile,
    // each once, and nothing is counted before the first is built.
    constexpr size_t kRenderers = 8;
    const LevelLoadingScreen::Renderers list = renderers(static_cast<int>(kRenderers));
    std::mutex lock;
    std::map<const BasicRenderer*, int> builds;
    LevelLoadingScreen::set_builders_ahead(2);
    LevelLoadingScreen::set_cache_builder([&](BasicRenderer& renderer) {
        if (&renderer == list[0].get())
            gate.pass();
        std::lock_guard<std::mutex> guard(lock);
        ++builds[&renderer];
    });
    reach_menu_as_new_player();
    auto screen = std::make_unique<LevelLoadingScreen>(screens(), list);
    EXPECT_TRUE(comes([&] {
        std::lock_guard<std::mutex> guard(lock);
        return builds.size() == kRenderers - 1;
    })) << "only the worker builds";
    EXPECT_EQ(screen->loaded_count(), 0u);
    gate.open();
    wait_for(*screen, kRenderers);
    screen.reset();
    ASSERT_EQ(builds.size(), kRenderers);
    for (const auto& [renderer, times] : builds)
        EXPECT_EQ(times, 1);
}

TEST_F(LevelLoadingTest, StoppingEndsTheThreadsAheadAfterTheRenderersInHand)
{
    std::atomic<int> started{0};
    LevelLoadingScreen::set_builders_ahead(2);
    LevelLoadingScreen::set_cache_builder([this, &started](BasicRenderer&) {
        ++started;
        gate.pass();
    });
    reach_menu_as_new_player();
    auto screen = std::make_unique<LevelLoadingScreen>(screens(), renderers(6));
    const bool all_in = comes([&] { return started.load() == 3; });
    EXPECT_TRUE(all_in) << "the worker and both threads ahead";
    if (!all_in)
        gate.open();
    std::thread opener([this, &screen] {
        while (!screen->stop_requested())
            std::this_thread::yield();
        gate.open();
    });
    screen->stop_loading_thread();
    opener.join();
    EXPECT_EQ(started.load(), 3);
    EXPECT_EQ(screen->loaded_count(), 1u) << "the worker's renderer in hand";
}

TEST_F(LevelLoadingTest, AWorkerThatDoesNotStartLeavesTheBuildingToTheFirstFrame)
{
    LevelLoadingScreen::set_thread_start_fails(true);
    LevelLoadingScreen::set_cache_builder({});
    boost::shared_ptr<LevelLoadingScreen> screen = show(4);
    EXPECT_EQ(screen->loaded_count(), 4u);
    EXPECT_TRUE(step_until([&] { return finished == 1; }));
}

} // namespace
} // namespace gametest
