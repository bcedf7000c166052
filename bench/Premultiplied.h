// Straight-alpha pixels turned into the premultiplied form pixman takes, rounding to nearest.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<uint32_t> Premultiplied(std::vector<uint32_t> pixels)
{
    for (uint32_t& p : pixels) {
        uint32_t a = p >> 24;
        auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
        p = a << 24 | c((p >> 16) & 0xFF) << 16 | c((p >> 8) & 0xFF) << 8 | c(p & 0xFF);
    }
    return pixels;
}
