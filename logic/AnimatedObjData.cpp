/*
 * Answers which presentations a stepped object can show. The key test and the list of names cover
 * all steps, while the single name follows the step index.
 */
#include "logic/AnimatedObjData.h"

namespace tovak::brakken::logic {

bool AnimatedObjData::contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const
{
    for (const AnimationStep& step : m_steps.m_steps) {
        if (presentation_has_keys(objects, step.presentation, keys))
            return true;
    }
    return false;
}

const std::string& AnimatedObjData::presentation_name() const
{
    // The index is -1 before a read and 0 after one that found no steps, so both bounds matter.
    const int32_t index = m_steps.m_index;
    if (index < 0 || index >= static_cast<int32_t>(m_steps.m_steps.size()))
        return no_name();
    return m_steps.m_steps[index].presentation;
}

std::vector<std::string> AnimatedObjData::presentation_names() const
{
    std::vector<std::string> names;
    for (const AnimationStep& step : m_steps.m_steps)
        names.push_back(step.presentation);
    return names;
}

} // namespace tovak::brakken::logic
