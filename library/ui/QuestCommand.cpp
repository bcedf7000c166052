/*
 * Finds a command's attributes by name, and holds the one shared default listener, which is made
 * on the first call and then reused.
 */
#include "library/ui/QuestCommand.h"

#include "library/ui/QuestEvents.h"

namespace tovak {
namespace ui {
namespace quests {

bool QuestCommand::attribute(const std::string& name, std::string& value) const
{
    auto it = m_attributes.find(name);
    if (it == m_attributes.end())
        return false;
    value = it->second;
    return true;
}

QuestsEvents& default_quests_events()
{
    static QuestsEvents events;
    return events;
}

} // namespace quests
} // namespace ui
} // namespace tovak
