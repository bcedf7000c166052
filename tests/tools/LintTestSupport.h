#pragma once
// What the data check's tests share: pictures made in memory, and the findings as text for a
// failed expectation to show.
#include "tools/datagen/lint/DataLint.h"

#include <cstdint>
#include <png.h>
#include <string>
#include <vector>

namespace linttest {

// A PNG file's bytes for the given RGBA pixels, row after row.
inline std::string PngOf(int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    return bytes;
}

// Every finding, a line each.
inline std::string AllFindings(const std::vector<datalint::Finding>& findings)
{
    std::string s;
    for (const auto& f : findings)
        s += datalint::ToText(f) + "\n";
    return s;
}

} // namespace linttest
