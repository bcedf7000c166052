#pragma once
// Packed 0xAARRGGBB pixels as colours. Unlike Engine::Color's packed constructor, an alpha of 0
// stays 0: a transparent pixel is not taken for an opaque one.
#include "engine/types/Color.h"
#include "gui/render/ColorF.h"

#include <cstdint>

namespace tovak::brakken::gui {

inline Engine::Color color_from_pixel(uint32_t pixel)
{
    return Engine::Color(static_cast<int>((pixel >> 16) & 255), static_cast<int>((pixel >> 8) & 255),
        static_cast<int>(pixel & 255), static_cast<int>(pixel >> 24));
}

} // namespace tovak::brakken::gui
