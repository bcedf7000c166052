/*
 * Converts between a scroll offset and the thumb's place on its track, and paints the result.
 * LayoutScrollBar goes from offset to pixels and ScrollOffsetAt back, so both must be given the
 * same content and view sizes.
 */
#include "platform/sdl/SdlDialogScrollBar.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// In pixels along the track, so the thumb of a very long content can still be seen and grabbed.
constexpr int kMinThumb = 8;

} // namespace

// With a track of 100, content 50, view 10 and offset 20, the thumb is 100 * 10 / 50 = 20 long and
// starts at 80 * 20 / 40 = 40. Content that fits the view gets a thumb as long as the track.
ScrollBarLayout LayoutScrollBar(const DialogRect& track, bool vertical, int content, int view, int offset)
{
    const int length = vertical ? track.height : track.width;
    const int range = std::max(content - view, 0);
    int thumb = content > 0 ? static_cast<int>(static_cast<int64_t>(length) * view / content) : length;
    // The lower bound shrinks with a track under 8 pixels, as std::clamp needs bounds in order.
    thumb = std::clamp(thumb, std::min(kMinThumb, length), length);
    const int start
        = range > 0 ? static_cast<int>(static_cast<int64_t>(length - thumb) * std::clamp(offset, 0, range) / range) : 0;
    ScrollBarLayout bar{track, track};
    if (vertical) {
        bar.thumb.y = track.y + start;
        bar.thumb.height = thumb;
    } else {
        bar.thumb.x = track.x + start;
        bar.thumb.width = thumb;
    }
    return bar;
}

int ScrollOffsetAt(const ScrollBarLayout& bar, bool vertical, int thumbStart, int content, int view)
{
    const int free = vertical ? bar.track.height - bar.thumb.height : bar.track.width - bar.thumb.width;
    const int range = std::max(content - view, 0);
    if (free <= 0 || range == 0)
        return 0;
    const int along = std::clamp(thumbStart - (vertical ? bar.track.y : bar.track.x), 0, free);
    // Rounded, so the thumb lands where it was dragged.
    return static_cast<int>((static_cast<int64_t>(along) * range + free / 2) / free);
}

void PaintScrollBar(DialogCanvas& canvas, const ScrollBarLayout& bar, bool vertical)
{
    canvas.Fill(bar.track, DialogColour::Track);
    DialogRect thumb = bar.thumb;
    // A margin of one pixel across the track.
    if (vertical) {
        thumb.x += 1;
        thumb.width -= 2;
    } else {
        thumb.y += 1;
        thumb.height -= 2;
    }
    canvas.Fill(thumb, DialogColour::Thumb);
}

} // namespace platform::sdl
