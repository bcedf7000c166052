/*
 * Carries out quest actions, finds quests and sub-quests by name and splits name lists. Status,
 * detail and the opened mark are changed directly, while enabling and disabling is only announced
 * to the listener and leaves the quest's enabled list alone. A true result from execute_action
 * means that the action is known, not that it had an effect.
 */
#include "library/ui/Quests.h"

#include "library/TextConversion.h"

namespace tovak {
namespace ui {
namespace quests {

bool SubQuest::execute_action(QuestsEvents& events, const QuestCommand& command)
{
    Quest* quest = m_quest;
    const std::string& action = command.m_name;
    std::string value;
    // The action decides which attribute holds its argument. A missing attribute and an empty one
    // both leave the value empty, so this flag tells them apart.
    const bool given = command.attribute(action == "set_detail" ? "text"
            : action == "set_quest_status"                      ? "status"
                                                                : "name",
        value);
    SubQuest* named = given && quest ? quest->find_sub_quest(value) : nullptr;
    if (action == "enable_sub_quest") {
        if (named)
            events.on_sub_quest_enabled(*named);
    } else if (action == "disable_sub_quest") {
        // An empty name stands for this sub-quest; a missing attribute announces nothing.
        if (given && value.empty())
            named = this;
        if (named)
            events.on_sub_quest_disabled(*named);
    } else if (action == "next_sub_quest" || action == "open_next_sub_quest") {
        // Without a name nothing happens at all, but a name that finds no sub-quest still disables
        // this one below.
        if (!given)
            return true;
        if (named) {
            // The next sub-quest is announced before this one is disabled, and its opened mark is
            // set only after the listener has returned.
            events.on_sub_quest_enabled(*named);
            if (action == "open_next_sub_quest")
                named->m_opened = true;
        }
        events.on_sub_quest_disabled(*this);
    } else if (action == "set_detail") {
        if (given && quest)
            quest->m_detail = to_wide_string(value);
    } else if (action == "set_quest_status") {
        // The status is set first, so the listener already sees the quest as done. Going back to
        // "none" announces nothing, and other values are ignored.
        if (given && quest && value == "done") {
            quest->m_status = 1;
            events.on_sub_quest_disabled(*this);
        } else if (given && quest && value == "none") {
            quest->m_status = 0;
        }
    } else {
        return false;
    }
    return true;
}

void SubQuest::run_actions(QuestsEvents& events)
{
    for (const QuestCommand& action : m_actions)
        if (!execute_action(events, action))
            events.on_action(action);
}

SubQuest* Quest::find_sub_quest(const std::string& name) const
{
    auto it = m_sub_quests.find(name);
    return it == m_sub_quests.end() ? nullptr : it->second.get();
}

Quest* Quests::find_quest(const std::string& name) const
{
    auto it = m_quests.find(name);
    return it == m_quests.end() ? nullptr : it->second.get();
}

std::vector<std::string> split_sub_quest_names(const std::string& list)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size()) {
        const size_t semicolon = list.find(';', start);
        // "a; b;;c" gives a, b, an empty name and c. Blanks before a semicolon stay in the name.
        names.push_back(list.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
        // Without the cast, bytes above 127 would be negative where char is signed and would be
        // skipped as blanks.
        while (start < list.size() && static_cast<unsigned char>(list[start]) <= 32)
            ++start;
    }
    return names;
}

} // namespace quests
} // namespace ui
} // namespace tovak
