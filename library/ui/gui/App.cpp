#include "library/ui/gui/App.h"

#include "engine/app/WindowProcedure.h"
#include "engine/toolbox/Buffer.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "library/Logger.h"
#include "library/Stopwatch.h"
#include "library/ui/AppSettings.h"
#include "library/ui/ConfigFiles.h"
#include "library/ui/PathManager.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/SkinSettings.h"
#include "library/ui/UiPropertyManager.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/PropertyWindow.h"
#include "library/ui/gui/ScreenSystem.h"
#include "library/ui/gui/VisualHoldersManager.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"

#include <algorithm>
#include <cfenv>
#include <list>
#include <vector>

namespace tovak::ui {

namespace {

constexpr uint64_t kInactiveBeforeThrottleMs = 5000;
constexpr uint32_t kInactiveSleepMs = 10;
constexpr uint64_t kMaxStepsPerFrame = 5;
constexpr uint32_t kLastMouseMessage = 522;
constexpr uint32_t kLastKeyMessage = 264;

uint64_t milliseconds(const FrameStopwatch& watch)
{
    return watch.elapsed_ticks() * 1000 / FrameStopwatch::frequency();
}

// The messages the screen system's input pump is given: mouse and keyboard input, moves over the
// window frame and the program's own messages.
bool is_queued_input(uint32_t message)
{
    return (message >= platform::WM_MOUSEMOVE && message <= kLastMouseMessage)
        || (message >= platform::WM_KEYDOWN && message <= kLastKeyMessage) || message == platform::WM_NCMOUSEMOVE
        || message >= platform::WM_APP;
}

} // namespace

struct InputRecord {
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
};

struct App::Impl_ {
    App* app;
    PropertyWindowLink property_window;
    std::unique_ptr<ScreenSystem> screen_system;
    ResourceManager* resource_manager = nullptr;
    UiPropertyManager common_properties;
    UiPropertyManager language_properties;
    // Runs while the window is in the background.
    FrameStopwatch inactive_watch;
    bool inactive = false;
    FrameStopwatch step_watch;
    uint64_t period_ms = 10;
    uint64_t accumulator_ms = 0;
    uint64_t last_time_ms = 0;
    Engine::WindowProcedure previous_procedure = nullptr;
    std::string config_name = "config";
    std::string properties_file = "xml/properties.xml";
    std::string second_properties_file;
    std::vector<InputRecord> queued_input;
    uint64_t steps = 0;
    ConfigFiles config_files;
    UiVisualHoldersManager visual_holders;

