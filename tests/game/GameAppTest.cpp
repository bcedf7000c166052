// The game application: its answer to a close request, its end, the run's report of a failure,
// the music it switches and what start-up leaves in the user's settings.
#include "Core/ObjsDataReader.h"
#include "GameMain.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/LoadingScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/OptionsModel.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/Config.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/App.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceNotify.h"
#include "platform/Settings.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

using GameAppRunTest = GameAppTest;

// can_close() says yes with no screen system and during start-up loading. From the menu on it says
// no, and the refusing call itself brings up the question, so the calls below act as well as
// check.
TEST_F(GameAppRunTest, ACloseRequestAsksFirstUnlessNothingIsShownOrTheLoadingIsRunning)
{
    EXPECT_TRUE(TestGameApp().can_close()) << "no screen system: nothing to lose";
    configure({{"debug/@skip_logo", "true"}, {"loading_screen/@loading_tick", "0"}});
    start();
    // Waits until the screen is on top, its push effect is over and no command is queued, because
    // keys posted earlier might not reach it.
    ASSERT_TRUE(step_until_top<LoadingScreen>());
    EXPECT_TRUE(app->can_close()) << "during the start-up loading the program closes at once";

    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    type("Ann");
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_FALSE(app->can_close());
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    EXPECT_FALSE(app->can_close()) << "a second request while the question is open";
    // Checked before another frame runs: a second question would still be waiting in the queue
    // here, while a later step could already have taken it out.
    EXPECT_TRUE(screens().queue_empty()) << "...queues nothing";

    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_FALSE(app->is_finished()) << "declined: only the question goes";

    // Asked again after the refusal, which shows that declining leaves the next request able to
    // open the question once more.
    EXPECT_FALSE(app->can_close());
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    key(platform::VK_RETURN);
    // step() stops early once mShutdown is set, so two is an upper limit here and not a count that
    // must be reached.
    step(2);
    EXPECT_TRUE(app->mShutdown) << "accepted: the run ends";
}

TEST_F(GameAppRunTest, PoppingTheMainMenuEndsTheRun)
{
    reach_menu_as_new_player();
    // Takes the menu off directly, without any question. The frames after it let the screen system
    // carry out the pop and the main loop notice that the run is over.
    screens().pop_screen();
    step(2);
    EXPECT_TRUE(app->is_finished());
    EXPECT_TRUE(app->mShutdown);
}

// An application that ends its run as soon as it has started.
class QuittingApp : public TestGameApp {
public:
    // quit() comes after the base Init(), so the whole start-up has run before the end is asked
    // for.
    void Init() override
    {
        TestGameApp::Init();
        quit();
    }
};

TEST_F(GameAppTest, ANormalRunEndsWithStatusZeroAndTheProfilersReport)
{
    configure({{"debug/@skip_logo", "true"}});
    // run_game() makes and starts the application itself, so the fixture's start(), which
    // otherwise writes this windowed setting, is not involved.
    configure_user({{"screen/@full_screen", "false"}});
    EXPECT_EQ(tovak::brakken::run_game([] { return std::make_unique<QuittingApp>(); }), 0);
    EXPECT_TRUE(std::filesystem::exists(program() / "profile.log"));
}

// An application whose constructor fails.
class FailingApp : public TestGameApp {
public:
    // The base part is already built when this throws, so it is destroyed again, but no FailingApp
    // object ever exists.
    FailingApp() { throw std::logic_error("no application today"); }
};

TEST_F(GameAppTest, AFailureInTheConstructorIsReportedAndEndsWithStatus255)
{
    // The factory is called inside run_game(), which is why a throwing constructor can be turned
    // into a message box and a status instead of escaping into the test.
    EXPECT_EQ(tovak::brakken::run_game([] { return std::make_unique<FailingApp>(); }), 255);
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    // The caption is the exception's type name after the word "class"; its what() text goes into
    // the body.
    EXPECT_EQ(boxes[0].caption, L"class std::logic_error");
    EXPECT_NE(boxes[0].text.find(L"no application today"), std::wstring::npos);
    EXPECT_FALSE(std::filesystem::exists(program() / "profile.log"));
}

