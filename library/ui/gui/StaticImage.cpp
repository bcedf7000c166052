/*
 * Shows one picture by passing an image pointer to a spot that does the drawing. Both constructors
 * store the path and call load, which finds the picture and fits the spot to the control. Later
 * size changes reach the spot through on_dimensions_changed.
 */
#include "library/ui/gui/StaticImage.h"

#include "engine/graphics/Image.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImageSpot.h"

namespace tovak::ui {

struct StaticImage::Impl {
    std::string skin_path;
    ImageSpot spot;
    Skin::ImagePtr file_image; // kept while shown; the skin's cache holds it too
};

StaticImage::StaticImage(const std::string& skin_path) : BasicStatic(skin_path), m_impl(std::make_unique<Impl>())
{
    m_impl->skin_path = skin_path;
    load();
}

StaticImage::StaticImage(Control& parent, const std::string& skin_path)
    : BasicStatic(parent, skin_path), m_impl(std::make_unique<Impl>())
{
    m_impl->skin_path = skin_path;
    load();
}

StaticImage::~StaticImage() = default;

void StaticImage::load()
{
    Engine::Image* image = nullptr;
    if (!m_impl->skin_path.empty()) {
        Skin& skin = control_skin();
        m_impl->file_image = skin.image_at(m_impl->skin_path);
        image = m_impl->file_image.get();
        if (image == nullptr)
            image = skin.find_image(m_impl->skin_path);
    }
    m_impl->spot.set_image(image);
    // A size set while the base constructor runs cannot reach this class's on_dimensions_changed,
    // so the spot is given it here.
    const Size size = dimensions();
    m_impl->spot.set_dimensions(size.width, size.height);
}

void StaticImage::on_draw(Engine::Graphics& g) { m_impl->spot.draw(g); }

void StaticImage::on_dimensions_changed()
{
    const Size size = dimensions();
    m_impl->spot.set_dimensions(size.width, size.height);
}

void StaticImage::set_image(Engine::Image* image)
{
    // file_image keeps holding the picture from load; the new one must live as long as it is
    // shown.
    m_impl->spot.set_image(image);
    if (image != nullptr)
        set_dimensions({image->mWidth, image->mHeight});
}

Size StaticImage::image_size() const { return m_impl->spot.image_size(); }

} // namespace tovak::ui
