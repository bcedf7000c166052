#pragma once
// A block of text in one font and colour, wrapped into lines that fit the spot's width, each
// optionally centred. Only a leading part of it may show: the first `visible count` characters in
// the colour and the next `fading count` in the colour with its alpha scaled by the fade factor.
// Texts may carry the two-character escapes backslash-n (line break) and backslash-t (a space).
#include "engine/types/Color.h"
#include "library/ui/gui/BasicSpot.h"

#include <string>
#include <vector>

namespace Engine {
class Font;
} // namespace Engine

namespace tovak::ui {

class TextSpot : public BasicSpot {
public:
    // Shows the whole text: the visible count becomes the length of the text as given.
    void set_text(const std::wstring& text);
    const std::wstring& text() const { return m_text; }
    void set_font(Engine::Font* font);
    Engine::Font* font() const { return m_font; }
    void set_color(const Engine::Color& color) { m_color = color; }
    void set_line_centering(bool centering) { m_line_centering = centering; }
    void set_break_words(bool break_words) { m_break_words = break_words; }
    void set_visible_count(int count) { m_visible_count = count; }
    void set_fading(int count, float factor);
    // Sizes the spot to the laid-out text ((0, 0) without a font).
    void fit_to_text();
    // The lines of the current layout, laid out when there are none.
    const std::vector<std::wstring>& lines();

protected:
    void draw_content(Engine::Graphics& g) override;
    void on_dimensions_changed() override;

private:
    void layout();

    std::wstring m_text;
    Engine::Font* m_font = nullptr;
    Engine::Color m_color{0, 0, 0, 255};
    bool m_line_centering = false;
    int m_visible_count = 0;
    int m_fading_count = 0;
    float m_fade_factor = 0.5f;
    math::Dimensions2<int> m_laid_out;
    bool m_break_words = true;
    std::vector<std::wstring> m_lines;
};

} // namespace tovak::ui
