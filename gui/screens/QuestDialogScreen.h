#pragma once
// A quest dialog played over the level's scene: page by page, each entry a phrase (the talker's
// picture and a text) or a question with a button per active answer. An answer reports its
// choice, runs its actions and may open a nested dialog on a page of its own; an answer with
// no nested dialog on the first page, or the OK button, ends the dialog. A page that offers no
// way on (no entries, or no active answer) shows the OK button.
#include "gui/screens/BasicScreen.h"
#include "gui/screens/FaderPushScreenEffect.h"
#include "library/ui/QuestEvents.h"
#include "library/ui/gui/ImageSpot.h"
#include "library/ui/gui/TextSpot.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {
class ImagePushButton;
class ImageTextPushButton;
} // namespace tovak::ui

namespace tovak::ui::quests {
class QuestDialog;
class QuestDialogAnswer;
class QuestsEvents;
class SubQuest;
} // namespace tovak::ui::quests

namespace tovak::orvane {

class QuestDialogScreen : public brakken::gui::BasicScreen {
public:
    using ChoiceCallback = std::function<void(const std::string&)>;

    class DialogPage : public tovak::ui::quests::QuestDialogEvents {
    public:
        DialogPage(QuestDialogScreen& screen, const tovak::ui::quests::QuestDialog* entries, DialogPage* parent);
        ~DialogPage() override;

        void fill_phrase(const tovak::ui::quests::QuestDialogPhrase& phrase) override;
        void fill_answers(const tovak::ui::quests::QuestDialogQuestion& question) override;
        // Shows entry `index`, then the navigation.
        void show_entry(int index);
        void show_next();
        void show_previous();
        void update_navigation();
        void hide_controls();
        void show_controls();
        void on_answer(const tovak::ui::quests::QuestDialogAnswer& answer);
        void draw(Engine::Graphics& g);

        int index() const { return m_index; }
        const std::vector<boost::shared_ptr<tovak::ui::ImageTextPushButton>>& buttons() const { return m_buttons; }
        const tovak::ui::ImagePushButton& next_button() const { return *m_next; }
        const tovak::ui::ImagePushButton& previous_button() const { return *m_previous; }
        const tovak::ui::TextSpot& text() const { return m_text; }
        const tovak::ui::ImageSpot& talker() const { return m_talker; }
        const DialogPage* child() const { return m_child.get(); }
        bool is_hidden() const { return m_hidden; }

    private:
        friend class QuestDialogScreen;
        size_t entry_count() const;
        void show_talker(const std::string& talker, const std::wstring& text);
        boost::shared_ptr<tovak::ui::ImageTextPushButton> make_ok_button();

        DialogPage* m_parent;
        boost::shared_ptr<DialogPage> m_child;
        QuestDialogScreen& m_screen;
        const tovak::ui::quests::QuestDialog* m_entries;
        int m_index = 0;
        bool m_hidden = false;
        tovak::ui::ImageSpot m_talker;
        tovak::ui::TextSpot m_text;
        std::vector<boost::shared_ptr<tovak::ui::ImageTextPushButton>> m_buttons;
        std::unique_ptr<tovak::ui::ImagePushButton> m_next;
        std::unique_ptr<tovak::ui::ImagePushButton> m_previous;
    };

    QuestDialogScreen(brakken::gui::ScreenSystem& system, tovak::ui::quests::SubQuest& dialog,
        tovak::ui::quests::QuestsEvents& events, ChoiceCallback on_choice);
    ~QuestDialogScreen() override;

    void set_on_close(std::function<void()> callback) { m_on_close = std::move(callback); }
    // Runs the dialog's final actions, pops the screen and runs the close callback.
    void finish();

    void on_screen_control_draw(Engine::Graphics& g) override;
    // A fade of a quarter of a second.
    tovak::ui::PushScreenEffect* create_push_effect() override;

    const DialogPage& root_page() const { return *m_root; }
    // The page shown now: the last of the chain of nested pages that is not hidden.
    const DialogPage& shown_page() const;

private:
    friend class DialogPage;

    tovak::ui::quests::QuestsEvents& m_events;
    tovak::ui::quests::SubQuest& m_dialog;
    boost::shared_ptr<DialogPage> m_root;
    std::function<void()> m_on_close;
    ChoiceCallback m_on_choice;
};

} // namespace tovak::orvane
