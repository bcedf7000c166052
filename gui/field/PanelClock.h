#pragma once
// The panel's play-time clock: what it shows and how it catches up with the player's play time.
#include <cstdint>
#include <string>

namespace tovak::brakken::gui {

// The whole seconds the clock shows for that time (0 below 0).
int64_t clock_seconds(float seconds);

// The whole seconds as hours, minutes and seconds, each two digits at least ("01:02:03"; hours
// above 99 in full).
std::wstring clock_text(float seconds);

// The time the clock shows after a frame step of `step` seconds: a lower target (or a clock not
// started, below 0) at once, a higher one chased at `speed_max` shown seconds per second.
float clock_step(float shown, float target, float speed_max, float step);

} // namespace tovak::brakken::gui
