#pragma once
// The two listeners of the quest engine. QuestsEvents hears what actions do and decides what the
// engine cannot (unknown actions and conditions); its base does nothing and knows no condition,
// and one base instance serves as the default listener. QuestDialogEvents is the dialog page that
// shows one step of a dialog.
namespace tovak {
namespace ui {
namespace quests {

struct QuestCommand;
struct QuestDialogPhrase;
class QuestDialogQuestion;
class SubQuest;

class QuestsEvents {
public:
    virtual ~QuestsEvents() = default;
    // A sub-quest was enabled.
    virtual void on_sub_quest_enabled(SubQuest&) { }
    // A sub-quest was disabled or finished.
    virtual void on_sub_quest_disabled(SubQuest&) { }
    // An action the engine does not know.
    virtual void on_action(const QuestCommand&) { }
    // The truth of a condition the engine does not know.
    virtual bool check_condition(const QuestCommand&) { return false; }
};

// The listener used where a caller has none of its own.
QuestsEvents& default_quests_events();

class QuestDialogEvents {
public:
    virtual ~QuestDialogEvents() = default;
    // Shows a phrase step.
    virtual void fill_phrase(const QuestDialogPhrase&) { }
    // Shows a question step with its answers.
    virtual void fill_answers(const QuestDialogQuestion&) { }
};

} // namespace quests
} // namespace ui
} // namespace tovak