TEST_F(GameAppTest, APlaylistIsLoadedAndStartedOnlyWhenItChanges)
{
    // Two entries are needed: play_next() moves from 0 to 1, and a needless reload would show as a
    // fall back to 0. An output stream creates no folders, so data/music must come with the copied
    // test data.
    std::ofstream(program() / "data/music/a.txt") << "data/music/one.ogg\ndata/music/two.ogg\n";
    std::ofstream(program() / "data/music/b.txt") << "data/music/three.ogg\n";
    start();
    tovak::ui::MusicPlayer& music = app->music_player();
    app->set_playlist("data/music/a.txt", false);
    ASSERT_EQ(music.current_index(), 0);
    music.play_next();
    app->set_playlist("data/music/a.txt", false);
    EXPECT_EQ(music.current_index(), 1) << "the same playlist keeps playing";

    app->set_playlist("data/music/b.txt", true);
    EXPECT_EQ(music.playlist_path(), "data/music/b.txt");
    // The second argument of set_playlist() shows up as the order mode: true gives 1.
    EXPECT_EQ(music.order_mode(), 1);
    EXPECT_EQ(music.current_index(), 0) << "another one is stopped, loaded and started";

    app->set_playlist("data/music/missing.txt", false);
    EXPECT_EQ(music.current_index(), -1) << "one that does not load is not started";
    // After the failed load the path still names the last list that did load, while the index of
    // -1 shows that nothing from it is current.
    EXPECT_EQ(music.playlist_path(), "data/music/b.txt");
}

TEST_F(GameAppTest, TheStartsMusicIsReadOnceTheFirstFrameIsShownUnlessAScreenChoseOtherMusic)
{
    std::ofstream(program() / "data/music/start.txt") << "data/music/one.ogg\n";
    std::ofstream(program() / "data/music/b.txt") << "data/music/three.ogg\n";
    configure({{"data/@music_playlist", "data/music/start.txt"}});
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other ? "a screen's own music first" : "the start's music");
        start();
        tovak::ui::MusicPlayer& music = app->music_player();
        EXPECT_EQ(music.playlist_path(), "") << "nothing read before the first frame";
        if (other)
            app->set_playlist("data/music/b.txt", false);
        // The redraw count tells that a frame was shown; the start's music is read after that,
        // hence one more step before looking.
        ASSERT_TRUE(step_until([this] { return app->mRedrawCount > 0; }));
        step();
        EXPECT_EQ(music.playlist_path(), other ? "data/music/b.txt" : "data/music/start.txt");
        EXPECT_EQ(music.current_index(), 0) << "started";
        // The old application must go before the next start(): that builds the new one before the
        // assignment would destroy the old, and two would exist at once.
        app.reset();
    }
}

TEST_F(GameAppTest, TheObjectsCatalogueIsReadOnceTheFirstFrameIsShownOrAtAnEarlierUse)
{
    configure({{"debug/@skip_logo", "true"}});
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "used before the first frame" : "read after the first frame");
        start();
        tovak::brakken::core::Session& session = controller().session();
        EXPECT_TRUE(session.catalogue_pending()) << "nothing read at the start";
        if (early) {
            // Asking the reader for its objects does the pending read on the spot, without waiting
            // for a frame.
            EXPECT_NE(session.objs_data_reader().objects().obj_data("teacup"), nullptr);
            EXPECT_FALSE(session.catalogue_pending());
        }
        ASSERT_TRUE(step_until([this] { return app->mRedrawCount > 0; }));
        step();
        EXPECT_FALSE(session.catalogue_pending());
        EXPECT_NE(session.objs_data_manager().obj_data("teacup"), nullptr);
        app.reset();
    }
}

TEST_F(GameAppTest, TheWindowHasItsTitleAtOnceAndItsIconOnceTheFirstFrameIsShown)
{
    start();
    EXPECT_EQ(window().Title(), tovak::ui::skin()->text("menu/window_name"));
    EXPECT_EQ(window().Icon().width, 0) << "no icon before the first frame";
    ASSERT_TRUE(step_until([this] { return app->mRedrawCount > 0; }));
    step();
    EXPECT_EQ(window().Icon().width, 32);
    // The size and colour are those of gui/icon in fixture_pictures(). The mask drops the top byte
    // and compares colour alone; the picture is flat, so one pixel speaks for all.
    EXPECT_EQ(window().Icon().At(5, 5) & 0xFFFFFFu, 0x2040A0u);
}

