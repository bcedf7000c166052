/*
 * Copies four pieces of the picture's first cell into a box at their own size, with nothing
 * stretched; the right and bottom pieces are measured back from the cell's far edges.
 */
#include "gui/render/ImageCorners.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

namespace tovak::brakken::gui {

void draw_image_corners(Engine::Graphics& g, Engine::Image* image, const math::Box2& box)
{
    if (image == nullptr)
        return;
    const int cell_w = image->GetCelWidth();
    const int cell_h = image->GetCelHeight();
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    if (cell_w < w || cell_h < h)
        return;
    // The odd pixel goes to the right and bottom parts: a box 7 wide splits into 3 and 4, so no
    // column is lost.
    const int left_w = w / 2;
    const int right_w = (w + 1) / 2;
    const int top_h = h / 2;
    const int bottom_h = (h + 1) / 2;
    g.DrawImage(image, box.left, box.top, Engine::Rect(0, 0, left_w, top_h));
    g.DrawImage(image, box.left, box.top + top_h, Engine::Rect(0, cell_h - bottom_h, left_w, bottom_h));
    g.DrawImage(image, box.left + left_w, box.top, Engine::Rect(cell_w - right_w, 0, right_w, top_h));
    g.DrawImage(image, box.left + left_w, box.top + top_h,
        Engine::Rect(cell_w - right_w, cell_h - bottom_h, right_w, bottom_h));
}

} // namespace tovak::brakken::gui
