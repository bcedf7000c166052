/*
 * Keeps a drawing as recorded device commands. The order is mark, the drawing itself, take, then
 * put in later frames. A stamp of 0 means nothing is kept, and each step fails quietly for an
 * image without a 3-D renderer.
 */
#include "gui/field/LayerCommands.h"

#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"

namespace tovak::brakken::gui {

Engine::D3DInterface* LayerCommands::renderer(Engine::Image& image)
{
    auto* surface_image = dynamic_cast<Engine::DDImage*>(&image);
    return surface_image ? surface_image->Renderer3D() : nullptr;
}

bool LayerCommands::can_keep(Engine::Image& image) { return renderer(image) != nullptr; }

bool LayerCommands::mark(Engine::Image& image)
{
    Engine::D3DInterface* device = renderer(image);
    m_marked = device != nullptr && device->MarkScene(m_mark);
    return m_marked;
}

bool LayerCommands::take(Engine::Image& image)
{
    clear();
    Engine::D3DInterface* device = renderer(image);
    if (!m_marked || !device)
        return false;
    m_stamp = device->KeepCommands(m_mark);
    m_image = m_stamp != 0 ? &image : nullptr;
    return m_stamp != 0;
}

bool LayerCommands::put(Engine::Image& image) const
{
    Engine::D3DInterface* device = renderer(image);
    // The stamp counts only for the image it was taken from; another one is refused before the
    // device is asked.
    return m_stamp != 0 && &image == m_image && device != nullptr && device->RepeatKept(m_stamp);
}

void LayerCommands::clear()
{
    m_stamp = 0;
    m_image = nullptr;
}

} // namespace tovak::brakken::gui
