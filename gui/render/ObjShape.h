#pragma once
// The shape of a level object as the game field draws it: the logic's hit tests and boxes answered
// from the drawn picture. It refers to its renderer's drawer weakly: once the renderer is gone the
// shape answers not ready, no hit and zeros.
#include "logic/Shape.h"

#include <boost/weak_ptr.hpp>

namespace tovak::brakken::gui {

class ObjDrawer;

class ObjShape : public logic::Shape {
public:
    explicit ObjShape(boost::weak_ptr<ObjDrawer> drawer) : m_drawer(std::move(drawer)) { }

    bool is_ready() const override;
    logic::FieldRect drawn_rect() const override;
    logic::FieldRect visible_box() const override;
    bool hit_test(const math::Point2<float>& point) const override;
    math::Point2<float> image_to_field(const math::Point2<float>& image_point) const override;
    void reset_presentation() override;

private:
    boost::weak_ptr<ObjDrawer> m_drawer;
};

} // namespace tovak::brakken::gui
