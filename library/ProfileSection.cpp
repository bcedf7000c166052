#include "library/ProfileSection.h"

#include <cstring>

namespace tovak {

ProfileSection& ProfileSection::child(const char* name)
{
    // The key is compared without measuring the name's length first: a scope opened for every
    // object in every frame meets its section here.
    for (const Recent& recent : m_recent)
        if (recent.name == name && std::strcmp(recent.key->c_str(), name) == 0)
            return *recent.section;
    auto it = m_children.find(name);
    if (it == m_children.end())
        it = m_children.emplace(name, std::make_unique<ProfileSection>()).first;
    m_recent[m_recent_next] = {name, &it->first, it->second.get()};
    m_recent_next = (m_recent_next + 1) % kRecent;
    return *it->second;
}

const ProfileSection* ProfileSection::find(const std::string& name) const
{
    const auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second.get();
}

} // namespace tovak
