#pragma once
// The drawn shape of a level object, as the game field draws it: the logic's hit tests and boxes
// go through it. The field hands one out for each object it draws.
#include "library/Geometry.h"

namespace tovak::brakken::logic {

// Left, top, right, bottom on the field.
struct FieldRect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    friend bool operator==(const FieldRect&, const FieldRect&) = default;
};

class Shape {
public:
    virtual ~Shape() = default;
    // The object's image is built.
    virtual bool is_ready() const = 0;
    // The rectangle the drawn image covers; all zero while nothing is drawn.
    virtual FieldRect drawn_rect() const = 0;
    // The part of it that holds visible pixels.
    virtual FieldRect visible_box() const = 0;
    // A field point lies on a visible pixel.
    virtual bool hit_test(const math::Point2<float>& point) const = 0;
    // A point of the object's image, in pixels of the image as loaded, on the field.
    virtual math::Point2<float> image_to_field(const math::Point2<float>& image_point) const = 0;
    // The object's presentation changed in a way the drawing must follow at once.
    virtual void reset_presentation() = 0;
};

} // namespace tovak::brakken::logic
