#pragma once
// Many animation spots drawn at once: every spot becomes two textured triangles of its current
// cell, and all spots of one picture go to the engine in one call. Filled and drawn within one
// drawing, and cleared for the next (a drawer kept from frame to frame keeps its room); the
// caller chooses the draw mode and colour, which apply to every triangle.
#include "engine/types/TexturedVertex.h"

#include <cstddef>
#include <vector>

namespace Engine {
class Graphics;
class Image;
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
    // Lets go of the spots, keeping the room made for them.
    void clear() { m_items.clear(); }

private:
    struct Group {
        Engine::Image* image = nullptr;
        float width = 0; // the picture's, for its spots' texture coordinates
        float height = 0;
        // The first `count` are this drawing's; the rest is room kept from drawings before.
        std::vector<Engine::TexturedVertex> vertices;
        std::size_t count = 0;
    };

    std::vector<ui::AnimationSpot*> m_items;
    std::vector<std::size_t> m_group_of; // each spot's
    std::vector<Group> m_groups; // the first m_used are this drawing's
    std::size_t m_used = 0;
};

} // namespace tovak::brakken::gui
