/*
 * Pairs a slider with an edit box for one value, and holds the table of ranges for the editor's
 * rows.
 */
#include "gui/screens/SliderEditPair.h"

#include <numbers>

namespace tovak::brakken::gui {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

// The angle rows run a full turn either way in radians, about -6.28 to 6.28.
const SliderEditPair::RowRange SliderEditPair::kRowRanges[] = {
    {"/brightness", -1.0f, 1.0f},
    {"/contrast", -1.0f, 1.0f},
    {"/saturation", -1.0f, 1.0f},
    {"/colors_shift", -1.0f, 1.0f},
    {"/alpha", -1.0f, 1.0f},
    {"/shadow_alpha", -1.0f, 1.0f},
    {"/angle", -kTwoPi, kTwoPi},
    {"/shadow_angle", -kTwoPi, kTwoPi},
    {"/scale", 0.0f, 2.0f},
    {"/shadow_scale", 0.0f, 2.0f},
    {"/brush_size", 1.0f, 40.0f},
};
// Counted here because the header declares the array without a size.
const size_t SliderEditPair::kRowCount = sizeof(kRowRanges) / sizeof(kRowRanges[0]);

SliderEditPair::SliderEditPair(
    Engine::WidgetContainer& parent, const std::string& slider_skin_path, const std::string& edit_skin_path)
    : m_slider(parent, slider_skin_path), m_edit(parent, edit_skin_path)
{
}

void SliderEditPair::set_range(float min, float max)
{
    // The bounds are only stored: they are not put in order, and neither widget is told.
    m_min = min;
    m_max = max;
}

void SliderEditPair::set_visible(bool visible)
{
    m_slider.SetVisible(visible);
    m_edit.SetVisible(visible);
}

} // namespace tovak::brakken::gui
