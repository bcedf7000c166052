/*
 * Draws a level's button and fades it over one second. update moves a single alpha value towards
 * 255 or 0 according to the shown flag; drawing uses that value as the picture's opacity, and
 * accept_event uses it to decide whether the mouse counts. A newly shown button therefore becomes
 * clickable only through later update calls.
 */
#include "gui/CampaignLevelButton.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/types/Color.h"
#include "library/ui/Skin.h"

#include <algorithm>

namespace tovak::brakken::gui {

namespace {

constexpr float kFadeSpeed = 255.0f; // alpha per second
constexpr int kOutlineSize = 50;

boost::shared_ptr<Engine::Image> level_picture(const std::string& id, const char* state)
{
    tovak::ui::Skin* skin = tovak::ui::skin();
    return skin ? skin->load_image_file("data/Gui/Buttons/Levels/" + id + state) : boost::shared_ptr<Engine::Image>();
}

} // namespace

CampaignLevelButton::CampaignLevelButton(
    tovak::ui::Control& parent, const std::string& skin_path, const std::string& button_id)
    : BasicButton(parent, skin_path), m_button_id(button_id)
{
    m_normal = level_picture(button_id, "-normal");
    m_active = level_picture(button_id, "-active");
    set_sound_path("data/gui/sound/level_button_%state%.ogg");
    // A size already set is kept; only a 0 x 0 button takes its picture's size, or the outline's
    // when there is no picture.
    if (m_normal && dimensions().width == 0 && dimensions().height == 0)
        set_dimensions(tovak::ui::Size(m_normal->GetWidth(), m_normal->GetCelHeight()));
    else if (!m_normal && dimensions().width == 0 && dimensions().height == 0)
        set_dimensions(tovak::ui::Size(kOutlineSize, kOutlineSize));
}

CampaignLevelButton::~CampaignLevelButton() = default;

void CampaignLevelButton::update(float dt)
{
    const float step = kFadeSpeed * dt;
    // At dt = 0.02 the step is 5.1, so a full fade takes 50 updates; the clamp lands on exactly
    // 255, which accept_event waits for.
    m_alpha = m_shown ? std::min(255.0f, m_alpha + step) : std::max(0.0f, m_alpha - step);
}

tovak::ui::EventResult CampaignLevelButton::accept_event(tovak::ui::events::Event& event)
{
    if (!m_shown || m_alpha < 255.0f)
        return {};
    return BasicButton::accept_event(event);
}

void CampaignLevelButton::draw_on_campaign(Engine::Graphics& g)
{
    const tovak::ui::Point at = absolute_position();
    Engine::Image* image = (is_activated() && m_active) ? m_active.get() : m_normal.get();
    if (image != nullptr) {
        if (m_alpha <= 0.0f)
            return;
        g.SetColorizeImages(true);
        g.SetColor(Engine::Color(255, 255, 255, static_cast<int>(m_alpha)));
        g.DrawImage(image, at.x, at.y);
        // The setting stays in g, so leaving it on would tint images drawn later with this alpha.
        g.SetColorizeImages(false);
        return;
    }
    // The outline ignores alpha: it appears and vanishes at once, though clicks still wait for the
    // fade.
    if (!m_shown)
        return;
    g.SetColor(is_activated() ? Engine::Color(255, 0, 0) : Engine::Color(0, 255, 0));
    g.DrawRect(at.x, at.y, kOutlineSize, kOutlineSize);
}

} // namespace tovak::brakken::gui
