#pragma once
// The game application headless, as the tests of the game and of its screens run it: a program
// folder with a data folder (the small test data of tests/data/game, or the generated sample
// data), fresh user folders, the manual clock, input posted to the headless window, frames
// stepped one screen-system frame at a time, and the frame read back as a picture.
#include "Core/GameFolders.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "GameApp.h"
#include "engine/app/AppBase.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/TestFont.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "engine/widgets/WidgetManager.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/LevelLoadingScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/ui/PathManager.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/gui/BasicScreen.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/Folders.h"
#include "platform/HeadlessWindow.h"
#include "platform/MessageBox.h"
#include "platform/PngWriter.h"
#include "platform/ProcessExit.h"
#include "platform/Settings.h"
#include "platform/VirtualKeys.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/SettingsStoreFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Thrown in place of ending the process.
struct ProcessExited {
    int status;
};

// The game application as a test runs it: one instance at a time, no threads of its own.
class TestGameApp : public tovak::brakken::GameApp {
public:
    TestGameApp()
    {
        mSingleInstance = false;
        mAutoStartLoadingThread = false;
    }
};

// A flat picture of the test data.
struct FixturePicture {
    const char* path; // below data/, without ".png"
    int width;
    int height;
    uint32_t color; // 0xRRGGBB
};

inline const std::vector<FixturePicture>& fixture_pictures()
{
    static const std::vector<FixturePicture> pictures = {
        {"gui/loading/background", 800, 600, 0x142040},
        {"gui/loading/progress", 200, 20, 0xE6B43C},
        {"gui/loading/continue-normal", 100, 30, 0x3C8C3C},
        {"gui/loading/continue-active", 100, 30, 0x50B450},
        {"gui/loading/continue-selected", 100, 30, 0x64C864},
        {"gui/loading/continue-disabled", 100, 30, 0x505050},
        {"gui/buttons/plain-normal", 100, 30, 0x465A8C},
        {"gui/buttons/plain-active", 100, 30, 0x6E8CC8},
        {"gui/buttons/plain-selected", 100, 30, 0x96AAE6},
        {"gui/buttons/plain-disabled", 100, 30, 0x3C3C3C},
        {"gui/dialogs/question", 400, 200, 0x5A4632},
        {"gui/dialogs/new-player", 400, 200, 0x3C325A},
        {"gui/dialogs/name-field", 200, 20, 0x1E1E1E},
        {"gui/dialogs/select-player", 400, 300, 0x32465A},
        {"gui/dialogs/player-list", 300, 180, 0x1E283C},
        {"gui/logos/publisher-emblem", 40, 40, 0x8040A0},
        {"gui/logos/developer-emblem", 40, 40, 0x40A0A0},
        {"gui/common/one", 4, 4, 0x101010},
        {"gui/common/two", 4, 4, 0x202020},
        {"gui/common/three", 4, 4, 0x303030},
        {"gui/common/four", 4, 4, 0x404040},
        {"gui/backgrounds/menu-title", 800, 600, 0x0A3C28},
        {"gui/dialogs/options", 400, 400, 0x283C5A},
        {"gui/dialogs/thumb", 20, 20, 0xE6B43C},
        {"gui/dialogs/box", 20, 20, 0x646464},
        {"gui/dialogs/box-checked", 20, 20, 0x3CC83C},
        {"gui/dialogs/box-disabled", 20, 20, 0x323232},
        {"gui/dialogs/best-results", 500, 500, 0x3C2846},
        {"gui/comics/start/image0", 300, 150, 0xC83232},
        {"gui/comics/start/image1", 300, 150, 0x32C832},
        {"gui/comics/start/image2", 300, 150, 0x3232C8},
        {"gui/buttons/main-menu-bracket-left", 20, 40, 0xFFD700},
        {"gui/buttons/main-menu-bracket-right", 20, 40, 0xFFD700},
        {"logo/publisher", 800, 600, 0x402060},
        {"logo/developer", 800, 600, 0x204060},
        {"gui/icon", 32, 32, 0x2040A0},
        {"gui/objects/teacup", 8, 8, 0xC08040},
        {"gui/objects/flame", 4, 4, 0xFF8000},
    };
    return pictures;
}

// Writes a flat picture as PNG.
inline void write_picture(const std::string& path, int width, int height, uint32_t color)
{
    platform::FrameBuffer frame(width, height, color == 0 ? 0x000001 : color);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(platform::WritePng(frame.View(), path)) << path;
}

class GameAppTest : public ::testing::Test {
protected:
    static constexpr uint32_t kStepGuard = 20000;
    // The generator's state whenever a level's loading screen is on top.
    static constexpr uint32_t kLevelSeed = 1;

