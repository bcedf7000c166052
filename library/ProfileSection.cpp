#include "library/ProfileSection.h"

namespace tovak {

ProfileSection& ProfileSection::child(const char* name)
{
    auto it = m_children.find(name);
    if (it == m_children.end())
        it = m_children.emplace(name, std::make_unique<ProfileSection>()).first;
    return *it->second;
}

const ProfileSection* ProfileSection::find(const std::string& name) const
{
    const auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second.get();
}

} // namespace tovak
