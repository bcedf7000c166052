#pragma once
// Which kinds of alpha a run of 0xAARRGGBB pixels holds: a transparent pixel (alpha 0) and a
// translucent one (alpha 1 to 254). The scan stops as soon as it has seen both, as nothing after
// can change the answer: a picture with soft edges is settled within its first rows.
#include <cstddef>
#include <cstdint>

namespace Engine {

struct AlphaKinds {
    bool transparent = false;
    bool translucent = false;
};

AlphaKinds FindAlphaKinds(const uint32_t* pixels, size_t count);

} // namespace Engine
