#pragma once
// The start-up loading screen: the resource group "Common" is loaded a few milliseconds at a
// time per frame while a progress bar grows from the left; when everything is loaded the screen
// closes by itself, or shows its continue button and waits for it.
#include "gui/screens/BasicScreen.h"

#include <functional>
#include <memory>
#include <string>

namespace tovak::ui {
class ImagePushButton;
class StaticImage;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class LoadingScreen : public BasicScreen {
public:
    LoadingScreen(ScreenSystem& system, const std::string& skin_root);
    ~LoadingScreen() override;

    // Run after the screen has queued its own pop.
    void set_on_finished(std::function<void()> callback) { m_on_finished = std::move(callback); }
    // The continue button's action.
    void on_continue();

    bool is_done() const { return m_done; }
    const tovak::ui::StaticImage& progress() const { return *m_progress; }
    const tovak::ui::ImagePushButton& continue_button() const { return *m_continue; }

    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;

private:
    // One frame's share of the loading; whether the group is complete.
    bool load_slice();

    std::function<void()> m_on_finished;
    bool m_closing = false;
    std::unique_ptr<tovak::ui::StaticImage> m_progress;
    std::unique_ptr<tovak::ui::ImagePushButton> m_continue;
    bool m_done = false;
    // The manager answered that nothing is left, whatever its count said.
    bool m_exhausted = false;
};

} // namespace tovak::brakken::gui
