#pragma once
// One condition or one action of a quest script: the element's name and its attributes.
#include <map>
#include <string>
#include <vector>

namespace tovak {
namespace ui {
namespace quests {

struct QuestCommand {
    std::string m_name;
    std::map<std::string, std::string> m_attributes;

    // Copies the attribute's value into `value`; false (value untouched) when it is absent.
    bool attribute(const std::string& name, std::string& value) const;
};

using QuestCommands = std::vector<QuestCommand>;

} // namespace quests
} // namespace ui
} // namespace tovak
