/*
 * Fits a picture by whichever side of the output runs out first, centres it, and converts output
 * points back through the resulting rectangle. The caller carries that rectangle from one step to
 * the other; nothing is kept between calls.
 */
#include "platform/Letterbox.h"

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// C++ division truncates toward zero, so -1 / 3 would give 0 and a point just inside the left bar
// would land on pixel 0; stepping down on unlike signs gives -1.
int FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int>(q);
}

} // namespace

PixelRect LetterboxRect(WindowSize output, WindowSize picture)
{
    if (output.width <= 0 || output.height <= 0 || picture.width <= 0 || picture.height <= 0)
        return {};
    // Compare the two aspect ratios exactly in integers to pick the limiting side.
    PixelRect box;
    // For 640x480 in 1920x1080, 1920*480 = 921600 exceeds 1080*640 = 691200, so height limits:
    // width is (640*1080 + 240) / 480 = 1440 and x is 240.
    if (static_cast<int64_t>(output.width) * picture.height <= static_cast<int64_t>(output.height) * picture.width) {
        box.width = output.width;
        box.height = static_cast<int>(
            (static_cast<int64_t>(picture.height) * output.width + picture.width / 2) / picture.width);
    } else {
        box.height = output.height;
        box.width = static_cast<int>(
            (static_cast<int64_t>(picture.width) * output.height + picture.height / 2) / picture.height);
    }
    box.x = (output.width - box.width) / 2;
    box.y = (output.height - box.height) / 2;
    return box;
}

WindowPoint OutputToPicture(const PixelRect& box, WindowSize picture, int x, int y)
{
    if (box.width <= 0 || box.height <= 0)
        return {x, y};
    return {FloorDiv(static_cast<int64_t>(x - box.x) * picture.width, box.width),
        FloorDiv(static_cast<int64_t>(y - box.y) * picture.height, box.height)};
}

} // namespace platform
