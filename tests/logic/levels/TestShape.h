/*
 * Gives logic tests a geometry without images: drawn_rect works out a rectangle from the object's
 * game, window and plane, and the visible box, the hit test and the image mapping all derive from
 * it. Pinning a box therefore changes all of them together. The object is held by a bare pointer
 * and must outlive every call that has to compute the box.
 */
#pragma once
// A logic-only shape: the box around the corners of the object's presentation at its field
// position, computed whenever asked (objects move with their carriers); the hit test is "inside
// the box". A test may pin the box.
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Shape.h"

#include <algorithm>
#include <optional>

namespace leveltest {

class TestShape : public tovak::brakken::logic::Shape {
public:
    using FieldRect = tovak::brakken::logic::FieldRect;
    using Point = tovak::math::Point2<float>;

    explicit TestShape(const tovak::brakken::logic::MaterialObj* obj) : m_obj(obj) { }

    bool is_ready() const override { return true; }
    FieldRect drawn_rect() const override
    {
        // Checked before the object is touched, so a pinned box also serves an object that is in
        // no game.
        if (m_pinned)
            return *m_pinned;
        const tovak::brakken::logic::Game* game = m_obj->m_game;
        const auto& presentation = m_obj->m_presentation.get();
        // The sign checks must precede the casts: -1 turned unsigned would be a huge index.
        if (!game || presentation.m_window < 0 || presentation.m_plane < 0
            || static_cast<size_t>(presentation.m_window) >= game->windows().size())
            return {};
        const auto* plane = game->planes().at(static_cast<uint32_t>(presentation.m_plane));
        if (!plane)
            return {};
        const Point at = game->windows()[static_cast<size_t>(presentation.m_window)].to_field(
            plane->to_window(presentation.m_point));
        FieldRect box{at.x, at.y, at.x, at.y};
        // The first corner replaces the starting point, which need not lie inside the box: with
        // at.x 100 and corners at 5 and 20 the box runs from 105 to 120. Without corners it stays
        // a single point.
        bool first = true;
        for (const Point& corner : presentation.m_params.m_corners) {
            const float x = at.x + corner.x;
            const float y = at.y + corner.y;
            box.left = first ? x : std::min(box.left, x);
            box.right = first ? x : std::max(box.right, x);
            box.top = first ? y : std::min(box.top, y);
            box.bottom = first ? y : std::max(box.bottom, y);
            first = false;
        }
        return box;
    }
    FieldRect visible_box() const override { return drawn_rect(); }
    bool hit_test(const Point& point) const override
    {
        const FieldRect box = drawn_rect();
        // Right and bottom edges are outside, so adjoining boxes share no point and an empty box
        // is never hit.
        return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
    }
    Point image_to_field(const Point& image_point) const override
    {
        const FieldRect box = drawn_rect();
        // The image point is a fraction of the box: 0.25 between 90 and 110 gives 95.
        return {box.left + image_point.x * (box.right - box.left), box.top + image_point.y * (box.bottom - box.top)};
    }
    void reset_presentation() override { ++m_resets; }

    void pin(const FieldRect& box) { m_pinned = box; }

    int m_resets = 0;

private:
    const tovak::brakken::logic::MaterialObj* m_obj;
    std::optional<FieldRect> m_pinned;
};

} // namespace leveltest
