/*
 * Builds the cached pictures of a level's renderers on background threads while the main thread
 * shows a progress bar. The constructor starts one worker, which goes through the list in order
 * and counts, and helpers that build renderers further on. They share one LevelLoadingData: a
 * renderer is claimed before it is built, and the atomic count tells the main thread how much of
 * the list is finished. on_calculate turns that count into textures, bar width and the end of
 * loading, and pops the screen in a later frame. The threads hold a raw pointer to the data, so
 * they must be joined before it goes.
 */
#include "gui/screens/LevelLoadingScreen.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/ObjRenderer.h"
#include "gui/screens/ScreenSystem.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/ScreenControl.h"
#include "library/ui/gui/StaticImage.h"
#include "platform/Clock.h"

#include <algorithm>
#include <mutex>
#include <ostream>
#include <system_error>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kLoadingRoot = "menu/LevelLoadingScreen";
constexpr const char* kLoadingProgress = "menu/LevelLoadingScreen/progress";

std::mutex& hooks_lock()
{
    static std::mutex lock;
    return lock;
}
LevelLoadingScreen::CacheBuilder& cache_builder()
{
    static LevelLoadingScreen::CacheBuilder builder;
    return builder;
}
bool thread_start_fails = false;
// Negative means no fixed number was set, and builders_ahead() works one out from the processor's
// cores.
std::atomic<int> ahead_setting{-1};

LevelLoadingScreen::CacheBuilder current_builder()
{
    // The builder is copied under the lock and each thread then calls its own copy, so
    // set_cache_builder() affects only threads that fetch their builder afterwards. Copies run on
    // several threads at once, so a replacement must bear concurrent calls.
    std::lock_guard<std::mutex> guard(hooks_lock());
    return cache_builder();
}

void build(LevelLoadingScreen::CacheBuilder& builder, BasicRenderer& renderer)
{
    if (builder)
        builder(renderer);
    else
        LevelLoadingScreen::build_image_cache(renderer);
}

// While a demo is recorded the frame's "done" is written to it; while one is played the recorded
// value is read back, so the loading ends in the same frame of the replay.
bool sync_done(bool done)
{
    Engine::AppBase* app = Engine::gApplication;
    if (app == nullptr || (!app->mRecording && !app->mPlaying))
        return done;
    // The flag travels as a byte that SyncDemoByte may overwrite. on_calculate must call this
    // exactly once in each frame until closing begins, or recording and replay would read
    // different positions of the demo.
    uint8_t value = done ? 1 : 0;
    app->SyncDemoByte(value);
    return value != 0;
}

} // namespace

bool LevelLoadingScreen::build_image_cache(BasicRenderer& renderer)
{
    auto* objects = dynamic_cast<ObjRenderer*>(&renderer);
    if (objects == nullptr)
        return false;
    objects->create_image_cache();
    return true;
}

bool LevelLoadingScreen::prepare_texture(BasicRenderer& renderer)
{
    auto* objects = dynamic_cast<ObjRenderer*>(&renderer);
    Engine::AppBase* app = Engine::gApplication;
    // on_calculate ignores the result, so without a 3D device the loading simply goes on and no
    // textures are made ahead.
    if (objects == nullptr || app == nullptr || !app->UsesHardware3D() || app->mDDInterface->mD3DInterface == nullptr)
        return false;
    // The local shared pointer keeps the picture alive while its texture is made.
    const boost::shared_ptr<Engine::MemoryImage> picture = objects->built_picture();
    return picture && app->mDDInterface->mD3DInterface->PrepareImageForDrawing(picture.get());
}

void LevelLoadingScreen::set_cache_builder(CacheBuilder builder)
{
    std::lock_guard<std::mutex> guard(hooks_lock());
    cache_builder() = std::move(builder);
}

void LevelLoadingScreen::set_thread_start_fails(bool fails) { thread_start_fails = fails; }

void LevelLoadingScreen::set_builders_ahead(int count) { ahead_setting.store(count); }

int LevelLoadingScreen::builders_ahead()
{
    const int setting = ahead_setting.load();
    if (setting >= 0)
        return setting;
    // hardware_concurrency() may return 0 when the number is unknown; 0 - 2 is clamped to 0 and no
    // helper starts. With 4 cores there are 2 helpers, with 16 cores the 14 are cut to kMostAhead,
    // 3.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 2, 0, kMostAhead);
}

void LevelLoadingScreen::loading_thread(LevelLoadingData* data)
{
    CacheBuilder builder = current_builder();
    for (size_t i = 0; i < data->renderers.size(); ++i) {
        if (data->stop.load())
            break;
        info_log << "LoadingThread" << std::endl;
        // Winning the claim means building here. Losing it means a helper has this renderer, and
        // the worker waits for it, so that it never counts a renderer whose pictures are
        // unfinished.
        if (data->claims.claim(i)) {
            build(builder, *data->renderers[i]);
            data->claims.built(i);
        } else {
            data->claims.wait_built(i);
        }
        // Raised only after the pictures exist: a count of 5 promises that renderers 0 to 4 are
        // built, which is what on_calculate relies on when it makes their textures.
        data->count.fetch_add(1);
        platform::GetClock().Sleep(1);
    }
}

