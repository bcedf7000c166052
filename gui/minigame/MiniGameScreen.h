#pragma once
// The screen on which one mini-game is played, over the screen that opened it: a background, the
// game, the line-matching game's progress bar and a frame, with a close button in the top right
// corner. The game is paused while the screen is covered or the window has lost the focus, shows
// the cursor it asks for and is taught by the screen's tutor; once won, the completion dialog
// opens and its acceptance closes both.
#include "gui/screens/BasicScreen.h"

#include <boost/function.hpp>
#include <functional>
#include <memory>
#include <string>

namespace tovak::ui {
class Control;
class MiniGameBase;
class XmlFile;
} // namespace tovak::ui

namespace tovak::brakken::gui {

struct MiniGameHostFunctions;
struct MiniGameParts;

class MiniGameScreen : public BasicScreen {
public:
    using Callback = boost::function<void()>;
    using PartsMaker = std::function<MiniGameParts(const MiniGameHostFunctions& host)>;

    // Loads the settings file and makes the game of the type from its board `settings_node`.
    MiniGameScreen(ScreenSystem& system, const std::string& skin_root, const std::string& type_name,
        const std::string& settings_node);
    // The game from `make`, called once with the screen's host functions.
    MiniGameScreen(
        ScreenSystem& system, const std::string& skin_root, const std::string& type_name, const PartsMaker& make);
    ~MiniGameScreen() override;

    void set_on_complete(const Callback& callback);
    void set_on_exit(const Callback& callback);
    void set_on_close_request(const Callback& callback);

    tovak::ui::MiniGameBase* mini_game() const;
    const std::string& type_name() const;
    // The fraction of the goal the progress bar shows (line matching; 0 for the others).
    float shown_progress() const;
    const tovak::ui::Control& close_button() const;
    // The bar's left edge (line matching).
    int progress_bar_x() const;

    void on_calculate() override;
    void on_popped() override;
    void on_screen_control_draw(Engine::Graphics& g) override;

    struct Impl_;

private:
    std::unique_ptr<Impl_> m_impl;
};

// The host screen of the game `type_name` on the board `settings_node` of "mini_games.xml", with
// the skin root "menu/" + the board's screen skin name; the caller pushes it as a modal screen.
// Raises "Could not load: " + the file name, or "Incorrect mini-game type: " + the type name.
MiniGameScreen* create_minigame_screen(
    ScreenSystem& system, const std::string& type_name, const std::string& settings_node);

} // namespace tovak::brakken::gui
