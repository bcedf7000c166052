#include "gui/render/Effects.h"

#include "gui/render/BasicRenderer.h"

namespace tovak::brakken::gui {

boost::shared_ptr<BasicRenderer> make_tip_effect(FieldServices* /*desktop*/,
    const boost::shared_ptr<Engine::MemoryImage>& /*drawn_image*/, const logic::ObjDrawingParams& /*params*/,
    const boost::weak_ptr<ObjRenderer>& /*obj_renderer*/)
{
    return {};
}

boost::shared_ptr<BasicRenderer> make_take_obj_effect(FieldServices* /*desktop*/,
    const boost::shared_ptr<Engine::MemoryImage>& /*drawn_image*/, const math::Point2<float>& /*drawn_position*/,
    const logic::Presentation& /*presentation*/)
{
    return {};
}

boost::shared_ptr<BasicRenderer> make_open_obj_effect(FieldServices* /*desktop*/,
    const boost::shared_ptr<Engine::MemoryImage>& /*drawn_image*/, const math::Point2<float>& /*drawn_position*/,
    const logic::Presentation& /*presentation*/, const boost::function<void()>& /*continuation*/)
{
    return {};
}

} // namespace tovak::brakken::gui
