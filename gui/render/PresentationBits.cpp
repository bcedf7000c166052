#include "gui/render/PresentationBits.h"

#include <bit>
#include <cstdint>
#include <string>

namespace tovak::brakken::gui {
namespace {

// A member added to the records must be added to the comparison below as well.
static_assert(sizeof(logic::ObjDrawingParams) == 96, "compare the new drawing parameter below");
static_assert(sizeof(logic::Presentation) == 216 + sizeof(std::string), "compare the new member below");

// The differing bits of two values, or of each pair of their parts, ORed together: no branch per
// member, so that a still object's comparison runs straight through.
uint32_t differing(float a, float b) { return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b); }
uint32_t differing(int32_t a, int32_t b) { return static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b); }
uint32_t differing(bool a, bool b) { return a != b ? 1u : 0u; }
uint32_t differing(const math::Point2<float>& a, const math::Point2<float>& b)
{
    return differing(a.x, b.x) | differing(a.y, b.y);
}

uint32_t differing(const logic::ObjDrawingParams& a, const logic::ObjDrawingParams& b)
{
    uint32_t bits = differing(a.m_brightness, b.m_brightness) | differing(a.m_contrast, b.m_contrast)
        | differing(a.m_saturation, b.m_saturation) | differing(a.m_hue, b.m_hue) | differing(a.m_alpha, b.m_alpha)
        | differing(a.m_colourise, b.m_colourise) | differing(a.m_mirror_h, b.m_mirror_h)
        | differing(a.m_mirror_v, b.m_mirror_v) | differing(a.m_angle, b.m_angle) | differing(a.m_scale, b.m_scale)
        | differing(a.m_size.width, b.m_size.width) | differing(a.m_size.height, b.m_size.height)
        | differing(a.m_anchor, b.m_anchor);
    for (size_t i = 0; i < a.m_colour.size(); ++i)
        bits |= differing(a.m_colour[i], b.m_colour[i]);
    for (size_t i = 0; i < a.m_corners.size(); ++i)
        bits |= differing(a.m_corners[i], b.m_corners[i]);
    return bits;
}

} // namespace

bool same_bits(const logic::Presentation& a, const logic::Presentation& b)
{
    const uint32_t bits = differing(a.m_window, b.m_window) | differing(a.m_plane, b.m_plane)
        | differing(a.m_point, b.m_point) | differing(a.m_level, b.m_level) | differing(a.m_shown, b.m_shown)
        | differing(a.m_params, b.m_params) | differing(a.m_shadow_params, b.m_shadow_params);
    return bits == 0 && a.file_name() == b.file_name();
}

} // namespace tovak::brakken::gui
