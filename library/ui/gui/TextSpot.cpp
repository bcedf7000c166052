/*
 * Wraps a text to the spot's width and draws it with a visible part, a fading part and a hidden
 * rest. An empty m_lines means that the layout is out of date: changes of text, font or size clear
 * it, and the next use lays the text out again. The visible and fading counts affect drawing
 * alone, so an animation can change them without a new layout.
 */
#include "library/ui/gui/TextSpot.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"

#include <algorithm>

namespace tovak::ui {

namespace {

// The search goes on behind the inserted text, so a replacement is not itself replaced. from must
// not be empty, or the loop would not end.
std::wstring replace_all(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The extra distance between lines.
int line_gap(Engine::Font& font) { return font.GetLineSpacing() - font.GetHeight(); }

} // namespace

void TextSpot::set_text(const std::wstring& text)
{
    m_text = replace_all(replace_all(text, L"\\n", L"\n"), L"\\t", L" ");
    m_lines.clear();
    // The given text is at least as long as the replaced one, so this shows all of it.
    m_visible_count = static_cast<int>(text.size());
}

void TextSpot::set_font(Engine::Font* font)
{
    m_font = font;
    m_lines.clear();
}

void TextSpot::set_fading(int count, float factor)
{
    m_fading_count = count;
    m_fade_factor = factor;
}

void TextSpot::on_dimensions_changed() { m_lines.clear(); }

const std::vector<std::wstring>& TextSpot::lines()
{
    if (m_lines.empty())
        layout();
    return m_lines;
}

// Cuts a line that gets too wide at its last space, which is dropped. With one unit per character
// and a width of 4, "ab cd" overflows at d and gives "ab" and "cd".
void TextSpot::layout()
{
    m_lines.clear();
    m_laid_out = {};
    if (m_font == nullptr)
        return;
    const int width = dimensions().width;
    const size_t npos = std::wstring::npos;
    size_t start = 0;
    size_t last_space = npos;
    // Where the line after the last wrap at a space begins.
    size_t wrapped_at = npos;
    for (size_t i = 0; i < m_text.size(); ++i) {
        const wchar_t c = m_text[i];
        if (c == L'\n') {
            // A written break right where the line wrapped already ends that line: it does not
            // add an empty one.
            if (i != wrapped_at)
                m_lines.push_back(m_text.substr(start, i - start));
            start = i + 1;
            last_space = npos;
            continue;
        }
        // Noted before the width check, so a space that itself overflows becomes the cut.
        if (c == L' ')
            last_space = i;
        if (m_font->GetStringWidth(m_text.substr(start, i + 1 - start)) > width) {
            // With no space to cut at and m_break_words off, the line runs on past the width.
            if (last_space != npos) {
                m_lines.push_back(m_text.substr(start, last_space - start));
                start = last_space + 1;
                wrapped_at = start;
                last_space = npos;
            } else if (m_break_words) {
                // A character wider than the spot on its own first leaves an empty line.
                m_lines.push_back(m_text.substr(start, i - start));
                start = i;
            }
        } else if (i + 1 == m_text.size()) {
            m_lines.push_back(m_text.substr(start));
            start = m_text.size();
        }
    }
    // Text is left over when the last character caused a cut or the line was still too wide.
    if (start < m_text.size())
        m_lines.push_back(m_text.substr(start));

    int height = 0;
    for (const std::wstring& line : m_lines) {
        m_laid_out.width = std::max(m_laid_out.width, m_font->GetStringWidth(line));
        height += m_font->GetHeight() + line_gap(*m_font);
    }
    // 3 lines of height 20 with a gap of 4 come to 3 * 24 - 4 = 68.
    if (!m_lines.empty())
        height -= line_gap(*m_font);
    m_laid_out.height = height;
}

void TextSpot::fit_to_text()
{
    if (m_lines.empty())
        layout();
    set_dimensions(m_laid_out.width, m_laid_out.height);
}

void TextSpot::draw_content(Engine::Graphics& g)
{
    if (m_text.empty() || m_font == nullptr)
        return;
    if (m_lines.empty())
        layout();
    Engine::Font& font = *m_font;
    const math::Dimensions2<int> size = dimensions();
    // The spot's own rectangle.
    const Engine::Rect clip(
        static_cast<int>(g.mTransX) + m_left, static_cast<int>(g.mTransY) + m_top, size.width, size.height);
    Engine::Color faded = m_color;
    faded.mAlpha = static_cast<int>(static_cast<float>(m_color.mAlpha) * m_fade_factor);
    int visible = m_visible_count;
    int fading = m_fading_count;
    int y = m_top + font.GetAscent();
    // The counts cover the characters of the lines, not the spaces and breaks dropped by layout.
    // For "ab" and "cd" with 3 visible and 2 fading, a, b and c get the full colour, d fades, and
    // 1 fading character is left for the next line.
    for (const std::wstring& line : m_lines) {
        if (visible == 0 && fading == 0)
            break;
        const int length = static_cast<int>(line.size());
        int x = m_left;
        // Uses the whole line's width, so centred text does not shift while it is typed.
        if (m_line_centering)
            x += (size.width - font.GetStringWidth(line)) / 2;
        int rest = 0; // the first character not drawn in the colour
        if (visible >= 1) {
            if (visible < length) {
                const std::wstring shown = line.substr(0, static_cast<size_t>(visible));
                font.DrawString(&g, x, y, shown, m_color, clip);
                const wchar_t next = line[static_cast<size_t>(visible)];
                // Adds the kerning between the last shown character and the next, so the fading
                // part stands where it would in the undivided line.
                x += font.GetStringWidth(shown) + font.GetCharWidthKerned(next, shown.back()) - font.GetCharWidth(next);
                rest = visible;
                visible = 0;
            } else {
                font.DrawString(&g, x, y, line, m_color, clip);
                visible -= length;
                rest = length;
            }
        }
        if (visible == 0 && fading > 0 && rest < length) {
            const int remaining = length - rest;
            const int count = std::min(fading, remaining);
            font.DrawString(&g, x, y, line.substr(static_cast<size_t>(rest), static_cast<size_t>(count)), faded, clip);
            fading = fading < remaining ? 0 : fading - remaining;
        }
        y += font.GetHeight() + line_gap(font);
    }
}

} // namespace tovak::ui
