/*
 * Plays a presentation's picture once over the field and keeps it on the presentation's spot. make
 * looks up the catalogue entry and the picture first, so the constructor can use both unchecked.
 * After that, update advances the frames and places the spot, and the end of the run makes the
 * renderer finished.
 */
#include "gui/render/AnimationRenderer.h"

#include "Core/ImageCache.h"
#include "engine/graphics/Image.h"
#include "gui/render/FieldServices.h"
#include "library/Logger.h"
#include "logic/Game.h"

#include <algorithm>
#include <ostream>

namespace tovak::brakken::gui {

namespace {
Logger g_animation_log("Brakken.AnimationRenderer", Logger::info);
}

boost::shared_ptr<AnimationRenderer> AnimationRenderer::make(
    FieldServices* desktop, const std::string& name, const logic::Presentation& presentation, float duration)
{
    boost::shared_ptr<logic::PresentationData> data = desktop->game().objs_data().presentation(name);
    if (!data) {
        error_log << "AnimationRenderer: no presentation " << name << " in the objects data" << std::endl;
        return {};
    }
    core::SharedImage image = desktop->image_cache().get_object_image(name);
    if (!image) {
        error_log << "AnimationRenderer: the picture of the presentation " << name << " does not load" << std::endl;
        return {};
    }
    return boost::shared_ptr<AnimationRenderer>(
        new AnimationRenderer(desktop, presentation, std::move(data), std::move(image), duration));
}

AnimationRenderer::AnimationRenderer(FieldServices* desktop, const logic::Presentation& presentation,
    boost::shared_ptr<logic::PresentationData> data, core::SharedImage image, float duration)
    : BasicRenderer(desktop, 0), m_presentation(presentation), m_presentation_data(std::move(data)),
      m_image(std::move(image))
{
    m_plane = m_presentation.m_plane;
    m_draw_level = m_presentation.m_level;
    // The spot takes its frames from the picture's grid.
    m_image->mNumRows = std::max(1, static_cast<int>(m_presentation_data->m_rows));
    // The spot gets a bare pointer; m_image holds the picture for as long as the renderer lives.
    m_spot.set_image(m_image.get());
    m_spot.set_looped(false);
    m_spot.set_duration(duration);
    m_spot.play();
}

void AnimationRenderer::update(float dt)
{
    // The position is set only in this method, so an update has to come before the first draw.
    // With the field position at x = 100.75 and the junction at 20.5, the spot stands at 80.
    m_spot.update(dt);
    const math::Point2<float> at = m_desktop->game().field_position(m_presentation);
    const math::Vector2<float>& junction = m_presentation_data->m_junction_point;
    m_spot.set_position(math::Point2<int>(static_cast<int>(at.x - junction.x), static_cast<int>(at.y - junction.y)));
}

} // namespace tovak::brakken::gui
