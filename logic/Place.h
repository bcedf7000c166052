#pragma once
// One place of a level layout: the catalogue object put there (none: a free place that the
// auto-marking fills), its shadow, the keys an object must carry to be put there, whether it starts
// lit, and its presentations: one, or one per state of the dynamic object that carries the place.
#include "library/Geometry.h"
#include "logic/KeysHolder.h"
#include "logic/Presentation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class Game;

class Place {
public:
    static constexpr uint8_t kVersion = 1;

    Place() = default;
    // A place on its own with one presentation.
    explicit Place(const Presentation& presentation) : m_presentations{presentation} { }
    // A place carried by the dynamic object of that identifier: one copy of the presentation for
    // each of its states.
    Place(const std::string& carrier_id, size_t state_count, const Presentation& presentation)
        : m_carrier_id(carrier_id), m_presentations(state_count, presentation)
    {
    }

    // The presentation shown now: the first one, or the one at the current state of the game's
    // dynamic object carrying the place; the first when the game has no such object or its state
    // has no presentation here. A default one when the place has none.
    Presentation current_presentation(const Game& game) const;
    // The index of that presentation in m_presentations; 0 for a place without presentations.
    size_t current_index(const Game& game) const;

    void write(io::OStream& stream) const;
    // Version 0 has no lit flag (false). The record is kept when the stream fails.
    bool read(io::IStream& stream);

    std::string m_carrier_id; // empty: a place on its own
    std::string m_obj_name; // empty: a free place
    bool m_lit = false;
    std::string m_shadow_name; // empty: no shadow
    math::Vector2<float> m_shadow_offset;
    KeysHolder m_keys;
    std::vector<Presentation> m_presentations;
};

// The stream forms of a place, so that lists of places are stored as containers are: a count,
// then each place.
void write_value(io::OStream& stream, const Place& place);
bool read_value(io::IStream& stream, Place& place);

} // namespace tovak::brakken::logic
