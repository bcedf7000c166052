#pragma once
// One parameter row of the level editor: a slider with an edit box beside it and the row's range
// of values.
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/Slidebar.h"

#include <string>

namespace tovak::brakken::gui {

class SliderEditPair {
public:
    SliderEditPair(
        Engine::WidgetContainer& parent, const std::string& slider_skin_path, const std::string& edit_skin_path);

    void set_range(float min, float max);
    // Shows or hides both parts together.
    void set_visible(bool visible);

    float min() const { return m_min; }
    float max() const { return m_max; }
    tovak::ui::Slidebar& slider() { return m_slider; }
    tovak::ui::EditBox& edit() { return m_edit; }

    // The editor's rows (skin suffixes of its path) and their ranges.
    struct RowRange {
        const char* suffix;
        float min;
        float max;
    };
    static const RowRange kRowRanges[];
    static const size_t kRowCount;

private:
    tovak::ui::Slidebar m_slider;
    tovak::ui::EditBox m_edit;
    float m_min = 0.0f;
    float m_max = 1.0f;
};

} // namespace tovak::brakken::gui
