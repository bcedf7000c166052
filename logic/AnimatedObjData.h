#pragma once
// An object that steps through presentations, playing an animation at each click.
#include "logic/AnimationSteps.h"
#include "logic/ObjData.h"

namespace tovak::brakken::logic {

class AnimatedObjData : public ObjData {
public:
    AnimatedObjData() : ObjData(animated_kind) { }

    // Reads the steps of the element `path` + "/AnimatedObj".
    template <class Document>
    void read(Document& document, const std::string& path)
    {
        m_steps.read(document, path + "/AnimatedObj");
    }
    // How many steps (states) it holds.
    size_t state_count() const { return m_steps.m_steps.size(); }

    bool contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const override;
    // The presentation of the current step.
    const std::string& presentation_name() const override;
    std::vector<std::string> presentation_names() const override;

    AnimationSteps m_steps;
};

} // namespace tovak::brakken::logic
