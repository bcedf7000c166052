#pragma once
// The part of a picture that shows: drawn normally and untinted on the 2-D path, a pixel whose
// alpha is 0 leaves what lies under it as it was, so drawing only the box around the others gives
// the same pixels, and a wide picture that shows little is drawn for the cost of what it shows.
#include "engine/types/Rect.h"

#include <boost/shared_ptr.hpp>

namespace Engine {
class Graphics;
class Image;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::gui {

// The smallest box holding every pixel whose alpha is above 0; empty when there is none. A
// picture of palette indices counts whole.
Engine::Rect visible_box(Engine::MemoryImage& image);

// A picture's visible box, told once for the picture it was told of (held, so that no other
// picture takes its place in memory while the box is kept). The pictures are not drawn on.
class VisiblePart {
public:
    // Draws `image` at (x, y) as g.DrawImage(image, x, y) does, only its visible box where that
    // gives the same pixels.
    void draw(Engine::Graphics& g, const boost::shared_ptr<Engine::Image>& image, int x, int y);

private:
    boost::shared_ptr<Engine::Image> m_of;
    Engine::Rect m_box;
};

} // namespace tovak::brakken::gui
