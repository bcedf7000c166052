#pragma once
// Images drawn tinted for a while: the graphics' colour, colouring flag and draw mode set, and
// given back as they were when the scope ends. Only those three change, so this is what saving
// and restoring the whole state would do, without the state stack's allocation every frame.
#include "engine/graphics/Graphics.h"

namespace tovak::brakken::gui {

class TintedDrawing {
public:
    TintedDrawing(Engine::Graphics& g, const Engine::Color& color, bool colorize, int draw_mode)
        : m_g(g), m_color(g.GetColor()), m_colorize(g.GetColorizeImages()), m_draw_mode(g.GetDrawMode())
    {
        g.SetColorizeImages(colorize);
        g.SetColor(color);
        g.SetDrawMode(draw_mode);
    }
    // Tinted in the graphics' own draw mode.
    TintedDrawing(Engine::Graphics& g, const Engine::Color& color) : TintedDrawing(g, color, true, g.GetDrawMode()) { }
    ~TintedDrawing()
    {
        m_g.SetColorizeImages(m_colorize);
        m_g.SetColor(m_color);
        m_g.SetDrawMode(m_draw_mode);
    }
    TintedDrawing(const TintedDrawing&) = delete;
    TintedDrawing& operator=(const TintedDrawing&) = delete;

private:
    Engine::Graphics& m_g;
    Engine::Color m_color;
    bool m_colorize;
    int m_draw_mode;
};

} // namespace tovak::brakken::gui
