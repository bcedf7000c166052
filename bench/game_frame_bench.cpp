// The game's own frame loop on the sample data, headless: the program as the player runs it, with
// 3-D drawing on (the default where the hardware test passes) and on the 2-D path, each frame one
// update of the loop and its drawing presented through the platform's display (the headless
// window keeps the presented frame), 10 ms of the game's clock apart. Beside it, in turns in the
// same repetitions: a memcpy of the 800 x 600 screen per frame, the least a program presenting
// such frames does. Cases: the first level of the campaign standing still (the pointer away,
// nothing clicked) and the main menu's animated frame. Goal: each within 2 x the memcpy.
#include "Core/GameFolders.h"
#include "Core/LevelActionData.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ProgressLevelID.h"
#include "GameApp.h"
#include "RunWithRatios.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "engine/widgets/WidgetManager.h"
#include "gui/field/GameDesktop.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/ui/gui/BasicScreen.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/support/SettingsStoreFile.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace core = tovak::brakken::core;
namespace gui = tovak::brakken::gui;

constexpr int kWidth = 800, kHeight = 600;

// The game without a single-instance lock or a loading thread of its own start (the loading is
// counted done), as the tests start it.
class BenchGameApp : public tovak::brakken::GameApp {
public:
    BenchGameApp()
    {
        mSingleInstance = false;
        mAutoStartLoadingThread = false;
    }
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s (build the target sample_data first)\n", what.c_str());
    std::exit(1);
}

// The program and user folders, made once per process (the game works its paths out once).
struct Folders {
    Bench::TempFolder program{"game-frame-program"}, user{"game-frame-user"};
};
Folders& TheFolders()
{
    static Folders* folders = new Folders;
    return *folders;
}

// The game started on the sample data by the known player "Ann", up to its main menu, in a
// window, with 3-D drawing on or off.
class Game {
public:
    explicit Game(bool threeD)
    {
        platform::SetClock(&m_clock);
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::ResetSettingsStore();
        platform::GetHeadlessBackend().SetDesktop(platform::DesktopInfo{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 32, 60});
        const Folders& folders = TheFolders();
        for (const fs::path& folder : {folders.program.Path(), folders.user.Path()})
            for (const auto& entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path());
        platform::OverrideProgramFolder(folders.program.Path().string());
        platform::OverrideUserDataFolder(folders.user.Path().string());
        platform::OverrideConfigFolder((folders.user.Path() / "config-store").string());
        platform::SetCurrentFolder(folders.program.Path().string());
        tovak::brakken::forget_start_up_names();
        fs::create_directory_symlink(BRAKKEN_DATA_FOLDER, folders.program.Path() / "data");
        const std::string saves = (folders.user.Path() / "Tovak/Brakken/sample").string();
        {
            core::Profiles players;
            players.load(saves + "/saves/profiles.dat");
            players.add(boost::shared_ptr<core::Profile>(new core::Profile("Ann")));
        }
        TestSupport::WriteSettingsStore(saves + "/config/config_user.cfg.xml",
            {{"screen/@full_screen", "false"}, {"profiles/@last_logged", "Ann"},
                {"screen/@acceleration_3d", threeD ? "true" : "false"}});
        TestSupport::WriteSettingsStore(
            (folders.program.Path() / "config/config.cfg.xml").string(), {{"debug/@skip_logo", "true"}});
        m_app = std::make_unique<BenchGameApp>();
        m_app->Init();
        m_app->set_up_window();
        m_app->mInMainLoop = true;
        m_app->mLoadingThreadDone = true;
        if (!StepUntil([this] { return ReadyOnTop<gui::MainMenuScreen>(); }))
            Fail("the game did not reach its main menu");
        if (m_app->mDDInterface->mIs3D != threeD)
            Fail(std::string("the game did not draw ") + (threeD ? "through 3-D" : "on the 2-D path"));
    }
    ~Game()
    {
        m_app.reset();
        platform::SetClock(nullptr);
    }