    explicit Impl_(App* owner) : app(owner)
    {
        // The main thread is not pinned to a processor: the step clock is one monotonic counter
        // for every core, which is what pinning guarded against.
        set_common_property_manager(&common_properties);
        set_language_property_manager(&language_properties);
    }
    ~Impl_()
    {
        set_common_property_manager(nullptr);
        set_language_property_manager(nullptr);
        if (visual_holders_manager() == &visual_holders)
            set_visual_holders_manager(nullptr);
    }
};

App::App() : m_impl(std::make_unique<Impl_>(this))
{
    // The engine made its own manager; this one redirects paths into the language's folder. The
    // application owns it, the private part only keeps its derived type at hand.
    auto manager = std::make_unique<ResourceManager>(this);
    m_impl->resource_manager = manager.get();
    mResourceManager = std::move(manager);
}

App::~App()
{
    if (mHWnd != nullptr && m_impl->previous_procedure != nullptr)
        Engine::SetWindowProcedure(mHWnd, m_impl->previous_procedure);
    // Every widget leaves the manager; those of controls belong to their controls, which delete
    // them, and the rest are deleted here.
    if (mWidgetManager != nullptr) {
        const std::list<Engine::Widget*> widgets = mWidgetManager->mWidgets;
        for (Engine::Widget* widget : widgets) {
            mWidgetManager->RemoveWidget(widget);
            if (control_of(widget) == nullptr)
                delete widget;
        }
    }
    if (!m_impl->config_files.user_file.empty())
        save_user_config(m_impl->config_files);
    m_impl.reset();
}

ResourceManager* App::resource_manager() const { return m_impl->resource_manager; }
ScreenSystem* App::screen_system() const { return m_impl->screen_system.get(); }
UiPropertyManager& App::common_properties() const { return m_impl->common_properties; }
UiPropertyManager& App::language_properties() const { return m_impl->language_properties; }
uint64_t App::update_interval() const { return m_impl->period_ms; }
size_t App::queued_input_count() const { return m_impl->queued_input.size(); }
uint64_t App::step_count() const { return m_impl->steps; }

void App::destroy_screen_system() { m_impl->screen_system.reset(); }

void App::set_config_name(const std::string& name) { m_impl->config_name = name; }
void App::set_properties_file(const std::string& file) { m_impl->properties_file = file; }
void App::set_second_properties_file(const std::string& file) { m_impl->second_properties_file = file; }

bool App::save_user_settings() const
{
    return !m_impl->config_files.user_file.empty() && save_user_config(m_impl->config_files);
}

std::string App::app_config_path() const { return m_impl->config_files.app_file; }
std::string App::user_config_path() const { return m_impl->config_files.user_file; }
std::string App::user_config_fallback_path() const { return m_impl->config_files.user_fallback_file; }

void App::Init()
{
    // A second copy hands over to the running one before it reads or writes a settings file.
    TakeInstanceLock();
    const std::string settings_folder = platform::Utf8ToCp1251(platform::SettingsFolder(mCompanyName, mProductName));
    m_impl->config_files = config_files(m_impl->config_name, PathManager::instance(), settings_folder);
    start_config_stores(m_impl->config_files);
    // One millisecond more than the configured step, so the period is never 0.
    m_impl->period_ms = static_cast<uint64_t>(static_cast<double>(app_dt.value()) * 1000.0) + 1;
    mDebugKeysEnabled = debug_keys.value();
    set_visual_holders_manager(use_visual_property_holders.value() ? &m_impl->visual_holders : nullptr);
    Engine::AppBase::Init();
    m_impl->screen_system.reset(create_screen_system());
    if (!m_impl->properties_file.empty())
        m_impl->common_properties.load_file(m_impl->properties_file);
    if (!m_impl->second_properties_file.empty())
        m_impl->language_properties.load_file(m_impl->second_properties_file);
}

bool App::OnSecondInstance()
{
    if (mSingleInstance)
        warning_log << "Another copy of " << mProductName
                    << " is running: it was asked to come to the front, and this one ends" << std::endl;
    return Engine::AppBase::OnSecondInstance();
}

void App::CreateMainWindow()
{
    Engine::AppBase::CreateMainWindow();
    const Engine::WindowProcedure replaced = Engine::SetWindowProcedure(mHWnd, &App::window_procedure);
    if (replaced != &App::window_procedure)
        m_impl->previous_procedure = replaced;
    platform::Window* window = GetWindow();
    if (window == nullptr)
        return;
    window->TrackMouseEvent(platform::TME_LEAVE | platform::TME_HOVER);
    if (mWindowIsWindowed) {
        const platform::PixelRect desktop = platform::GetBackend().Desktop().bounds;
        const platform::FrameInsets frame = window->Borders();
        const platform::WindowSize client = window->ClientSize();
        const int width = client.width + frame.left + frame.right;
        const int height = client.height + frame.top + frame.bottom;
        const int left = desktop.x + (desktop.width - width) / 2;
        const int top = desktop.y + (desktop.height - height) / 2;
        window->SetPosition(left + frame.left, top + frame.top);
    }
}

intptr_t App::window_procedure(Engine::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    auto* app = dynamic_cast<App*>(static_cast<Engine::AppBase*>(Engine::GetWindowUserData(window)));
    if (app == nullptr || app->m_impl == nullptr || app->m_impl->previous_procedure == nullptr)
        return Engine::DefaultWindowProcedure(window, message, wparam, lparam);
    return app->handle_message(window, message, wparam, lparam);
}

intptr_t App::handle_message(Engine::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == platform::WM_CLOSE && wparam == 0 && !can_close())
        return 0;
    const intptr_t result = Engine::CallWindowProcedure(m_impl->previous_procedure, window, message, wparam, lparam);

    platform::Window* platform_window = GetWindow();
    if ((message == platform::WM_MOUSEMOVE || message == platform::WM_MOUSELEAVE) && platform_window != nullptr)
        platform_window->TrackMouseEvent(platform::TME_HOVER);

    // Ctrl+H shows or hides the developer's overlay, which then takes the mouse from the screens.
    if (message == platform::WM_KEYDOWN && wparam == 'H' && visual_holders_manager() != nullptr
        && mWidgetManager != nullptr && mWidgetManager->mKeyDown[platform::VK_CONTROL]) {
        UiVisualHoldersManager& holders = m_impl->visual_holders;
        if (holders.is_overlay_shown())
            holders.hide_overlay();
        else
            holders.show_overlay();
    }

    // F9 shows the external property window over the two property managers, or hides it and saves
    // what was changed in it. Where no such window exists the link stays silent.
    if (message == platform::WM_KEYDOWN && wparam == platform::VkFunction(9)) {
        PropertyWindowLink& link = m_impl->property_window;
        if (link.is_property_window_shown()) {
            link.hide_property_window();
            for (UiPropertyManager* manager : {common_property_manager(), language_property_manager()})
                if (manager != nullptr)
                    manager->save_if_modified();
        } else {
            link.set_common_manager(common_property_manager());
            link.set_language_manager(language_property_manager(), SkinSettings::suffix());
            link.show_property_window();
        }
    }

