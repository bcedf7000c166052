#pragma once
// One parameter row of the level editor: the slider and its edit box (the landed pair), with the
// row's value, a change callback, and each half following the other. The slider reports whole
// percent; the row keeps its own exact position so that typed values are applied as typed.
#include "gui/screens/SliderEditPair.h"

#include <functional>
#include <string>

namespace tovak::brakken::editor {

class SlidebarWithEdit : public gui::SliderEditPair {
public:
    using Callback = std::function<void()>;

    // The slider at path + "/slidebar", the edit box at path + "/edit", both children of the parent.
    SlidebarWithEdit(Engine::WidgetContainer& parent, const std::string& path);

    // min + (max - min) x the position.
    float value() const;
    // Writes v into the edit box as a stream writes a float and places the slider; no callback.
    void set_value(float v);
    void set_callback(Callback callback) { m_callback = std::move(callback); }

    // What the player does (also called by tests): a slider moved to that percent, the edit box's
    // text after a typed character.
    void on_slider_moved(int percent);
    void on_text_typed();

    float position() const { return m_position; }

private:
    void set_position_for(float v);

    float m_position = 0.0f;
    Callback m_callback;
};

// How the editor writes a float: general notation, six significant digits.
std::wstring format_float(float value);
// The leading number of the text; false when it does not begin with one.
bool read_float(const std::wstring& text, float& value);

} // namespace tovak::brakken::editor
