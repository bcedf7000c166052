// The icons a search by image shows in the panel's list in place of a task's words: the object's
// own picture, cut to what it draws and laid on a small plaque of its own proportions, so that the
// task reads as a token and not as the object lying in the list. The panel draws a picture as tall
// as its slot and as wide as its proportions make it, so an object as tall as the icon fills its
// slot: a round badge would shrink a wide object to the circle's width.
#include "tools/datagen/ObjectPictures.h"
#include "tools/datagen/Painting.h"

#include <algorithm>

namespace datagen {

namespace {

// The object's room: about twice the panel's slot, which the panel scales it down to; a long
// object lies at most three times as wide as it stands.
constexpr int kRoomHeight = 72;
constexpr int kRoomWidth = 3 * kRoomHeight;
constexpr int kMargin = 4; // the plaque's rim shows this far around the object's box

// The smallest box holding every pixel the picture draws; the whole picture when it draws none.
void DrawnBox(const Canvas& picture, int& x0, int& y0, int& x1, int& y1)
{
    x0 = picture.Width();
    y0 = picture.Height();
    x1 = y1 = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.At(x, y).a > 0.05f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        x0 = y0 = 0;
        x1 = picture.Width() - 1;
        y1 = picture.Height() - 1;
    }
}

} // namespace

std::string TaskIconPath(const std::string& presentation) { return kTaskIconsFolder + presentation; }

Canvas TaskIcon(const Canvas& picture)
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DrawnBox(picture, x0, y0, x1, y1);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const float k = std::min(static_cast<float>(kRoomHeight) / static_cast<float>(h),
        static_cast<float>(kRoomWidth) / static_cast<float>(w));
    const int fw = std::max(1, static_cast<int>(w * k + 0.5f)), fh = std::max(1, static_cast<int>(h * k + 0.5f));
    // A thin object stands on a plaque at least a third as wide as it is tall.
    const int ih = fh + 2 * kMargin, iw = std::max(fw + 2 * kMargin, ih / 3);
    const float cx = iw / 2.0f, cy = ih / 2.0f;
    const float hw = cx - 1.5f, hh = cy - 1.5f;
    const float round = std::min(hw, hh) * 0.6f;
    Canvas icon = Paint(iw, ih, [&](Painting& p) {
        auto plaque = [&](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, round); };
        p.Shadow(plaque, 1.0f, 1.0f, 0.45f);
        p.Shape(plaque, Plain(0xB08A3C, 2, 611, 0.5f));
        p.Shape([&](float x, float y) { return SdBox(x, y, cx, cy, hw - 2.5f, hh - 2.5f, round - 2.5f); },
            Plain(0xF1E4C4, 2, 613, 0.15f));
    });
    icon.Draw(picture.Crop(x0, y0, w, h).Resized(fw, fh), (iw - fw) / 2, kMargin);
    return icon;
}

} // namespace datagen
