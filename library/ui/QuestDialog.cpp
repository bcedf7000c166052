/*
 * Shows the steps of a quest dialog, tests whether an answer is available and runs its actions. An
 * answer reaches its surroundings through raw back pointers, from question to sub-quest to quest
 * to table, and the code allows for a null at each link. Quest status is decided from that table
 * and actions are offered to the sub-quest first; what they do not cover goes to the events
 * listener.
 */
#include "library/ui/QuestDialog.h"

#include "library/Logger.h"
#include "library/ui/Quests.h"

#include <stdexcept>

namespace tovak {
namespace ui {
namespace quests {
namespace {

// "quest_status" with "name" (any quest of the table) and "status" ("done" or "none"). Every
// other form is false, and logged, since the script cannot mean it.
bool quest_status_holds(const Quests* table, const QuestCommand& condition)
{
    std::string name, status;
    if (!condition.attribute("name", name) || !condition.attribute("status", status)) {
        warning_log << "Quest condition \"quest_status\" needs \"name\" and \"status\"" << std::endl;
        return false;
    }
    const Quest* quest = table ? table->find_quest(name) : nullptr;
    if (!quest) {
        warning_log << "Quest condition \"quest_status\" names the unknown quest \"" << name << "\"" << std::endl;
        return false;
    }
    if (status == "done")
        return quest->m_status == 1;
    if (status == "none")
        return quest->m_status == 0;
    warning_log << "Quest condition \"quest_status\" has the unknown status \"" << status << "\"" << std::endl;
    return false;
}

} // namespace

const boost::shared_ptr<QuestDialogAnswer>& QuestDialogQuestion::answer(size_t index) const
{
    return m_answers.at(index);
}

int QuestDialogQuestion::index_of_answer(const QuestDialogAnswer* answer) const
{
    // The test comes before the decrement, so the unsigned index never wraps inside the body:
    // three answers are tried as 2, 1, 0, and an empty list is skipped.
    for (size_t i = m_answers.size(); i-- > 0;)
        if (m_answers[i].get() == answer)
            return static_cast<int>(i);
    return -1;
}

bool QuestDialogAnswer::check_conditions(QuestsEvents& events) const
{
    const SubQuest* owner = m_question ? m_question->m_owner : nullptr;
    // A null link leaves the table null, and a "quest_status" condition is then false because no
    // quest is found.
    const Quests* table = owner && owner->m_quest ? owner->m_quest->m_table : nullptr;
    for (const QuestCommand& condition : m_conditions) {
        const bool holds = condition.m_name == "quest_status" ? quest_status_holds(table, condition)
                                                              : events.check_condition(condition);
        if (!holds)
            return false;
    }
    // An answer without conditions gets straight here and is available.
    return true;
}

void QuestDialogAnswer::run_actions(QuestsEvents& events) const
{
    SubQuest* owner = m_question ? m_question->m_owner : nullptr;
    // The listener hears an action only when there is no owner or the owner does not know it. A
    // known action that lacks its attribute still counts as handled.
    for (const QuestCommand& action : m_actions)
        if (!owner || !owner->execute_action(events, action))
            events.on_action(action);
}

void QuestDialog::visit_step(QuestDialogEvents& events, int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_steps.size())
        return;
    const QuestDialogStep& step = m_steps[index];
    // A step with neither part shows nothing; if both were set, the phrase would be shown.
    if (step.m_phrase)
        events.fill_phrase(*step.m_phrase);
    else if (step.m_question)
        events.fill_answers(*step.m_question);
}

const boost::shared_ptr<QuestDialogPhrase>& QuestDialog::phrase(size_t index) const
{
    return m_steps.at(index).m_phrase;
}

const boost::shared_ptr<QuestDialogQuestion>& QuestDialog::question(size_t index) const
{
    return m_steps.at(index).m_question;
}

} // namespace quests
} // namespace ui
} // namespace tovak
