#pragma once
// One look of a catalogue object, by name: the image it is drawn with and how, the keys it
// carries, and, for lamps, its light source. Filled by the objects data reader.
#include "library/Geometry.h"
#include "logic/KeysHolder.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace tovak::brakken::logic {

class PresentationData {
public:
    // The pictures drawn for a presentation besides its own image.
    enum Representation : int {
        contour = 0, // the image surrounded by its outline
        icon = 1,
        part = 2,
    };

    struct LightSource {
        std::string m_fire_presentation;
        math::Vector2<float> m_fire_point;
        std::string m_lighting_image;
        // The key a held item must carry to light it; empty: a click lights it.
        std::string m_turn_on_obj_key;
        bool m_turn_off_available = false;
    };

    // Left, top, right, bottom; empty while right <= left or bottom <= top.
    struct ChangedRect {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        friend bool operator==(const ChangedRect&, const ChangedRect&) = default;
    };

    std::string m_file_name;
    std::string m_title_key;
    bool m_takeable = true;
    bool m_take_by_box = false;
    math::Vector2<float> m_junction_point;
    uint32_t m_rows = 1;
    bool m_additive = false;
    float m_play_time = 0.0f; // seconds
    ChangedRect m_changed_rect;
    KeysHolder m_keys;
    boost::shared_ptr<LightSource> m_light_source;
    math::Vector2<float> m_lighting_center;
};

// A shadow image and where it is anchored.
struct ShadowData {
    std::string m_file_name;
    math::Vector2<float> m_junction_point;
    uint32_t m_rows = 1;
};

} // namespace tovak::brakken::logic
