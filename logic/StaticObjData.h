/*
 * A catalogue record that holds one presentation name and answers every presentation query from
 * it.
 */
#pragma once
// An object that shows one presentation.
#include "logic/ObjData.h"

namespace tovak::brakken::logic {

class StaticObjData : public ObjData {
public:
    // StaticObj::presentation_name checks this kind and returns an empty name for a record of
    // another kind.
    StaticObjData() : ObjData(static_kind) { }
    void set(const std::string& name, const std::string& presentation)
    {
        m_name = name;
        m_presentation_name = presentation;
    }

    bool contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const override;
    const std::string& presentation_name() const override { return m_presentation_name; }
    // The list has exactly one element, even before set has been called.
    std::vector<std::string> presentation_names() const override { return {m_presentation_name}; }

    std::string m_presentation_name;
};

} // namespace tovak::brakken::logic
