#pragma once
// The sprites the software device adds onto a 32-bit target by their texel grid, as it adds
// them, for a benchmark that weighs a frame against those additions alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::dd {

// One sprite as AddSpriteSixteenthsFunction takes it: `rows` rows of `count` pixels of the target
// from pixel (x, y) on, weighing texture rows from `top` and columns from `first` at fractions fu
// and fv.
struct SpriteAddition {
    const uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    int top = 0;
    int rows = 0;
    int first = 0;
    uint32_t fu = 0;
    uint32_t fv = 0;
    int x = 0;
    int y = 0;
    int count = 0;
};

// While `log` is set (not null), each such sprite is also appended to it; null stops that.
void LogSpriteAdditions(std::vector<SpriteAddition>* log);
// The log set, or null (the device asks once a sprite).
std::vector<SpriteAddition>* SpriteAdditionsLog();

} // namespace platform::dd
