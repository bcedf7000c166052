#pragma once
// The hue circle of the editor's colouring: the colour of a hue shift, and the strip of lines the
// panel draws to show the circle turned by a shift.
#include <array>
#include <cstdint>
#include <vector>

namespace tovak::brakken::editor {

// The colouring colour (red, green, blue) of a hue shift.
std::array<int32_t, 3> hue_colour(float shift);
// One line of a hue strip: 5 pixels tall at column x, in the colour (red, green, blue).
struct HueLine {
    int x;
    std::array<int32_t, 3> colour;
    friend bool operator==(const HueLine&, const HueLine&) = default;
};
// The lines of a strip `width` wide starting at column x: the hue circle once across the width,
// turned by half a width per unit of shift. None for a width of 0 or above 1530.
std::vector<HueLine> hue_strip(int x, int width, float shift);

} // namespace tovak::brakken::editor
