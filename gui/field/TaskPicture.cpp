/*
 * Builds the panel's picture in stages, each drawn into a new in-memory image, so the caller's
 * picture is only read. An unscaled copy is mirrored in place, turned on a canvas large enough for
 * the rotated corners, and then scaled to the panel. That scaled image is the result, or the input
 * of the contour maker for the contour type.
 */
#include "gui/field/TaskPicture.h"

#include "Core/Contour.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>

namespace tovak::brakken::gui {

namespace {

// A side computed as 0 or less becomes 1. The pixels are cleared because the later drawing need
// not cover the whole canvas.
boost::shared_ptr<Engine::MemoryImage> blank(int width, int height)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(std::max(width, 1), std::max(height, 1));
    image->ClearBits();
    return image;
}

// Works on rows stored one after another, each w pixels long. The vertical pass swaps rows from
// the outside in and leaves the middle row of an odd height alone: with h = 5, rows 0 and 4, then
// 1 and 3, change places.
void mirror(Engine::MemoryImage& image, bool x, bool y)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    uint32_t* bits = image.GetBits();
    if (x) {
        for (int row = 0; row < h; ++row)
            std::reverse(bits + static_cast<size_t>(row) * w, bits + static_cast<size_t>(row + 1) * w);
    }
    if (y) {
        for (int row = 0; row < h / 2; ++row)
            std::swap_ranges(bits + static_cast<size_t>(row) * w, bits + static_cast<size_t>(row + 1) * w,
                bits + static_cast<size_t>(h - 1 - row) * w);
    }
    image.OnBitsChanged();
}

} // namespace

boost::shared_ptr<Engine::MemoryImage> make_task_picture(Engine::Image* picture, const TaskPictureLook& look)
{
    if (picture == nullptr || picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
        return {};
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    boost::shared_ptr<Engine::MemoryImage> own = blank(w, h);
    {
        Engine::Graphics g(own.get());
        g.DrawImage(picture, 0, 0);
    }
    mirror(*own, look.mirror_x, look.mirror_y);

    // The box around the turned picture; absolute values keep it positive for any angle. A 100 by
    // 50 picture at a quarter turn needs 51 by 101, the added 1 making up for the truncation.
    const float s = std::fabs(std::sin(look.angle));
    const float c = std::fabs(std::cos(look.angle));
    const int turned_w = static_cast<int>(s * static_cast<float>(h) + c * static_cast<float>(w)) + 1;
    const int turned_h = static_cast<int>(s * static_cast<float>(w) + c * static_cast<float>(h)) + 1;
    boost::shared_ptr<Engine::MemoryImage> turned = blank(turned_w, turned_h);
    {
        Engine::Graphics g(turned.get());
        const float x = static_cast<float>(turned_w) / 2.0f - static_cast<float>(w) / 2.0f;
        const float y = static_cast<float>(turned_h) / 2.0f - static_cast<float>(h) / 2.0f;
        g.DrawImageRotated(own.get(), x, y, look.angle, static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
    }

    const bool contour = look.type == logic::PresentationData::contour;
    const int margin = contour ? 2 * look.contour_width : 0;
    // Sides of at least 1: a height at most twice the contour's width leaves nothing otherwise.
    unsigned height = static_cast<unsigned>(std::max(look.image_height - margin, 1));
    const unsigned limit = static_cast<unsigned>(std::max(look.panel_width - margin, 1));
    // Integer scaling keeps the proportions. At height 52, a 400 by 100 picture would be 208 wide;
    // with a limit of 92 the height becomes 52 * 92 / 208 = 23. The height must be recomputed
    // before width is overwritten, as it needs the old value.
    unsigned width = height * static_cast<unsigned>(turned_w) / static_cast<unsigned>(turned_h);
    if (width > limit) {
        height = std::max(1u, height * limit / width);
        width = limit;
    }
    // A very narrow picture can divide down to 0: 52 * 2 / 200.
    width = std::max(width, 1u);
    boost::shared_ptr<Engine::MemoryImage> scaled = blank(static_cast<int>(width), static_cast<int>(height));
    {
        Engine::Graphics g(scaled.get());
        g.DrawImage(turned.get(), Engine::Rect(0, 0, static_cast<int>(width), static_cast<int>(height)),
            Engine::Rect(0, 0, turned_w, turned_h));
    }
    scaled->OnBitsChanged();
    if (!contour)
        return scaled;
    const Engine::Color black(0, 0, 0);
    return core::create_contour(*scaled, 0.0f, look.contour_color ? *look.contour_color : black, look.contour_width);
}

} // namespace tovak::brakken::gui
