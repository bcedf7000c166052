#pragma once
// One letter of the title (a run of adjacent opaque columns of a letters-shape picture) and its
// fairy stars. Stars rise from the letter's top edge at a rate proportional to its width, each to
// the height the shared top-shape profile gives at its place, pushed sideways by the common wind
// and by the mouse winds over the letter.
#include "Core/ImageLoader.h"
#include "gui/screens/Wind.h"
#include "library/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>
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
// Asks for a star's cache lines ahead of its use; how far ahead a loop over stars asks.
void prefetch_star(const MovableAnimationSpot* star);
constexpr std::ptrdiff_t kStarsAhead = 4;
const std::vector<float>& top_shape_table();

class Fair {
public:
    using Winds = std::vector<std::weak_ptr<Wind>>;
    using Star = std::shared_ptr<MovableAnimationSpot>;

    // The points are the letter's top edge, one per column from left to right.
    Fair(core::ImageCache* cache, WindCommon* common_wind, std::vector<math::Point2<float>> points);

    // The common skin's star values and the star picture, each looked up at most once however
    // many letters ask: a skin lookup goes through the property managers by path. The title makes
    // one for each of its updates, so an edited value shows at the next.
    class SkinReads {
    public:
        explicit SkinReads(core::ImageCache* cache) : m_cache(cache) { }
        float rate();
        // The picture with its rows set from the skin; null when it is missing.
        Engine::Image* picture();
        float animation_time();

    private:
        float read(float& kept, bool& known, const std::string& path, const char* attr);

        core::ImageCache* m_cache;
        core::SharedImage m_picture;
        float m_rate = 0.0f;
        float m_time = 0.0f;
        bool m_rate_known = false;
        bool m_picture_known = false;
        bool m_time_known = false;
    };

    // Moves, pushes and retires the stars, then emits the ones owed.
    void update(float dt, const Winds& winds, SkinReads& reads);
    void update(float dt, const Winds& winds)
    {
        SkinReads reads(m_image_cache);
        update(dt, winds, reads);
    }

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
    void emit(int count, SkinReads& reads);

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