    ScreenSystem* screens = m_impl->screen_system.get();
    // A demo being played gives the screens the recorded input, never the window's.
    const bool for_screens = screens != nullptr && !is_capturing_input() && !mPlaying;
    const bool demo = mRecording || mPlaying;
    if (message == platform::WM_MOUSEHOVER && !demo) {
        // Hover is answered at once: the tooltip should not wait for the next step. While a demo
        // is recorded it waits like the rest, so that the replay sees it in the same step.
        if (for_screens)
            screens->process_message(message, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam));
    }
    if (for_screens && (is_queued_input(message) || (demo && message == platform::WM_MOUSEHOVER)))
        m_impl->queued_input.push_back(
            InputRecord{message, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam)});
    return result;
}

bool App::UpdateUntilFrame()
{
    Engine::AppBase::UpdateUntilFrame();
    run_fixed_steps();
    throttle_when_inactive();
    return true;
}

void App::run_fixed_steps()
{
    Impl_& d = *m_impl;
    if (mRecording || mPlaying) {
        run_demo_steps();
        if (is_finished())
            Shutdown();
        return;
    }
    const uint64_t now = milliseconds(d.step_watch);
    uint64_t delta = now - d.last_time_ms;
    // Short intervals add up against the same starting time; after a stall at most five steps
    // are caught up and the rest is dropped.
    if (d.accumulator_ms + delta >= d.period_ms) {
        delta = std::min(delta, kMaxStepsPerFrame * d.period_ms);
        d.accumulator_ms += delta;
        d.last_time_ms = now;
    }
    while (d.accumulator_ms >= d.period_ms) {
        d.accumulator_ms -= d.period_ms;
        run_one_step();
    }
    if (is_finished())
        Shutdown();
}

// While a demo is recorded or played the steps follow the engine's updates, not the clock: one
// step each time the updates' time passes another period, and a drawn frame after each step, so
// that what is counted in drawn frames (push effects, the logo fader) advances alike in the
// recording and in every replay.
void App::run_demo_steps()
{
    Impl_& d = *m_impl;
    const uint64_t updates_time
        = static_cast<uint64_t>(std::max(mUpdateCount, 0)) * static_cast<uint64_t>(std::max(mFrameTimeMs, 1));
    const uint64_t due = updates_time / d.period_ms;
    while (d.steps < due && !mShutdown) {
        run_one_step();
        if (!mShutdown && !is_finished())
            DrawChanged();
    }
}

void App::run_one_step()
{
    ++m_impl->steps;
    std::fesetenv(FE_DFL_ENV);
    deliver_queued_input();
    if (m_impl->screen_system)
        m_impl->screen_system->calculate();
}

void App::sync_demo_input(std::vector<InputRecord>& records)
{
    Engine::Buffer buffer;
    buffer.WriteInt32(static_cast<int32_t>(records.size()));
    for (const InputRecord& record : records) {
        buffer.WriteInt32(static_cast<int32_t>(record.message));
        buffer.WriteInt32(static_cast<int32_t>(record.wparam));
        buffer.WriteInt32(record.lparam);
    }
    SyncDemoBuffer(buffer);
    buffer.Rewind();
    records.clear();
    const int32_t count = buffer.ReadInt32();
    // A count the block cannot hold (a damaged demo) gives no input.
    if (count < 0 || count > (buffer.ByteCount() - 4) / 12)
        return;
    for (int32_t i = 0; i < count; ++i) {
        InputRecord record{};
        record.message = static_cast<uint32_t>(buffer.ReadInt32());
        record.wparam = static_cast<uint32_t>(buffer.ReadInt32());
        record.lparam = buffer.ReadInt32();
        records.push_back(record);
    }
}

void App::deliver_queued_input()
{
    std::vector<InputRecord> records;
    records.swap(m_impl->queued_input);
    if (mRecording || mPlaying)
        sync_demo_input(records);
    if (!m_impl->screen_system)
        return;
    for (const InputRecord& record : records)
        m_impl->screen_system->process_message(record.message, record.wparam, record.lparam);
}

void App::throttle_when_inactive()
{
    Impl_& d = *m_impl;
    if (mActive) {
        d.inactive = false;
        return;
    }
    if (!d.inactive) {
        d.inactive = true;
        d.inactive_watch.restart(0);
    }
    if (milliseconds(d.inactive_watch) > kInactiveBeforeThrottleMs)
        platform::GetClock().Sleep(kInactiveSleepMs);
}

void switch_screen_mode(bool windowed, bool use_3d) { Engine::gApplication->SwitchScreenMode(windowed, use_3d, false); }
void enable_custom_cursors(bool on) { Engine::gApplication->EnableCustomCursors(on); }
bool is_3d_supported() { return Engine::gApplication->Is3DSupported(); }
bool is_3d_accelerated() { return Engine::gApplication->UsesHardware3D(); }
bool save_user_settings()
{
    const auto* app = dynamic_cast<const App*>(Engine::gApplication);
    return app != nullptr && app->save_user_settings();
}

} // namespace tovak::ui
