#pragma once
// What the editor draws over the field every frame while the level is being marked: the places'
// markers, the corner handles, the brush, the hue strips and the status lines; and the mask
// painting that follows the pointer while a button is held in the mask mode.
#include "gui/editor/EditorState.h"
#include "library/Geometry.h"

namespace Engine {
class Graphics;
}

namespace tovak::brakken::editor {

class EditorPanel;
class PlaceHandles;

class EditorOverlay {
public:
    EditorOverlay(EditorState& state, EditorPanel& panel, PlaceHandles& handles);

    void draw(Engine::Graphics& g);

private:
    void paint_mask(const math::Point2<int>& pointer);
    void draw_markers(Engine::Graphics& g);
    void draw_corner_handles(Engine::Graphics& g);
    void draw_brush(Engine::Graphics& g, const math::Point2<int>& at);
    void draw_color_strips(Engine::Graphics& g);
    void draw_hue_line(Engine::Graphics& g, int x, int y, float shift);
    void draw_planes_info(Engine::Graphics& g);
    void draw_mode_info(Engine::Graphics& g);
    void draw_mask_source(Engine::Graphics& g);

    EditorState& m_state;
    EditorPanel& m_panel;
    PlaceHandles& m_handles;
    math::Point2<int> m_previous_pointer;
};

} // namespace tovak::brakken::editor
