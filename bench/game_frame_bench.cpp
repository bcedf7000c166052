// The game's own frame loop on the sample data, headless: the program as the player runs it, with
// 3-D drawing on (the default where the hardware test passes) and on the 2-D path, each frame one
// update of the loop and its drawing presented through the platform's display (the headless
// window keeps the presented frame), 10 ms of the game's clock apart. Beside it, in turns in the
// same repetitions: a memcpy of the 800 x 600 screen per frame, the least a program presenting
// such frames does. Cases: the first level of the campaign standing still (the pointer away,
// nothing clicked) and the main menu's animated frame. Goal: each within 2 x the memcpy.
//
// The 3-D menu's title stars, added bit-exactly, cost about as much as a memcpy of the screen on
// their own, so its goal is set by a floor timed in the same turns instead: the least a program
// showing those frames does. Each frame's draws are logged as the device makes them: the sprites
// it adds by their texel grid (the stars, and any other such sprite where the frame draws), and
// every other primitive it draws where the scene changed (the menu's other animations, a lamp or
// the owl turning to its next picture now and then, and what lies over them: pixel work any
// program showing those frames does). The floor replays the latest frames, one a call, each
// after the frame before it: each row's span from the leftmost to the rightmost pixel the two
// frames' draws cover is worked out from their lists (timed with the floor, which needs it, as
// the frame's own damage is timed with the frame; only the logging is the frame's), the pixels
// of those spans are put back from a still copy of the scene, the sprites added at the same
// places by the device's own sprite kernel and the other primitives drawn by the device's own
// drawing of a primitive, and those pixels copied to the screen shown and from there, their
// spare top byte cleared as the window's frame has it, to the window's frame: the game's present
// converts the rows that changed into the frame the window is sent, as the bare SDL program
// hands its changed rows to the window too. Goal: those frames within 1.3 x the floor.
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
#include "platform/Direct3DScene.h"
#include "platform/Direct3DShadeWide.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawInternal.h"
#include "platform/DrawnPrimitiveLog.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/SpriteAdditionLog.h"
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

// The least the logged frames do (see the top of the file), each in turn: the pixels its draws
// cover, its own and the frame's before, row by row put back, drawn onto and shown.
class AdditionsFloor {
public:
    // What the device logged of one frame.
    struct Frame {
        std::vector<platform::dd::SpriteAddition> additions;
        std::vector<platform::dd::DrawnPrimitive> drawn;
    };
    // The frame just drawn (its lists are taken, left with those of a frame let go); the latest
    // frames are kept, each replayed in turn after the frame before it.
    void Take(Frame& frame)
    {
        Frame& slot = m_frames[m_taken++ % kFrames];
        slot.additions.swap(frame.additions);
        slot.drawn.swap(frame.drawn);
    }
    size_t Additions() const { return m_taken ? m_frames[(m_taken - 1) % kFrames].additions.size() : 0; }
    // The additions that took another path than the sprite kernel's (too narrow for it).
    size_t Narrow() const { return m_narrow; }
    void Run()
    {
        // The kept frames after the oldest, in the order they were drawn.
        const size_t kept = std::min(m_taken, kFrames);
        if (kept < 2)
            return;
        const size_t at = m_taken - kept + 1 + m_replayed++ % (kept - 1);
        const Frame& now = m_frames[at % kFrames];
        Spans(m_frames[(at - 1) % kFrames], now);
        const platform::dd::AddSpriteSixteenthsFunction add = platform::dd::WideAddSpriteSixteenths();
        for (size_t y = 0; y < kHeight; ++y)
            if (m_left[y] < m_right[y])
                std::memcpy(Pixel(m_screen, y, m_left[y]), Pixel(m_scene, y, m_left[y]),
                    static_cast<size_t>(m_right[y] - m_left[y]) * 4);
        m_narrow = 0;
        for (const platform::dd::SpriteAddition& a : now.additions)
            if (add(a.texels, a.width, a.height, a.top, a.rows, a.first, a.fu, a.fv,
                    reinterpret_cast<uint8_t*>(Pixel(m_screen, static_cast<size_t>(a.y), a.x)), kWidth * 4, a.count)
                < a.count)
                ++m_narrow;
        for (const platform::dd::DrawnPrimitive& p : now.drawn) {
            platform::dd::RasterSetup setup;
            setup.target = {reinterpret_cast<uint8_t*>(m_screen.data()), kWidth * 4, kWidth, kHeight, p.format};
            setup.clip = p.clip;
            setup.texture = p.textured ? &p.texture : nullptr;
            setup.state = p.state;
            setup.faults = p.faults;
            platform::dd::RasterPrimitive(
                setup, p.type, p.vertices.data(), static_cast<uint32_t>(p.vertices.size()), p.bounds);
        }
        for (size_t y = 0; y < kHeight; ++y)
            if (m_left[y] < m_right[y])
                std::memcpy(Pixel(m_shown, y, m_left[y]), Pixel(m_screen, y, m_left[y]),
                    static_cast<size_t>(m_right[y] - m_left[y]) * 4);
        for (size_t y = 0; y < kHeight; ++y)
            if (m_left[y] < m_right[y])
                m_toWindow(reinterpret_cast<const uint8_t*>(Pixel(m_shown, y, m_left[y])),
                    Pixel(m_window, y, m_left[y]), m_right[y] - m_left[y]);
        benchmark::DoNotOptimize(m_shown.data());
        benchmark::DoNotOptimize(m_window.data());
    }

private:
    static constexpr size_t kFrames = 64;

