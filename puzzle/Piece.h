#pragma once
// One piece of the jigsaw puzzle: the picture's pixels of one mask region, cut to the region's
// bounding box, with a shadow. A loose piece can be grabbed and dragged; dropped within the
// attach distance of its home it glides home with a rising speed and stays there, otherwise it
// stays where it was dropped. Fixed pieces (the black regions) lie at home from the start.
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>

namespace Engine {
class Graphics;
class MemoryImage;
} // namespace Engine

namespace tovak::puzzle {

class Puzzle;

class Piece {
public:
    // The picture and the shadow of the given size, every pixel 0 (transparent).
    Piece(Puzzle& game, math::Point2i home, math::Dimensions2i size);

    // The top-left corner of the region's bounding box in the mask.
    math::Point2i home() const { return m_home; }
    // The top-left corner on the screen while loose or held; kept as the glide's start.
    math::Point2i position() const { return m_position; }
    void set_position(int x, int y) { m_position = {x, y}; }
    // Attached and placed at once.
    void set_placed();

    Engine::MemoryImage& image() const { return *m_image; }
    Engine::MemoryImage& shadow() const { return *m_shadow; }

    // A pixel of the piece with an alpha of at least 10 lies under the point.
    bool hit_test(math::Point2i point) const;
    // The piece lies within the attach distance of its home (the bound included).
    bool is_near_home() const;
    bool is_held() const { return m_held; }
    bool is_attached() const { return m_attached; }
    bool is_placed() const { return m_placed; }
    // The share of the way home done, 0.0 to 1.0.
    float progress() const { return m_progress; }

    void grab();
    void release();
    void update(float dt);
    void draw(Engine::Graphics& graphics) const;

private:
    void place();

    Puzzle* m_owner;
    math::Point2i m_home;
    math::Point2i m_position;
    boost::shared_ptr<Engine::MemoryImage> m_image;
    boost::shared_ptr<Engine::MemoryImage> m_shadow;
    bool m_held = false;
    math::Vector2i m_grab_offset;
    bool m_attached = false;
    bool m_placed = false;
    float m_progress = 0.0f;
    float m_speed = 0.0f;
};

} // namespace tovak::puzzle