    // The campaign's first level opened by the player, taught every lesson, till it is playable.
    void OpenFirstLevel()
    {
        auto progress = Controller().session().current_profile()->get_property<core::CampaignPlayer>();
        for (int32_t lesson = 0; lesson <= 20; ++lesson)
            progress->set_lesson_shown(lesson);
        progress->current().fouls = 3;
        progress->current().tips = 3;
        Engine::SeedRuntimeRand(1);
        const auto level
            = Controller().make_level_screen(core::LevelID(0, 0, 0), core::levels_folder() + "/chapter1/level1");
        Controller().push_screen(level.screen);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!Playing() && std::chrono::steady_clock::now() < limit)
            Step();
        if (!Playing())
            Fail("the first level did not start");
        for (int i = 0; i < 100; ++i)
            Step(); // the field's own coming in is over
    }

    // One frame of the loop: 10 ms of the clock, one update, one step of the screens (the menu's
    // animations, the level's clock), the drawing and its presentation.
    void Frame()
    {
        m_clock.AdvanceMilliseconds(10);
        m_app->TryUpdate();
        Screens().calculate();
        m_app->DrawChanged();
    }
    int Draws() const { return m_app->mDrawCount.load(); }
    const platform::FrameBuffer& Presented() const { return m_app->presented_frame(); }

private:
    gui::ScreenSystem& Screens() const { return *m_app->game_screen_system(); }
    gui::SessionControllerBase& Controller() const { return *Screens().session_controller(); }
    template <class Screen>
    bool ReadyOnTop() const
    {
        auto* screen = dynamic_cast<Screen*>(Screens().top_screen());
        auto* basic = dynamic_cast<const tovak::ui::BasicScreen*>(screen);
        return screen != nullptr && Screens().queue_empty() && (basic == nullptr || basic->push_effect() == nullptr);
    }
    bool Playing() const
    {
        auto* game = dynamic_cast<gui::GameScreen*>(Screens().top_screen());
        return game != nullptr && game->desktop().is_enabled() && Screens().queue_empty();
    }
    // The main loop until one more frame of the screens has run.
    void Step()
    {
        const uint64_t target = Screens().frame_count() + 1;
        for (int guard = 0; Screens().frame_count() < target && !m_app->mShutdown && guard < 20000; ++guard)
            m_app->UpdateUntilFrame();
    }
    bool StepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 600 && !m_app->mShutdown; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    platform::ManualClock m_clock{5'000'000};
    std::unique_ptr<BenchGameApp> m_app;
};

// The frames of the game beside a memcpy of the screen; the frames drawn and presented are counted.
void Contest(benchmark::State& state, bool threeD, bool level)
{
    // One game for all the repetitions of a case, made afresh for the next case.
    static Game* current = nullptr;
    static int currentCase = -1;
    const int thisCase = (threeD ? 2 : 0) + (level ? 1 : 0);
    if (currentCase != thisCase) {
        delete current;
        current = new Game(threeD);
        if (level)
            current->OpenFirstLevel();
        currentCase = thisCase;
    }
    Game& game = *current;
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight, 0x204060u), copy(screen.size());
    const int drawsBefore = game.Draws();
    long frames = 0;
    auto frame = [&] {
        game.Frame();
        ++frames;
    };
    auto memcpyScreen = [&] {
        std::memcpy(copy.data(), screen.data(), screen.size() * 4);
        benchmark::DoNotOptimize(copy.data());
    };
    Bench::Contest(state, {{threeD ? "frame_3d" : "frame_2d", frame}, {"memcpy", memcpyScreen}}, {{"memcpy", 2.0}});
    state.counters["drawn"]
        = frames ? static_cast<double>(game.Draws() - drawsBefore) / static_cast<double>(frames) : 0;
    if (game.Presented().width != kWidth || game.Presented().height != kHeight)
        state.SkipWithError("the game presented no 800 x 600 frame");
}

void BM_GameLevelFrame3D(benchmark::State& state) { Contest(state, true, true); }
void BM_GameLevelFrame2D(benchmark::State& state) { Contest(state, false, true); }
void BM_GameMenuFrame3D(benchmark::State& state) { Contest(state, true, false); }
void BM_GameMenuFrame2D(benchmark::State& state) { Contest(state, false, false); }

BENCHMARK(BM_GameLevelFrame3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameLevelFrame2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameMenuFrame3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameMenuFrame2D)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