TEST_F(GameAppTest, ACatalogueThatDoesNotReadEndsTheRunWithItsError)
{
    // SetUp() copies the test data afresh, so the removal touches this test alone. The start
    // leaves the catalogue pending, so the missing file is met only when the run reads it.
    std::filesystem::remove(program() / "data/logic/objects/static.xml");
    configure({{"debug/@skip_logo", "true"}});
    configure_user({{"screen/@full_screen", "false"}});
    EXPECT_EQ(tovak::brakken::run_game([] { return std::make_unique<TestGameApp>(); }), 255);
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"Cannot open"), std::wstring::npos) << platform::WideToUtf8(boxes[0].text);
    // Without its first letter the name matches both static.xml and Static.xml.
    EXPECT_NE(boxes[0].text.find(L"tatic.xml"), std::wstring::npos) << platform::WideToUtf8(boxes[0].text);
}

TEST_F(GameAppTest, ThreeDDrawingIsOnWhereTheTestPassesUnlessThePlayerTurnedItOff)
{
    struct Case {
        const char* saved; // the player's saved choice, null for none
        bool on;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"false", false}, Case{"true", true}}) {
        SCOPED_TRACE(c.saved ? c.saved : "no choice saved");
        // Drops what the previous pass saved; otherwise its 3-D choice could stand in for the one
        // this case sets.
        std::filesystem::remove_all(save_folder());
        if (c.saved)
            configure_user({{"screen/@full_screen", "false"}, {"screen/@acceleration_3d", c.saved}});
        else
            configure_user({{"screen/@full_screen", "false"}});
        start();
        ASSERT_TRUE(app->Is3DSupported());
        EXPECT_EQ(tovak::ui::is_3d_accelerated(), c.on);
        // The fallback is the opposite of the expected value. With c.on true, a missing setting
        // would read as false and fail, so a pass proves that the choice was really stored.
        EXPECT_EQ(tovak::ui::user_config().value<bool>("screen/@acceleration_3d", !c.on), c.on);
        app.reset();
    }
}

TEST_F(GameAppTest, WithoutThreeDTheUsersSettingSaysSoAfterTheFirstStart)
{
    // Must be set before start(), which is when the device gets created and tested.
    platform::dd::InjectFault("CreateDevice", 1, platform::dd::DDERR_OUTOFVIDEOMEMORY);
    start();
    ASSERT_FALSE(app->Is3DSupported());
    EXPECT_FALSE(tovak::ui::user_config().value<bool>("screen/@acceleration_3d", true));
    app.reset();
    const std::string saved = platform::test::Slurp(save_folder() + "config/config_user.cfg.xml");
    // The game writes the flag as 0, although the settings written by these tests spell it
    // "false".
    EXPECT_NE(saved.find("acceleration_3d=\"0\""), std::string::npos) << saved;
}

