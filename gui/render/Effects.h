#pragma once
// The particle effects made from a drawn object: twinkling tip stars, the stars and fade of a
// taken object, the stars and sparkles of an opened one. Each builder returns the effect for the
// caller to add to the field's renderers. The stars are the skin's pictures "effect_tip_star",
// "effect_take_obj", "effect_open_obj__star_moving" and "effect_open_obj__star_inside"; a missing
// one gives an effect without those stars (the take effect still fades, the open effect still runs
// its continuation) and an error line naming it.
#include "logic/ObjDrawingParams.h"
#include "logic/Presentation.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace Engine {
class Image;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::gui {

class BasicRenderer;
class FieldServices;
class ObjRenderer;

// The draw level of every effect: above the objects of its plane.
constexpr int32_t kEffectDrawLevel = 5000;

boost::shared_ptr<BasicRenderer> make_tip_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const logic::ObjDrawingParams& params,
    const boost::weak_ptr<ObjRenderer>& obj_renderer);

boost::shared_ptr<BasicRenderer> make_take_obj_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation);

boost::shared_ptr<BasicRenderer> make_open_obj_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation, const boost::function<void()>& continuation);

// The same with the star pictures given (null: no such stars), as the skin-reading forms call them.
struct EffectStars {
    Engine::Image* star = nullptr; // the tip's, the take effect's, or the open effect's outline stars
    Engine::Image* inside = nullptr; // the open effect's sparkles
};
boost::shared_ptr<BasicRenderer> make_tip_effect(FieldServices* desktop, const EffectStars& stars,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const logic::ObjDrawingParams& params,
    const boost::weak_ptr<ObjRenderer>& obj_renderer);
boost::shared_ptr<BasicRenderer> make_take_obj_effect(FieldServices* desktop, const EffectStars& stars,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation);
boost::shared_ptr<BasicRenderer> make_open_obj_effect(FieldServices* desktop, const EffectStars& stars,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation, const boost::function<void()>& continuation);

} // namespace tovak::brakken::gui
