#pragma once
// An object of a level that changes state (a lock, a door): one presentation per state, in
// state order, registered while the level is read.
#include "logic/ObjData.h"

namespace tovak::brakken::logic {

class DynamicObjData : public ObjData {
public:
    DynamicObjData() : ObjData(dynamic_kind) { }

    // Never: a dynamic object does not count as carrying keys. Asking is a mistake of the caller,
    // so the record and the keys asked for are logged.
    bool contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const override;
    // The last state's presentation.
    const std::string& presentation_name() const override
    {
        return m_presentations.empty() ? no_name() : m_presentations.back();
    }
    std::vector<std::string> presentation_names() const override { return m_presentations; }

    std::vector<std::string> m_presentations;
    std::string m_change_state_sound;
};

} // namespace tovak::brakken::logic
