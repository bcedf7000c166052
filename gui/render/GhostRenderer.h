#pragma once
// The big ghost a lost life releases: it grows from its small size in the panel, roams the free
// field and, while it lives, locks the scene (clicks reach only the ghosts) and makes the play
// clock run faster. About ten clicks on its opaque pixels kill it; each hit speeds it up for a
// while. A life bar slides up from the bottom of the field while it lives and away after it dies.
#include "Core/ImageCache.h"
#include "gui/render/BasicRenderer.h"
#include "library/Geometry.h"

namespace tovak::brakken::gui {

class Ghost;

class GhostRenderer : public BasicRenderer {
public:
    // Takes over the small ghost of the panel's counter; the field counts it as a living ghost
    // until it is destroyed.
    GhostRenderer(FieldServices* desktop, const boost::shared_ptr<Ghost>& ghost);
    ~GhostRenderer() override;

    bool is_finished() const override;
    void draw(Engine::Graphics& g) override;
    void draw_shadow(Engine::Graphics& /*g*/) override { }
    void update(float dt) override;
    bool visible_when_paused() const override { return true; }

    // A click on the field: a hit while the ghost is grown and alive costs it life.
    void on_click(const math::Point2<int>& point);
    // Grown and alive: clickable.
    bool is_active() const;
    bool hit_test(const math::Point2<int>& point) const;

    float life() const { return m_life; }
    float speed_k() const { return m_speed_k; }
    const boost::shared_ptr<Ghost>& ghost() const { return m_ghost; }

    // The life bar's slide offset, shared by all ghost renderers.
    static int32_t life_bar_offset();
    static void set_life_bar_offset(int32_t offset);

private:
    void draw_life_bar(Engine::Graphics& g);

    boost::shared_ptr<Ghost> m_ghost;
    float m_life = 1.0f;
    float m_speed_k = 1.0f;
    float m_damage_time = 0.0f;
    core::ImageCache m_image_cache;
};

} // namespace tovak::brakken::gui
