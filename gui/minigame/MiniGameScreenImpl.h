#pragma once
// The host screen's private part, shared by its files: the pictures, the close button, the
// progress bar, the game and its parts, the callbacks, the input control and the tutor.
#include "gui/minigame/MiniGameParts.h"
#include "gui/minigame/MiniGameScreen.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/ImageSpot.h"
#include "linematch/ApproachMotion.h"

#include <memory>
#include <string>

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::brakken {
class Tutor;
}

namespace tovak::brakken::gui {

struct MiniGameScreen::Impl_ {
    // Takes every mouse and key event of the screen and passes the ones no other control handled
    // to the game: the buttons, the pause key and the debug keys.
    class InputControl : public tovak::ui::Control {
    public:
        InputControl(tovak::ui::Control& parent, Impl_& impl);
        tovak::ui::EventResult accept_event(tovak::ui::events::Event& event) override;
        tovak::ui::EventResult on_event(tovak::ui::events::Event& event) override;
        void on_draw(Engine::Graphics&) override { }

    private:
        Impl_& m_impl;
    };

    Impl_(MiniGameScreen& owner, const std::string& skin_root, const std::string& type_name, const PartsMaker& make);
    ~Impl_();

    tovak::ui::MiniGameBase& game() const { return *parts.game; }
    bool is_linematch() const { return static_cast<bool>(parts.progress_target); }
    bool on_top() const;
    math::Point2<int> mouse_position() const;
    void post_event(int32_t kind) const;

    void complete();
    void on_completion_accepted();
    void on_close();
    void open_pause_dialog();
    void on_pause_closed();
    void on_shuffle_accepted();
    void apply_cursor();
    // The pointer again, once the game has set a cursor of its own.
    void restore_pointer();
    void add_play_time(float dt) const;
    // Writes the board's state to the run's trace when it changed (tracing on).
    void trace_board();

    MiniGameScreen& owner;
    tovak::ui::Skin::ImagePtr background;
    tovak::ui::Skin::ImagePtr progress_image;
    tovak::ui::Skin::ImagePtr progress_patch;
    tovak::ui::Skin::ImagePtr frame_image;
    std::unique_ptr<tovak::ui::ImageTextPushButton> close_button;
    tovak::ui::ImageSpot progress_spot;
    float progress = 0.0f;
    linematch::ApproachMotion progress_motion;
    math::Point2<int> progress_anchor{0, 0};
    std::string completion_skin_path;
    MiniGameParts parts;
    std::string type_name;
    Callback on_complete;
    Callback on_exit;
    Callback on_close_request;
    std::unique_ptr<InputControl> input;
    int applied_cursor = -1;
    std::string traced_board;
    std::unique_ptr<Tutor> tutor;
};

} // namespace tovak::brakken::gui
