#pragma once
// Where and how a picture sits on the game field: its layout window and plane, its point on the
// plane (where the picture's anchor lands), its draw level within the plane, whether it is drawn,
// how its image and its shadow are recoloured and warped, and the lighting image chosen for it in
// the level editor.
#include "library/Geometry.h"
#include "logic/ObjDrawingParams.h"

#include <cstdint>
#include <string>

namespace tovak::brakken::logic {

class Presentation {
public:
    static constexpr uint8_t kVersion = 1;
    // The fewest bytes a stored presentation takes (version 0, drawing parameters without size,
    // anchor and mirrors).
    static constexpr size_t kMinimumStoredSize = 1 + 4 + 4 + 8 + 4 + 1 + 2 * 74;

    Presentation() = default;
    Presentation(int32_t window, int32_t plane, const math::Point2<float>& point, int32_t level, bool shown)
        : m_window(window), m_plane(plane), m_point(point), m_level(level), m_shown(shown)
    {
    }

    void set_window(int32_t window) { m_window = window; }
    // The lighting image; empty: the lighting uses the presentation data's own.
    const std::string& file_name() const { return m_file_name; }
    void set_file_name(const std::string& name) { m_file_name = name; }

    void write(io::OStream& stream) const;
    // Version 0 has no file name. The record is kept when the stream fails.
    bool read(io::IStream& stream);

    // Every member, floats compared exactly.
    friend bool operator==(const Presentation&, const Presentation&) = default;

    int32_t m_window = 0;
    int32_t m_plane = -1; // -1: none
    math::Point2<float> m_point; // plane-local
    int32_t m_level = 0;
    bool m_shown = false;
    ObjDrawingParams m_params;
    ObjDrawingParams m_shadow_params;
    std::string m_file_name;
};

// The stream forms used by containers of presentations.
void write_value(io::OStream& stream, const Presentation& presentation);
bool read_value(io::IStream& stream, Presentation& presentation);

} // namespace tovak::brakken::logic