    void SetUp() override
    {
        platform::SetClock(&clock);
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::ResetSettingsStore();
        platform::GetHeadlessMessageBoxSink().Clear();
        platform::GetHeadlessBackend().SetDesktop(platform::DesktopInfo{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 32, 60});
        platform::SetExitHandler([](int status) { throw ProcessExited{status}; });
        // The path manager and the user data folder are worked out once per process: one pair of
        // folders serves every test, emptied before each.
        for (const std::string& folder : {program().Path(), user().Path()})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                std::filesystem::remove_all(entry.path());
        platform::OverrideProgramFolder(program().Path());
        platform::OverrideUserDataFolder(user().Path());
        platform::OverrideConfigFolder(user() / "config-store");
        platform::SetCurrentFolder(program().Path());
        // The game's folders follow its publisher, which the two data sets name apart.
        tovak::brakken::forget_start_up_names();
        // The campaign's dialogs are read once per process: each test reads those of its own data.
        tovak::brakken::gui::CampaignScreen::forget_quests();
        tovak::ui::PathManager::instance() = tovak::ui::PathManager();
        Engine::ForgetUserDataFolder();
        use_test_data();
    }

    void TearDown() override
    {
        app.reset();
        platform::SetExitHandler(nullptr);
        platform::OverrideProgramFolder("");
        platform::OverrideUserDataFolder("");
        platform::OverrideConfigFolder("");
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::SetClock(nullptr);
    }

    static platform::test::ScratchFolder& program()
    {
        static platform::test::ScratchFolder folder;
        return folder;
    }
    static platform::test::ScratchFolder& user()
    {
        static platform::test::ScratchFolder folder;
        return folder;
    }
    // The folder the game keeps its saves and user settings in.
    std::string save_folder() const { return user() / "Tovak/Brakken/" + publisher + "/"; }

    // The test data: tests/data/game with its flat pictures.
    void use_test_data()
    {
        std::filesystem::remove_all(program() / "data");
        std::filesystem::copy(
            BRAKKEN_TEST_DATA "/game/data", program() / "data", std::filesystem::copy_options::recursive);
        for (const FixturePicture& picture : fixture_pictures())
            write_picture(program() / "data/" + picture.path + ".png", picture.width, picture.height, picture.color);
        publisher = "test";
    }
    // The generated sample data, as the player's build has it.
    void use_sample_data()
    {
        std::filesystem::remove_all(program() / "data");
        std::filesystem::create_directory_symlink(BRAKKEN_DATA_FOLDER, program() / "data");
        publisher = "sample";
    }

    // Application settings ("debug/@skip_logo" = "true" ...), written before the start.
    void configure(const std::map<std::string, std::string>& values)
    {
        TestSupport::WriteSettingsStore(program() / "config/config.cfg.xml", values);
    }
    void configure_user(const std::map<std::string, std::string>& values) const
    {
        TestSupport::WriteSettingsStore(save_folder() + "config/config_user.cfg.xml", values);
    }

    // Players saved before the start; the remembered one (when given) is current at the start.
    void save_players(const std::vector<std::string>& names, const std::string& remembered = "")
    {
        {
            tovak::brakken::core::Profiles players;
            players.load(save_folder() + "saves/profiles.dat");
            for (const std::string& name : names)
                players.add(boost::shared_ptr<tovak::brakken::core::Profile>(new tovak::brakken::core::Profile(name)));
        }
        configure_user({{"screen/@full_screen", "false"}, {"profiles/@last_logged", remembered}});
    }

    // A start without logos up to the menu, "Ann" saved and remembered as the last player.
    void reach_menu_as_known_player()
    {
        save_players({"Ann"}, "Ann");
        configure({{"debug/@skip_logo", "true"}});
        start();
        ASSERT_TRUE(step_until_top<tovak::brakken::gui::MainMenuScreen>());
    }

    // The first start without logos up to the menu, with the player "Ann" made on the way; the
    // settings are written besides.
    void reach_menu_as_new_player(const std::map<std::string, std::string>& settings = {})
    {
        std::map<std::string, std::string> all = {{"debug/@skip_logo", "true"}};
        all.insert(settings.begin(), settings.end());
        configure(all);
        start();
        ASSERT_TRUE(step_until_top<tovak::brakken::gui::NewPlayerScreen>());
        type("Ann");
        key(platform::VK_RETURN);
        ASSERT_TRUE(step_until_top<tovak::brakken::gui::MainMenuScreen>());
    }
    // The current player has been taught every lesson (but the one a tutor's test leaves): no
    // tutor's overlay covers what a test plays.
    void mark_every_lesson_taught(int32_t except = -1)
    {
        auto progress = controller().session().current_profile()->get_property<tovak::brakken::core::CampaignPlayer>();
        for (int32_t lesson = 0; lesson <= 20; ++lesson)
            if (lesson != except)
                progress->set_lesson_shown(lesson);
    }

    // Makes and starts the application as the program does, short of running its loop. Unless
    // a test wrote the user settings, the game runs in a window.
    tovak::brakken::GameApp& start(const std::string& switches = "", std::unique_ptr<TestGameApp> made = nullptr)
    {
        if (!std::filesystem::exists(save_folder() + "config/config_user.cfg.xml"))
            configure_user({{"screen/@full_screen", "false"}});
        app = made ? std::move(made) : std::make_unique<TestGameApp>();
        app->mCommandLine = switches;
        app->Init();
        use_test_fonts();
        app->set_up_window();
        app->mInMainLoop = true;
        app->mLoadingThreadDone = true;
        return *app;
    }

