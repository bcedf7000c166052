#pragma once
// Memory images for the tests: one of given pixels, one of a single colour.
#include "engine/graphics/MemoryImage.h"

#include <cstdint>
#include <vector>

namespace TestSupport {

inline Engine::MemoryImage ImageOf(int width, int height, const std::vector<uint32_t>& pixels)
{
    Engine::MemoryImage image;
    image.SetBits(pixels.data(), width, height);
    return Engine::MemoryImage(image);
}

inline Engine::MemoryImage UniformImage(int width, int height, uint32_t pixel)
{
    return ImageOf(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), pixel));
}

} // namespace TestSupport
