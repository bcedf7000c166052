#pragma once
// What changed in a surface's pixels, kept as a short log of rectangles, so that each reader that
// copies the pixels on (a blit to the primary, the conversion for the window) can ask what changed
// since it last looked and redo only that.
#include "platform/DirectDrawTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform::dd {

class DamageLog {
public:
    // A point in the log: what a reader keeps to ask later what changed since.
    uint64_t Now() const { return mCount; }
    // `rect` (inside the surface) was written; an empty one is no write.
    void Add(const DDRect& rect);
    // Anything may have been written.
    void AddAll();
    // Appends the rectangles written since `since` to `out`; false when the log cannot tell (all
    // was written, or more was written than it keeps).
    bool Since(uint64_t since, std::vector<DDRect>& out) const;

private:
    static constexpr uint64_t kKept = 64;
    uint64_t mCount = 0;
    uint64_t mAllAt = 0; // the count just after the last write of everything
    std::array<DDRect, kKept> mRects{};
};

// Cuts `rects` to `area` and drops the empty ones; false when they cover so much of it (half)
// that doing the whole area at once costs less.
bool LimitDamage(std::vector<DDRect>& rects, const DDRect& area);

} // namespace platform::dd
