// The object drawer's shadow: the named shadow picture recoloured once per name and parameters
// (shared by the drawers that cast it alike), drawn turned and scaled by them.
#include "Core/ImageCache.h"
#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/ColorPipeline.h"
#include "gui/render/DrawKey.h"
#include "gui/render/FieldServices.h"
#include "gui/render/ImageWarp.h"
#include "gui/render/ObjDrawer.h"
#include "logic/Game.h"

#include <boost/weak_ptr.hpp>
#include <mutex>
#include <vector>

namespace tovak::brakken::gui {

namespace {

bool uses_hardware_3d() { return Engine::AppSeam::UsesHardware3D(Engine::AppSeam::GetApplication()); }

// The picture stretched to the size the animation spot draws it at that scale: a frame then
// blits it as it is.
boost::shared_ptr<Engine::MemoryImage> scaled(Engine::MemoryImage& image, float scale)
{
    const int width = static_cast<int>(static_cast<float>(image.GetWidth()) * scale + 0.5f);
    const int height = static_cast<int>(static_cast<float>(image.GetHeight()) * scale + 0.5f);
    if (width <= 0 || height <= 0)
        return {};
    return stretched_copy(image, width, height);
}

// Objects of one kind cast one shadow with the same parameters: their drawers share the
// recoloured picture, and with it one texture.
struct SharedShadow {
    boost::weak_ptr<Engine::Image> source;
    logic::ObjDrawingParams params;
    boost::weak_ptr<Engine::MemoryImage> image;
};

std::mutex shared_shadows_lock;
std::vector<SharedShadow> shared_shadows;

boost::shared_ptr<Engine::MemoryImage> recoloured(
    const core::SharedImage& loaded, Engine::MemoryImage& source, const logic::ObjDrawingParams& params)
{
    std::lock_guard<std::mutex> guard(shared_shadows_lock);
    std::erase_if(
        shared_shadows, [](const SharedShadow& shadow) { return shadow.source.expired() || shadow.image.expired(); });
    for (const SharedShadow& shadow : shared_shadows) {
        if (shadow.source.lock() == loaded && shadow.params == params)
            if (boost::shared_ptr<Engine::MemoryImage> image = shadow.image.lock())
                return image;
    }
    boost::shared_ptr<Engine::MemoryImage> image;
    process_colors(source, image, {}, params);
    shared_shadows.push_back({loaded, params, image});
    return image;
}

} // namespace

void ObjDrawer::draw_shadow(Engine::Graphics& g, const std::string& shadow, const math::Point2<float>& position,
    const logic::ObjDrawingParams& params)
{
    if (shadow != m_shadow_name || !(params == m_shadow_params)) {
        DrawKey::next_revision();
        m_shadow_image.reset();
        m_shadow_scaled.reset();
        if (m_desktop->game().objs_data().shadow_exist(shadow)) {
            m_shadow_name = shadow;
            m_shadow_params = params;
            const core::SharedImage loaded = m_desktop->image_cache().get_shadow_image(shadow);
            if (auto* source = dynamic_cast<Engine::MemoryImage*>(loaded.get())) {
                m_shadow_image = recoloured(loaded, *source, params);
                m_shadow_spot.set_image(m_shadow_image.get());
                m_shadow_spot.play();
            }
        } else {
            m_shadow_name.clear();
            m_shadow_params.reset();
            m_shadow_spot.stop();
        }
    }
    if (!m_shadow_image)
        return;
    const float scale = m_shadow_params.m_scale;
    const bool one_cel = m_shadow_image->mNumRows == 1 && m_shadow_image->mNumCols == 1;
    if (scale != 1.0f && one_cel && !uses_hardware_3d()) {
        // Without 3-D the spot stretches the picture in every frame and leaves the turn out; the
        // stretched picture is made once instead and put where the spot would put it.
        if (!m_shadow_scaled)
            m_shadow_scaled = scaled(*m_shadow_image, scale);
        if (!m_shadow_scaled)
            return;
        const float w = static_cast<float>(m_shadow_image->GetWidth());
        const float h = static_cast<float>(m_shadow_image->GetHeight());
        const int x = static_cast<int>(position.x) - static_cast<int>(-0.5f * ((1.0f - scale) * w + 1.0f));
        const int y = static_cast<int>(position.y) - static_cast<int>(-0.5f * ((1.0f - scale) * h + 1.0f));
        g.DrawImage(m_shadow_scaled.get(), x, y);
        return;
    }
    m_shadow_spot.set_rotation(m_shadow_params.m_angle);
    m_shadow_spot.set_scale(scale);
    m_shadow_spot.set_position(position.x, position.y);
    m_shadow_spot.draw(g);
}

} // namespace tovak::brakken::gui
