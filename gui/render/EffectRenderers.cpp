/*
 * Runs groups of stars on a clock of their own and lets some groups travel with a thing on the
 * field. The base class advances, drops and draws the stars; a following effect first runs that
 * update, then shifts the stars by how far its anchor has moved since the last pass and remembers
 * the new place. The take effect adds a fading picture, and the open effect a continuation that
 * runs at most once.
 */
#include "gui/render/EffectRenderers.h"

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/EffectSettings.h"
#include "gui/render/FieldServices.h"
#include "gui/render/ObjRenderer.h"
#include "gui/render/TintedDrawing.h"
#include "logic/Game.h"

#include <algorithm>

namespace tovak::brakken::gui {

EffectRendererSimple::EffectRendererSimple(
    FieldServices* desktop, std::vector<EffectParticle> particles, int32_t draw_level)
    : EffectRenderer(desktop, draw_level), m_particles(std::move(particles))
{
}

void EffectRendererSimple::update(float dt)
{
    m_time += dt;
    // The test also advances the star, which works because erase_if calls it exactly once for each
    // element. The clock has already moved, so a star due at 0.5 gets the full 0.1 when the time
    // goes from 0.45 to 0.55.
    std::erase_if(m_particles, [&](const EffectParticle& particle) {
        if (particle.start_time > m_time)
            return false;
        particle.spot->update(dt);
        return particle.spot->is_finished();
    });
}

void EffectRendererSimple::draw(Engine::Graphics& g)
{
    for (const EffectParticle& particle : m_particles) {
        if (particle.start_time <= m_time)
            particle.spot->draw(g);
    }
}

void EffectRendererSimple::move_particles(const math::Vector2<float>& delta)
{
    // Waiting stars must move too: callers pass only the latest step, so a star left out would
    // later start off its place by that much.
    for (const EffectParticle& particle : m_particles)
        particle.spot->move_by(delta);
}

EffectTipRenderer::EffectTipRenderer(FieldServices* desktop, std::vector<EffectParticle> particles,
    const boost::weak_ptr<ObjRenderer>& obj_renderer, int32_t draw_level)
    : EffectRendererSimple(desktop, std::move(particles), draw_level), m_obj_renderer(obj_renderer)
{
    if (boost::shared_ptr<ObjRenderer> renderer = m_obj_renderer.lock())
        m_base = renderer->drawer().position();
}

// Once the object's renderer is gone the effect ends, even with stars still alive.
bool EffectTipRenderer::is_finished() const { return m_obj_renderer.expired() || EffectRendererSimple::is_finished(); }

void EffectTipRenderer::update(float dt)
{
    EffectRendererSimple::update(dt);
    boost::shared_ptr<ObjRenderer> renderer = m_obj_renderer.lock();
    if (!renderer)
        return;
    const math::Point2<float> base = renderer->drawer().position();
    // Only the difference is applied: a base going from 100 to 103 shifts the stars by 3. Without
    // storing the new base, the same 3 would be added again on the next pass.
    move_particles(base - m_base);
    m_base = base;
}

// The offset keeps the gap between the drawn picture and the object's field position: drawn at 110
// with the field position at 100 gives 10, so a later position of 130 puts the picture at 140.
TakeObjRenderer::TakeObjRenderer(FieldServices* desktop, std::vector<EffectParticle> particles,
    const boost::shared_ptr<Engine::MemoryImage>& image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation, int32_t draw_level)
    : EffectRendererSimple(desktop, std::move(particles), draw_level), m_image(image), m_presentation(presentation),
      m_offset(drawn_position - desktop->game().field_position(presentation)), m_last(drawn_position)
{
    m_desktop->set_take_effect_idle(false);
}

TakeObjRenderer::~TakeObjRenderer() { m_desktop->set_take_effect_idle(true); }

// Waits for both the fade and the stars, whichever takes longer.
bool TakeObjRenderer::is_finished() const { return m_alpha <= 0.0f && EffectRendererSimple::is_finished(); }

void TakeObjRenderer::update(float dt)
{
    EffectRendererSimple::update(dt);
    // The speed is in alpha units per second: at 510 the picture would be gone after half a
    // second. The value may fall below zero, which the tests on it allow for.
    m_alpha -= settings::take_obj_alpha_speed.value() * dt;
    const math::Point2<float> now = m_desktop->game().field_position(m_presentation) + m_offset;
    move_particles(now - m_last);
    m_last = now;
}

void TakeObjRenderer::draw(Engine::Graphics& g)
{
    EffectRendererSimple::draw(g);
    // Below 1 the alpha would be cut to 0 as an integer, so there is nothing left to draw.
    if (!m_image || m_alpha < 1.0f)
        return;
    const math::Point2<float> at = m_desktop->game().field_position(m_presentation) + m_offset;
    const TintedDrawing tinted(g, Engine::Color(0, 0, 0, static_cast<int>(m_alpha)), true, Engine::DRAWMODE_NORMAL);
    g.DrawImageAtFloat(m_image.get(), at.x, at.y);
}

OpenObjRenderer::OpenObjRenderer(FieldServices* desktop, std::vector<EffectParticle> particles,
    const math::Point2<float>& drawn_position, const logic::Presentation& presentation,
    const boost::function<void()>& continuation, int32_t draw_level)
    : EffectRendererSimple(desktop, std::move(particles), draw_level), m_presentation(presentation),
      m_offset(drawn_position - desktop->game().field_position(presentation)), m_last(drawn_position),
      m_continuation(continuation)
{
}

void OpenObjRenderer::update(float dt)
{
    EffectRendererSimple::update(dt);
    const math::Point2<float> now = m_desktop->game().field_position(m_presentation) + m_offset;
    move_particles(now - m_last);
    m_last = now;
    // Tested after the stars have advanced, so the last one's death counts in this same pass. It
    // stays the final step because the continuation may end this effect, and no member may be
    // touched after that.
    if (is_finished())
        finish_opening();
}

OpenObjRenderer::~OpenObjRenderer() { finish_opening(); }

void OpenObjRenderer::finish_opening()
{
    // Empty once the continuation has been taken, which makes the later call from the destructor
    // do nothing.
    if (!m_continuation)
        return;
    // Cleared first: what the continuation does may end this effect again.
    const boost::function<void()> continuation = std::move(m_continuation);
    // A moved-from function is not relied on to be empty, so it is emptied outright; the local
    // copy stays valid while it runs.
    m_continuation.clear();
    continuation();
}

} // namespace tovak::brakken::gui
