/*
 * Builds image caches on a worker thread while the screen keeps running frames. The first
 * activation starts the worker, on_calculate polls the atomic flag it sets at the end, and the
 * completion callback runs on the thread that calls on_calculate, not on the worker.
 */
#include "gui/LevelLoadingScreen.h"

#include "gui/ScreenSystem.h"
#include "gui/render/ObjRenderer.h"

#include <boost/pointer_cast.hpp>

namespace tovak::brakken::gui {

LevelLoadingScreen::LevelLoadingScreen(ScreenSystem& system, const FieldHost::Renderers& renderers)
    : BasicModalScreen(system, "menu/level-loading"), m_renderers(renderers)
{
}

// Destroying a std::thread that is still joinable ends the program, and the worker writes m_done
// in this object.
LevelLoadingScreen::~LevelLoadingScreen() { join(); }

void LevelLoadingScreen::on_activated()
{
    BasicModalScreen::on_activated();
    if (m_started)
        return;
    m_started = true;
    std::vector<boost::shared_ptr<ObjRenderer>> objects;
    for (const boost::shared_ptr<BasicRenderer>& renderer : m_renderers)
        if (auto object = boost::dynamic_pointer_cast<ObjRenderer>(renderer))
            objects.push_back(object);
    // The list is captured by value, so the worker's shared pointers keep the renderers alive
    // after this function returns.
    m_worker = std::thread([this, objects] {
        for (const boost::shared_ptr<ObjRenderer>& object : objects)
            object->create_image_cache();
        m_done = true;
    });
}

void LevelLoadingScreen::on_calculate()
{
    BasicModalScreen::on_calculate();
    if (!m_started || m_finished || !m_done)
        return;
    join();
    // Set before the pop and the callback, so that a further on_calculate cannot run the
    // completion twice.
    m_finished = true;
    screen_system().pop_screen();
    if (m_on_complete)
        m_on_complete();
}

void LevelLoadingScreen::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace tovak::brakken::gui
