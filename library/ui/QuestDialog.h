#pragma once
// A quest dialog: steps, each a phrase or a question; a question's answers may be guarded by
// conditions, run actions and open a nested dialog.
#include "library/ui/QuestCommand.h"
#include "library/ui/QuestEvents.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace tovak {
namespace ui {
namespace quests {

class QuestDialog;
class QuestDialogAnswer;

struct QuestDialogPhrase {
    std::string m_talker;
    std::wstring m_text;
};

class QuestDialogQuestion {
public:
    // The sub-quest whose dialog, or nested dialog, holds the question.
    SubQuest* m_owner = nullptr;
    std::string m_talker;
    std::wstring m_text;
    std::vector<boost::shared_ptr<QuestDialogAnswer>> m_answers;

    size_t answer_count() const { return m_answers.size(); }
    // Raises std::out_of_range for an index outside the answers.
    const boost::shared_ptr<QuestDialogAnswer>& answer(size_t index) const;
    // The answer's position, searched from the last; -1 when it is not one of these.
    int index_of_answer(const QuestDialogAnswer* answer) const;
};

class QuestDialogAnswer {
public:
    QuestDialogQuestion* m_question = nullptr;
    std::wstring m_text;
    boost::shared_ptr<QuestDialog> m_dialog;
    QuestCommands m_actions;
    QuestCommands m_conditions;

    // True when every condition holds, tested in order up to the first that does not; a
    // "quest_status" condition is decided here, any other by the listener.
    bool check_conditions(QuestsEvents& events) const;
    // Runs every action for the sub-quest of the question; the ones it does not know go to the
    // listener's on_action.
    void run_actions(QuestsEvents& events) const;
    QuestDialog* dialog() const { return m_dialog.get(); }
};

// One step: a phrase or a question, never both.
struct QuestDialogStep {
    boost::shared_ptr<QuestDialogPhrase> m_phrase;
    boost::shared_ptr<QuestDialogQuestion> m_question;
};

class QuestDialog {
public:
    std::vector<QuestDialogStep> m_steps;

    size_t step_count() const { return m_steps.size(); }
    // Shows the step: fill_phrase or fill_answers; nothing for an index outside the steps.
    void visit_step(QuestDialogEvents& events, int index) const;
    // The step's phrase or question (null for the other kind); std::out_of_range for an index
    // outside the steps.
    const boost::shared_ptr<QuestDialogPhrase>& phrase(size_t index) const;
    const boost::shared_ptr<QuestDialogQuestion>& question(size_t index) const;
};

} // namespace quests
} // namespace ui
} // namespace tovak
