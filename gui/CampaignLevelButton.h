#pragma once
// A level's button on the campaign map: the level's picture ("data/Gui/Buttons/Levels/" + the
// level's button id + "-normal", "-active" under the cursor) that fades in when shown and out
// when hidden, taking the mouse only while shown and opaque. Without a picture a shown button is
// a 50 x 50 outline, red under the cursor and green otherwise. The campaign screen draws it.
#include "library/ui/gui/BasicButton.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace Engine {
class Graphics;
class Image;
} // namespace Engine

namespace tovak::brakken::gui {

class CampaignLevelButton : public tovak::ui::BasicButton {
public:
    CampaignLevelButton(tovak::ui::Control& parent, const std::string& skin_path, const std::string& button_id);
    ~CampaignLevelButton() override;

    const std::string& button_id() const { return m_button_id; }
    void set_shown(bool shown) { m_shown = shown; }
    bool is_shown() const { return m_shown; }
    float alpha() const { return m_alpha; }
    // Fades by 255 a second towards opaque (shown) or clear (hidden).
    void update(float dt);
    void draw_on_campaign(Engine::Graphics& g);

    tovak::ui::EventResult accept_event(tovak::ui::events::Event& event) override;
    // Drawn by the campaign screen only.
    void on_draw(Engine::Graphics&) override { }

private:
    std::string m_button_id;
    boost::shared_ptr<Engine::Image> m_normal;
    boost::shared_ptr<Engine::Image> m_active;
    bool m_shown = false;
    float m_alpha = 0.0f;
};

} // namespace tovak::brakken::gui
