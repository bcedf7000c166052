#pragma once
// The player's settings: sound and music volume sliders, check boxes for full screen, 3-D drawing
// and painted cursors, the credits and an OK button. Every change takes effect and is stored at
// once, through the options model; there is nothing to undo. OK answers 0, Escape 1 (the cancel
// button is hidden); the receiver closes the screen.
#include "gui/screens/BasicScreen.h"
#include "gui/screens/OptionsModel.h"
#include "library/ui/gui/ImageCheckButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/Slidebar.h"

#include <boost/function.hpp>

namespace tovak::brakken::gui {

class OptionsScreen : public BasicModalScreen {
public:
    enum ButtonId { ok = 0, cancel = 1 };
    using AnswerCallback = boost::function<void(ButtonId)>;

    explicit OptionsScreen(ScreenSystem& system);
    ~OptionsScreen() override;

    void set_on_answer(const AnswerCallback& callback) { m_on_answer = callback; }

    void on_music_volume(int percent);
    // Plays the measuring sound unless the thumb is being dragged.
    void on_sound_volume(int percent);
    void on_full_screen(bool on);
    void on_acceleration(bool on);
    void on_custom_cursors(bool on);
    // The credits open over the options.
    void on_credits();

    void on_enabled() override;
    void on_escape_key() override;
    void on_screen_control_draw(Engine::Graphics& g) override;
    tovak::ui::PushScreenEffect* create_push_effect() override;

    const OptionsModel& model() const { return m_model; }
    tovak::ui::ImageCheckButton& full_screen_box() { return m_full_screen; }
    tovak::ui::ImageCheckButton& acceleration_box() { return m_acceleration; }
    tovak::ui::ImageCheckButton& custom_cursors_box() { return m_custom_cursors; }
    tovak::ui::Slidebar& sound_slider() { return m_sound; }
    tovak::ui::Slidebar& music_slider() { return m_music; }

private:
    void answer(ButtonId id);

    OptionsModel m_model;
    AnswerCallback m_on_answer;
    tovak::ui::ImageTextPushButton m_ok;
    tovak::ui::ImageTextPushButton m_cancel;
    tovak::ui::ImageTextPushButton m_credits;
    tovak::ui::Slidebar m_music;
    tovak::ui::Slidebar m_sound;
    tovak::ui::ImageCheckButton m_full_screen;
    tovak::ui::ImageCheckButton m_acceleration;
    tovak::ui::ImageCheckButton m_custom_cursors;
};

} // namespace tovak::brakken::gui
