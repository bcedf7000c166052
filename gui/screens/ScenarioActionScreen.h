#pragma once
// A scenario action: one picture with the text of the first phrase of a quest dialog and a next
// button that ends it.
#include "Core/ImageCache.h"
#include "gui/screens/BasicScreen.h"
#include "library/ui/QuestEvents.h"
#include "library/ui/gui/ImageSpot.h"
#include "library/ui/gui/TextSpot.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>
#include <string>

namespace tovak::ui {
class ImagePushButton;
}

namespace tovak::ui::quests {
class QuestDialog;
class SubQuest;
} // namespace tovak::ui::quests

namespace tovak::orvane {

class ScenarioActionScreen : public brakken::gui::BasicScreen {
public:
    class DialogPage : public tovak::ui::quests::QuestDialogEvents {
    public:
        DialogPage(ScenarioActionScreen& screen, const tovak::ui::quests::QuestDialog* entries, std::string picture);
        ~DialogPage() override;

        void fill_phrase(const tovak::ui::quests::QuestDialogPhrase& phrase) override;
        void draw(Engine::Graphics& g);

        const tovak::ui::ImagePushButton& next_button() const { return *m_next; }
        const tovak::ui::TextSpot& text() const { return m_text; }
        const tovak::ui::ImageSpot& picture() const { return m_picture; }

    private:
        std::string m_picture_name;
        ScenarioActionScreen& m_screen;
        const tovak::ui::quests::QuestDialog* m_entries;
        tovak::ui::ImageSpot m_picture;
        tovak::ui::TextSpot m_text;
        std::unique_ptr<tovak::ui::ImagePushButton> m_next;
        brakken::core::ImageCache m_images;
        boost::shared_ptr<Engine::Image> m_shown; // keeps the picture while it is shown
    };

    ScenarioActionScreen(brakken::gui::ScreenSystem& system, tovak::ui::quests::SubQuest& dialog,
        tovak::ui::quests::QuestsEvents& events, const std::string& picture);
    ~ScenarioActionScreen() override;

    void set_on_close(std::function<void()> callback) { m_on_close = std::move(callback); }
    // Runs the dialog's final actions, pops the screen and runs the close callback.
    void finish();

    void on_screen_control_draw(Engine::Graphics& g) override;
    // A fade of a quarter of a second.
    tovak::ui::PushScreenEffect* create_push_effect() override;

    const DialogPage& page() const { return *m_page; }

private:
    tovak::ui::quests::QuestsEvents& m_events;
    tovak::ui::quests::SubQuest& m_dialog;
    boost::shared_ptr<DialogPage> m_page;
    std::function<void()> m_on_close;
};

} // namespace tovak::orvane
