#pragma once
// How one picture of a placement is recoloured and warped: colour adjustments, mirrors, and the
// free quadrilateral its rotated bounding box is mapped onto in perspective. The corners are field
// offsets from the presentation's point; the level editor rotates, scales, stretches and tilts a
// picture by changing them, and the renderers draw it exactly there.
//
// Corners 0..3 are top-left, top-right, bottom-right, bottom-left of the unwarped picture. Side i
// is a line from an origin corner toward an end corner: side 0 from 0 to 1 (top), side 1 from 2 to
// 1 (right), side 2 from 3 to 2 (bottom), side 3 from 3 to 0 (left). Sides 0 and 2 form the family
// of kind 0, sides 1 and 3 that of kind 1; the mid-line of a kind runs through the vanishing point
// of its family.
#include "library/Geometry.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::logic {

// Distances from the presentation's point to the borders of a box, in units of the current box.
struct BoxExtents {
    float left, right, top, bottom;
};

class ObjDrawingParams {
public:
    using Point = math::Point2<float>;
    // The pair of a side move: how far the end corner and the origin corner go along the side.
    using SideMove = std::pair<float, float>;

    static constexpr uint8_t kVersion = 5;

    ObjDrawingParams() { reset(); }
    void reset();

    Point& corner(int i) { return m_corners[static_cast<size_t>(i)]; }
    const Point& corner(int i) const { return m_corners[static_cast<size_t>(i)]; }

    // The line of side i: its origin corner and the unit direction toward its end corner.
    math::Line2 side_line(int side) const;
    // The line of kind k through the point: toward the point from where the family's sides meet, or
    // along the family's first side when they are parallel.
    math::Line2 mid_line(int kind, const Point& point) const;

    // Where an image point (fractions of a w x h image) lies in the bounding box of the image turned
    // by the angle, as fractions of that box.
    Point to_box(const Point& image_point, float w, float h) const;
    // The field offset of a box point through the corner quadrilateral, in perspective. Points
    // outside the unit box are clamped to its border.
    Point box_to_field(const Point& box) const;
    Point transform_point(const Point& image_point, float w, float h) const
    {
        return box_to_field(to_box(image_point, w, h));
    }

    // Grows the quadrilateral in perspective to the image of the box [-1, 2] x [-1, 2]. False, and
    // nothing written, when the growth would cross the horizon or a construction line is missing.
    bool grow();
    // Refits the corners from the box of `current` extents to the box of `target` extents, growing
    // first as far as needed. False, and the corners kept, when a growth fails or an edge would be
    // shorter than one field unit.
    bool refit(BoxExtents current, const BoxExtents& target);
    // Refits to the stored box scaled by a horizontally and b vertically around the box point.
    bool refit_scaled(float a, float b, const Point& box_point);

    // A new image size and anchor; the corners follow (or keep their extent around the new anchor
    // when they cannot).
    void set_size(const math::Dimensions2<float>& size, const Point& anchor);
    // False leaves the record unchanged.
    bool set_angle(float angle);
    bool set_scale(float scale);

    // The editor's side handles: moves the end corner of side i by moves.first and its origin corner
    // by moves.second along the side, keeping the side at least one unit long and each corner one
    // unit short of the vanishing point of the side and its opposite. The moves are adjusted in
    // place to what was done, and returned.
    SideMove move_side(int side, SideMove& moves);
    // The side grows by v at each end.
    SideMove stretch_side(int side, float v);
    // The side slides by v.
    SideMove shift_side(int side, float v);

    void write(io::OStream& stream) const;
    // Reads any version up to the current one; older ones lack the size and anchor (below 4) and the
    // mirrors (below 5), which take their defaults. The record is kept when the stream fails.
    bool read(io::IStream& stream);

    // Every member, floats compared exactly.
    friend bool operator==(const ObjDrawingParams&, const ObjDrawingParams&) = default;

    float m_brightness;
    float m_contrast;
    float m_saturation;
    float m_hue;
    float m_alpha;
    bool m_colourise;
    std::array<int32_t, 3> m_colour; // red, green, blue
    bool m_mirror_h;
    bool m_mirror_v;
    float m_angle; // radians
    float m_scale;
    std::array<Point, 4> m_corners;
    math::Dimensions2<float> m_size;
    Point m_anchor; // fractions of the size

private:
    bool fits_box(const BoxExtents& current, const BoxExtents& target);
};

// The corners of an unturned picture of that size whose anchor sits at the origin.
std::array<math::Point2<float>, 4> default_corners(
    const math::Dimensions2<float>& size, const math::Point2<float>& anchor);

} // namespace tovak::brakken::logic
