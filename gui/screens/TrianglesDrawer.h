#pragma once
// Many animation spots drawn at once: every spot becomes two textured triangles of its current
// cell, and all spots of one picture go to the engine in one call. Filled, drawn and dropped
// within one drawing; the caller chooses the draw mode and colour, which apply to every triangle.
#include <vector>

namespace Engine {
class Graphics;
} // namespace Engine

namespace tovak::ui {
class AnimationSpot;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class TrianglesDrawer {
public:
    // Spots without a picture are left out; the spot is not owned.
    void add_item(ui::AnimationSpot* spot);
    // Each spot unturned and unscaled at its cell size, whether or not it is visible or playing.
    // Pictures are drawn in the order of their first spot, so frames repeat from run to run.
    void draw(Engine::Graphics& g);

private:
    std::vector<ui::AnimationSpot*> m_items;
};

} // namespace tovak::brakken::gui
