#pragma once
// The animation of an animated level object, played once at the object's place (the field's
// reaction to the logic's animation event). The object itself is drawn by its own renderer.
#include "Core/ImageLoader.h"
#include "gui/render/BasicRenderer.h"
#include "library/ui/gui/AnimationSpot.h"
#include "logic/Presentation.h"
#include "logic/PresentationData.h"

#include <string>

namespace tovak::brakken::gui {

class AnimationRenderer : public BasicRenderer {
public:
    // The renderer of the animation `name` at the presentation's place, one run of `duration`
    // seconds; empty, with an error line, when the catalogue has no presentation of that name or
    // its picture does not load.
    static boost::shared_ptr<AnimationRenderer> make(
        FieldServices* desktop, const std::string& name, const logic::Presentation& presentation, float duration);

    // Over once its one run has played.
    bool is_finished() const override { return !m_spot.is_playing(); }
    void draw(Engine::Graphics& g) override { m_spot.draw(g); }
    void draw_shadow(Engine::Graphics& /*g*/) override { }
    // Plays on, and stands with the picture's junction point on the presentation's field position,
    // truncated toward zero.
    void update(float dt) override;
    bool visible_when_paused() const override { return true; }

    const ui::AnimationSpot& spot() const { return m_spot; }

private:
    AnimationRenderer(FieldServices* desktop, const logic::Presentation& presentation,
        boost::shared_ptr<logic::PresentationData> data, core::SharedImage image, float duration);

    ui::AnimationSpot m_spot;
    logic::Presentation m_presentation;
    boost::shared_ptr<logic::PresentationData> m_presentation_data;
    core::SharedImage m_image; // what the spot draws, kept alive here
};

} // namespace tovak::brakken::gui
