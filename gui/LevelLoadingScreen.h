#pragma once
// The screen shown while a level's pictures are built: its worker thread builds the pictures of
// every object renderer of the field's list, and once the worker has been joined the screen leaves
// and the completion runs. The list does not change meanwhile: the field is disabled.
#include "gui/BasicScreen.h"
#include "gui/field/FieldHost.h"

#include <atomic>
#include <boost/function.hpp>
#include <thread>

namespace tovak::brakken::gui {

class LevelLoadingScreen : public BasicModalScreen {
public:
    using Callback = boost::function<void()>;

    LevelLoadingScreen(ScreenSystem& system, const FieldHost::Renderers& renderers);
    // Joins a worker still running.
    ~LevelLoadingScreen() override;

    void set_on_complete(const Callback& callback) { m_on_complete = callback; }

    void on_activated() override;
    void on_calculate() override;

private:
    void join();

    const FieldHost::Renderers& m_renderers;
    Callback m_on_complete;
    std::thread m_worker;
    std::atomic<bool> m_done{false};
    bool m_started = false;
    bool m_finished = false;
};

} // namespace tovak::brakken::gui
