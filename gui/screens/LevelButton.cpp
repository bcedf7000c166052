/*
 * Draws a level's button and ties its input to how far it has faded in. set_available() only sets
 * the goal; fade() moves the shine toward 0 or 255, and draw() uses it as the picture's alpha.
 * Selection and activation reach the base class only at the full 255, while their opposites need
 * just availability.
 */
#include "gui/screens/LevelButton.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "gui/render/RenderSettings.h"
#include "gui/screens/GameSettings.h"
#include "library/ui/ConfigValue.h"

#include <algorithm>

namespace tovak::brakken::gui {

namespace {

// Kept in the configuration file, read nowhere.
ui::ConfigValueReadOnly<bool> draw_level_dynamic_shine("campaign_screen/@draw_level_dynamic_shine", false);

constexpr const char* kFolder = "data/Gui/Buttons/Levels/";

// Through the skin's image file loader (the game data's road for pictures).
boost::shared_ptr<Engine::Image> load(const std::string& file) { return core::load_image_file(file, false); }

} // namespace

LevelButton::LevelButton(tovak::ui::Control& parent, const std::string& skin_path, const std::string& name)
    : BasicButton(parent, skin_path)
{
    m_look.m_name = name;
    m_look.m_normal = load(kFolder + name + "-normal");
    m_look.m_active = load(kFolder + name + "-normal-active");
    // A second try under the name with a trailing space; if it also gives nothing, draw() has no
    // picture for the activated state.
    if (!m_look.m_active)
        m_look.m_active = load(kFolder + name + "-normal-active ");
    set_sound_path("data/gui/sound/level_button_%state%.ogg");
}

LevelButton::~LevelButton() = default;

void LevelButton::set_available(bool available)
{
    if (available == m_look.m_available)
        return;
    m_look.m_available = available;
    mark_dirty();
}

// With dt in seconds, a step of 0.1 moves the shine by 25.5. The clamps end on exactly 0 or 255,
// which the equality tests in draw() and the input handlers rely on.
void LevelButton::fade(float dt)
{
    if (m_look.m_available)
        m_look.m_shine = std::min(255.0f, m_look.m_shine + dt * 255.0f);
    else
        m_look.m_shine = std::max(0.0f, m_look.m_shine - dt * 255.0f);
}

void LevelButton::draw(Engine::Graphics& g)
{
    const tovak::ui::Point at = absolute_position();
    if (settings::draw_control_rect.value()) {
        g.SetColor(Engine::Color(255, 255, 255));
        g.DrawRect(at.x, at.y, dimensions().width, dimensions().height);
    }
    Engine::Image* image = is_activated() ? m_look.m_active.get() : m_look.m_normal.get();
    // Availability is not asked here, so a button that has just lost it is still drawn while it
    // fades out.
    if (m_look.m_shine != 0.0f && image != nullptr) {
        set_dimensions({image->GetCelWidth(), image->GetCelHeight()});
        const Engine::Rect box(at.x, at.y, image->GetCelWidth(), image->GetCelHeight());
        const Engine::Rect visible = box.Intersection(g.mClipRect);
        if (visible.mWidth <= 0 || visible.mHeight <= 0)
            return;
        g.PushState();
        g.SetColorizeImages(true);
        g.SetColor(Engine::Color(255, 255, 255, static_cast<int>(m_look.m_shine)));
        // The source rectangle skips what the clip cuts off: a button at x 100 with the clip
        // starting at 120 is drawn from column 20 of its picture.
        g.DrawImage(image, visible.mX, visible.mY,
            Engine::Rect(visible.mX - at.x, visible.mY - at.y, visible.mWidth, visible.mHeight));
        g.PopState();
        return;
    }
    // Reached when the shine is 0 or the picture is missing; an unavailable button then draws
    // nothing more.
    if (!m_look.m_available)
        return;
    set_dimensions({50, 50});
    g.SetColor(is_activated() ? Engine::Color(255, 0, 0) : Engine::Color(0, 255, 0));
    g.DrawRect(at.x, at.y, 50, 50);
}

void LevelButton::on_selected()
{
    if (m_look.m_available && m_look.m_shine == 255.0f)
        BasicButton::on_selected();
}

void LevelButton::on_deselected()
{
    if (m_look.m_available)
        BasicButton::on_deselected();
}

void LevelButton::on_activated()
{
    if (m_look.m_available && m_look.m_shine == 255.0f) {
        BasicButton::on_activated();
        mark_dirty();
    }
}

void LevelButton::on_deactivated()
{
    if (m_look.m_available) {
        BasicButton::on_deactivated();
        mark_dirty();
    }
}

} // namespace tovak::brakken::gui
