#pragma once

// Pictures checked against golden PNG files under tests/data/golden/. The colour channels are
// compared (alpha is not stored). On a difference the actual picture and a difference picture
// (changed pixels red over a dimmed copy of the golden one) are written into golden-output/ in
// the build folder, and the failure names them. With BRAKKEN_UPDATE_GOLDEN=1 in the environment
// the golden file is rewritten from the actual picture instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace TestSupport {

// A picture of 0xAARRGGBB (or 0x00RRGGBB) words; pitch is the distance between rows in bytes.
struct Picture {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// `name` is the file name without ".png", for example "widgets/dialog".
testing::AssertionResult MatchesGolden(const std::string& name, const Picture& picture);

// The same for a rectangle of the picture.
testing::AssertionResult MatchesGolden(
    const std::string& name, const Picture& picture, int x, int y, int width, int height);

} // namespace TestSupport
