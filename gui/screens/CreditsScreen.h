#pragma once
// The credits: the main menu's animated scene with the credits picture and the title over it,
// and an OK button. The scene starts once the screen is on top with no screen change waiting.
#include "Core/ImageCache.h"
#include "gui/screens/BasicScreen.h"
#include "library/ui/gui/ImageTextPushButton.h"

#include <memory>

namespace tovak::brakken::gui {

class MainMenuEffects;

class CreditsScreen : public BasicScreen {
public:
    explicit CreditsScreen(ScreenSystem& system);
    ~CreditsScreen() override;

    void on_calculate() override;
    // OK and Escape close the screen.
    void on_escape_key() override;
    void on_screen_control_draw(Engine::Graphics& g) override;

    bool has_effects() const { return m_effects != nullptr; }

private:
    tovak::ui::ImageTextPushButton m_ok;
    core::ImageCache m_image_cache;
    std::unique_ptr<MainMenuEffects> m_effects;
};

} // namespace tovak::brakken::gui
