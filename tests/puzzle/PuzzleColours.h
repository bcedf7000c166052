#pragma once
// The plain colours the puzzle tests paint their pictures with.
#include <cstdint>

namespace PuzzleColours {

inline constexpr uint32_t R = 0xFFFF0000;
inline constexpr uint32_t G = 0xFF00FF00;
inline constexpr uint32_t B = 0xFF0000FF;
inline constexpr uint32_t Y = 0xFFFFFF00;
inline constexpr uint32_t K = 0xFF000000;

} // namespace PuzzleColours
