#pragma once
// A box drawn from the four corners of a larger picture: each quarter of the box shows the
// matching corner of the picture's first cell, so a frame picture serves boxes of any smaller size.
#include "library/Geometry.h"

namespace Engine {
class Graphics;
class Image;
} // namespace Engine

namespace tovak::brakken::gui {

// The box is left, top, right, bottom; a cell narrower or lower than the box draws nothing.
void draw_image_corners(Engine::Graphics& g, Engine::Image* image, const math::Box2& box);

} // namespace tovak::brakken::gui
