#pragma once
// What opens every ".dmo" file: the demo writer and the crash handler's copy of it write the same
// head, which the reader checks.
#include <cstdint>

namespace Engine {

inline constexpr uint32_t kDemoSignature = 0x42BEEF78;
inline constexpr uint32_t kDemoVersion = 2;

} // namespace Engine
