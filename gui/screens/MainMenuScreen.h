#pragma once
// The main menu: the title scene, a welcome line naming the current player, the publisher's and
// developer's emblems, the program's version and five buttons (play, options, best results, exit,
// change player). Each time it comes on top it makes sure a player is current, asking for a new
// one or for a choice of player when needed. Popping it ends the program.
#include "Core/ImageCache.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/BasicScreen.h"
#include "gui/screens/ObjectsCatalogue.h"
#include "gui/screens/ShownParts.h"
#include "library/ui/gui/ImageSpot.h"
#include "library/ui/gui/StringSpot.h"

#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::brakken::logic {
class ObjsDataManager;
}

namespace tovak::brakken::gui {

class MainMenuEffects;

class MainMenuScreen : public BasicScreen {
public:
    explicit MainMenuScreen(ScreenSystem& system);
    ~MainMenuScreen() override;

    void on_enabled() override;
    void on_disabled() override;
    void on_activated() override;
    void on_calculate() override;
    void on_screen_control_draw(Engine::Graphics& g) override;
    // On the 2-D path, over its opaque background: the old and new places of the scene's animated
    // parts that changed, or the whole screen when anything else did.
    bool changed_areas(std::vector<Engine::Rect>& areas) override;

    void on_play();
    void on_options();
    void on_results();
    void on_exit();
    void on_logoff();

    void on_new_player_name(const std::string& name);
    void on_play_mode_chosen(bool pop_first, SelectGameModeScreen::ButtonId id);
    void on_continue_chosen(ContinueSavedGameScreen::ButtonId id);
    void on_exit_accepted();
    void on_options_closed();
    void on_opening_comics_done();

    std::vector<CatalogueRecord> write_objects_catalogue(const logic::ObjsDataManager& objects);

    const tovak::ui::OrientedString& welcome() const { return m_welcome; }
    const MainMenuEffects* effects() const { return m_effects.get(); }
    tovak::ui::ImageTextPushButton& button(int index) const;

private:
    // The opening story, before a new player's first campaign.
    void show_opening_comics();
    // The parts as they would be drawn now; false when their places cannot be told.
    bool shown_parts(ShownParts& parts) const;
    // The background hides all below it: an opaque picture drawn 1:1 over the whole screen.
    bool background_covers_screen() const;

    std::unique_ptr<tovak::ui::ImageTextPushButton> m_play;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_options;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_results;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_exit;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_logoff;
    tovak::ui::OrientedString m_welcome;
    tovak::ui::ImageSpot m_publisher;
    tovak::ui::ImageSpot m_developer;
    std::unique_ptr<MainMenuEffects> m_effects;
    core::ImageCache m_images;
    // The parts as the last drawing showed them (empty: that drawing's parts cannot be told).
    ShownParts m_shown;
    // Counts the changes of the welcome line.
    int m_welcome_changes = 0;
};

} // namespace tovak::brakken::gui
