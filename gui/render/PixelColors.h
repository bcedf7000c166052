#pragma once
// Packed 0xAARRGGBB pixels as colours. Unlike Engine::Color's packed constructor, an alpha of 0
// stays 0: a transparent pixel is not taken for an opaque one.
#include "engine/types/Color.h"

#include <cstdint>

namespace tovak::brakken::gui {

inline Engine::Color color_from_pixel(uint32_t pixel)
{
    return Engine::Color(static_cast<int>((pixel >> 16) & 255), static_cast<int>((pixel >> 8) & 255),
        static_cast<int>(pixel & 255), static_cast<int>(pixel >> 24));
}

// A colour of four floats, each 0 to 255, alpha first.
struct ColorF {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    ColorF() = default;
    explicit ColorF(uint32_t pixel)
        : a(static_cast<float>(pixel >> 24)), r(static_cast<float>((pixel >> 16) & 255)),
          g(static_cast<float>((pixel >> 8) & 255)), b(static_cast<float>(pixel & 255))
    {
    }

    void clear() { a = r = g = b = 0.0f; }
    // Alpha is left as it is.
    void set_rgb(float red, float green, float blue)
    {
        r = red;
        g = green;
        b = blue;
    }
    friend bool operator==(const ColorF&, const ColorF&) = default;
};

} // namespace tovak::brakken::gui