// The player's choice of 3-D drawing is kept in the player's settings alone: the end of the run
// neither asks about it nor keeps a copy of its own, and the next start draws as the settings say,
// also on a device whose test warned (which starts without 3-D until the settings turn it on).
TEST_F(GameAppTest, TheThreeDChoiceIsKeptInThePlayersSettingsAlone)
{
    struct Case {
        const char* name;
        bool warned; // the device's test warned
        bool on; // the player's choice in the options
    };
    // Both choices go against what the device would give by itself: the sound one starts with 3-D
    // on, the warned one with it off. A choice that got lost would therefore show after the second
    // start.
    for (const Case& c :
        {Case{"a sound device, 3-D turned off", false, false}, Case{"a warned device, 3-D left on", true, true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(save_folder());
        // The settings store, the message boxes and the display outlast an application, so they
        // are reset here; a leftover box or value would upset the checks after the first run.
        platform::ResetSettingsStore();
        platform::GetHeadlessMessageBoxSink().Clear();
        platform::dd::DisplayConfig display;
        display.device3D.brokenClipEdge = c.warned;
        platform::dd::ResetDisplayEnvironment(display);
        start();
        ASSERT_TRUE(app->Is3DSupported());
        {
            // The block ends the options model before app.reset() destroys the screen system it
            // was built on.
            OptionsModel options(screens());
            options.set_acceleration_3d(c.on);
            options.apply();
        }
        EXPECT_EQ(tovak::ui::is_3d_accelerated(), c.on);
        app.reset();
        EXPECT_TRUE(platform::GetHeadlessMessageBoxSink().Shown().empty()) << "nothing is asked at the end";
        EXPECT_EQ(platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "Is3D"), std::nullopt);

        // The settings file exists by now, so start() leaves it alone and the choice can only come
        // from what the first run saved.
        start();
        EXPECT_EQ(tovak::ui::is_3d_accelerated(), c.on);
        EXPECT_EQ(tovak::ui::user_config().value<bool>("screen/@acceleration_3d", !c.on), c.on);
        app.reset();
    }
}

// A player's settings file with values that do not convert: the game starts with the defaults,
// and the file is written back with them.
TEST_F(GameAppTest, SettingsThatDoNotConvertGiveWayToTheDefaults)
{
    configure({{"debug/@skip_logo", "true"}});
    // With this file in place start() does not write its own windowed setting, so the unreadable
    // "yes" is what the game meets.
    configure_user({{"screen/@full_screen", "yes"}, {"sound/@volume", "loud"}, {"screen/@acceleration_3d", "on"}});
    start();
    tovak::ui::Config& store = tovak::ui::user_config();
    EXPECT_TRUE(store.value<bool>("screen/@full_screen", false));
    // The fallback of 0 differs from the default of 50, which shows that the store holds the
    // default itself and not just no value.
    EXPECT_EQ(store.value<int>("sound/@volume", 0), 50);
    EXPECT_TRUE(store.value<bool>("screen/@acceleration_3d", false));
    app.reset();
    const std::string saved = platform::test::Slurp(save_folder() + "config/config_user.cfg.xml");
    EXPECT_EQ(saved.find("loud"), std::string::npos) << saved;
}

// Started while another copy runs, the game asks that copy to come to the front, says so in its
// log, and ends with status 0 before it reads or writes a settings file.
class SecondCopyApp : public TestGameApp {
public:
    explicit SecondCopyApp(const std::string& product)
    {
        // Undoes the setting of the TestGameApp constructor. Both members must be set before
        // Init(), so the constructor is the place.
        mSingleInstance = true;
        mProductName = product;
    }
};

TEST_F(GameAppTest, ASecondCopyHandsOverBeforeItTouchesASettingsFile)
{
    // The process id keeps test processes that run side by side from taking each other's lock.
    const std::string product = "BrakkenCopy" + std::to_string(::getpid());
    // Declared before the lock, so it is destroyed after it: the file is removed once the lock
    // object is gone, also when an assertion leaves the test early.
    struct LockFile {
        std::string path;
        ~LockFile() { std::filesystem::remove(path); }
    } lock_file{platform::RuntimeFolder() + "/" + product + "Mutex.lock"};
    // The test itself plays the first copy: it holds the lock and listens under the same name, the
    // product followed by "Mutex".
    platform::InstanceLock running;
    ASSERT_TRUE(running.Acquire(product + "Mutex"));
    platform::InstanceNotifier front;
    ASSERT_TRUE(front.Listen(product + "Mutex"));
    save_players({"Ann"}, "Ann");
    std::filesystem::remove(save_folder() + "saves/profiles.dat.bak"); // a reading of the players makes it
    const std::string user_file = save_folder() + "config/config_user.cfg.xml";
    const std::string user_before = platform::test::Slurp(user_file);
    std::string log;
    // The sink keeps a bare pointer to the local log, so it has to be taken out again before the
    // string goes.
    platform::SetDebugSink([](std::string_view text, void* to) { static_cast<std::string*>(to)->append(text); }, &log);
    int status = -1;
    try {
        // The exit handler from SetUp() throws instead of ending the process. start() has by then
        // moved the application into app, so it outlives the exception and is released at the end.
        start("", std::make_unique<SecondCopyApp>(product));
    } catch (const ProcessExited& exited) {
        status = exited.status;
    }
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(front.TakeNotification());
    // No configure() call was made here, so the file could only come from the game.
    EXPECT_FALSE(std::filesystem::exists(program() / "config/config.cfg.xml"));
    EXPECT_EQ(platform::test::Slurp(user_file), user_before);
    EXPECT_FALSE(std::filesystem::exists(save_folder() + "saves/profiles.dat.bak")) << "the players were not read";
    EXPECT_NE(
        log.find("Another copy of " + product + " is running: it was asked to come to the front"), std::string::npos)
        << log;
    app.reset();
}

} // namespace
} // namespace gametest
