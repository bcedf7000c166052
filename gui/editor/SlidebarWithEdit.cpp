/*
 * Keeps a slider, an edit box and a position from 0 to 1 in step. Moving the slider rewrites the
 * text; typing moves the slider but leaves the text alone, so it is not changed under the typist.
 * Both then run the callback.
 */
#include "gui/editor/SlidebarWithEdit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tovak::brakken::editor {

std::wstring format_float(float value)
{
    std::wostringstream out;
    // The classic locale keeps the decimal point a dot, which read_float expects.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

bool read_float(const std::wstring& text, float& value)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    float read = 0.0f;
    if (!(in >> read))
        return false;
    value = read;
    return true;
}

SlidebarWithEdit::SlidebarWithEdit(Engine::WidgetContainer& parent, const std::string& path)
    : SliderEditPair(parent, path + "/slidebar", path + "/edit")
{
    slider().set_on_change([this](int percent) { on_slider_moved(percent); });
    edit().set_on_char([this] { on_text_typed(); });
}

float SlidebarWithEdit::value() const { return min() + (max() - min()) * m_position; }

void SlidebarWithEdit::set_position_for(float v)
{
    const float span = max() - min();
    // An empty range would divide by zero, so it takes the middle. In a range of 0 to 200, 50
    // gives 0.25 and 300 is held at 1.
    m_position = span == 0.0f ? 0.5f : std::clamp((v - min()) / span, 0.0f, 1.0f);
    // NaN passes through clamp and cannot be rounded to a percent.
    if (std::isnan(m_position))
        m_position = 0.0f;
    slider().set_value(static_cast<int>(std::lround(m_position * 100.0f)));
}

void SlidebarWithEdit::set_value(float v)
{
    edit().set_text(format_float(v));
    set_position_for(v);
}

void SlidebarWithEdit::on_slider_moved(int percent)
{
    m_position = std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
    edit().set_text(format_float(value()));
    if (m_callback)
        m_callback();
}

void SlidebarWithEdit::on_text_typed()
{
    // A text that does not begin with a number keeps the row as it stands.
    float typed = 0.0f;
    if (!read_float(edit().text(), typed))
        return;
    set_position_for(typed);
    if (m_callback)
        m_callback();
}

} // namespace tovak::brakken::editor
