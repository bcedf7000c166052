/*
 * Maps the button's state to one of four skin images. The state callbacks let BasicButton act
 * first, then put a choice in current and mark the button dirty; on_draw shows it stretched to the
 * button's dimensions.
 */
#include "library/ui/gui/ImagePushButton.h"

#include "engine/graphics/Graphics.h"
#include "library/ui/Skin.h"

namespace tovak::ui {

struct ImagePushButton::Impl {
    Engine::Image* normal = nullptr;
    Engine::Image* active = nullptr;
    Engine::Image* selected = nullptr;
    Engine::Image* disabled = nullptr;
    Engine::Image* current = nullptr;
};

ImagePushButton::ImagePushButton(Control& parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), m_impl(std::make_unique<Impl>())
{
    Skin& skin = control_skin();
    m_impl->normal = skin.find_image(skin_path + "/normal");
    m_impl->active = skin.find_image(skin_path + "/active");
    m_impl->selected = skin.find_image(skin_path + "/selected");
    m_impl->disabled = skin.find_image(skin_path + "/disabled");
    m_impl->current = m_impl->normal;
}

ImagePushButton::~ImagePushButton() = default;

bool ImagePushButton::is_editable() { return true; }

void ImagePushButton::on_draw(Engine::Graphics& g)
{
    // The disabled image is picked here without touching current, so enabling the button brings
    // its last look back.
    Engine::Image* image = !is_enabled() && m_impl->disabled != nullptr ? m_impl->disabled : m_impl->current;
    if (image != nullptr)
        g.DrawImage(image, 0, 0, dimensions().width, dimensions().height);
}

void ImagePushButton::on_selected()
{
    BasicButton::on_selected();
    m_impl->current = m_impl->selected;
    mark_dirty();
}

void ImagePushButton::on_deselected()
{
    BasicButton::on_deselected();
    m_impl->current = is_activated() ? m_impl->active : m_impl->normal;
    mark_dirty();
}

void ImagePushButton::on_activated()
{
    BasicButton::on_activated();
    // Selected outranks active: a button activated while still selected shows its selected image
    // again.
    m_impl->current = is_selected() ? m_impl->selected : m_impl->active;
    mark_dirty();
}

void ImagePushButton::on_deactivated()
{
    BasicButton::on_deactivated();
    // Unlike on_activated, this doesn't ask is_selected(), so a button that is still selected
    // shows normal until it is next activated.
    m_impl->current = m_impl->normal;
    mark_dirty();
}

Engine::Image* ImagePushButton::current_image() const { return m_impl->current; }

} // namespace tovak::ui
