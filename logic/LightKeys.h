#pragma once
// The one lamp of the catalogue that is completed by putting an item into it and then lit with a
// key object: the names the cursor, the lighting and the tutor need.
#include <string>

namespace tovak::brakken::logic {

class ObjsDataManager;

struct LightKeys {
    std::string m_light_item; // the item put into the lamp's single part
    std::string m_lamp; // the compound object
    std::string m_key_obj; // the first object carrying the key that lights the lamp
    std::string m_lamp_presentation; // the lamp's own look
    std::string m_lit_presentation; // the look once the item is in
};

// The record of the catalogue, built on first use and kept with it; built again while one of its
// names is empty (always, for a catalogue without such a lamp). Of several lamps the one whose
// name sorts last counts.
const LightKeys& light_keys(const ObjsDataManager& objects);

} // namespace tovak::brakken::logic
