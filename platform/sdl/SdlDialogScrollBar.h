#pragma once
// The scroll bars of the player's list dialog: a track with a thumb whose length is the visible
// share of the content and whose place is the scrolled share.
#include "platform/sdl/SdlDialogCanvas.h"

namespace platform::sdl {

struct ScrollBarLayout {
    DialogRect track;
    DialogRect thumb;
};

// `content`, `view` and `offset` in one unit (lines or pixels); the offset runs from 0 to
// content - view.
ScrollBarLayout LayoutScrollBar(const DialogRect& track, bool vertical, int content, int view, int offset);
// The offset that puts the thumb's start at `thumbStart` (client pixels along the track).
int ScrollOffsetAt(const ScrollBarLayout& bar, bool vertical, int thumbStart, int content, int view);
void PaintScrollBar(DialogCanvas& canvas, const ScrollBarLayout& bar, bool vertical);

} // namespace platform::sdl
