#pragma once
// The puzzle's sounds, played once each.
namespace tovak::puzzle::sounds {

inline constexpr const char* kCatch = "data//sound//game//puzzle//element_catch";
inline constexpr const char* kReleaseCorrect = "data//sound//game//puzzle//element_release_correct";
inline constexpr const char* kReleaseWrong = "data//sound//game//puzzle//element_release_wrong";

} // namespace tovak::puzzle::sounds
