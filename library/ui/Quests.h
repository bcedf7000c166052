#pragma once
// The quest table of the game's scripted conversations, read from a dialog file ("dialogs.xml"):
// quests with sub-quests, each sub-quest with a dialog and actions. Actions change a quest's
// status and detail and announce sub-quests enabled or disabled; nothing is drawn here and
// nothing is saved.
#include "library/ui/QuestDialog.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

namespace tovak {
namespace ui {
namespace quests {

class Quest;
class Quests;

class SubQuest {
public:
    Quest* m_quest = nullptr;
    std::string m_name;
    std::wstring m_header;
    std::string m_holder;
    // Set by "open_next_sub_quest".
    bool m_opened = false;
    boost::shared_ptr<QuestDialog> m_dialog;
    QuestCommands m_actions;

    QuestDialog* dialog() const { return m_dialog.get(); }
    // Carries out one of the six actions the engine knows and answers true; false for any other.
    bool execute_action(QuestsEvents& events, const QuestCommand& command);
    // Every action in order; the unknown ones go to the listener's on_action.
    void run_actions(QuestsEvents& events);
};

class Quest {
public:
    Quests* m_table = nullptr;
    std::string m_name;
    std::wstring m_header;
    std::wstring m_detail;
    // 0 none, 1 done.
    int m_status = 0;
    // Kept for the game; the engine never tests them.
    QuestCommands m_enable_conditions;
    std::map<std::string, boost::shared_ptr<SubQuest>> m_sub_quests;
    std::vector<std::string> m_initial_enabled;
    std::vector<std::string> m_enabled;

    SubQuest* find_sub_quest(const std::string& name) const;
};

class Quests {
public:
    std::map<std::string, boost::shared_ptr<Quest>> m_quests;

    // Reads the dialog file; each quest replaces the one of its name, keeping its status (and its
    // enabled sub-quests when the file lists the same ones). False, with the table as it was, when
    // the file cannot be read, is broken or has no root "quests".
    bool load(const std::string& path);
    Quest* find_quest(const std::string& name) const;
};

// Replaces headers and dialog texts of every quest of the table by those of a text file, found
// by path under `prefix`; an absent text leaves the one loaded. False when the file cannot be
// read (nothing changes) or is broken part-way (the texts read before the fault are used).
bool load_texts(const std::string& path, const std::string& prefix, Quests& table);

// The names of an "enabled_sub_quests" list: split at ";", blanks and control characters after
// each ";" skipped; an empty piece between two ";" is an empty name, nothing follows a final ";".
std::vector<std::string> split_sub_quest_names(const std::string& list);

} // namespace quests
} // namespace ui
} // namespace tovak
