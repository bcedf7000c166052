#pragma once
// A localised multi-line text in a text spot of the control's size, with an optional typing
// animation: a number of characters appear per step, the next ones fading in during the step.
#include "library/ui/gui/BasicStatic.h"

#include <memory>
#include <string>

namespace Engine {
class Font;
class Color;
} // namespace Engine

namespace tovak::ui {

class TextSpot;

class StaticText : public BasicStatic {
public:
    StaticText();
    // Reads size, text (the path itself when the language file has none), font and colour.
    StaticText(Control& parent, const std::string& skin_path);
    ~StaticText() override;

    void on_draw(Engine::Graphics& g) override;
    void adjust_dimensions(Size& size) override;

    void set_text(const std::wstring& text);
    const std::wstring& text() const;
    void set_font(Engine::Font* font);
    void set_color(const Engine::Color& color);
    // Lays the text out at the control's width and takes its size.
    void fit_to_text();
    // Typing is on for a positive step time; 0 or less switches it off without touching the spot.
    void set_typing(int characters_per_step, float seconds_per_step);
    void advance_typing(float seconds);
    // The text spot, in the control's own coordinates.
    TextSpot& spot();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
