// Building the quest table from the dialog file's node tree.
#include "library/ui/Quests.h"
#include "library/ui/XmlNode.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak {
namespace ui {
namespace quests {
namespace {

// Turns file nodes into quest objects from the top down: a quest builds its sub-quests, a
// sub-quest its dialog, a dialog its questions. An answer may hold a dialog again, so dialog and
// question call each other to the depth of the file. The reader is kept by reference and must
// outlive the builder.
class Builder {
public:
    explicit Builder(const xml::XmlNodeReader& reader) : m_reader(reader) { }

    boost::shared_ptr<Quest> quest(Quests& table, const xml::Node& node) const
    {
        // The quest is on the heap before its sub-quests are built, so the raw pointers they take
        // to it stay valid when the shared pointer is returned and stored.
        auto quest = boost::make_shared<Quest>();
        quest->m_table = &table;
        quest->m_name = node.name;
        quest->m_header = shown(node, "header");
        for (const xml::NodePtr& child : node.children) {
            if (child->name == "enable_condition")
                add_commands(quest->m_enable_conditions, *child);
            else if (child->name == "sub_quests")
                for (const xml::NodePtr& sub : child->children)
                    quest->m_sub_quests[sub->name] = sub_quest(*quest, *sub);
        }
        for (const std::string& name : split_sub_quest_names(narrow(node, "enabled_sub_quests"))) {
            // Both lists start out equal, and a repeated name moves to its last place: "a;b;a"
            // gives b, a.
            for (auto* list : {&quest->m_initial_enabled, &quest->m_enabled}) {
                list->erase(std::remove(list->begin(), list->end(), name), list->end());
                list->push_back(name);
            }
        }
        return quest;
    }

private:
    boost::shared_ptr<SubQuest> sub_quest(Quest& quest, const xml::Node& node) const
    {
        auto sub = boost::make_shared<SubQuest>();
        sub->m_quest = &quest;
        sub->m_name = node.name;
        sub->m_holder = narrow(node, "holder");
        sub->m_header = shown(node, "header");
        for (const xml::NodePtr& child : node.children) {
            if (child->name == "dialog")
                sub->m_dialog = dialog(*sub, *child);
            else if (child->name == "actions")
                add_commands(sub->m_actions, *child);
        }
        return sub;
    }

    boost::shared_ptr<QuestDialog> dialog(SubQuest& owner, const xml::Node& node) const
    {
        auto dialog = boost::make_shared<QuestDialog>();
        for (const xml::NodePtr& child : node.children) {
            QuestDialogStep step;
            if (child->name == "phrase") {
                step.m_phrase = boost::make_shared<QuestDialogPhrase>();
                step.m_phrase->m_talker = narrow(*child, "talker");
                step.m_phrase->m_text = shown(*child, "text");
            } else if (child->name == "question") {
                step.m_question = question(owner, *child);
            } else {
                // Other nodes make no step, so they do not shift the step indexes or the phrase
                // positions that load_texts counts.
                continue;
            }
            dialog->m_steps.push_back(step);
        }
        return dialog;
    }

    boost::shared_ptr<QuestDialogQuestion> question(SubQuest& owner, const xml::Node& node) const
    {
        auto question = boost::make_shared<QuestDialogQuestion>();
        // The owner is passed down unchanged through nested dialogs, so a question at any depth
        // points at the same sub-quest and its answers' actions run there.
        question->m_owner = &owner;
        question->m_talker = narrow(node, "talker");
        question->m_text = shown(node, "text");
        for (const xml::NodePtr& child : node.children) {
            if (child->name != "answer")
                continue;
            auto answer = boost::make_shared<QuestDialogAnswer>();
            // The question owns the answer, so the way back is a raw pointer; a shared one would
            // make a cycle that keeps both alive.
            answer->m_question = question.get();
            answer->m_text = shown(*child, "text");
            for (const xml::NodePtr& part : child->children) {
                // Several "active_if" or "actions" nodes add up in file order, while a later
                // "dialog" replaces an earlier one.
                if (part->name == "active_if")
                    add_commands(answer->m_conditions, *part);
                else if (part->name == "dialog")
                    answer->m_dialog = dialog(owner, *part);
                else if (part->name == "actions")
                    add_commands(answer->m_actions, *part);
            }
            question->m_answers.push_back(answer);
        }
        return question;
    }

    // Appends one command for each child node and does not clear the list first.
    void add_commands(QuestCommands& commands, const xml::Node& node) const
    {
        for (const xml::NodePtr& child : node.children) {
            QuestCommand command;
            command.m_name = child->name;
            for (const auto& [name, value] : child->attributes)
                command.m_attributes[name] = m_reader.narrow(value);
            commands.push_back(command);
        }
    }

    // For names and other keys; shown below does the same for displayed text. Both give an empty
    // string for a missing attribute, so callers cannot tell it from an empty one.
    std::string narrow(const xml::Node& node, const char* attribute) const
    {
        auto it = node.attributes.find(attribute);
        return it == node.attributes.end() ? std::string() : m_reader.narrow(it->second);
    }

    std::wstring shown(const xml::Node& node, const char* attribute) const
    {
        auto it = node.attributes.find(attribute);
        return it == node.attributes.end() ? std::wstring() : m_reader.shown(it->second);
    }

    const xml::XmlNodeReader& m_reader;
};

} // namespace

bool Quests::load(const std::string& path)
{
    xml::XmlNodeReader reader;
    if (!reader.load(path))
        return false;
    const xml::NodePtr root = xml::find_node(reader, "quests");
    if (!root)
        return false;
    const Builder builder(reader);
    // Quests already in the table that the file does not name stay as they are.
    for (const xml::NodePtr& node : root->children) {
        boost::shared_ptr<Quest> quest = builder.quest(*this, *node);
        // The old quest is still held by the table here. The assignment at the end of the loop
        // lets go of it, so whatever is to survive must be copied before that; the detail text is
        // not carried over.
        if (const Quest* old = find_quest(quest->m_name)) {
            quest->m_status = old->m_status;
            // The lists as the files gave them are compared, not the current ones. If both files
            // list "a;b" the current list is kept; if the new one lists "a;c" the quest starts
            // from a, c.
            if (old->m_initial_enabled == quest->m_initial_enabled)
                quest->m_enabled = old->m_enabled;
        }
        m_quests[quest->m_name] = quest;
    }
    return true;
}

} // namespace quests
} // namespace ui
} // namespace tovak
