/*
 * Loads the "Common" resource group in slices on the main thread, one slice per frame, so that the
 * progress bar can be drawn in between. on_activated starts the group, and on_calculate calls
 * load_slice and shows its result. A live run ends a slice by the clock, a replay by the recorded
 * number of resources. When the group is complete, either the setting or the continue button sets
 * m_closing, and a later frame pops the screen and runs the callback.
 */
#include "gui/screens/LoadingScreen.h"

#include "engine/app/AppBase.h"
#include "engine/toolbox/Buffer.h"
#include "gui/screens/GameServices.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/ScreenSystem.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ThrowPoint.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ScreenControl.h"
#include "library/ui/gui/StaticImage.h"
#include "platform/Clock.h"
#include "platform/Window.h"

#include <exception>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kGroup = "Common";

uint64_t now_ms()
{
    // Only differences between two results are used. The counter is scaled before the division:
    // 30,000,000 counts at 10,000,000 per second give 3000 ms. Without a counter frequency the
    // clock's ticks serve instead.
    platform::Clock& clock = platform::GetClock();
    const int64_t frequency = clock.PerformanceFrequency();
    if (frequency > 0)
        return static_cast<uint64_t>(clock.PerformanceCounter()) * 1000 / static_cast<uint64_t>(frequency);
    return clock.Ticks();
}

// While a demo is recorded, the number of resources loaded in a frame is written to it; while one
// is played, the recorded number is read (-1 when the demo gives none), so the replay loads by
// the recording's clock.
int32_t sync_loaded_count(int32_t count)
{
    Engine::AppBase* app = Engine::gApplication;
    if (app == nullptr || (!app->mRecording && !app->mPlaying))
        return count;
    Engine::Buffer buffer;
    buffer.WriteInt32(count);
    app->SyncDemoBuffer(buffer);
    // Writing left the position behind the number, so the buffer is rewound before it is read
    // back.
    buffer.Rewind();
    return buffer.ReadInt32();
}

} // namespace

LoadingScreen::LoadingScreen(ScreenSystem& system, const std::string& skin_root) : BasicScreen(system, skin_root)
{
    m_progress = std::make_unique<tovak::ui::StaticImage>(control(), skin_root + "/progress");
    m_continue = std::make_unique<tovak::ui::ImagePushButton>(control(), skin_root + "/continue");
    m_continue->set_callback([this] { on_continue(); });
    m_continue->hide();
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::on_activated()
{
    BasicScreen::on_activated();
    ui_system().switch_loading_cursor(false);
    ui_system().resource_manager()->start_loading(kGroup);
}

void LoadingScreen::on_deactivated() { ui_system().switch_loading_cursor(true); }

void LoadingScreen::on_continue()
{
    // Only marks the screen as closing; on_calculate does the pop once the screen is on top.
    m_closing = true;
    if (GameServices* services = game_services())
        services->reload_cursors();
}

bool LoadingScreen::load_slice()
{
    tovak::ui::ResourceManager& resources = *ui_system().resource_manager();
    const auto complete = [&] { return m_exhausted || resources.loaded_count() >= resources.total_count(); };
    Engine::AppBase* app = Engine::gApplication;
    const bool playing = app != nullptr && app->mPlaying;
    // A replay needs its number before loading, a recording can write it only afterwards. Either
    // way a slice that does not throw exchanges one number per frame, which keeps the demo in
    // step.
    const int32_t budget = playing ? sync_loaded_count(-1) : -1;
    const uint64_t start = now_ms();
    int32_t loaded = 0;
    while (!complete()) {
        // A recorded 0 loads nothing in this frame. A negative budget leaves the limit to the
        // clock below.
        if (budget >= 0 && loaded >= budget)
            break;
        bool more = false;
        try {
            more = resources.load_next();
        } catch (const std::exception&) {
            // The exception's own message is dropped; the new error carries the resource manager's
            // text.
            throw_runtime_error(
                "gui\\LoadingScreen", 99, "tovak::brakken::gui::LoadingScreen::on_calculate", resources.GetErrorText());
        }
        if (!more) {
            // Remembered because the count may still be below the total, and complete() would then
            // never become true.
            m_exhausted = true;
            break;
        }
        ++loaded;
        // Checked after a resource is loaded, so even a slice with a tiny tick makes progress.
        // With a tick of 10 ms, resources finished 4 and 11 ms after the start are both loaded,
        // and the slice ends after the second.
        if (budget < 0 && now_ms() - start >= settings::loading_tick.value())
            break;
    }
    if (!playing)
        sync_loaded_count(loaded);
    return complete();
}

void LoadingScreen::on_calculate()
{
    ProfileTimeMeasure scope("LoadingScreen::on_calculate()");
    tovak::ui::BasicScreen::on_calculate();
    if (m_closing && is_top()) {
        // The logo screen hid the system cursor, so it is shown again before this screen goes.
        if (platform::Window* window = screen_system().application().GetWindow())
            window->ShowCursor(true);
        screen_system().pop_screen();
        if (m_on_finished)
            m_on_finished();
        return;
    }

    // Also runs while the continue button is waiting; the loop then loads nothing, and a recording
    // gets a 0 for the frame.
    const bool complete = load_slice();
    const tovak::ui::Size image = m_progress->image_size();
    if (!complete) {
        const tovak::ui::ResourceManager& resources = *ui_system().resource_manager();
        const int64_t total = resources.total_count();
        // 64-bit arithmetic keeps the product from overflowing: 30 of 120 resources with a picture
        // 400 wide give 100. A total of 0 gives an empty bar.
        const int64_t width = total > 0 ? int64_t{resources.loaded_count()} * image.width / total : 0;
        m_progress->set_dimensions(tovak::ui::Size(static_cast<int>(width), image.height));
    } else if (!m_done) {
        m_progress->set_dimensions(image);
        m_done = true;
        ui_system().switch_loading_cursor(true);
        // Closing by itself takes the same two steps as on_continue().
        if (settings::loading_close_auto.value()) {
            m_closing = true;
            if (GameServices* services = game_services())
                services->reload_cursors();
        } else {
            m_continue->set_visible(true);
        }
    }
    platform::GetClock().Sleep(5);
}

} // namespace tovak::brakken::gui
