#include "GameApp.h"

#include "Core/CursorManager.h"
#include "Core/GameFolders.h"
#include "Core/GameSettingsConfig.h"
#include "Core/ObjsDataReader.h"
#include "Core/PlaySession.h"
#include "Core/StatsFile.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/resources/ImageLib.h"
#include "engine/toolbox/DataFolders.h"
#include "gui/editor/MakeEditor.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/GameDesktop.h"
#include "gui/minigame/MiniGameMakers.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/LevelLoadingScreen.h"
#include "gui/screens/LoadingScreen.h"
#include "gui/screens/PlayerOptions.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/Logger.h"
#include "library/TextConversion.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/PathManager.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/Skin.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/UiPropertyManager.h"
#include "library/ui/gui/Control.h"
#include "platform/Clock.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/Window.h"

#include <exception>
#include <memory>

namespace tovak::brakken {

namespace {

ui::ConfigValueReadOnly<std::string> g_data_path("data/@path", "Data/");
ui::ConfigValueReadOnly<std::string> g_music_playlist("data/@music_playlist", "Data/Music/playlist.txt");
ui::ConfigValueReadOnly<float> g_fadein_speed("music/@fadein_speed", 0.01f);
ui::ConfigValueReadOnly<float> g_fadeout_speed("music/@fadeout_speed", 0.01f);
// Read by nothing; registered so that the configuration file lists it.
ui::ConfigValueReadOnly<bool> g_show_all_medals("debug/@show_all_medals", false);

} // namespace

GameApp::GameApp()
{
    // The game's configuration keys register themselves in the game data's library; this keeps
    // them in the program.
    static_cast<void>(core::game_setting_keys());
    gui::GameScreen::set_editor_maker(&editor::make_editor);

    const std::string publisher = publisher_folder();
    // Without it the user folder is another one, and the player's profiles would seem lost.
    if (publisher.empty())
        error_log << "Cannot read the publisher's folder (path/@folder) from \"Data/publisher.xml\": the user folder "
                     "is the one without it"
                  << std::endl;
    Engine::SetUserDataSubfolder(("\\" + std::string(kCompany) + "\\" + kProduct + "\\" + publisher + "\\").c_str());

    mCompanyName = kCompany;
    mProductName = kProduct;
    mProductVersion = kVersion;
    mTitle = to_wide_string(mProductName);
    mRegistryKey = mCompanyName + "\\" + mProductName;
    mVSyncUpdates = true;
    mAutoEnable3D = true;

    ui::PathManager::instance().init(mCompanyName + "/" + mProductName + "/" + publisher);
    set_config_name("config");
    // The property files are the data folder's, loaded once it is known.
    set_properties_file("");
    set_second_properties_file("");
}

GameApp::~GameApp()
{
    save_statistics();
    m_trace.finish();
    m_screen_system = nullptr;
    destroy_screen_system();
    ui::destroy_skin();
}

void GameApp::SwitchScreenMode(bool want_windowed, bool want_3d, bool force)
{
    App::SwitchScreenMode(want_windowed, want_3d, force);
    // A mode forced from the command line or by a demo is not the player's setting.
    if (!mForceFullScreen && !mForceWindowed && !mPlaying)
        gui::options::full_screen.set_value(!mIsWindowed);
    // A display that could not draw in 3-D fell back to drawing without: the setting says what the
    // screen does, so the field and the options agree with it.
    if (!mPlaying && mDDInterface != nullptr)
        gui::options::acceleration_3d.set_value(UsesHardware3D());
}

void GameApp::Init()
{
    mWidth = 800;
    mHeight = 600;
    // A second copy hands over to the running one before it reads the players (whose reading
    // keeps a copy of their file) or any settings file.
    TakeInstanceLock();
    m_profiles.load(Engine::GetUserDataFolder() + "saves\\profiles.dat");
    App::Init();
    if (!Is3DSupported())
        gui::options::acceleration_3d.set_value(false);
    SwitchScreenMode(!gui::options::full_screen.value(), gui::options::acceleration_3d.value(), false);

    set_data_folder(g_data_path.value());
    load_properties();

    const std::string language = language_id();
    ui::Skin::set_skin_file(data_path("skin_" + language + ".xml"));
    ui::Skin::set_data_folder(data_folder());
    ui::Skin::set_suffix(language);
    ui::Skin::set_language_file(data_path(language + ".xml"));
    ui::Skin::set_resources_file(data_path("resources.xml"));
    ui::set_screen_size(core::screen_width.value(), core::screen_height.value());
    ui::create_skin(resource_manager());
    // The logos' screen shows none of the group's pictures: decoding them (the loading screen's
    // among them) waits for the first image asked of a skin, or for the first frame shown.
    ui::skin()->load_resources_when_needed("Init");
    ui::Skin::set_common_skin_file(data_path("common_skin.xml"));
    ui::create_common_skin(resource_manager());

    // Nothing before the first frame uses the objects catalogue: it is read once that frame is
    // shown, or at its first use if that comes earlier.
    m_screen_system->session_controller()->session().read_catalogue_when_needed();

    m_screen_system->set_cursor(0);
    EnableCustomCursors(false);
    ui::set_sound_volume(gui::options::sound_volume.value());
    ui::set_music_volume(gui::options::music_volume.value());
    m_music.set_fadein_speed(g_fadein_speed.value());
    m_music.set_fadeout_speed(g_fadeout_speed.value());
    // Reading and decoding the first track would hold the first frame back: the music starts
    // once that frame is on the screen.
    m_start_playlist = g_music_playlist.value();
    Engine::InitSoftwareTriangleFillers();
}

void GameApp::BeforeWindowSetUp()
{
    App::BeforeWindowSetUp();
    // The display starts drawing as the player chose; the engine keeps no choice of its own.
    mChosen3D = gui::options::acceleration_3d.value();
    // The window is made in the player's screen mode at once: made in the other one, switching
    // after it set the display up a second time before the first frame. A demo sets its own mode.
    const bool windowed = !gui::options::full_screen.value() && !mForceFullScreen;
    if (mPlaying || windowed == mIsWindowed)
        return;
    if (mIsWindowed) {
        // A window of the last run's mode that would not fit forces full screen, as it did when
        // that window was made first.
        int x = 0, y = 0, width = 0, height = 0;
        GetWorkArea(x, y, width, height);
        if (mWidth >= width || mHeight >= height)
            mForceFullScreen = true;
    }
    mIsWindowed = windowed;
}

void GameApp::load_properties()
{
    const std::string language_file = data_path("properties_" + language_id() + ".xml");
    set_second_properties_file(language_file);
    language_properties().load_file(language_file);
    const std::string common_file = data_path("properties.xml");
    set_properties_file(common_file);
    common_properties().load_file(common_file);
}

void GameApp::set_up_window()
{
    platform::Window* window = GetWindow();
    if (window == nullptr)
        return;
    // Decoding the icon would hold the first frame back; nothing shows it before that frame.
    m_icon_due = true;
    if (mRedrawCount > 0)
        set_icon();
    if (ui::skin() != nullptr)
        window->SetTitle(ui::skin()->text("menu/window_name"));
}

void GameApp::set_icon()
{
    m_icon_due = false;
    platform::Window* window = GetWindow();
    if (window == nullptr)
        return;
    std::unique_ptr<ImageLib::Image> icon(ImageLib::GetImage(data_path("gui/icon"), false));
    if (icon && icon->GetBits() != nullptr)
        window->SetIcon(platform::FrameView{icon->GetBits(), icon->mWidth, icon->mHeight, icon->mWidth * 4});
}

void GameApp::FocusGained()
{
    App::FocusGained();
    if (m_screen_system != nullptr)
        m_screen_system->set_focus_lost(false);
}

void GameApp::FocusLost()
{
    App::FocusLost();
    if (m_screen_system != nullptr)
        m_screen_system->set_focus_lost(true);
}

void GameApp::Redraw(const Engine::Rect* dirty_rect)
{
    Engine::DDImage* screen = mDDInterface != nullptr ? mDDInterface->GetScreenImage() : nullptr;
    if (screen != nullptr && m_screen_system != nullptr) {
        Engine::Graphics g(screen);
        m_screen_system->cursor_manager().draw(g);
        m_screen_system->cursor_drawn();
    }
    const int32_t presented = mRedrawCount;
    App::Redraw(dirty_rect);
    if (mRedrawCount != presented)
        m_trace.frame_presented(presented_frame().View());
}

const platform::FrameBuffer& GameApp::presented_frame() const
{
    static const platform::FrameBuffer none;
    return mPresentation ? mPresentation->LastFrame() : none;
}

bool GameApp::UpdateUntilFrame()
{
    App::UpdateUntilFrame();
    if (mRedrawCount > 0) {
        if (m_icon_due)
            set_icon();
        ui::load_pending_resources();
        if (m_screen_system != nullptr && m_screen_system->session_controller())
            m_screen_system->session_controller()->session().read_pending_catalogue();
    }
    if (!m_start_playlist.empty() && mRedrawCount > 0) {
        const std::string playlist = m_start_playlist; // set_playlist clears the member
        set_playlist(playlist, false);
    }
    m_music.update();
    platform::GetClock().Sleep(m_sleep ? 10 : 0);
    trace_top_screen();
    return true;
}

void GameApp::trace_top_screen()
{
    if (m_screen_system != nullptr)
        m_trace.top_screen(m_screen_system->top_screen());
}

bool GameApp::is_finished()
{
    if (m_finished)
        return true;
    return m_screen_system != nullptr && m_screen_system->is_started() && m_screen_system->stack_empty()
        && m_screen_system->queue_empty();
}

ui::ScreenSystem* GameApp::create_screen_system()
{
    auto* system = new gui::ScreenSystem(mWidgetManager.get(), resource_manager(), m_profiles, *this);
    m_screen_system = system;
    gui::install_mini_game_makers(*system->session_controller());
    load_statistics();
    return system;
}

bool GameApp::can_close()
{
    if (m_screen_system == nullptr)
        return true;
    tovak::screens::Screen* top = m_screen_system->top_screen();
    if (dynamic_cast<gui::LoadingScreen*>(top) != nullptr)
        return true;
    if (dynamic_cast<gui::ConfirmCloseGameScreen*>(top) != nullptr)
        return false;
    gui::SessionControllerBase& controller = *m_screen_system->session_controller();
    boost::shared_ptr<gui::ConfirmCloseGameScreen> dialog = controller.confirm_close_game_screen();
    dialog->set_on_accept([this] { quit(); });
    // A level waits under the question; declining it plays on.
    if (auto* game = dynamic_cast<gui::GameScreen*>(top)) {
        gui::GameDesktop& field = game->desktop();
        field.pause();
        dialog->set_on_cancel([&field] { field.resume(); });
    }
    controller.push_modal_screen(dialog);
    return false;
}

void GameApp::quit()
{
    // A level still loading stops after the renderer in hand.
    if (m_screen_system != nullptr && m_screen_system->session_controller())
        for (const auto& screen : m_screen_system->session_controller()->kept_screens())
            if (auto* loading = dynamic_cast<gui::LevelLoadingScreen*>(screen.get()))
                loading->stop_loading_thread();
    m_finished = true;
}

void GameApp::set_playlist(const std::string& path, bool shuffled)
{
    // A screen's own music before the first frame replaces the start's.
    m_start_playlist.clear();
    bool loaded = false;
    if (m_music.playlist_path() != path) {
        m_music.stop();
        loaded = m_music.load_playlist(path);
    }
    const int order = shuffled ? 1 : 0;
    if (m_music.order_mode() != order)
        m_music.set_order_mode(order);
    if (loaded)
        m_music.start();
}

void GameApp::reload_cursors()
{
    if (m_screen_system != nullptr) {
        CursorManager& cursors = m_screen_system->cursor_manager();
        cursors.load_cursors();
        cursors.set_custom_cursors(true);
    }
    EnableCustomCursors(gui::options::custom_cursors.value());
}

void GameApp::stop_music() { m_music.stop(); }

void GameApp::save_statistics()
{
    if (m_screen_system == nullptr)
        return;
    // A failure is logged by the writer and leaves the old file; the shutdown goes on.
    core::save_statistics_file(m_screen_system->session_controller()->session(), statistics_file());
}

void GameApp::load_statistics()
{
    if (m_screen_system == nullptr)
        return;
    core::load_statistics_file(m_screen_system->session_controller()->session(), statistics_file());
}

} // namespace tovak::brakken
