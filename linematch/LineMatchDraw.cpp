#include "engine/graphics/Graphics.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchLine.h"

namespace tovak::linematch {

void LineMatch::draw(Engine::Graphics& graphics)
{
    const Impl_& d = *m_impl;
    if (!d.settings || d.cells.empty())
        return;
    // Only the board shows: falling elements above it and the caught line's ends beyond it are
    // cut off, elements larger than their cell are not.
    const Engine::Rect kept = graphics.mClipRect;
    const BoardRect rect = d.board_rect();
    graphics.ClipRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    for (const ElementPtr& element : d.cells)
        if (element)
            element->draw(graphics);
    for (const auto& line : d.lines)
        for (const ElementPtr& element : line->elements())
            element->draw(graphics);
    graphics.mClipRect = kept;
}

} // namespace tovak::linematch
