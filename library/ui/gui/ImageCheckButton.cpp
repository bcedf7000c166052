/*
 * Keeps a checked flag and derives the shown image from it and the button's state. The state
 * callbacks run BasicButton's version first, then choose_image, which stores its pick in current
 * and marks the button dirty for on_draw. The flag changes in on_deselected or set_checked, and
 * both call on_toggle last.
 */
#include "library/ui/gui/ImageCheckButton.h"

#include "engine/graphics/Graphics.h"
#include "library/ui/Skin.h"

#include <array>

namespace tovak::ui {

namespace {
// The looks in the order of their images: normal, active, selected, disabled, then checked.
const char* const kLooks[] = {"/normal", "/active", "/selected", "/disabled", "/checked-normal", "/checked-active",
    "/checked-selected", "/checked-disabled"};
// Checked is an offset, not a look: Checked + Selected is 4 + 2 = 6, the index of
// "/checked-selected" in kLooks.
enum { Normal = 0, Active = 1, Selected = 2, Disabled = 3, Checked = 4 };
} // namespace

struct ImageCheckButton::Impl {
    std::array<Engine::Image*, 8> images{};
    Engine::Image* current = nullptr;
    bool checked = false;
    boost::function<void(bool)> on_toggle;
};

ImageCheckButton::ImageCheckButton(Control& parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), m_impl(std::make_unique<Impl>())
{
    Skin& skin = control_skin();
    for (size_t i = 0; i < m_impl->images.size(); ++i)
        m_impl->images[i] = skin.find_image(skin_path + kLooks[i]);
    m_impl->current = m_impl->images[Normal];
}

ImageCheckButton::~ImageCheckButton() { m_impl->on_toggle.clear(); }

// One look wins, in the order disabled, selected, active, normal: a button both selected and
// activated shows selected.
void ImageCheckButton::choose_image()
{
    int look = Normal;
    if (!is_enabled())
        look = Disabled;
    else if (is_selected())
        look = Selected;
    else if (is_activated())
        look = Active;
    m_impl->current = m_impl->images[static_cast<size_t>(look + (m_impl->checked ? Checked : 0))];
    mark_dirty();
}

void ImageCheckButton::on_draw(Engine::Graphics& g)
{
    Engine::Image* disabled = m_impl->images[m_impl->checked ? Checked + Disabled : Disabled];
    // Tested again at draw time, so the disabled image appears even if no choose_image ran since
    // the button was disabled.
    Engine::Image* image = !is_enabled() && disabled != nullptr ? disabled : m_impl->current;
    if (image != nullptr)
        g.DrawImage(image, 0, 0);
}

void ImageCheckButton::on_selected()
{
    BasicButton::on_selected();
    choose_image();
}

void ImageCheckButton::on_deselected()
{
    BasicButton::on_deselected();
    choose_image();
    m_impl->checked = !m_impl->checked;
    choose_image();
    // The flag and image are already new here, so a handler that asks is_checked() gets the value
    // it is passed.
    if (m_impl->on_toggle)
        m_impl->on_toggle(m_impl->checked);
}

void ImageCheckButton::on_activated()
{
    BasicButton::on_activated();
    choose_image();
}

void ImageCheckButton::on_deactivated()
{
    BasicButton::on_deactivated();
    choose_image();
}

bool ImageCheckButton::is_checked() const { return m_impl->checked; }

void ImageCheckButton::set_checked(bool checked)
{
    // Also stops a handler that calls set_checked with the value it was given from looping.
    if (checked == m_impl->checked)
        return;
    m_impl->checked = checked;
    choose_image();
    if (m_impl->on_toggle)
        m_impl->on_toggle(checked);
}

void ImageCheckButton::set_on_toggle(const boost::function<void(bool)>& handler) { m_impl->on_toggle = handler; }
Engine::Image* ImageCheckButton::current_image() const { return m_impl->current; }

} // namespace tovak::ui
