#pragma once
// The gears game's sounds; all but the rotation are played once.
namespace tovak::gears::sounds {

inline constexpr const char* kCatchFree = "data//sound//game//gears//element_catch_free";
inline constexpr const char* kCatchAttached = "data//sound//game//gears//element_catch_attached";
inline constexpr const char* kReleaseAttaching = "data//sound//game//gears//element_release_attaching";
inline constexpr const char* kReleaseFree = "data//sound//game//gears//element_release_free";
inline constexpr const char* kConnected = "data//sound//game//gears//gears_connected";
inline constexpr const char* kRotation = "data//sound//game//gears//gears_rotation";

} // namespace tovak::gears::sounds
