#pragma once
// Fitting the picture into a larger output (the full-screen window) with its proportions kept,
// centred, with bars on two sides; and mapping output coordinates back to picture pixels.
#include "platform/Window.h"

namespace platform {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a picture of `picture` size lands in an output of `output` size: the largest scale that
// fits, centred. An output of the picture's own size gives the picture's rectangle.
PixelRect LetterboxRect(WindowSize output, WindowSize picture);

// The picture pixel under output point (x, y); points in the bars map outside the picture
// (negative or beyond its size).
WindowPoint OutputToPicture(const PixelRect& box, WindowSize picture, int x, int y);

} // namespace platform