void LevelLoadingScreen::build_ahead(LevelLoadingData* data)
{
    CacheBuilder builder = current_builder();
    // The stop flag is looked at between renderers only. Once a claim is won, build() and built()
    // both follow, because the worker may be waiting in wait_built() for this very index. A lost
    // claim just asks for the next index.
    for (size_t i = data->claims.next_ahead(); i < data->claims.size() && !data->stop.load();
         i = data->claims.next_ahead())
        if (data->claims.claim(i)) {
            build(builder, *data->renderers[i]);
            data->claims.built(i);
        }
}

LevelLoadingScreen::LevelLoadingScreen(ScreenSystem& system, Renderers renderers)
    : BasicScreen(system, kLoadingRoot), m_data(std::make_shared<LevelLoadingData>(std::move(renderers)))
{
    m_progress = std::make_unique<tovak::ui::StaticImage>(control(), kLoadingProgress);
    if (thread_start_fails) {
        error_log << "The level-loading thread could not be started (test)" << std::endl;
        return;
    }
    try {
        // m_data is made in the initializer list, so it exists before any thread receives the
        // pointer.
        m_thread = std::thread(&LevelLoadingScreen::loading_thread, m_data.get());
    } catch (const std::system_error& e) {
        // m_thread stays unjoinable here, which on_calculate takes as the sign to build everything
        // itself.
        error_log << "The level-loading thread could not be started: " << e.what() << std::endl;
        return;
    }
    // Fewer threads ahead, or none, only leave more of the building to the worker.
    const size_t ahead = std::min(static_cast<size_t>(builders_ahead()), m_data->renderers.size());
    try {
        while (m_ahead.size() < ahead)
            m_ahead.emplace_back(&LevelLoadingScreen::build_ahead, m_data.get());
    } catch (const std::system_error& e) {
        info_log << "A thread building ahead of the level-loading one could not be started: " << e.what() << std::endl;
    }
}

LevelLoadingScreen::~LevelLoadingScreen() { stop_loading_thread(); }

void LevelLoadingScreen::stop_loading_thread()
{
    ProfileTimeMeasure scope("LevelLoadingScreen::terminate_loading_thread()");
    // The flag has to be set before the joins, or they would wait for the whole list to be built.
    // The joinable() checks let the destructor call this again after an earlier stop.
    m_data->stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    for (std::thread& ahead : m_ahead)
        if (ahead.joinable())
            ahead.join();
}

void LevelLoadingScreen::on_activated()
{
    BasicScreen::on_activated();
    ui_system().switch_loading_cursor(false);
}

// The same call is made when the loading ends, so a screen left early leaves the cursor in the
// same state.
void LevelLoadingScreen::on_deactivated() { ui_system().switch_loading_cursor(true); }

void LevelLoadingScreen::on_calculate()
{
    ProfileTimeMeasure scope("LevelLoadingScreen::on_calculate()");
    tovak::ui::BasicScreen::on_calculate();
    // Closing waits for a frame in which this screen is on top, so a screen lying over it is not
    // popped in its place. The pop is asked for before the callback runs.
    if (m_closing && is_top()) {
        screen_system().pop_screen();
        if (m_on_finished)
            m_on_finished();
        return;
    }
    // From here on the demo byte is no longer exchanged once closing has begun. The stop flag
    // tells a worker that was stopped and joined from one that never started; only the latter case
    // builds here.
    if (!m_closing) {
        // Without a worker the pictures are built here, at once.
        if (!m_thread.joinable() && !m_data->stop.load() && m_data->count.load() < m_data->renderers.size()) {
            CacheBuilder builder = current_builder();
            for (const boost::shared_ptr<BasicRenderer>& renderer : m_data->renderers) {
                build(builder, *renderer);
                m_data->count.fetch_add(1);
            }
        }
        const size_t n = m_data->renderers.size();
        // The worker never goes back to a renderer it has counted.
        for (const size_t passed = m_data->count.load(); m_prepared < passed; ++m_prepared)
            prepare_texture(*m_data->renderers[m_prepared]);
        // The count is read again for the decision; textures of renderers counted since the loop
        // above are left to the next frame, or are not made ahead if this one ends the loading.
        bool done = sync_done(m_data->count.load() == n);
        if (done && m_data->count.load() != n) {
            // The replay reached the recording's end of loading first: wait for the worker.
            if (m_thread.joinable())
                m_thread.join();
            done = true;
        }
        const tovak::ui::Size image = m_progress->image_size();
        if (!done) {
            const size_t c = m_data->count.load();
            // Multiplied before dividing, so the fraction is not lost: 3 of 12 renderers with a
            // picture 400 wide give 3 * 400 / 12 = 100. An empty list can get here when a replay
            // says the loading is not over yet.
            const int width = n > 0 ? static_cast<int>(c * static_cast<size_t>(image.width) / n) : 0;
            m_progress->set_dimensions(tovak::ui::Size(width, image.height));
        } else if (!m_done) {
            m_progress->set_dimensions(image);
            m_done = true;
            ui_system().switch_loading_cursor(true);
            m_closing = true;
        }
    }
    // Gives the processor to the building threads between frames; the closing frame returns before
    // this pause.
    platform::GetClock().Sleep(30);
}

} // namespace tovak::brakken::gui
