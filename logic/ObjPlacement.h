#pragma once
// The record from which the running game creates a catalogue object on a place: its name, shadow,
// presentation, the dynamic object carrying it (with one presentation per carrier state) and
// whether it starts lit.
#include "library/Geometry.h"
#include "logic/Presentation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class Place;

class ObjPlacement {
public:
    ObjPlacement() = default;
    ObjPlacement(const std::string& name, const std::string& shadow_name, const math::Vector2<float>& shadow_offset,
        const Presentation& presentation, const std::string& carrier_id,
        const std::vector<Presentation>& carrier_presentations, bool lit)
        : m_name(name), m_shadow_name(shadow_name), m_shadow_offset(shadow_offset), m_presentation(presentation),
          m_carrier_id(carrier_id), m_carrier_presentations(carrier_presentations), m_lit(lit)
    {
    }
    // The object of that name on the place, shown in that window: the place's first presentation,
    // and all of them for the carrier's states.
    static ObjPlacement from_place(const std::string& name, const Place& place, int32_t window);

    std::string m_name;
    std::string m_shadow_name;
    math::Vector2<float> m_shadow_offset;
    Presentation m_presentation;
    std::string m_carrier_id;
    std::vector<Presentation> m_carrier_presentations;
    bool m_lit = false;
};

} // namespace tovak::brakken::logic
