#pragma once
// The particle effects made from a drawn object: twinkling tip stars, the stars and fade of a
// taken object, the stars and sparkles of an opened one. Each builder returns the effect for the
// caller to add to the field's renderers. Until the effects are built they make none: the caller of
// the open effect then runs the continuation itself, or the opened object would wait forever.
#include "logic/ObjDrawingParams.h"
#include "logic/Presentation.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::gui {

class BasicRenderer;
class FieldServices;
class ObjRenderer;

boost::shared_ptr<BasicRenderer> make_tip_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const logic::ObjDrawingParams& params,
    const boost::weak_ptr<ObjRenderer>& obj_renderer);

boost::shared_ptr<BasicRenderer> make_take_obj_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation);

boost::shared_ptr<BasicRenderer> make_open_obj_effect(FieldServices* desktop,
    const boost::shared_ptr<Engine::MemoryImage>& drawn_image, const math::Point2<float>& drawn_position,
    const logic::Presentation& presentation, const boost::function<void()>& continuation);

} // namespace tovak::brakken::gui
