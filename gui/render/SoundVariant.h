#pragma once
// Sounds with numbered variants: "x" stands for "x_0", "x_1", ... as long as they exist, one of
// which plays at random, so a repeated event does not always sound the same.
#include <string>

namespace tovak::brakken {

// One variant at random; without any, "x_0" (silent when the sound layer does not know it) and
// then "x" itself when that file exists.
void play_sound_variant(const std::string& name);

} // namespace tovak::brakken
