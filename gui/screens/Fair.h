#pragma once
// One letter of the title (a run of adjacent opaque columns of a letters-shape picture) and its
// fairy stars. Stars rise from the letter's top edge at a rate proportional to its width, each to
// the height the shared top-shape profile gives at its place, pushed sideways by the common wind
// and by the mouse winds over the letter.
#include "gui/screens/Wind.h"
#include "library/Geometry.h"

#include <memory>
#include <vector>

namespace tovak::brakken::core {
class ImageCache;
} // namespace tovak::brakken::core

namespace tovak::brakken::gui {

class MovableAnimationSpot;
class WindCommon;

// Fills the process-wide top-shape table from "title_fair_top_shape": per column of its first
// cell, the height of its opaque part measured from the cell's bottom. A missing picture leaves
// the table empty and is reported.
void build_top_shape();
const std::vector<float>& top_shape_table();

class Fair {
public:
    using Winds = std::vector<std::weak_ptr<Wind>>;
    using Star = std::shared_ptr<MovableAnimationSpot>;

    // The points are the letter's top edge, one per column from left to right.
    Fair(core::ImageCache* cache, WindCommon* common_wind, std::vector<math::Point2<float>> points);

    // Moves, pushes and retires the stars, then emits the ones owed.
    void update(float dt, const Winds& winds);

    // First x, top, last x, bottom.
    BoundsF bounds() const;
    // The point of the top edge at t in [0, 1] of the width, between the columns' points.
    math::Point2<float> contour_point(float t) const;
    // How high a star at t rises: the profile stretched to the letter's width and scaled in
    // height by the same factor.
    float top_shape(float t) const;

    float width() const { return m_points.back().x - m_points.front().x; }
    float top() const { return m_top; }
    float bottom() const { return m_bottom; }
    const std::vector<Star>& stars() const { return m_stars; }

private:
    void emit(int count);

    core::ImageCache* m_image_cache;
    WindCommon* m_common_wind;
    std::vector<math::Point2<float>> m_points;
    std::vector<Star> m_stars;
    std::vector<std::shared_ptr<Wind>> m_held_winds; // only during update
    float m_top = 0.0f;
    float m_bottom = 0.0f;
    float m_emission = 0.0f;
};

} // namespace tovak::brakken::gui
