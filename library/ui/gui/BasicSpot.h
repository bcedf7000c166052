#pragma once
// A light drawable item inside a control's drawing: a rectangle and a visible flag. It takes no
// input and is not a widget.
#include "library/Geometry.h"

namespace Engine {
class Graphics;
} // namespace Engine

namespace tovak::ui {

class BasicSpot {
public:
    BasicSpot() = default;
    BasicSpot(const BasicSpot&) = delete;
    BasicSpot& operator=(const BasicSpot&) = delete;
    virtual ~BasicSpot() = default;

    // Draws the spot while it is visible.
    void draw(Engine::Graphics& g)
    {
        if (m_visible)
            draw_content(g);
    }
    // Advances the spot by dt seconds; true when its picture changed.
    virtual bool update(float dt);

    void set_visible(bool visible) { m_visible = visible; }
    void hide() { m_visible = false; }
    bool is_visible() const { return m_visible; }
    // Moves the rectangle, keeping its size; the hook runs even when the place is the same.
    void set_position(const math::Point2<int>& point);
    void set_dimensions(int width, int height);
    math::Dimensions2<int> dimensions() const { return {m_right - m_left, m_bottom - m_top}; }
    math::Point2<int> position() const { return {m_left, m_top}; }

protected:
    virtual void draw_content(Engine::Graphics& g);
    virtual void on_position_changed();
    virtual void on_dimensions_changed();

    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;

private:
    bool m_visible = true;
};

} // namespace tovak::ui