    // The test data's fonts are system fonts (which measure no wide text); every loaded one is
    // replaced by the fixed-advance test font (8 pixels a character). Fonts load with "Init" and,
    // the version's, with "Common": their users look them up when they draw.
    void use_test_fonts()
    {
        if (publisher != "test")
            return;
        for (const auto& [id, record] : app->resource_manager()->FontMap()) {
            auto* font = static_cast<Engine::ResourceManager::FontRes*>(record.get());
            if (font->mFont != nullptr && dynamic_cast<Engine::TestFont*>(font->mFont) == nullptr) {
                delete font->mFont;
                font->mFont = new Engine::TestFont();
            }
        }
    }

    tovak::brakken::gui::ScreenSystem& screens() const { return *app->game_screen_system(); }
    tovak::brakken::gui::SessionControllerBase& controller() const { return *screens().session_controller(); }
    tovak::screens::Screen* top() const { return screens().top_screen(); }
    template <class Screen>
    Screen* top_as() const
    {
        return dynamic_cast<Screen*>(top());
    }
    uint64_t frame() const { return screens().frame_count(); }

    // Passes of the main loop until `frames` more screen frames have run (or the run ended).
    void step(int frames = 1)
    {
        const uint64_t target = frame() + static_cast<uint64_t>(frames);
        for (uint32_t guard = 0; frame() < target && !app->mShutdown && guard < kStepGuard; ++guard) {
            // The panel under a level's loading screen draws from the generator every frame, and
            // the loading takes as many frames as the machine's speed makes it: the same seed at
            // every loading frame gives every run the same tasks shown at the start. A demo keeps
            // the loading's frames itself, and its replay must meet the generator as recorded.
            if (!app->mRecording && !app->mPlaying
                && dynamic_cast<tovak::brakken::gui::LevelLoadingScreen*>(top()) != nullptr)
                Engine::SeedRuntimeRand(kLevelSeed);
            app->UpdateUntilFrame();
            use_test_fonts();
        }
    }
    // Frames until the condition holds (false when it did not within `frames`).
    bool step_until(const std::function<bool()>& done, int frames = 300)
    {
        for (int i = 0; i < frames && !app->mShutdown; ++i) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    // Frames until the condition holds or `seconds` of wall time passed (false then): for what
    // waits on a worker thread, such as a level's loading, whose pace a busy machine sets rather
    // than the frame count.
    bool step_until_within(const std::function<bool()>& done, double seconds = 240.0)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!app->mShutdown && std::chrono::steady_clock::now() < limit) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    // A screen of the class is on top, its push effect over and no command waits, so that it
    // takes input.
    template <class Screen>
    bool ready_on_top() const
    {
        auto* screen = top_as<Screen>();
        return screen != nullptr && screens().queue_empty() && !has_push_effect(screen);
    }
    // Frames until a screen of the class is ready on top.
    template <class Screen>
    bool step_until_top(int frames = 300)
    {
        return step_until([this] { return ready_on_top<Screen>(); }, frames);
    }
    static bool has_push_effect(const tovak::screens::Screen* screen)
    {
        auto* basic = dynamic_cast<const tovak::ui::BasicScreen*>(screen);
        return basic != nullptr && basic->push_effect() != nullptr;
    }

    platform::HeadlessWindow& window() const { return *static_cast<platform::HeadlessWindow*>(app->GetWindow()); }
    void post(const platform::InputTranslator::Messages& records) { window().PostMessages(records); }
    void move(int x, int y) { post(window().Input().MouseMove(x, y)); }
    void click(int x, int y)
    {
        move(x, y);
        post(window().Input().MouseButtonEvent(platform::MouseButton::Left, true, 1, x, y));
        post(window().Input().MouseButtonEvent(platform::MouseButton::Left, false, 1, x, y));
    }
    void key(uint32_t vk)
    {
        post(window().Input().KeyDown(vk));
        post(window().Input().KeyUp(vk));
    }
    void type(const std::string& text)
    {
        for (char c : text)
            post(window().Input().Text(platform::Utf8ToWide(std::string(1, c))));
    }

    // The screen as the widgets leave it, drawn once more in full and shown.
    TestSupport::Picture picture()
    {
        app->mWidgetManager->MarkAllDirty();
        app->mWidgetManager->DrawScreen();
        app->Redraw(nullptr);
        const platform::FrameBuffer& frame = app->presented_frame();
        return {frame.pixels.data(), frame.width, frame.height, frame.width * 4};
    }

    platform::ManualClock clock{5'000'000};
    std::string publisher = "test";
    std::unique_ptr<tovak::brakken::GameApp> app;
};

} // namespace gametest
