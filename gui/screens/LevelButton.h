#pragma once
// The button of one level on the campaign screen: it fades in within a second when its level
// becomes available (and out when it stops being), shows its highlighted picture under the cursor
// and sounds only once fully shown. Without its pictures it is a 50 x 50 outline, green, or red
// under the cursor.
#include "library/ui/gui/BasicButton.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace Engine {
class Graphics;
class Image;
} // namespace Engine

namespace tovak::brakken::gui {

struct LevelButtonLook {
    std::string m_name;
    boost::shared_ptr<Engine::Image> m_normal; // "data/Gui/Buttons/Levels/" + name + "-normal"
    boost::shared_ptr<Engine::Image> m_active; // + "-normal-active", or the same with a trailing space
    bool m_available = false;
    float m_shine = 0.0f; // 0 to 255
};

class LevelButton : public tovak::ui::BasicButton {
public:
    LevelButton(tovak::ui::Control& parent, const std::string& skin_path, const std::string& name);
    ~LevelButton() override;

    void set_available(bool available);
    bool is_available() const { return m_look.m_available; }
    // Every frame of the campaign screen: 255 a second toward shown or hidden.
    void fade(float dt);
    float shine() const { return m_look.m_shine; }
    void draw(Engine::Graphics& g);

    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    const LevelButtonLook& look() const { return m_look; }

private:
    LevelButtonLook m_look;
};

} // namespace tovak::brakken::gui