    // Each row's span from the leftmost to the rightmost pixel (past it) the two frames' draws
    // cover: the rows are reached once for each draw, in lists of lefts and rights that the
    // compiler walks a vector at a time.
    void Spans(const Frame& last, const Frame& now)
    {
        m_left.assign(kHeight, kWidth);
        m_right.assign(kHeight, 0);
        for (const Frame* frame : {&last, &now}) {
            for (const platform::dd::SpriteAddition& a : frame->additions)
                Reach(a.x, a.y, a.x + a.count, a.y + a.rows);
            for (const platform::dd::DrawnPrimitive& p : frame->drawn)
                Reach(p.bounds.left, p.bounds.top, p.bounds.right, p.bounds.bottom);
        }
    }
    void Reach(int left, int top, int right, int bottom)
    {
        top = std::max(top, 0);
        bottom = std::min(bottom, kHeight);
        left = std::max(left, 0);
        right = std::min(right, kWidth);
        int* lefts = m_left.data();
        int* rights = m_right.data();
        for (int y = top; y < bottom; ++y) {
            lefts[y] = std::min(lefts[y], left);
            rights[y] = std::max(rights[y], right);
        }
    }
    static uint32_t* Pixel(std::vector<uint32_t>& image, size_t y, int x)
    {
        return image.data() + y * kWidth + static_cast<size_t>(x);
    }
    std::vector<Frame> m_frames = std::vector<Frame>(kFrames);
    size_t m_taken = 0, m_replayed = 0;
    std::vector<int> m_left, m_right;
    std::vector<uint32_t> m_scene = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight, 0x00203040u);
    std::vector<uint32_t> m_screen = m_scene, m_shown = m_scene, m_window = m_scene;
    // The game's present converts rows with the same function.
    const platform::dd::XrgbRowFunction m_toWindow
        = platform::dd::WideCopyXrgbRow() ? platform::dd::WideCopyXrgbRow() : &platform::dd::CopyXrgbRow;
    size_t m_narrow = 0;
};

// The frames of the game beside a memcpy of the screen (and, for the 3-D menu, the floor of its
// sprite additions); the frames drawn and presented are counted.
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
    if (threeD && !level) {
        if (!platform::dd::WideAddSpriteSixteenths()) {
            state.SkipWithError("the processor lacks the device's sprite kernel (AVX2)");
            return;
        }
        AdditionsFloor::Frame logged;
        double others = 0; // the primitives drawn besides the sprite lists, over all frames
        AdditionsFloor floor;
        auto loggedFrame = [&] {
            logged.additions.clear();
            logged.drawn.clear();
            platform::dd::LogSpriteAdditions(&logged.additions);
            platform::dd::LogDrawnPrimitives(&logged.drawn);
            game.Frame();
            platform::dd::LogSpriteAdditions(nullptr);
            platform::dd::LogDrawnPrimitives(nullptr);
            ++frames;
            others += static_cast<double>(logged.drawn.size());
            floor.Take(logged);
        };
        loggedFrame();
        loggedFrame();
        Bench::Contest(state, {{"frame_3d", loggedFrame}, {"memcpy", memcpyScreen}, {"floor", [&] { floor.Run(); }}},
            {{"floor", 1.3}});
        state.counters["additions"] = static_cast<double>(floor.Additions());
        state.counters["narrow"] = static_cast<double>(floor.Narrow());
        state.counters["others"] = frames ? others / static_cast<double>(frames) : 0;
    } else {
        Bench::Contest(state, {{threeD ? "frame_3d" : "frame_2d", frame}, {"memcpy", memcpyScreen}}, {{"memcpy", 2.0}});
    }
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
