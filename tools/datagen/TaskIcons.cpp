// The icons a search by image shows in the panel's list in place of a task's words: the object's
// own picture, cut to what it draws and fitted onto a small round badge, so that the task reads as
// a token and not as the object lying in the list.
#include "tools/datagen/ObjectPictures.h"
#include "tools/datagen/Painting.h"

#include <algorithm>

namespace datagen {

namespace {

constexpr int kIconSize = 64;
constexpr float kBadgeCentre = kIconSize / 2.0f;
constexpr int kIconRoom = 60; // the object's longer side: it fills the badge, over its rim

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
    constexpr float c = kBadgeCentre;
    // Every icon has the same badge: it is painted once.
    static const Canvas kBadge = Paint(kIconSize, kIconSize, [](Painting& p) {
        auto badge = [](float x, float y) { return SdCircle(x, y, c, c, c - 2.0f); };
        p.Shadow(badge, 1.0f, 1.0f, 0.45f);
        p.Shape(badge, Plain(0xB08A3C, 2, 611, 0.5f));
        p.Shape([](float x, float y) { return SdCircle(x, y, c, c, c - 4.5f); }, Plain(0xF1E4C4, 2, 613, 0.15f));
    });
    Canvas icon = kBadge;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DrawnBox(picture, x0, y0, x1, y1);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const float k = static_cast<float>(kIconRoom) / static_cast<float>(std::max(w, h));
    const int fw = std::max(1, static_cast<int>(w * k + 0.5f)), fh = std::max(1, static_cast<int>(h * k + 0.5f));
    icon.Draw(picture.Crop(x0, y0, w, h).Resized(fw, fh), (kIconSize - fw) / 2, (kIconSize - fh) / 2);
    return icon;
}

} // namespace datagen
