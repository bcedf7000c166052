#pragma once
// JPEG-2000 fixtures made at run time by OpenJPEG's encoder: lossless, one resolution level.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::test {

// `argb` holds width x height 0xAARRGGBB pixels; `components` is 1 (grey from blue), 3 or 4.
// `jp2` selects the JP2 file format, else a raw J2K code stream. Empty on failure.
std::string EncodeJpeg2000(const std::vector<uint32_t>& argb, int width, int height, int components, bool jp2);

} // namespace platform::test
