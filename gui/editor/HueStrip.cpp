// The hue circle of the editor's colouring: a shift's colour and the strip of lines that shows it.
#include "gui/editor/HueStrip.h"

namespace tovak::brakken::editor {

std::array<int32_t, 3> hue_colour(float shift)
{
    float h = -shift;
    if (h < 0.0f)
        h += 2.0f;
    float t = 3.0f * h + 1.0f;
    if (t > 6.0f)
        t -= 6.0f;
    auto f = [](float x) { return static_cast<int32_t>(x * 255.0f); };
    if (t <= 1.0f)
        return {255, 0, f(1.0f - t)};
    if (t <= 2.0f)
        return {255, f(t - 1.0f), 0};
    if (t <= 3.0f)
        return {f(3.0f - t), 255, 0};
    if (t <= 4.0f)
        return {0, 255, f(t - 3.0f)};
    if (t <= 5.0f)
        return {0, f(5.0f - t), 255};
    return {f(t - 5.0f), 0, 255};
}

std::vector<HueLine> hue_strip(int x, int width, float shift)
{
    std::vector<HueLine> lines;
    // A strip wider than the hue circle has steps, or none at all, would have no step to draw.
    if (width <= 0 || width > 1530)
        return lines;
    const int w = width;
    const unsigned step = 1530u / static_cast<unsigned>(w);
    int red = 255, green = 0, blue = 0;
    int column = x;
    // The six legs of the hue circle: which component moves and where to.
    struct Leg {
        int* value;
        int delta;
        int first;
    };
    const Leg legs[6]
        = {{&green, 1, 0}, {&red, -1, 254}, {&blue, 1, 1}, {&green, -1, 254}, {&red, 1, 1}, {&blue, -1, 254}};
    unsigned index = 0;
    auto take_step = [&] {
        if (index % step == 0) {
            float at = static_cast<float>(column) + static_cast<float>(w) * shift * 0.5f;
            if (at < static_cast<float>(x))
                at += static_cast<float>(w);
            if (at > static_cast<float>(x + w))
                at -= static_cast<float>(w);
            lines.push_back({static_cast<int>(at), {red, green, blue}});
            ++column;
        }
        ++index;
    };
    for (const Leg& leg : legs) {
        const int last = leg.delta > 0 ? 255 : 0;
        for (int v = leg.first;; v += leg.delta) {
            *leg.value = v;
            take_step();
            if (v == last)
                break;
        }
    }
    return lines;
}

} // namespace tovak::brakken::editor
