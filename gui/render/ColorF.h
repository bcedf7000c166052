#pragma once
// A colour of four floats, each 0..255, in the order alpha, red, green, blue: the colour
// adjustments of the object drawer work on it.
#include <cstdint>

namespace tovak::brakken::gui {

struct ColorF {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    ColorF() = default;
    // From a packed 0xAARRGGBB pixel.
    explicit ColorF(uint32_t pixel)
        : a(static_cast<float>(pixel >> 24)), r(static_cast<float>((pixel >> 16) & 0xFF)),
          g(static_cast<float>((pixel >> 8) & 0xFF)), b(static_cast<float>(pixel & 0xFF))
    {
    }

    void clear() { a = r = g = b = 0.0f; }
    // Alpha unchanged.
    void set_rgb(float red, float green, float blue)
    {
        r = red;
        g = green;
        b = blue;
    }
    friend bool operator==(const ColorF&, const ColorF&) = default;
};

} // namespace tovak::brakken::gui
