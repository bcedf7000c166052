#pragma once
// The root control of a screen: it draws the screen's skin background and the screen's own
// drawing, accepts every event so that anything no control of the top screen handled reaches the
// screen's Enter, Escape and click slots, and makes a modal screen take every event.
#include "library/ui/gui/Control.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace Engine {
class Image;
}

namespace tovak::ui {

class BasicScreen;

class ScreenControl : public Control {
public:
    // With a skin path, the background is the path's "background-image" file when the skin names
    // one, else the image of its "background"; a control without a size takes the background's.
    ScreenControl(const std::string& skin_path, BasicScreen& screen);
    ~ScreenControl() override;

    EventResult accept_event(events::Event& event) override;
    EventResult on_event(events::Event& event) override;
    void on_draw(Engine::Graphics& g) override;
    // The screen's own answer (BasicScreen::changed_areas).
    bool changed_areas(std::vector<Engine::Rect>& areas) override;
    void on_mouse_move(int x, int y) override;

    BasicScreen& screen() const { return m_screen; }
    Engine::Image* background() const { return m_background; }
    void set_background(Engine::Image* image);
    bool is_modal() const { return m_modal; }
    // A modal root control centres itself on the screen.
    void set_modal(bool modal);

private:
    BasicScreen& m_screen;
    Engine::Image* m_background = nullptr;
    boost::shared_ptr<Engine::Image> m_background_file;
    bool m_modal = false;
};

} // namespace tovak::ui
