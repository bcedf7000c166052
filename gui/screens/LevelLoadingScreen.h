#pragma once
// The level-loading screen: shown over the game screen while a worker thread builds the cached
// pictures of every object renderer of the level, with a progress bar from the worker's count.
// When all are handled it restores the cursor, pops itself and runs its finished callback. The
// worker is stopped (after the renderer in hand) and joined when the screen goes, when the game
// screen goes and when the program quits. Should the worker not start, the screen builds the
// pictures itself in its first frame. Between its frames it makes the textures of the pictures
// built so far, so that the field's first frame finds them ready.
//
// The worker pauses after every renderer to leave the processor to the rest of the program. So
// that the building does not add to those pauses, a few more threads build the renderers the
// worker has not reached yet, on processors the game leaves idle; the worker still counts every
// renderer in order, once its pictures are built.
#include "gui/screens/BasicScreen.h"
#include "gui/screens/RendererClaims.h"

#include <atomic>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace tovak::ui {
class StaticImage;
}

namespace tovak::brakken::gui {

class BasicRenderer;

class LevelLoadingScreen : public BasicScreen {
public:
    using Renderers = std::vector<boost::shared_ptr<BasicRenderer>>;
    // Builds one renderer's pictures (the worker's step).
    using CacheBuilder = std::function<void(BasicRenderer&)>;

    // Shared by the screen, its worker and the threads ahead of it: the renderers (the field's,
    // as they were when the level was prepared), the count handled, the stop flag and who builds
    // which renderer.
    struct LevelLoadingData {
        explicit LevelLoadingData(Renderers list) : renderers(std::move(list)), claims(renderers.size()) { }
        const Renderers renderers;
        std::atomic<size_t> count{0};
        std::atomic<bool> stop{false};
        RendererClaims claims;
    };

    // Starts the worker at once.
    LevelLoadingScreen(ScreenSystem& system, Renderers renderers);
    // Stops and joins the worker.
    ~LevelLoadingScreen() override;

    void set_on_finished(std::function<void()> callback) { m_on_finished = std::move(callback); }
    // Sets the stop flag and waits for the worker and the threads ahead of it; a second call does
    // nothing more.
    void stop_loading_thread();

    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;

    bool is_done() const { return m_done; }
    size_t loaded_count() const { return m_data->count.load(); }
    // The worker was told to stop (it ends after the renderer in hand).
    bool stop_requested() const { return m_data->stop.load(); }
    const tovak::ui::StaticImage& progress() const { return *m_progress; }

    // An object renderer's pictures are built; any other renderer is only counted. True when built.
    static bool build_image_cache(BasicRenderer& renderer);
    // On the main thread, for a renderer the worker has passed: the texture of the picture the
    // field's first frame draws for it is made now, while the screen waits, instead of in that
    // frame. True when a texture is ready.
    static bool prepare_texture(BasicRenderer& renderer);
    // For tests: the worker's step in place of build_image_cache (empty: build_image_cache), and a
    // worker that does not start.
    static void set_cache_builder(CacheBuilder builder);
    static void set_thread_start_fails(bool fails);
    // The number of threads building ahead of the worker; negative: as many as the processor has
    // cores beyond the main thread and the worker, at most kMostAhead.
    static void set_builders_ahead(int count);
    static int builders_ahead();
    static constexpr int kMostAhead = 3;

private:
    static void loading_thread(LevelLoadingData* data);
    static void build_ahead(LevelLoadingData* data);

    std::function<void()> m_on_finished;
    bool m_closing = false;
    std::unique_ptr<tovak::ui::StaticImage> m_progress;
    bool m_done = false;
    size_t m_prepared = 0; // renderers whose textures are made
    std::thread m_thread;
    std::vector<std::thread> m_ahead;
    std::shared_ptr<LevelLoadingData> m_data;
};

} // namespace tovak::brakken::gui
