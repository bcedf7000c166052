#pragma once
// The particle effects: a list of stars, each started at its own time after the effect began; the
// tip stars follow their object's drawer, the take effect's stars follow the object's place while
// its picture sinks into a fading silhouette, the open effect's stars fly off and the logic's
// continuation runs once the last one has died.
#include "gui/render/BasicRenderer.h"
#include "gui/render/SpotRenderer.h"
#include "logic/Presentation.h"

#include <boost/function.hpp>
#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::gui {

class ObjRenderer;

class EffectRenderer : public BasicRenderer {
public:
    using BasicRenderer::BasicRenderer;
};

struct EffectParticle {
    float start_time; // seconds after the effect's start
    boost::shared_ptr<SpotRenderer> spot;
};

class EffectRendererSimple : public EffectRenderer {
public:
    EffectRendererSimple(FieldServices* desktop, std::vector<EffectParticle> particles, int32_t draw_level);

    bool is_finished() const override { return m_particles.empty(); }
    void draw(Engine::Graphics& g) override;
    void draw_shadow(Engine::Graphics& /*g*/) override { }
    // Started stars advance; the ones that died go at once.
    void update(float dt) override;
    bool visible_when_paused() const override { return false; }

    const std::vector<EffectParticle>& particles() const { return m_particles; }
    float elapsed() const { return m_time; }

protected:
    // Every star, started or not.
    void move_particles(const math::Vector2<float>& delta);

private:
    std::vector<EffectParticle> m_particles;
    float m_time = 0.0f;
};

class EffectTipRenderer : public EffectRendererSimple {
public:
    EffectTipRenderer(FieldServices* desktop, std::vector<EffectParticle> particles,
        const boost::weak_ptr<ObjRenderer>& obj_renderer, int32_t draw_level);

    bool is_finished() const override;
    void update(float dt) override;

private:
    boost::weak_ptr<ObjRenderer> m_obj_renderer;
    math::Point2<float> m_base;
};

class TakeObjRenderer : public EffectRendererSimple {
public:
    // Counted by the field as a running take effect until it is destroyed.
    TakeObjRenderer(FieldServices* desktop, std::vector<EffectParticle> particles,
        const boost::shared_ptr<Engine::MemoryImage>& image, const math::Point2<float>& drawn_position,
        const logic::Presentation& presentation, int32_t draw_level);
    ~TakeObjRenderer() override;

    bool is_finished() const override;
    void draw(Engine::Graphics& g) override;
    void update(float dt) override;

    float alpha() const { return m_alpha; }

private:
    boost::shared_ptr<Engine::MemoryImage> m_image;
    logic::Presentation m_presentation;
    float m_alpha = 255.0f;
    math::Vector2<float> m_offset;
    math::Point2<float> m_last;
};

class OpenObjRenderer : public EffectRendererSimple {
public:
    OpenObjRenderer(FieldServices* desktop, std::vector<EffectParticle> particles,
        const math::Point2<float>& drawn_position, const logic::Presentation& presentation,
        const boost::function<void()>& continuation, int32_t draw_level);

    // The object opens once, whatever ends the effect: the pass where the last star died, an
    // effect that had no stars at all, or the effect dropped early.
    ~OpenObjRenderer() override;
    OpenObjRenderer(const OpenObjRenderer&) = delete;
    OpenObjRenderer& operator=(const OpenObjRenderer&) = delete;

    void update(float dt) override;
    // Runs the continuation now unless it has run: the object is open before the game is saved.
    void finish_opening();

private:
    logic::Presentation m_presentation;
    math::Vector2<float> m_offset;
    math::Point2<float> m_last;
    boost::function<void()> m_continuation;
};

} // namespace tovak::brakken::gui
